#pragma once

// Screen readers speak a notification as its window shows. The accessibility bridge of a
// program that has just started listens only once it has heard from the screen reader
// (over D-Bus, a few turns of the event loop later), so a window shown at start is shown
// before anyone hears of it.

#include <gtk/gtk.h>

// Tells assistive tools again that Window, a notification, is shown, half a second after
// it is mapped, by when the bridge has long been listening; without assistive tools
// nothing hears it.
void AnnounceOnceHeard(GtkWidget* Window);
