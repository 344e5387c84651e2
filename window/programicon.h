#pragma once

#include <vector>

#include "iconimage.h"
#include "picturesizes.h"

// The program's own icon, from the images of it that its resources hold (see
// ProgramIconFiles), each decoded once, when first needed: the sizes up to 128 pixels,
// which window managers are given, at once; larger ones (256 pixels) only for a picture
// larger than those, from a scale of 3.25.
class TProgramIcon {
 public:
  // Files outlives the icon.
  explicit TProgramIcon(const std::vector<TIconImageFile>& Files) : FFiles(Files) {}

  // The sizes for a picture of Edge pixels, smallest first. Throws when the resources hold
  // no image, or one cannot be read.
  const TPictureSizes& Sizes(int Edge = 0);
  // The sizes read so far, which may be none.
  const TPictureSizes& Read() const { return FSizes; }

 private:
  // Decodes the images that are (Large) or are not larger than a window manager is given.
  void Add(bool Large);

  const std::vector<TIconImageFile>& FFiles;
  TPictureSizes FSizes;
  bool FSmallRead = false;
  bool FLargeRead = false;
};
