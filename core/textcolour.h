#pragma once

// Colours a design sets on text, kept readable on the theme's background.

#include <cstdint>

// Channels from 0 to 65535, as GDK keeps them.
struct TRgb {
  std::uint16_t Red = 0;
  std::uint16_t Green = 0;
  std::uint16_t Blue = 0;

  bool operator==(const TRgb& Other) const {
    return Red == Other.Red && Green == Other.Green && Blue == Other.Blue;
  }
};

// The relative luminance and contrast ratio of the Web Content Accessibility Guidelines.
double RelativeLuminance(const TRgb& Colour);
double ContrastRatio(const TRgb& First, const TRgb& Second);

// The colour to draw text of Colour on Background, where the theme draws its own text in
// ThemeText. On a high-contrast theme (its text at 18:1 or more, light or dark), the
// colour of the same hue and saturation nearest to Colour that reaches 7:1. Otherwise
// Colour itself on a light background (relative luminance 0.5 or more), or where it
// already has a contrast of 4.5:1; else the colour of that hue and saturation made just
// light enough for 4.5:1. Lighter where white can reach the contrast, darker where only
// black can. Contrasts are those of the colours as drawn, 8 bits a channel; a colour
// made readable comes in GDK's exact form of 8-bit values (each channel v × 257).
TRgb ReadableTextColour(const TRgb& Colour, const TRgb& Background, const TRgb& ThemeText);
