// The window's layout rules that need no display: the scale for a screen's resolution,
// and text colours kept readable on the theme's background.
#include <gtest/gtest.h>

#include <cmath>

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

// The hue on a circle, computed otherwise than by the code under test.
double Hue(const TRgb& Colour) {
  return std::atan2(std::sqrt(3.0) * (Colour.Green - Colour.Blue),
                    2.0 * Colour.Red - Colour.Green - Colour.Blue);
}

TEST(TextColour, DarkBackgroundsGetReadableColoursOfTheSameHue) {
  const TRgb Red{0xFFFF, 0, 0};
  const TRgb Blue{0, 0, 0xFFFF};
  const TRgb Link{0, 0x8080, 0xC0C0};  // #0080C0
  const TRgb Dark{0x2E2E, 0x3434, 0x3636};
  const TRgb Grey{0x7676, 0x7676, 0x7676};   // too dark for black text, too light for white
  const TRgb Light{0xDCDC, 0xDADA, 0xD5D5};  // GTK's default
  for (const TRgb& Colour : {Red, Blue, Link}) {
    EXPECT_EQ(ReadableTextColour(Colour, Light), Colour) << "unchanged on a light background";
    EXPECT_EQ(ReadableTextColour(Colour, {0xFFFF, 0xFFFF, 0xFFFF}), Colour);
    for (const TRgb& Background : {Dark, Grey, TRgb{0, 0, 0}}) {
      const TRgb Readable = ReadableTextColour(Colour, Background);
      EXPECT_GE(ContrastRatio(Readable, Background), 4.5) << Background.Red;
      EXPECT_NEAR(Hue(Readable), Hue(Colour), 0.02) << Background.Red;
      if (!(Readable == Colour)) {
        EXPECT_LT(ContrastRatio(Readable, Background), 4.6) << "just readable, not white";
      }
    }
  }
  // A colour that already reads well on a dark background stays.
  const TRgb Pale{0xAAAA, 0xCCCC, 0xFFFF};
  EXPECT_EQ(ReadableTextColour(Pale, Dark), Pale);
}

}  // namespace
