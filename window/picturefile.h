#pragma once

// Picture files that others chose: read whole, so that a damaged one is an error, and
// only in raster formats, whose decoding takes time in proportion to the file.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "gobjectptr.h"

// Pictures larger than this, either way, are refused before they are decoded.
constexpr int MaxPictureSide = 1024;

// The picture in the file at Path, at its own size. Throws std::runtime_error naming the
// file when it cannot be read, is damaged or incomplete, is not in a raster format
// (PNG, JPEG, GIF, BMP, ICO, TIFF and the like), or is larger than MaxPictureSide.
TGObjectPtr<GdkPixbuf> ReadPictureFile(const std::string& Path);
