#pragma once

// What kind of picture a file holds, told from its first bytes alone: the picture library
// would otherwise pick a decoder for whatever it is handed, the one for SVG with a whole
// drawing stack, and a file that starts as one format may hold another further on.

#include <string_view>

// The raster format whose marks Head, a file's first bytes (16 suffice), starts with: "png",
// "jpeg", "gif", "bmp", "ico", "tiff", "pnm", "tga", "xbm", "xpm" or "webp", as the picture
// library names its decoders; null for anything else, a vector picture among them.
const char* RasterFormatOf(std::string_view Head);
