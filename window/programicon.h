#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "gobjectptr.h"
#include "resreader.h"

// The program's own icon, "MAINICON" of its resources; throws when it is missing or
// cannot be read.
TGObjectPtr<GdkPixbuf> ReadProgramIcon(const TResourceList& Resources);
