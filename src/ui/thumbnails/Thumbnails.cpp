/*
 * Collects the families' named drawing functions into one table, built on first use, and runs them
 * on a background thread into a vector in the same order. A lookup finds the name in the table and
 * uses its position as the index into that vector.
 */
#include "ui/thumbnails/Thumbnails.h"

#include "toolkit/BackgroundWork.h"
#include "ui/thumbnails/ThumbnailFamilies.h"

#include <algorithm>
#include <vector>

namespace {

// Every picture with its control's name, in launcher order: exit, gradients,
// full screen, boxes, text, geometry.
const ThumbnailPicture::Entries &table()
{
    // Initialising a local static is thread-safe, which matters because names() can get here while
    // the background drawing does.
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

// The pictures drawn in the background, in the table's order.
std::vector<QImage> drawnPictures;
BackgroundWork drawing;

} // namespace

void Thumbnails::drawAllInBackground()
{
    drawing.start([] {
        std::vector<QImage> pictures;
        for (const ThumbnailPicture::Entry &entry : table())
            pictures.push_back(entry.picture());
        drawnPictures = std::move(pictures);
    });
}

QImage Thumbnails::picture(const QString &controlName)
{
    // The drawing fills drawnPictures without a lock, so this wait must come before the read
    // below.
    drawing.wait();
    const auto &entries = table();
    const auto entry = std::ranges::find(entries, controlName, &ThumbnailPicture::Entry::name);
    if (entry == entries.end())
        return QImage();
    const auto index = std::size_t(entry - entries.begin());
    // With nothing drawn in advance the vector is empty, so even index 0 fails the test and the
    // picture is drawn here.
    return index < drawnPictures.size() ? drawnPictures[index] : entry->picture();
}

QStringList Thumbnails::names()
{
    QStringList list;
    for (const ThumbnailPicture::Entry &entry : table())
        list << entry.name;
    return list;
}
