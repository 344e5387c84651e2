#pragma once

// A link around a label. It paints nothing of its own, so it never covers the text beside
// it; it shows the hand cursor, takes the keyboard focus with the theme's focus ring, and
// emits "clicked" for a left button pressed and released on it, for Return or Space, and
// for its accessible action. Assistive tools see a link named by its label, without the
// label as a second object.

#include <gtk/gtk.h>

// The type "TLinkBox", registered on first use; designs name it as their class.
GType LinkBoxType();
