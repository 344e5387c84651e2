#pragma once

// A group box: a frame with a caption on its top edge, whose client area has the place
// the design gives it, whatever the caption's height. Its properties "client-left" and
// "client-top" are the client area's offset from the frame's top left corner; on the
// right and at the bottom the client area keeps the same margin as on the left.

#include <gtk/gtk.h>

// The type "TGroupBox", registered on first use; designs name it as their class.
GType GroupBoxType();
