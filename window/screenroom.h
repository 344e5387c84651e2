#pragma once

// Where on the desktop a new window appears, and how much room it has there.

#include <gtk/gtk.h>

#include <array>
#include <vector>

struct TScreenRoom {
  // The part of the monitor the window may cover (its work area), and what of it is left
  // inside the window manager's frame.
  GdkRectangle Area;
  int Width;
  int Height;
};

// The room on the monitor a new window (Form, a toplevel) appears on: the pointer's, as the
// window manager centres it, or in a Wayland session, where Xwayland's pointer position cannot
// be trusted at start-up, the primary one. A window already shown keeps to its monitor. The
// work area is _NET_WORKAREA within the monitor, where the window manager sets it; the frame is
// _NET_FRAME_EXTENTS, the shown window's own or where the window manager answers
// _NET_REQUEST_FRAME_EXTENTS, else 32 pixels at the top and 8 at the other edges.
TScreenRoom FindScreenRoom(GtkWidget* Form);

// Where the frame's top-left corner goes (as gtk_window_move takes it) for a window of
// Width by Height, inside its frame, to be centred in Room's area: the toolkit's own
// centring ignores panels and the frame, and would sit the window against a panel.
GdkPoint CentredOrigin(const TScreenRoom& Room, int Width, int Height);

// The room on Monitor within WorkArea (x, y, width, height, as _NET_WORKAREA gives it;
// ignored unless it has four values) and inside a frame of Frame's extents (left, right,
// top, bottom). Whatever a window manager answers, each value is clamped to the monitor
// in 64-bit arithmetic, so none can overflow or leave a negative room.
TScreenRoom RoomOnMonitor(const GdkRectangle& Monitor, const std::vector<long>& WorkArea,
                          const std::array<long, 4>& Frame);
