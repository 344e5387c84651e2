#pragma once

// Picture files that others chose: only raster formats, told from their first bytes and
// decoded by that format's decoder alone, of bounded size, and whole, so that a damaged
// one is an error rather than a grey box.

#include <string>

#include "news.h"

// Pictures larger than this, either way, are refused before they are decoded.
constexpr int MaxPictureSide = 4096;
// Larger pictures are scaled down to this, either way, while they are read where the
// format allows: the window never shows its picture larger (a 45-pixel box at the
// layout's largest scale, 4).
constexpr int ReadPictureSide = 256;

// The picture in the file at Path. Throws std::runtime_error naming the file when it
// cannot be read, is damaged or incomplete, is not in a raster format (PNG, JPEG, GIF,
// BMP, ICO, TIFF and the like), or is larger than MaxPictureSide.
TPicture ReadPictureFile(const std::string& Path);
