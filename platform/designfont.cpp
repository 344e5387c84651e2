#include "designfont.h"

#include <algorithm>

#include "gobjectptr.h"

namespace {

struct TFontFree {
  void operator()(PangoFontDescription* Font) const { pango_font_description_free(Font); }
};
using TFontPtr = std::unique_ptr<PangoFontDescription, TFontFree>;

// Sizes are tried in tenths of a point (or of a pixel, for a font given in pixels): finer
// steps look no different and cost more fonts to load.
constexpr gint SizeStep = PANGO_SCALE / 10;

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
  FTexts.push_back({gtk_label_get_text(GTK_LABEL(Label)),
                    decltype(TText::Attributes)(Attributes ? pango_attr_list_ref(Attributes)
                                                           : pango_attr_list_new()),
                    Width});
}

bool TDesignFont::Fits(GtkWidget* Window, const PangoFontDescription* Font) const {
  return std::all_of(FTexts.begin(), FTexts.end(), [&](const TText& Text) {
    const TGObjectPtr<PangoLayout> Layout(
        gtk_widget_create_pango_layout(Window, Text.Text.c_str()));
    pango_layout_set_font_description(Layout.get(), Font);
    pango_layout_set_attributes(Layout.get(), Text.Attributes.get());
    int Width = 0;
    pango_layout_get_pixel_size(Layout.get(), &Width, nullptr);
    return Width <= Text.Width;
  });
}

void TDesignFont::Apply(GtkWidget* Window) const {
  gtk_widget_ensure_style(Window);
  const PangoFontDescription* Desktop = gtk_widget_get_style(Window)->font_desc;
  const TFontPtr Font(pango_font_description_copy(Desktop));
  const bool Absolute = pango_font_description_get_size_is_absolute(Desktop);
  const gint DesktopSize = pango_font_description_get_size(Desktop);
  if (!Fits(Window, Font.get())) {
    // Low fits (or is the least size tried), High does not.
    gint Low = 1;
    gint High = DesktopSize / SizeStep;
    while (High - Low > 1) {
      const gint Middle = (Low + High) / 2;
      SetSize(Font.get(), Middle * SizeStep, Absolute);
      (Fits(Window, Font.get()) ? Low : High) = Middle;
    }
    SetSize(Font.get(), Low * SizeStep, Absolute);
  }
  SetFontOnAll(Window, Font.get());
}
