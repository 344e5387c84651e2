#pragma once

// A window's icon as window managers read it.

#include <gtk/gtk.h>

#include "picturesizes.h"

// The largest image of an icon a window manager is given: the most a task switcher shows at
// twice the usual scale. Each image goes to the X server with every window, and a 256-pixel
// one would take a tenth of the time to the window.
constexpr int LargestWindowIcon = 128;

// Gives Toplevel the sizes of Sizes up to LargestWindowIcon in its _NET_WM_ICON, written
// as it is realized. The toolkit's own way also draws one size into a pixmap for WM_HINTS,
// which only window managers older than the EWMH read: a shared image of 384 KiB and some
// 3 ms before every window maps.
void SetWindowIcon(GtkWidget* Toplevel, const TPictureSizes& Sizes);
