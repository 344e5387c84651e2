#include "screenroom.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "xproperty.h"

namespace {

bool InWaylandSession() {
  const char* Type = std::getenv("XDG_SESSION_TYPE");
  const char* Display = std::getenv("WAYLAND_DISPLAY");
  return (Type && g_strcmp0(Type, "wayland") == 0) || (Display && *Display);
}

}  // namespace

TFrameQuestion::TFrameQuestion(GtkWidget* Form) : FScreen(gtk_widget_get_screen(Form)) {
  Display* X = GDK_SCREEN_XDISPLAY(FScreen);
  const ::Window Root = GDK_WINDOW_XID(gdk_screen_get_root_window(FScreen));
  // A window already shown has its frame.
  if (gtk_widget_get_mapped(Form)) {
    FAsked = GDK_WINDOW_XID(gtk_widget_get_window(Form));
    return;
  }
  // What the layout reads of the window manager, and asks of it, in one round trip.
  InternAtoms(
      X, {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
          "_NET_WM_WINDOW_TYPE_DIALOG", "_MOTIF_WM_HINTS", "_NET_WORKAREA", "_NET_CLIENT_LIST"});
  // Nothing frames a window where no window manager runs.
  if (!WindowManagerRuns(X, Root)) {
    FAnswer = TExtents{0, 0, 0, 0};
    return;
  }
  if (!WindowManagerSupports(X, Root, "_NET_REQUEST_FRAME_EXTENTS")) {
    FAnswer = Guess;
    return;
  }
  // Asked of a bare window of the same kind, as the toolkit describes the form once it
  // maps: a realized form would be sized before it is laid out.
  FProbe = XCreateSimpleWindow(X, Root, 0, 0, 1, 1, 0, 0, 0);
  FAsked = FProbe;
  const Atom Type = XInternAtom(X, "_NET_WM_WINDOW_TYPE", False);
  const Atom Kind =
      XInternAtom(X,
                  gtk_window_get_type_hint(GTK_WINDOW(Form)) == GDK_WINDOW_TYPE_HINT_DIALOG
                      ? "_NET_WM_WINDOW_TYPE_DIALOG"
                      : "_NET_WM_WINDOW_TYPE_NORMAL",
                  False);
  XChangeProperty(X, FProbe, Type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&Kind), 1);
  if (!gtk_window_get_decorated(GTK_WINDOW(Form))) {
    // The Motif hints' flags, functions, decorations, input mode and status: no decorations.
    const long Undecorated[5] = {1L << 1, 0, 0, 0, 0};
    const Atom Motif = XInternAtom(X, "_MOTIF_WM_HINTS", False);
    XChangeProperty(X, FProbe, Motif, Motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Undecorated), 5);
  }
  // A window that cannot be resized has no grip at its bottom edge: a size it cannot leave
  // says so.
  if (!gtk_window_get_resizable(GTK_WINDOW(Form))) {
    XSizeHints Fixed{};
    Fixed.flags = PMinSize | PMaxSize;
    Fixed.min_width = Fixed.max_width = Fixed.min_height = Fixed.max_height = 1;
    XSetWMNormalHints(X, FProbe, &Fixed);
  }
  XSelectInput(X, FProbe, PropertyChangeMask);
  SendToWindowManager(X, Root, FProbe, "_NET_REQUEST_FRAME_EXTENTS", {});
}

TFrameQuestion::~TFrameQuestion() {
  if (FProbe) XDestroyWindow(GDK_SCREEN_XDISPLAY(FScreen), FProbe);
}

TFrameQuestion::TExtents TFrameQuestion::Extents() {
  if (FAnswer) return *FAnswer;
  Display* X = GDK_SCREEN_XDISPLAY(FScreen);
  // The window manager answers by setting the property, as soon as it reads the request:
  // woken by its change, not by a clock, and a tenth of a second is plenty.
  const gint64 Deadline = g_get_monotonic_time() + 100'000;
  for (;;) {
    const std::vector<long> Read = Cardinals(X, FAsked, "_NET_FRAME_EXTENTS", 4);
    if (Read.size() == 4) return *(FAnswer = TExtents{Read[0], Read[1], Read[2], Read[3]});
    // A shown window whose manager has not framed it yet gets the guess at once.
    if (!FProbe) return *(FAnswer = Guess);
    XEvent Changed;
    if (XCheckTypedWindowEvent(X, FProbe, PropertyNotify, &Changed)) continue;
    const gint64 Left = Deadline - g_get_monotonic_time();
    if (Left <= 0) return *(FAnswer = Guess);
    pollfd Connection{ConnectionNumber(X), POLLIN, 0};
    poll(&Connection, 1, static_cast<int>(Left / 1000) + 1);
    XEventsQueued(X, QueuedAfterReading);
  }
}

TScreenRoom FindScreenRoom(GtkWidget* Form) {
  TFrameQuestion Frame(Form);
  return FindScreenRoom(Form, Frame);
}

TScreenRoom FindScreenRoom(GtkWidget* Form, TFrameQuestion& Frame) {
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
  return RoomOnMonitor(Area, Work, Frame.Extents());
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
