#pragma once
// The pictures of each family, in launcher order, each family in its own
// file beside this one.
#include "ui/thumbnails/ThumbnailPicture.h"

namespace ThumbnailFamilies {
ThumbnailPicture::Entries exitDoor();     // ExitThumbnail.cpp
ThumbnailPicture::Entries gradient();     // GradientThumbnails.cpp
ThumbnailPicture::Entries fullScreen();   // FullScreenThumbnails.cpp
ThumbnailPicture::Entries intensiveBox(); // IntensiveBoxThumbnails.cpp
ThumbnailPicture::Entries text();         // TextThumbnails.cpp
ThumbnailPicture::Entries geometry();     // GeometryThumbnails.cpp
} // namespace ThumbnailFamilies
