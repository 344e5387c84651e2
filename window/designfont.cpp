#include "designfont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "gtkptr.h"
#include "layoutscale.h"

namespace {

// A theme may name any size, and Pango takes up to a million points, but FreeType fails
// to measure far less (about 50,000 points at 96 dpi), and a text it cannot measure
// would seem to fit. The window's texts are fitted to a few dozen points at any scale:
// measuring from 1,000 points down changes nothing but the time it takes.
constexpr std::int64_t MaxFontSize = std::int64_t{1'000} * PANGO_SCALE;

// Where the design's texts fit at 96 dpi, in tenths of a point, in DejaVu Sans, which
// most of these desktops show.
constexpr double UsualFittingSize = 94;

// Sets a size in tenths of a point (or of a pixel); at most MaxFontSize, which fits a gint.
void SetSize(PangoFontDescription* Font, std::int64_t Tenths, bool Absolute) {
  const auto Size = static_cast<gint>(Tenths * PANGO_SCALE / 10);
  if (Absolute) {
    pango_font_description_set_absolute_size(Font, Size);
  } else {
    pango_font_description_set_size(Font, Size);
  }
}

void SetFontOnAll(GtkWidget* Widget, gpointer Font) {
  gtk_widget_modify_font(Widget, static_cast<PangoFontDescription*>(Font));
  if (GTK_IS_CONTAINER(Widget)) gtk_container_forall(GTK_CONTAINER(Widget), SetFontOnAll, Font);
}

// What a button's frame and focus ring take of its width, as GtkButton allocates its child.
int ButtonFrameWidth(GtkWidget* Button) {
  gint FocusWidth = 0;
  gint FocusPadding = 0;
  GtkBorder* Border = nullptr;
  gtk_widget_style_get(Button, "focus-line-width", &FocusWidth, "focus-padding", &FocusPadding,
                       "inner-border", &Border, nullptr);
  const TBorderPtr InnerBorder(Border);
  const int Inner = InnerBorder ? InnerBorder->left + InnerBorder->right : 2;
  const int Sides = gtk_widget_get_style(Button)->xthickness +
                    static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(Button))) +
                    (gtk_widget_get_can_focus(Button) ? FocusWidth + FocusPadding : 0);
  return 2 * Sides + Inner;
}

}  // namespace

void TDesignFont::Add(GtkWidget* Control, int Width) {
  FControls.push_back({Control, Width});
}

std::pair<int, int> TextExtent(GtkWidget* Label, const char* Text,
                               const PangoFontDescription* Font) {
  const TGObjectPtr<PangoLayout> Layout(gtk_widget_create_pango_layout(Label, Text));
  pango_layout_set_font_description(Layout.get(), Font);
  pango_layout_set_attributes(Layout.get(), gtk_label_get_attributes(GTK_LABEL(Label)));
  int Width = 0;
  pango_layout_get_pixel_size(Layout.get(), &Width, nullptr);
  return {Width, PANGO_PIXELS(pango_layout_get_baseline(Layout.get()))};
}

double TDesignFont::Overflow(const TText& Text, const PangoFontDescription* Font) {
  const int Width = TextExtent(Text.Label, gtk_label_get_text(GTK_LABEL(Text.Label)), Font).first;
  return double(Width) / std::max(1, Text.Width);
}

std::vector<TDesignFont::TText> TDesignFont::Texts(double Scale) const {
  std::vector<TText> Texts;
  for (const TControl& Each : FControls) {
    const int Width = ScaledEdge(Each.Width, Scale);
    if (GTK_IS_BUTTON(Each.Control)) {
      GtkWidget* Caption = gtk_bin_get_child(GTK_BIN(Each.Control));
      if (GTK_IS_LABEL(Caption)) {
        gtk_widget_ensure_style(Each.Control);
        Texts.push_back({Caption, Width - ButtonFrameWidth(Each.Control)});
      }
    } else {
      Texts.push_back({Each.Control, Width});
    }
  }
  return Texts;
}

std::int64_t TDesignFont::DesktopSize(GtkWidget* Window) const {
  gtk_widget_ensure_style(Window);
  const PangoFontDescription* Desktop = gtk_widget_get_style(Window)->font_desc;
  return std::min<std::int64_t>(pango_font_description_get_size(Desktop), MaxFontSize) * 10 /
         PANGO_SCALE;
}

std::int64_t TDesignFont::FittingSize(GtkWidget* Window, double Scale) const {
  const std::int64_t Desktop = DesktopSize(Window);
  // No size is smaller than a tenth.
  if (Desktop <= 1) return Desktop;
  const TFontPtr Font(pango_font_description_copy(gtk_widget_get_style(Window)->font_desc));
  const bool Absolute = pango_font_description_get_size_is_absolute(Font.get());
  // Each size measured loads the fonts at that size, a few milliseconds: measuring starts
  // where the design's texts fit in the desktops' usual font, at this scale and resolution,
  // rather than at the desktop's size, which is then most often never loaded.
  const double Dpi = gdk_screen_get_resolution(gtk_widget_get_screen(Window));
  const double Usual = UsualFittingSize * Scale * 96 / (Absolute ? 72 : Dpi > 0 ? Dpi : 96);
  const std::int64_t Start =
      std::clamp(static_cast<std::int64_t>(std::lround(std::min(Usual, double(Desktop)))),
                 std::int64_t{1}, Desktop);
  SetSize(Font.get(), Start, Absolute);
  std::vector<std::pair<double, TText>> Measured;
  for (const TText& Text : Texts(Scale))
    Measured.emplace_back(Overflow(Text, Font.get()), Text);
  if (Measured.empty()) return Desktop;
  // The text that overflows most at the first size most often overflows first at any
  // other: measured first, it alone settles most sizes that do not fit, and the fonts of
  // the other texts' styles are not loaded at that size.
  std::stable_sort(Measured.begin(), Measured.end(),
                   [](const auto& A, const auto& B) { return A.first > B.first; });
  const auto Fits = [&](std::int64_t Tenths) {
    SetSize(Font.get(), Tenths, Absolute);
    return std::all_of(Measured.begin(), Measured.end(),
                       [&](const auto& Each) { return Overflow(Each.second, Font.get()) <= 1; });
  };
  // Finer steps than tenths look no different and cost more fonts to load. Widths grow
  // about in proportion to the size, but hinting makes them step: the proportional guess
  // is corrected by measuring the sizes next to it. Rounded up, it is most often the
  // largest that fits or just above it.
  const double AtStart = Measured.front().first;
  const double Guess =
      AtStart > 0 ? std::min(double(Start) / AtStart, double(Desktop)) : double(Desktop);
  std::int64_t Tenths =
      std::clamp(static_cast<std::int64_t>(std::ceil(Guess)), std::int64_t{1}, Desktop);
  if (Fits(Tenths)) {
    while (Tenths < Desktop && Fits(Tenths + 1))
      ++Tenths;
  } else {
    while (Tenths > 1 && !Fits(--Tenths)) {
    }
  }
  return Tenths;
}

TFontPtr TDesignFont::Apply(GtkWidget* Window, std::int64_t Tenths) const {
  TFontPtr Font(pango_font_description_copy(gtk_widget_get_style(Window)->font_desc));
  // The desktop's own font where it fits, exactly as it is given.
  if (Tenths != DesktopSize(Window) || pango_font_description_get_size(Font.get()) > MaxFontSize)
    SetSize(Font.get(), Tenths, pango_font_description_get_size_is_absolute(Font.get()));
  SetFontOnAll(Window, Font.get());
  return Font;
}

void TDesignFont::Reset(GtkWidget* Window) {
  SetFontOnAll(Window, nullptr);
}
