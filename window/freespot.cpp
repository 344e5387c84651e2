#include "freespot.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <vector>

#include "freewith.h"
#include "xproperty.h"

namespace {

// The frame origins of the program's other windows that the window manager shows.
std::vector<GdkPoint> OtherWindows(GtkWidget* Form) {
  GdkScreen* OnScreen = gtk_widget_get_screen(Form);
  Display* X = GDK_SCREEN_XDISPLAY(OnScreen);
  const Window Root = GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen));
  const Window Own =
      gtk_widget_get_realized(Form) ? GDK_WINDOW_XID(gtk_widget_get_window(Form)) : None;
  std::vector<GdkPoint> Found;
  for (const Window Client : Windows(X, Root, "_NET_CLIENT_LIST", 4096)) {
    XClassHint Class{};
    // A window that has just gone has no class.
    if (Client == Own || !XGetClassHint(X, Client, &Class)) continue;
    // Both are ours to free.
    const TOwned<char, XFree> Name(Class.res_name);
    const TOwned<char, XFree> Kind(Class.res_class);
    if (!Kind || g_strcmp0(Kind.get(), gdk_get_program_class()) != 0) continue;
    int Left = 0;
    int Top = 0;
    Window Child = None;
    if (!XTranslateCoordinates(X, Client, Root, 0, 0, &Left, &Top, &Child)) continue;
    const std::vector<long> Frame = Cardinals(X, Client, "_NET_FRAME_EXTENTS", 4);
    if (Frame.size() == 4) {
      Left -= static_cast<int>(Frame[0]);
      Top -= static_cast<int>(Frame[2]);
    }
    Found.push_back({Left, Top});
  }
  return Found;
}

}  // namespace

GdkPoint FreeSpot(GtkWidget* Form, const TScreenRoom& Room, GdkPoint Origin, int Width, int Height,
                  int Step) {
  return FreeSpotAmong(OtherWindows(Form), Room, Origin, Width, Height, Step);
}

GdkPoint FreeSpotAmong(const std::vector<GdkPoint>& Others, const TScreenRoom& Room,
                       GdkPoint Origin, int Width, int Height, int Step) {
  const auto Taken = [&](const GdkPoint& Spot) {
    for (const GdkPoint& Other : Others) {
      if (std::abs(Other.x - Spot.x) < Step && std::abs(Other.y - Spot.y) < Step) return true;
    }
    return false;
  };
  // The farthest frame origin at which the window, its frame included, stays in the area.
  const int Right = Room.Area.x + Room.Width - Width;
  const int Bottom = Room.Area.y + Room.Height - Height;
  GdkPoint Spot = Origin;
  while (Taken(Spot)) {
    const GdkPoint Next{Spot.x + Step, Spot.y + Step};
    if (Next.x > Right || Next.y > Bottom) break;
    Spot = Next;
  }
  return Spot;
}
