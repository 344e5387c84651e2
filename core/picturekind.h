#pragma once

// What kind of picture a file holds, told from its first bytes alone: the check refuses a
// picture the window could not show without decoding it, and without the picture
// libraries, which load a decoder for whatever they are handed (the one for SVG maps a
// whole drawing stack).

#include <string>

// The raster format of the picture in the file at Path ("png", "jpeg", "gif", "bmp",
// "ico", "tiff", "pnm", "tga", "xbm", "xpm" or "webp"), from the file's first bytes.
// Throws std::runtime_error naming the file when it cannot be read or holds anything
// else, a vector picture among them.
std::string RasterFormatOf(const std::string& Path);
