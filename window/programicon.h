#pragma once

#include "picturesizes.h"
#include "resreader.h"

// The program's own icon, "MAINICON" of its resources, in each size it holds; throws
// when it is missing or cannot be read.
TPictureSizes ReadProgramIcon(const TResourceList& Resources);
