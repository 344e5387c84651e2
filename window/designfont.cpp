#include "designfont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gtkptr.h"
#include "layoutscale.h"

namespace {

// A theme may name any size, and Pango takes up to a million points, but FreeType fails
// to measure far less (about 50,000 points at 96 dpi), and a text it cannot measure
// would seem to fit. The window's texts are fitted to a few dozen points at any scale:
// measuring from 1,000 points down changes nothing but the time it takes.
constexpr std::int64_t MaxFontSize = std::int64_t{1'000} * PANGO_SCALE;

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

double TDesignFont::Overflow(GtkWidget* Window, const std::vector<TText>& Texts,
                             const PangoFontDescription* Font) {
  double Most = 0;
  for (const TText& Text : Texts) {
    const TGObjectPtr<PangoLayout> Layout(
        gtk_widget_create_pango_layout(Window, gtk_label_get_text(GTK_LABEL(Text.Label))));
    pango_layout_set_font_description(Layout.get(), Font);
    pango_layout_set_attributes(Layout.get(), gtk_label_get_attributes(GTK_LABEL(Text.Label)));
    int Width = 0;
    pango_layout_get_pixel_size(Layout.get(), &Width, nullptr);
    Most = std::max(Most, double(Width) / std::max(1, Text.Width));
  }
  return Most;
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
  const std::vector<TText> Measured = Texts(Scale);
  const TFontPtr Font(pango_font_description_copy(gtk_widget_get_style(Window)->font_desc));
  const bool Absolute = pango_font_description_get_size_is_absolute(Font.get());
  const auto Fits = [&](std::int64_t Tenths) {
    SetSize(Font.get(), Tenths, Absolute);
    return Overflow(Window, Measured, Font.get()) <= 1;
  };
  SetSize(Font.get(), Desktop, Absolute);
  const double AtDesktop = Overflow(Window, Measured, Font.get());
  if (AtDesktop <= 1) return Desktop;
  // Finer steps than tenths look no different and cost more fonts to load. Widths grow
  // about in proportion to the size, but hinting makes them step: the proportional guess
  // is corrected by measuring the sizes next to it. Each size measured loads the font at
  // that size, a few milliseconds: rounded up, the guess is most often the largest that
  // fits or just above it, and two sizes settle it.
  const std::int64_t Limit = std::max<std::int64_t>(1, Desktop - 1);
  std::int64_t Tenths = std::clamp(
      static_cast<std::int64_t>(std::ceil(double(Desktop) / AtDesktop)), std::int64_t{1}, Limit);
  if (Fits(Tenths)) {
    while (Tenths < Limit && Fits(Tenths + 1))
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
