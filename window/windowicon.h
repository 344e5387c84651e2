#pragma once

// A window's icon as window managers read it.

#include <gtk/gtk.h>

#include "picturesizes.h"

// Gives Toplevel the sizes of its icon that a window manager gets (see WindowIconList) in
// its _NET_WM_ICON, written as it is realized. The toolkit's own way also draws one size
// into a pixmap for WM_HINTS, which only window managers older than the EWMH read: a
// shared image of 384 KiB and some 3 ms before every window maps.
void SetWindowIcon(GtkWidget* Toplevel, const TPictureSizes& Sizes);
