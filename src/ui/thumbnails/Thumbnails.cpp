#include "ui/thumbnails/Thumbnails.h"

#include "ui/thumbnails/ThumbnailFamilies.h"

#include <algorithm>

namespace {

// Every picture with its control's name, in launcher order: exit, gradients,
// full screen, boxes, text, geometry.
const ThumbnailPicture::Entries &table()
{
    static const ThumbnailPicture::Entries entries = [] {
        ThumbnailPicture::Entries all;
        for (auto family : {ThumbnailFamilies::exitDoor, ThumbnailFamilies::gradient, ThumbnailFamilies::fullScreen,
                            ThumbnailFamilies::intensiveBox, ThumbnailFamilies::text, ThumbnailFamilies::geometry}) {
            ThumbnailPicture::Entries part = family();
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return all;
    }();
    return entries;
}

} // namespace

QImage Thumbnails::picture(const QString &controlName)
{
    const auto &entries = table();
    const auto entry = std::ranges::find(entries, controlName, &ThumbnailPicture::Entry::name);
    return entry == entries.end() ? QImage() : entry->picture();
}

QStringList Thumbnails::names()
{
    QStringList list;
    for (const ThumbnailPicture::Entry &entry : table())
        list << entry.name;
    return list;
}
