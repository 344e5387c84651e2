#pragma once

// Where to click a control of the window, in window coordinates, from the design itself:
// moving a control there moves the point with it.

#include <string>

struct TClickPoint {
  int X;
  int Y;
};

// A few pixels into the control: the middle of one with a size of its own, a point on the
// first characters of a label. Fails the test when the design has no such control.
TClickPoint ClickPoint(const std::string& Control);
