#include "textcolour.h"

#include <algorithm>
#include <cmath>

namespace {

// The Web Content Accessibility Guidelines' minimum (AA) and enhanced (AAA) contrast, and
// what a theme's own text has on a high-contrast theme (GNOME's and MATE's have 21:1).
constexpr double MinContrast = 4.5;
constexpr double EnhancedContrast = 7;
constexpr double HighContrastTheme = 18;

struct THsl {
  double Hue = 0;  // in turns, 0 to 1
  double Saturation = 0;
  double Lightness = 0;
};

double Linear(std::uint16_t Channel) {
  const double C = Channel / 65535.0;
  return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

THsl ToHsl(const TRgb& Colour) {
  const double R = Colour.Red / 65535.0;
  const double G = Colour.Green / 65535.0;
  const double B = Colour.Blue / 65535.0;
  const double Max = std::max({R, G, B});
  const double Min = std::min({R, G, B});
  THsl Hsl;
  Hsl.Lightness = (Max + Min) / 2;
  const double Chroma = Max - Min;
  if (Chroma == 0) return Hsl;
  Hsl.Saturation = Chroma / (1 - std::fabs(2 * Hsl.Lightness - 1));
  double Sixths = 0;
  if (Max == R) {
    Sixths = std::fmod((G - B) / Chroma + 6, 6);
  } else if (Max == G) {
    Sixths = (B - R) / Chroma + 2;
  } else {
    Sixths = (R - G) / Chroma + 4;
  }
  Hsl.Hue = Sixths / 6;
  return Hsl;
}

TRgb ToRgb(const THsl& Hsl) {
  const double Chroma = (1 - std::fabs(2 * Hsl.Lightness - 1)) * Hsl.Saturation;
  const double Sixths = Hsl.Hue * 6;
  const double Second = Chroma * (1 - std::fabs(std::fmod(Sixths, 2) - 1));
  // Red, green and blue in each sixth of the hue circle.
  const double Sixth[6][3] = {{Chroma, Second, 0}, {Second, Chroma, 0}, {0, Chroma, Second},
                              {0, Second, Chroma}, {Second, 0, Chroma}, {Chroma, 0, Second}};
  const double* Rgb = Sixth[static_cast<int>(Sixths) % 6];
  const double Base = Hsl.Lightness - Chroma / 2;
  const auto Channel = [&](double C) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(C + Base, 0.0, 1.0) * 65535));
  };
  return {Channel(Rgb[0]), Channel(Rgb[1]), Channel(Rgb[2])};
}

// What the screen shows of a colour: 8 bits a channel, the high byte of GDK's 16, given
// back in GDK's 16 bits (v × 257) so that drawing it gives exactly that.
TRgb AsDrawn(const TRgb& Colour) {
  const auto Channel = [](std::uint16_t Value) {
    return static_cast<std::uint16_t>((Value >> 8) * 257);
  };
  return {Channel(Colour.Red), Channel(Colour.Green), Channel(Colour.Blue)};
}

// The 8-bit colour nearest to the lightness it is computed at.
TRgb Rounded(const TRgb& Colour) {
  const auto Channel = [](std::uint16_t Value) {
    return static_cast<std::uint16_t>((Value + 128) / 257 * 257);
  };
  return {Channel(Colour.Red), Channel(Colour.Green), Channel(Colour.Blue)};
}

// The colour, as drawn, of the lightness between From and To nearest to From at which it
// reaches the contrast on Background (as drawn), or of To itself; the contrast changes
// steadily with the lightness, and To reaches it on every theme this is asked for.
TRgb NearestReadable(THsl Hsl, double To, const TRgb& Background, double Contrast) {
  double Far = To;
  double Near = Hsl.Lightness;
  for (int Step = 0; Step < 40; ++Step) {
    Hsl.Lightness = (Near + Far) / 2;
    (ContrastRatio(Rounded(ToRgb(Hsl)), Background) >= Contrast ? Far : Near) = Hsl.Lightness;
  }
  Hsl.Lightness = Far;
  return Rounded(ToRgb(Hsl));
}

}  // namespace

double RelativeLuminance(const TRgb& Colour) {
  return 0.2126 * Linear(Colour.Red) + 0.7152 * Linear(Colour.Green) + 0.0722 * Linear(Colour.Blue);
}

double ContrastRatio(const TRgb& First, const TRgb& Second) {
  const double A = RelativeLuminance(First);
  const double B = RelativeLuminance(Second);
  return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}

TRgb ReadableTextColour(const TRgb& Colour, const TRgb& ThemeBackground, const TRgb& ThemeText) {
  // Measured as the pixels will be: a ratio computed in 16 bits can fall short once drawn.
  const TRgb Background = AsDrawn(ThemeBackground);
  const bool HighContrast = ContrastRatio(AsDrawn(ThemeText), Background) >= HighContrastTheme;
  const double Contrast = HighContrast ? EnhancedContrast : MinContrast;
  if ((!HighContrast && RelativeLuminance(Background) >= 0.5) ||
      ContrastRatio(AsDrawn(Colour), Background) >= Contrast) {
    return Colour;
  }
  // Lighter where white can reach the contrast, else darker: on a background of middle
  // grey only a darker colour can.
  const THsl Hsl = ToHsl(Colour);
  const bool Lighter = ContrastRatio({65535, 65535, 65535}, Background) >= Contrast;
  return NearestReadable(Hsl, Lighter ? 1.0 : 0.0, Background, Contrast);
}
