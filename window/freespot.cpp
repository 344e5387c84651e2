#include "freespot.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "freewith.h"
#include "xproperty.h"

namespace {

// The frames of the program's other windows that the window manager shows.
std::vector<GdkRectangle> OtherWindows(GtkWidget* Form) {
  GdkScreen* OnScreen = gtk_widget_get_screen(Form);
  Display* X = GDK_SCREEN_XDISPLAY(OnScreen);
  const Window Root = GDK_WINDOW_XID(gdk_screen_get_root_window(OnScreen));
  const Window Own =
      gtk_widget_get_realized(Form) ? GDK_WINDOW_XID(gtk_widget_get_window(Form)) : None;
  std::vector<GdkRectangle> Found;
  for (const Window Client : Windows(X, Root, "_NET_CLIENT_LIST", 4096)) {
    XClassHint Class{};
    // A window that has just gone has no class.
    if (Client == Own || !XGetClassHint(X, Client, &Class)) continue;
    // Both are ours to free.
    const TOwned<char, XFree> Name(Class.res_name);
    const TOwned<char, XFree> Kind(Class.res_class);
    if (!Kind || g_strcmp0(Kind.get(), gdk_get_program_class()) != 0) continue;
    XWindowAttributes Attributes{};
    int Left = 0;
    int Top = 0;
    Window Child = None;
    if (!XGetWindowAttributes(X, Client, &Attributes) ||
        !XTranslateCoordinates(X, Client, Root, 0, 0, &Left, &Top, &Child)) {
      continue;
    }
    GdkRectangle Frame{Left, Top, Attributes.width, Attributes.height};
    const std::vector<long> Extents = Cardinals(X, Client, "_NET_FRAME_EXTENTS", 4);
    if (Extents.size() == 4) {
      Frame.x -= static_cast<int>(Extents[0]);
      Frame.y -= static_cast<int>(Extents[2]);
      Frame.width += static_cast<int>(Extents[0] + Extents[1]);
      Frame.height += static_cast<int>(Extents[2] + Extents[3]);
    }
    Found.push_back(Frame);
  }
  return Found;
}

bool Overlap(const GdkRectangle& A, const GdkRectangle& B) {
  return A.x < B.x + B.width && B.x < A.x + A.width && A.y < B.y + B.height && B.y < A.y + A.height;
}

}  // namespace

GdkPoint FreeSpot(GtkWidget* Form, const TScreenRoom& Room, GdkPoint Origin, int Width, int Height,
                  int Step) {
  return FreeSpotAmong(OtherWindows(Form), Room, Origin, Width, Height, Step);
}

GdkPoint FreeSpotAmong(const std::vector<GdkRectangle>& Others, const TScreenRoom& Room,
                       GdkPoint Origin, int Width, int Height, int Step) {
  // The frame's size: the window's, and what the area has that the room has not.
  const int FrameWidth = Width + Room.Area.width - Room.Width;
  const int FrameHeight = Height + Room.Area.height - Room.Height;
  const auto Free = [&](GdkPoint Spot) {
    const GdkRectangle Placed{Spot.x, Spot.y, FrameWidth, FrameHeight};
    return std::none_of(Others.begin(), Others.end(),
                        [&](const GdkRectangle& Other) { return Overlap(Placed, Other); });
  };
  const auto Inside = [&](GdkPoint Spot) {
    return Spot.x >= Room.Area.x && Spot.y >= Room.Area.y &&
           Spot.x + FrameWidth <= Room.Area.x + Room.Area.width &&
           Spot.y + FrameHeight <= Room.Area.y + Room.Area.height;
  };
  if (Free(Origin)) return Origin;
  // Beside another window, where the whole of each can be seen: the nearest such spot.
  std::optional<GdkPoint> Nearest;
  const auto Distance = [&](GdkPoint Spot) {
    return std::int64_t{Spot.x - Origin.x} * (Spot.x - Origin.x) +
           std::int64_t{Spot.y - Origin.y} * (Spot.y - Origin.y);
  };
  for (const GdkRectangle& Other : Others) {
    for (const GdkPoint Spot :
         {GdkPoint{Other.x + Other.width, Origin.y}, GdkPoint{Other.x - FrameWidth, Origin.y},
          GdkPoint{Origin.x, Other.y + Other.height}, GdkPoint{Origin.x, Other.y - FrameHeight}}) {
      if (Inside(Spot) && Free(Spot) && (!Nearest || Distance(Spot) < Distance(*Nearest)))
        Nearest = Spot;
    }
  }
  if (Nearest) return *Nearest;
  // No room for that: down and to the right, a title bar's height at a time, so that
  // each caption can be seen, as long as the window stays within the area.
  const int Right = Room.Area.x + Room.Width - Width;
  const int Bottom = Room.Area.y + Room.Height - Height;
  const auto Taken = [&](const GdkPoint& Spot) {
    return std::any_of(Others.begin(), Others.end(), [&](const GdkRectangle& Other) {
      return std::abs(Other.x - Spot.x) < Step && std::abs(Other.y - Spot.y) < Step;
    });
  };
  GdkPoint Spot = Origin;
  while (Taken(Spot)) {
    const GdkPoint Next{Spot.x + Step, Spot.y + Step};
    if (Next.x > Right || Next.y > Bottom) break;
    Spot = Next;
  }
  return Spot;
}
