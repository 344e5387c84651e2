#include "designfont.h"

#include <algorithm>

#include "gtkptr.h"

namespace {

void SetSize(PangoFontDescription* Font, gint Size, bool Absolute) {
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

}  // namespace

void TDesignFont::Add(GtkWidget* Label, int Width) {
  PangoAttrList* Attributes = gtk_label_get_attributes(GTK_LABEL(Label));
  FTexts.push_back(
      {gtk_label_get_text(GTK_LABEL(Label)),
       TAttrListPtr(Attributes ? pango_attr_list_ref(Attributes) : pango_attr_list_new()), Width});
}

double TDesignFont::Overflow(GtkWidget* Window, const PangoFontDescription* Font) const {
  double Most = 0;
  for (const TText& Text : FTexts) {
    const TGObjectPtr<PangoLayout> Layout(
        gtk_widget_create_pango_layout(Window, Text.Text.c_str()));
    pango_layout_set_font_description(Layout.get(), Font);
    pango_layout_set_attributes(Layout.get(), Text.Attributes.get());
    int Width = 0;
    pango_layout_get_pixel_size(Layout.get(), &Width, nullptr);
    Most = std::max(Most, double(Width) / Text.Width);
  }
  return Most;
}

void TDesignFont::Apply(GtkWidget* Window) const {
  gtk_widget_ensure_style(Window);
  const PangoFontDescription* Desktop = gtk_widget_get_style(Window)->font_desc;
  const TFontPtr Font(pango_font_description_copy(Desktop));
  const double AtDesktop = Overflow(Window, Font.get());
  if (AtDesktop > 1) {
    // Sizes in tenths of a point (or of a pixel, for a font given in pixels), below the
    // desktop's: finer steps look no different and cost more fonts to load.
    const bool Absolute = pango_font_description_get_size_is_absolute(Desktop);
    const gint DesktopSize = pango_font_description_get_size(Desktop);
    const gint Limit = std::max(1, (DesktopSize * 10 - 1) / PANGO_SCALE);
    const auto Fits = [&](gint Tenths) {
      SetSize(Font.get(), Tenths * PANGO_SCALE / 10, Absolute);
      return Overflow(Window, Font.get()) <= 1;
    };
    // Widths grow about in proportion to the size, but hinting makes them step: the
    // proportional guess is corrected by measuring the sizes next to it.
    gint Tenths =
        std::clamp(static_cast<gint>(DesktopSize * 10 / PANGO_SCALE / AtDesktop), 1, Limit);
    if (Fits(Tenths)) {
      while (Tenths < Limit && Fits(Tenths + 1))
        ++Tenths;
    } else {
      while (Tenths > 1 && !Fits(--Tenths)) {
      }
    }
    SetSize(Font.get(), Tenths * PANGO_SCALE / 10, Absolute);
  }
  SetFontOnAll(Window, Font.get());
}
