#pragma once

// A picture in the sizes it was drawn at, such as an icon's images: each size is drawn
// from the image nearest to it, not stretched from one.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <vector>

#include "gobjectptr.h"
#include "news.h"

// Smallest first.
using TPictureSizes = std::vector<TGObjectPtr<GdkPixbuf>>;

// The image to scale to Size pixels (its larger edge): the smallest at least that large,
// else the largest; null when there is none.
GdkPixbuf* PictureForSize(const TPictureSizes& Sizes, int Size);

// A picture the check read, as the toolkit draws it.
TGObjectPtr<GdkPixbuf> PixbufOf(const TPicture& Picture);
