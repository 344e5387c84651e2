#pragma once

// The places and sizes a design gives its controls, and the colours it gives their texts,
// kept as they were before the window was first laid out: the desktop's resolution, font
// and theme may change while the window is open, and each layout starts from the design.

#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "gtkptr.h"
#include "textcolour.h"

class TDesignLayout {
 public:
  // Reads the design from what Window's controls have now; they live as long as Window.
  explicit TDesignLayout(GtkWidget* Window);

  // Gives every control its design place and size at Scale.
  void Scale(double Scale) const;
  // The size the design requests for Control (-1 for its natural width or height).
  std::pair<int, int> Size(GtkWidget* Control) const;
  // Gives each coloured text the design's colours, made readable on the theme's
  // Background, where the theme draws its own text in ThemeText (see ReadableTextColour).
  void KeepColoursReadable(const TRgb& Background, const TRgb& ThemeText) const;

 private:
  struct TPlace {
    GtkWidget* Control;
    bool Fixed;  // placed in a fixed layout, at X and Y
    int X;
    int Y;
    int Width;  // -1: its natural size
    int Height;
    bool GroupBox;  // with a client area at ClientLeft and ClientTop
    int ClientLeft;
    int ClientTop;
  };
  static void Read(GtkWidget* Control, gpointer Layout);

  std::vector<TPlace> FPlaces;
  std::vector<std::pair<GtkWidget*, TAttrListPtr>> FColours;
};
