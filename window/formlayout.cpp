#include "form.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "freespot.h"
#include "layoutscale.h"
#include "screenroom.h"
#include "shortaddress.h"
#include "textcolour.h"
#include "textlimit.h"

void TForm::LayOut() {
  GtkWidget* Window = FWindow.get();
  if (FDesign) {
    FDesignFont.Reset(Window);
  } else {
    FDesign.emplace(Window);
  }
  // Asked first: the window manager answers while the font is fitted.
  TFrameQuestion Frame(Window);
  // The screen's resolution is known once the window has the settings of its screen.
  gtk_widget_ensure_style(Window);
  const double ByResolution = LayoutScale(gdk_screen_get_resolution(gtk_widget_get_screen(Window)));
  const std::int64_t AtResolution = FDesignFont.FittingSize(Window, ByResolution);
  const double ByDesktop =
      DesktopScale(ByResolution, double(FDesignFont.DesktopSize(Window)), double(AtResolution));
  const auto [DesignWidth, DesignHeight] = FDesign->Size(gtk_bin_get_child(GTK_BIN(Window)));
  const TScreenRoom Room = FindScreenRoom(Window, Frame);
  const double Scale = FittingScale(ByDesktop, DesignWidth, DesignHeight, Room.Width, Room.Height);
  ScaleLayout(Scale);
  // Fitting loads fonts: the common case, a scale by resolution alone, fits once.
  const TFontPtr Font = FDesignFont.Apply(
      Window, Scale == ByResolution ? AtResolution : FDesignFont.FittingSize(Window, Scale));
  FitAddresses(Scale, Font.get());
  KeepColoursReadable();
  const int Width = ScaledEdge(DesignWidth, Scale);
  const int Height = ScaledEdge(DesignHeight, Scale);
  // Another configuration's window may already be centred there; a title bar's height
  // apart, both can be seen. One a person moved stays where they put it, as far as it fits.
  GdkPoint Origin{};
  if (const std::optional<GdkPoint> Moved = MovedByPerson()) {
    const auto Within = [](int Place, int Start, int Length, int Size) {
      return std::max(Start, std::min(Place, Start + Length - Size));
    };
    Origin = {Within(Moved->x, Room.Area.x, Room.Width, Width),
              Within(Moved->y, Room.Area.y, Room.Height, Height)};
  } else {
    Origin = FreeSpot(Window, Room, CentredOrigin(Room, Width, Height), Width, Height,
                      ScaledEdge(32, Scale));
  }
  gtk_window_set_position(GTK_WINDOW(Window), GTK_WIN_POS_NONE);
  gtk_window_move(GTK_WINDOW(Window), Origin.x, Origin.y);
  FPlaced = Origin;
}

std::optional<GdkPoint> TForm::MovedByPerson() const {
  GdkWindow* Shown = gtk_widget_get_window(FWindow.get());
  if (!FPlaced || !Shown || !gtk_widget_get_mapped(FWindow.get())) return std::nullopt;
  GdkRectangle Frame{};
  gdk_window_get_frame_extents(Shown, &Frame);
  if (std::abs(Frame.x - FPlaced->x) <= 1 && std::abs(Frame.y - FPlaced->y) <= 1)
    return std::nullopt;
  return GdkPoint{Frame.x, Frame.y};
}

void TForm::ScaleLayout(double Scale) {
  if (Scale == FScale) return;
  FDesign->Scale(Scale);
  FScale = Scale;
  for (const auto& [Image, Picture] : FPictures)
    DrawPicture(Image, Picture);
}

void TForm::KeepColoursReadable() {
  const GtkStyle* Style = gtk_widget_get_style(FWindow.get());
  const GdkColor& Background = Style->bg[GTK_STATE_NORMAL];
  const GdkColor& Text = Style->fg[GTK_STATE_NORMAL];
  FDesign->KeepColoursReadable({Background.red, Background.green, Background.blue},
                               {Text.red, Text.green, Text.blue});
}

void TForm::FitAddresses(double Scale, const PangoFontDescription* Font) const {
  for (const TAddressText& Each : FAddresses) {
    const int Room = ScaledEdge(Each.Right, Scale) - ScaledEdge(Each.Left, Scale);
    // As the label shows Text.
    const auto Measure = [&](const std::string& Text, const PangoFontDescription* In) {
      return TextExtent(Each.Label, Shortened(Text, MaxLabelLines, MaxLabelChars).c_str(), In);
    };
    const auto Fits = [&](const std::string& Address) {
      return Measure(Each.Prefix + Address, Font).first <= Room;
    };
    const std::string Shown = Each.Prefix + ShortenedAddress(Each.Address, Fits);
    SetText(Each.Label, Shown);
    gtk_misc_set_padding(GTK_MISC(Each.Label), 0, 0);
    const auto [Width, Baseline] = Measure(Shown, Font);
    if (Width <= Room) continue;
    // Not even the host's registrable domain fits, which must not be cut: the text is
    // drawn smaller, down to half the window's size, on the row's baseline.
    const TFontPtr Smaller(pango_font_description_copy(Font));
    const bool Absolute = pango_font_description_get_size_is_absolute(Font);
    const gint Size = pango_font_description_get_size(Font);
    const gint Least = std::max(1, Size / 2);
    const auto SetSize = [&](gint Units) {
      if (Absolute) {
        pango_font_description_set_absolute_size(Smaller.get(), Units);
      } else {
        pango_font_description_set_size(Smaller.get(), Units);
      }
    };
    // In steps of a tenth, from the size in proportion to the room, which hinting may miss.
    const gint Step = std::max(1, PANGO_SCALE / 10);
    gint Tried = std::max(Least, static_cast<gint>(std::int64_t{Size} * Room / Width));
    SetSize(Tried);
    while (Tried > Least && Measure(Shown, Smaller.get()).first > Room) {
      Tried = std::max(Least, Tried - Step);
      SetSize(Tried);
    }
    gtk_widget_modify_font(Each.Label, Smaller.get());
    gtk_misc_set_padding(GTK_MISC(Each.Label), 0,
                         std::max(0, Baseline - Measure(Shown, Smaller.get()).second));
  }
}
