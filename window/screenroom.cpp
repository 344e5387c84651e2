#include "screenroom.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "gtkptr.h"
#include "outptr.h"

namespace {

// Left, right, top and bottom.
using TExtents = std::array<long, 4>;

bool InWaylandSession() {
  const char* Type = std::getenv("XDG_SESSION_TYPE");
  const char* Display = std::getenv("WAYLAND_DISPLAY");
  return (Type && g_strcmp0(Type, "wayland") == 0) || (Display && *Display);
}

// Up to Count longs of a CARDINAL property of an X window; fewer when it has fewer.
std::vector<long> Cardinals(Display* X, Window Xid, const char* Name, long Count) {
  Atom Type = None;
  int Format = 0;
  unsigned long Items = 0;
  unsigned long After = 0;
  TOwned<unsigned char, XFree> Data;
  std::vector<long> Values;
  // Data takes what the call wrote only once the statement ends.
  const int Result = XGetWindowProperty(X, Xid, XInternAtom(X, Name, False), 0, Count, False,
                                        XA_CARDINAL, &Type, &Format, &Items, &After, OutPtr(Data));
  if (Result == Success && Data && Format == 32) {
    const auto* Longs = reinterpret_cast<const long*>(Data.get());
    Values.assign(Longs, Longs + Items);
  }
  return Values;
}

TExtents FrameExtents(GtkWidget* Form) {
  const TExtents Guess = {8, 8, 32, 8};
  GdkScreen* OnScreen = gtk_widget_get_screen(Form);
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
  Display* X = GDK_WINDOW_XDISPLAY(Own);
  const ::Window Xid = GDK_WINDOW_XID(Own);
  XEvent Request{};
  Request.xclient.type = ClientMessage;
  Request.xclient.window = Xid;
  Request.xclient.message_type = XInternAtom(X, "_NET_REQUEST_FRAME_EXTENTS", False);
  Request.xclient.format = 32;
  XSelectInput(X, Xid, PropertyChangeMask);
  XSendEvent(X, GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen)), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &Request);
  XFlush(X);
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
  const bool Wayland = InWaylandSession();
  int Monitor = gdk_screen_get_primary_monitor(OnScreen);
  if (!Wayland) {
    gint X = 0;
    gint Y = 0;
    gdk_display_get_pointer(gdk_screen_get_display(OnScreen), nullptr, &X, &Y, nullptr);
    Monitor = gdk_screen_get_monitor_at_point(OnScreen, X, Y);
  }
  TScreenRoom Room{};
  gdk_screen_get_monitor_geometry(OnScreen, Monitor, &Room.Area);
  Display* X = GDK_SCREEN_XDISPLAY(OnScreen);
  const std::vector<long> Work =
      Cardinals(X, GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen)), "_NET_WORKAREA", 4);
  if (Work.size() == 4) {
    const GdkRectangle WorkArea = {int(Work[0]), int(Work[1]), int(Work[2]), int(Work[3])};
    GdkRectangle Both;
    if (gdk_rectangle_intersect(&Room.Area, &WorkArea, &Both)) Room.Area = Both;
  }
  const TExtents Frame = FrameExtents(Form);
  Room.Width = Room.Area.width - int(Frame[0] + Frame[1]);
  Room.Height = Room.Area.height - int(Frame[2] + Frame[3]);
  Room.PlaceByHand = Wayland;
  return Room;
}
