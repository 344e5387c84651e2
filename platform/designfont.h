#pragma once

// A design drawn with one font's metrics, shown in the desktop's font family: at the
// largest size, never above the desktop's own, at which every text the design measured
// still fits the width it had when it was drawn.

#include <gtk/gtk.h>

#include "gtkptr.h"

#include <string>
#include <vector>

class TDesignFont {
 public:
  // Records the label's present text and attributes, before anything replaces them; at
  // the chosen size they fit in Width pixels.
  void Add(GtkWidget* Label, int Width);

  // Chooses the size and gives that font to the window and every control in it. This is
  // where fonts are first loaded, so it is left until the window is shown.
  void Apply(GtkWidget* Window) const;

 private:
  struct TText {
    std::string Text;
    TAttrListPtr Attributes;
    int Width;
  };

  // How far the widest text, against its width, overflows: at most 1 when all fit.
  double Overflow(GtkWidget* Window, const PangoFontDescription* Font) const;

  std::vector<TText> FTexts;
};
