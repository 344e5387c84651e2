#pragma once

// A design drawn with one font's metrics, shown in the desktop's font family: at the
// largest size, never above the desktop's own, at which every text the design measures
// fits the width it has.

#include <gtk/gtk.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "gtkptr.h"

// The width of Text, and its baseline, in pixels, as Label would draw it in Font, with the
// label's attributes.
std::pair<int, int> TextExtent(GtkWidget* Label, const char* Text,
                               const PangoFontDescription* Font);

class TDesignFont {
 public:
  // A label whose text, or a button whose caption, must fit Width pixels of the design
  // (for a button, its own width less its frame); the text is the one it has when the
  // font is chosen.
  void Add(GtkWidget* Control, int Width);

  // The desktop's font size and the size at which every text fits a design scaled by
  // Scale, both in tenths of a point (or of a pixel, for a font given in pixels). This is
  // where fonts are first loaded, so it is left until the window is shown.
  std::int64_t DesktopSize(GtkWidget* Window) const;
  std::int64_t FittingSize(GtkWidget* Window, double Scale) const;

  // Gives the desktop's font at Tenths (a fitting size) to the window and every control
  // in it, and returns it.
  TFontPtr Apply(GtkWidget* Window, std::int64_t Tenths) const;
  // Gives the window and every control in it the desktop's font again.
  static void Reset(GtkWidget* Window);

 private:
  struct TText {
    GtkWidget* Label;
    int Width;  // in pixels of the screen
  };

  // How far Text, against its width, overflows at Font: at most 1 when it fits.
  static double Overflow(const TText& Text, const PangoFontDescription* Font);
  // The texts and their widths in a design scaled by Scale.
  std::vector<TText> Texts(double Scale) const;

  struct TControl {
    GtkWidget* Control;
    int Width;  // in pixels of the design
  };
  std::vector<TControl> FControls;
};
