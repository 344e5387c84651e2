// The window's layout rules that need no display: the scale for a screen's resolution,
// and text colours kept readable on the theme's background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "layoutscale.h"
#include "textcolour.h"

namespace {

TEST(LayoutScale, FollowsTheResolutionByQuarters) {
  const struct {
    double Dpi;
    double Scale;
  } Cases[] = {
      {96, 1},  {108, 1}, {109, 1.25}, {120, 1.25}, {144, 1.5}, {168, 1.75},   {192, 2},
      {288, 3}, {72, 1},  {-1, 1},     {0, 1},      {NAN, 1},   {INFINITY, 1}, {1e9, 4},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(LayoutScale(Case.Dpi), Case.Scale) << Case.Dpi;
  // Sizes are differences of scaled edges: neighbours that met still meet.
  EXPECT_EQ(ScaledEdge(13, 1.5) + (ScaledEdge(13 + 349, 1.5) - ScaledEdge(13, 1.5)),
            ScaledEdge(362, 1.5));
  EXPECT_EQ(ScaledEdge(299, 1.5), 449);
}

// The desktop's font asks for its own scale; the screen bounds any.
TEST(LayoutScale, FollowsTheFontAndFitsTheScreen) {
  const struct {
    double ByResolution;
    double Desktop;
    double Fitting;
    double Scale;
  } Fonts[] = {{1, 10, 9.4, 1},   {1, 12, 9.4, 1.25}, {1, 15, 9.4, 1.5}, {1, 16, 9.4, 1.75},
               {1, 9, 9.4, 1},    {2, 10, 9.4, 2},    {2, 12, 9.4, 2.5}, {1.25, 12, 9.4, 1.5},
               {1, 1000, 9.4, 4}, {3, 20, 9.4, 4},    {1, 10, 0, 1},     {1.5, NAN, 9.4, 1.5}};
  for (const auto& Case : Fonts) {
    EXPECT_EQ(DesktopScale(Case.ByResolution, Case.Desktop, Case.Fitting), Case.Scale)
        << Case.ByResolution << " " << Case.Desktop;
  }

  const struct {
    double Scale;
    int Width;
    int Height;
    double Fitted;
  } Rooms[] = {
      {2, 1920, 1040, 2},
      {4, 1880, 1008, 3.25},
      {3, 1016, 728, 2.25},
      {1.5, 320, 200, 1},
      {1, 200, 100, 1},
      {1.25, 467, 1000, 1},
      // Exactly the room: it fits.
      {2, 748, 598, 2},
      {1.25, 468, 374, 1.25},
  };
  for (const auto& Case : Rooms) {
    EXPECT_EQ(FittingScale(Case.Scale, 374, 299, Case.Width, Case.Height), Case.Fitted)
        << Case.Width << "x" << Case.Height;
  }
}

// The hue on a circle, computed otherwise than by the code under test.
double Hue(const TRgb& Colour) {
  return std::atan2(std::sqrt(3.0) * (Colour.Green - Colour.Blue),
                    2.0 * Colour.Red - Colour.Green - Colour.Blue);
}

// Whether two colours have the same hue, where it can be seen: a colour just off white
// or black has no hue left in 8 bits a channel.
bool SameHue(const TRgb& First, const TRgb& Second) {
  const auto Chroma = [](const TRgb& Colour) {
    return std::max({Colour.Red, Colour.Green, Colour.Blue}) -
           std::min({Colour.Red, Colour.Green, Colour.Blue});
  };
  if (Chroma(First) < 0x1000 || Chroma(Second) < 0x1000) return true;
  const double Turn = 2 * std::acos(-1.0);
  const double Apart = std::fabs(std::remainder(Hue(First) - Hue(Second), Turn));
  return Apart < 0.03;
}

// The contrast function against the Web Content Accessibility Guidelines' published
// ratios.
TEST(TextColour, ContrastMatchesPublishedRatios) {
  const TRgb Black{0, 0, 0};
  EXPECT_NEAR(ContrastRatio({0xFFFF, 0xFFFF, 0xFFFF}, Black), 21, 0.01);
  EXPECT_NEAR(ContrastRatio({0, 0, 0xFFFF}, Black), 2.44, 0.01);
  EXPECT_NEAR(ContrastRatio({0xFFFF, 0, 0}, Black), 5.25, 0.01);
  EXPECT_NEAR(ContrastRatio({0, 0xFFFF, 0}, Black), 15.3, 0.01);
  EXPECT_NEAR(ContrastRatio({0x7676, 0x7676, 0x7676}, {0xFFFF, 0xFFFF, 0xFFFF}), 4.54, 0.01);
}

TEST(TextColour, DarkBackgroundsGetReadableColoursOfTheSameHue) {
  const TRgb Red{0xFFFF, 0, 0};
  const TRgb Blue{0, 0, 0xFFFF};
  const TRgb Link{0, 0x8080, 0xC0C0};  // #0080C0
  const TRgb Dark{0x2E2E, 0x3434, 0x3636};
  // White reaches 4.5:1 on the first grey (4.54:1), only black on the second (3.95:1).
  const TRgb Grey{0x7676, 0x7676, 0x7676};
  const TRgb MidGrey{0x8080, 0x8080, 0x8080};
  const TRgb Light{0xDCDC, 0xDADA, 0xD5D5};  // GTK's default
  const TRgb DarkText{0, 0, 0};
  const TRgb LightText{0xBABA, 0xBDBD, 0xB6B6};  // a dark theme's, below high contrast
  for (const TRgb& Colour : {Red, Blue, Link}) {
    EXPECT_EQ(ReadableTextColour(Colour, Light, DarkText), Colour) << "unchanged on a light theme";
    EXPECT_EQ(ReadableTextColour(Colour, {0xFFFF, 0xFFFF, 0xFFFF}, {0x3333, 0x3333, 0x3333}),
              Colour);
    for (const TRgb& Background : {Dark, Grey, MidGrey, TRgb{0, 0, 0}}) {
      const TRgb Readable = ReadableTextColour(Colour, Background, LightText);
      EXPECT_GE(ContrastRatio(Readable, Background), 4.5) << Background.Red;
      EXPECT_TRUE(SameHue(Readable, Colour)) << Background.Red;
      if (!(Readable == Colour)) {
        EXPECT_LT(ContrastRatio(Readable, Background), 4.6) << "just readable, not white";
      }
      if (Background == MidGrey) {
        EXPECT_LT(RelativeLuminance(Readable), RelativeLuminance(MidGrey)) << "darker";
      }
    }
  }
  // A colour that already reads well on a dark background stays.
  const TRgb Pale{0xAAAA, 0xCCCC, 0xFFFF};
  EXPECT_EQ(ReadableTextColour(Pale, Dark, LightText), Pale);
}

// Each design colour on themes people use, measured as drawn: 8 bits a channel. A
// ratio reached in 16 bits alone fell short on the screen (6.97:1 for 7:1, 4.48:1 for
// 4.5:1).
TEST(TextColour, TheContrastHoldsAsDrawn) {
  const struct {
    const char* Theme;
    TRgb Background;
    TRgb Text;
    double Contrast;
  } Themes[] = {
      {"HighContrast", {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}, 7},
      {"HighContrastInverse", {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, 7},
      {"Adwaita-dark", {0x3333, 0x3939, 0x3B3B}, {0xEEEE, 0xEEEE, 0xECEC}, 4.5},
      {"BlackMATE", {0x3B3B, 0x3B3B, 0x3E3E}, {0xFFFF, 0xFFFF, 0xFFFF}, 4.5},
      // A background GTK shaded itself, not a value of 8-bit form.
      {"shaded", {0x3A10, 0x3B7F, 0x3DF1}, {0xFFFF, 0xFFFF, 0xFFFF}, 4.5},
  };
  const auto Drawn = [](const TRgb& Colour) {
    const auto Byte = [](std::uint16_t Value) {
      return static_cast<std::uint16_t>((Value >> 8) * 257);
    };
    return TRgb{Byte(Colour.Red), Byte(Colour.Green), Byte(Colour.Blue)};
  };
  for (const auto& Theme : Themes) {
    for (const TRgb& Colour : {TRgb{0xFFFF, 0, 0}, TRgb{0, 0, 0xFFFF}, TRgb{0, 0x8080, 0xC0C0}}) {
      const TRgb Readable = ReadableTextColour(Colour, Theme.Background, Theme.Text);
      EXPECT_TRUE(Readable == Drawn(Readable)) << Theme.Theme << ": exact 8-bit values";
      const double Contrast = ContrastRatio(Readable, Drawn(Theme.Background));
      EXPECT_GE(Contrast, Theme.Contrast) << Theme.Theme << " " << Colour.Blue;
      if (!(Readable == Colour)) {
        EXPECT_LT(Contrast, Theme.Contrast + 0.15) << Theme.Theme << ": the nearest colour";
      }
      EXPECT_TRUE(SameHue(Readable, Colour)) << Theme.Theme;
    }
  }
}

}  // namespace
