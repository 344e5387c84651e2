#pragma once

#include <cstdint>
#include <vector>

// One image of an icon as a file of its own: an .ico file of one image, or the PNG file
// that an icon may keep an image as.
struct TIconImageFile {
  bool Png = false;
  int Width = 0;  // as the icon's directory gives it
  std::vector<std::uint8_t> Bytes;
};
