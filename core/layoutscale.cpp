/*
 * Turns resolution, font size and room into layout scales, moving in quarter steps, and design
 * edges into whole pixels at such a scale.
 */
#include "layoutscale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MaxScale = 4;

}  // namespace

double LayoutScale(double Dpi) {
  constexpr double DesignDpi = 96;
  if (!std::isfinite(Dpi) || Dpi <= DesignDpi) return 1;
  const double Quarters = std::ceil(Dpi / DesignDpi * 4 - 0.5);
  return std::min(MaxScale, std::max(1.0, Quarters / 4));
}

double DesktopScale(double ByResolution, double DesktopSize, double FittingSize) {
  // Written as negations so that a NaN size also gives ByResolution.
  if (!(DesktopSize > FittingSize) || !(FittingSize > 0)) return ByResolution;
  const double ByFont = std::max(1.0, std::round(DesktopSize / FittingSize * 4) / 4);
  return std::min(MaxScale, std::round(ByResolution * ByFont * 4) / 4);
}

double FittingScale(double Scale, int DesignWidth, int DesignHeight, int RoomWidth,
                    int RoomHeight) {
  // Each step goes to the next quarter strictly below, from 1.5 or 1.3 to 1.25, so the loop ends,
  // at 1 even when the design still does not fit.
  while (Scale > 1 && (ScaledEdge(DesignWidth, Scale) > RoomWidth ||
                       ScaledEdge(DesignHeight, Scale) > RoomHeight))
    Scale = std::max(1.0, std::ceil(Scale * 4 - 1) / 4);
  return Scale;
}

int ScaledEdge(int Edge, double Scale) {
  return static_cast<int>(std::lround(Edge * Scale));
}
