#include "ui/thumbnails/Thumbnails.h"

QImage Thumbnails::picture(const QString &)
{
    QImage image(34, 34, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QStringList Thumbnails::names()
{
    return {};
}
