#include "layoutscale.h"

#include <algorithm>
#include <cmath>

double LayoutScale(double Dpi) {
  constexpr double DesignDpi = 96;
  constexpr double MaxScale = 4;
  if (!std::isfinite(Dpi) || Dpi <= DesignDpi) return 1;
  const double Quarters = std::ceil(Dpi / DesignDpi * 4 - 0.5);
  return std::min(MaxScale, std::max(1.0, Quarters / 4));
}

int ScaledEdge(int Edge, double Scale) {
  return static_cast<int>(std::lround(Edge * Scale));
}
