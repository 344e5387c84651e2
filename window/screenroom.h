#pragma once

// Where on the desktop a new window appears, and how much room it has there.

#include <gtk/gtk.h>

#include <array>
#include <optional>
#include <vector>

struct TScreenRoom {
  // The part of the monitor the window may cover (its work area), and what of it is left
  // inside the window manager's frame.
  GdkRectangle Area;
  int Width;
  int Height;
};

// The frame a window manager gives a new window of Form's kind (Form, a toplevel): asked
// as the question is made, so that the answer comes while the caller lays the window out;
// a window already shown has its own. Where no window manager runs, none; where it does
// not answer _NET_REQUEST_FRAME_EXTENTS (within a tenth of a second), a guess of 32 pixels
// at the top and 8 at the other edges.
class TFrameQuestion {
 public:
  // Left, right, top and bottom.
  using TExtents = std::array<long, 4>;

  explicit TFrameQuestion(GtkWidget* Form);
  TFrameQuestion(const TFrameQuestion&) = delete;
  TFrameQuestion& operator=(const TFrameQuestion&) = delete;
  ~TFrameQuestion();

  // The answer, waited for the first time.
  TExtents Extents();

 private:
  static constexpr TExtents Guess = {8, 8, 32, 8};

  GdkScreen* FScreen;
  gulong FAsked = 0;  // the X window whose _NET_FRAME_EXTENTS answers
  gulong FProbe = 0;  // ours, when one was made to ask about
  std::optional<TExtents> FAnswer;
};

// The room on the monitor a new window (Form, a toplevel) appears on: the pointer's, as the
// window manager centres it, or in a Wayland session, where Xwayland's pointer position cannot
// be trusted at start-up, the primary one. A window already shown keeps to its monitor. The
// work area is _NET_WORKAREA within the monitor, where the window manager sets it; the frame
// is Frame's answer, or one asked now.
TScreenRoom FindScreenRoom(GtkWidget* Form, TFrameQuestion& Frame);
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
