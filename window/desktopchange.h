#pragma once

// The desktop's resolution, font or theme may change while a window is open: a settings
// daemon that starts after it, a person changing the scaling or the theme. GTK+ 2 then
// restyles the window and every control in it, one by one.

#include <gtk/gtk.h>

#include <functional>

// Runs Changed when the desktop restyles Window, once every control has its new style and
// before the window is resized and drawn again. What Changed restyles itself is no change
// of the desktop's. Ends as the window is destroyed.
void FollowDesktopChanges(GtkWidget* Window, std::function<void()> Changed);
