#pragma once

#include <vector>

#include "iconimage.h"
#include "picturesizes.h"

// The program's own icon from the images of it that its resources hold (see
// ProgramIconFiles), in each size; throws when there are none or one cannot be read.
TPictureSizes ReadProgramIcon(const std::vector<TIconImageFile>& Files);
