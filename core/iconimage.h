#pragma once

#include <cstdint>
#include <vector>

// One image of an icon as a file of its own: an .ico file of one image, or the PNG file
// that icons keep their large (256-pixel) images as.
struct TIconImageFile {
  bool Png = false;
  std::vector<std::uint8_t> Bytes;
};
