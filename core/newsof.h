#pragma once

// What the window is handed: the news a check found, and the program's own icon, read from
// its resources.

#include <vector>

#include "iconimage.h"
#include "news.h"
#include "updatecheck.h"

// The news Check found, as the window shows it, with the window's design and this
// program's version from its resources. Throws when those cannot be read.
TNews NewsOf(const TUpdateCheck& Check);

// The program's icon, "MAINICON" of its resources, in each size it holds. Throws when it
// is missing or its resources cannot be read.
std::vector<TIconImageFile> ProgramIconFiles();
