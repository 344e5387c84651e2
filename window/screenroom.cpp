#include "screenroom.h"

#include <gdk/gdkx.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gtkptr.h"
#include "xproperty.h"

namespace {

// Left, right, top and bottom.
using TExtents = std::array<long, 4>;

bool InWaylandSession() {
  const char* Type = std::getenv("XDG_SESSION_TYPE");
  const char* Display = std::getenv("WAYLAND_DISPLAY");
  return (Type && g_strcmp0(Type, "wayland") == 0) || (Display && *Display);
}

TExtents FrameExtents(GtkWidget* Form) {
  const TExtents Guess = {8, 8, 32, 8};
  GdkScreen* OnScreen = gtk_widget_get_screen(Form);
  // Nothing frames a window where no window manager runs.
  if (!WindowManagerRuns(GDK_SCREEN_XDISPLAY(OnScreen),
                         GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen)))) {
    return {0, 0, 0, 0};
  }
  // A window already shown has its frame.
  if (gtk_widget_get_mapped(Form)) {
    GdkWindow* Own = gtk_widget_get_window(Form);
    const std::vector<long> Extents =
        Cardinals(GDK_WINDOW_XDISPLAY(Own), GDK_WINDOW_XID(Own), "_NET_FRAME_EXTENTS", 4);
    if (Extents.size() == 4) return {Extents[0], Extents[1], Extents[2], Extents[3]};
  }
  if (!gdk_x11_screen_supports_net_wm_hint(
          OnScreen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
    return Guess;
  }
  // Asked of a stand-in of the same kind: a window realized before it is laid out would
  // keep its first size.
  const TToplevelPtr Probe = OwnToplevel(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_type_hint(GTK_WINDOW(Probe.get()), gtk_window_get_type_hint(GTK_WINDOW(Form)));
  gtk_window_set_decorated(GTK_WINDOW(Probe.get()), gtk_window_get_decorated(GTK_WINDOW(Form)));
  gtk_widget_realize(Probe.get());
  GdkWindow* Own = gtk_widget_get_window(Probe.get());
  // A window that cannot be resized has no grip at its bottom edge: a size it cannot leave
  // says so, as the toolkit says it once the window is shown.
  if (!gtk_window_get_resizable(GTK_WINDOW(Form))) {
    GdkGeometry Fixed{};
    Fixed.min_width = Fixed.max_width = Fixed.min_height = Fixed.max_height = 1;
    gdk_window_set_geometry_hints(Own, &Fixed,
                                  GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }
  Display* X = GDK_WINDOW_XDISPLAY(Own);
  const ::Window Xid = GDK_WINDOW_XID(Own);
  XSelectInput(X, Xid, PropertyChangeMask);
  SendToWindowManager(X, GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen)), Xid,
                      "_NET_REQUEST_FRAME_EXTENTS", {});
  // The window manager answers at once by setting the property: woken by its change, not
  // by a clock, and a tenth of a second is plenty.
  const gint64 Deadline = g_get_monotonic_time() + 100'000;
  for (;;) {
    const std::vector<long> Extents = Cardinals(X, Xid, "_NET_FRAME_EXTENTS", 4);
    if (Extents.size() == 4) return {Extents[0], Extents[1], Extents[2], Extents[3]};
    XEvent Changed;
    if (XCheckTypedWindowEvent(X, Xid, PropertyNotify, &Changed)) continue;
    const gint64 Left = Deadline - g_get_monotonic_time();
    if (Left <= 0) return Guess;
    pollfd Connection{ConnectionNumber(X), POLLIN, 0};
    poll(&Connection, 1, static_cast<int>(Left / 1000) + 1);
    XEventsQueued(X, QueuedAfterReading);
  }
}

}  // namespace

TScreenRoom FindScreenRoom(GtkWidget* Form) {
  GdkScreen* OnScreen = gtk_widget_get_screen(Form);
  int Monitor = gdk_screen_get_primary_monitor(OnScreen);
  if (gtk_widget_get_mapped(Form)) {
    Monitor = gdk_screen_get_monitor_at_window(OnScreen, gtk_widget_get_window(Form));
  } else if (!InWaylandSession()) {
    gint X = 0;
    gint Y = 0;
    gdk_display_get_pointer(gdk_screen_get_display(OnScreen), nullptr, &X, &Y, nullptr);
    Monitor = gdk_screen_get_monitor_at_point(OnScreen, X, Y);
  }
  GdkRectangle Area;
  gdk_screen_get_monitor_geometry(OnScreen, Monitor, &Area);
  Display* X = GDK_SCREEN_XDISPLAY(OnScreen);
  const std::vector<long> Work =
      Cardinals(X, GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen)), "_NET_WORKAREA", 4);
  return RoomOnMonitor(Area, Work, FrameExtents(Form));
}

GdkPoint CentredOrigin(const TScreenRoom& Room, int Width, int Height) {
  // The frame takes what Area has beyond Room's size: half the rest on each side.
  return {Room.Area.x + std::max(0, (Room.Width - Width) / 2),
          Room.Area.y + std::max(0, (Room.Height - Height) / 2)};
}

TScreenRoom RoomOnMonitor(const GdkRectangle& Monitor, const std::vector<long>& WorkArea,
                          const std::array<long, 4>& Frame) {
  using T64 = std::int64_t;
  const auto Within = [](T64 Value, T64 Low, T64 High) { return std::clamp(Value, Low, High); };
  const T64 Left = Monitor.x;
  const T64 Top = Monitor.y;
  const T64 Right = Left + Monitor.width;
  const T64 Bottom = Top + Monitor.height;
  TScreenRoom Room{};
  Room.Area = Monitor;
  if (WorkArea.size() == 4) {
    // The work area's part of the monitor, where the two meet (a panel may run along
    // several monitors); none left means the work area says nothing.
    const T64 X0 = Within(WorkArea[0], Left, Right);
    const T64 Y0 = Within(WorkArea[1], Top, Bottom);
    const T64 X1 = Within(T64{WorkArea[0]} + std::max(T64{WorkArea[2]}, T64{0}), Left, Right);
    const T64 Y1 = Within(T64{WorkArea[1]} + std::max(T64{WorkArea[3]}, T64{0}), Top, Bottom);
    if (X1 > X0 && Y1 > Y0) Room.Area = {int(X0), int(Y0), int(X1 - X0), int(Y1 - Y0)};
  }
  const T64 Width = Room.Area.width;
  const T64 Height = Room.Area.height;
  Room.Width =
      int(Within(Width - Within(Frame[0], 0, Width) - Within(Frame[1], 0, Width), 0, Width));
  Room.Height =
      int(Within(Height - Within(Frame[2], 0, Height) - Within(Frame[3], 0, Height), 0, Height));
  return Room;
}
