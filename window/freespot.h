#pragma once

// Two configurations may show their windows at once, and each would be centred on the
// same spot, the second covering the first.

#include <gtk/gtk.h>

#include <vector>

#include "screenroom.h"

// Where the frame of Form (Width by Height inside it) goes instead of Origin when another
// window of this program already stands there: beside it, where the whole of both can be
// seen within Room's area, at the spot nearest Origin; where there is no room for that,
// Step pixels further down and to the right, as often as needed, so that each caption can
// be seen, as long as it stays within Room's area.
GdkPoint FreeSpot(GtkWidget* Form, const TScreenRoom& Room, GdkPoint Origin, int Width, int Height,
                  int Step);
// The same among the Others' frames, Form itself not among them.
GdkPoint FreeSpotAmong(const std::vector<GdkRectangle>& Others, const TScreenRoom& Room,
                       GdkPoint Origin, int Width, int Height, int Step);
