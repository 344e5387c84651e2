#include "presentrequest.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "gobjectptr.h"
#include "xproperty.h"

namespace {

struct TRequests {
  TClaimRequests Claim;
  std::function<void()> OnGiveUp;
};

// A window left on another desktop is out of sight, and a taskbar of one desktop does
// not list it: raising it alone, most window managers only mark it as asking for
// attention there.
void MoveToCurrentDesktop(GtkWidget* Window) {
  GdkWindow* Own = gtk_widget_get_window(Window);
  if (!Own) return;
  Display* X = GDK_WINDOW_XDISPLAY(Own);
  const ::Window Root = GDK_WINDOW_XID(gdk_screen_get_root_window(gtk_widget_get_screen(Window)));
  const std::vector<long> Current = Cardinals(X, Root, "_NET_CURRENT_DESKTOP", 1);
  const std::vector<long> Desktop = Cardinals(X, GDK_WINDOW_XID(Own), "_NET_WM_DESKTOP", 1);
  if (Current.size() != 1 || Desktop.size() != 1) return;
  // 0xFFFFFFFF: on every desktop.
  const unsigned long On = static_cast<unsigned long>(Desktop[0]) & 0xFFFFFFFFUL;
  if (On == 0xFFFFFFFFUL || Desktop[0] == Current[0]) return;
  // 1: the request comes from an application.
  SendToWindowManager(X, Root, GDK_WINDOW_XID(Own), "_NET_WM_DESKTOP", {Current[0], 1});
}

// A later start is no request of the person's: an autostart entry, a timer, or the
// application opened again, with the person looking at it, not at us. The window comes to
// the current desktop, out of its minimised state and to the front, but leaves the keys
// where the person types, as a window that appears unasked does (a user time of 0); one
// who wants to type into it clicks it.
void Present(GtkWidget* Window) {
  MoveToCurrentDesktop(Window);
  GdkWindow* Own = gtk_widget_get_window(Window);
  gtk_window_set_focus_on_map(GTK_WINDOW(Window), FALSE);
  if (!Own) return;
  gdk_x11_window_set_user_time(Own, 0);
  gtk_window_deiconify(GTK_WINDOW(Window));
  gdk_window_raise(Own);
}

gboolean ActOn(GIOChannel*, GIOCondition, gpointer Data) noexcept {
  auto& Requests = *static_cast<TRequests*>(Data);
  const TClaimRequest Request = Requests.Claim.Take();
  if (Request == rqNone) return TRUE;
  if (Request == rqGiveUp) {
    Requests.OnGiveUp();
    return FALSE;
  }
  const TGListPtr Windows(gtk_window_list_toplevels());
  for (GList* Each = Windows.get(); Each; Each = Each->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(Each->data))) Present(GTK_WIDGET(Each->data));
  }
  return TRUE;
}

}  // namespace

guint ActOnRequests(const TClaimRequests& Requests, std::function<void()> OnGiveUp) {
  const TIOChannelPtr Channel(g_io_channel_unix_new(Requests.Fd));
  return g_io_add_watch_full(
      Channel.get(), G_PRIORITY_DEFAULT, G_IO_IN, ActOn,
      new TRequests{Requests, std::move(OnGiveUp)},
      +[](gpointer Data) noexcept { delete static_cast<TRequests*>(Data); });
}
