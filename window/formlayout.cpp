#include "form.h"

#include <algorithm>
#include <cstdint>

#include "groupbox.h"
#include "layoutscale.h"
#include "screenroom.h"
#include "shortaddress.h"
#include "textcolour.h"
#include "textlimit.h"

namespace {

void ScaleControl(GtkWidget* Control, gpointer ScaleData) {
  const double Scale = *static_cast<const double*>(ScaleData);
  GtkWidget* Parent = gtk_widget_get_parent(Control);
  gint X = 0;
  gint Y = 0;
  if (Parent && GTK_IS_FIXED(Parent)) {
    gtk_container_child_get(GTK_CONTAINER(Parent), Control, "x", &X, "y", &Y, nullptr);
    gtk_fixed_move(GTK_FIXED(Parent), Control, ScaledEdge(X, Scale), ScaledEdge(Y, Scale));
  }
  gint Width = -1;
  gint Height = -1;
  gtk_widget_get_size_request(Control, &Width, &Height);
  gtk_widget_set_size_request(
      Control, Width < 0 ? -1 : ScaledEdge(X + Width, Scale) - ScaledEdge(X, Scale),
      Height < 0 ? -1 : ScaledEdge(Y + Height, Scale) - ScaledEdge(Y, Scale));
  if (G_TYPE_CHECK_INSTANCE_TYPE(Control, GroupBoxType())) ScaleGroupBoxClient(Control, Scale);
  if (GTK_IS_CONTAINER(Control)) {
    gtk_container_forall(GTK_CONTAINER(Control), ScaleControl, ScaleData);
  }
}

// The theme's background and its own text's colour.
struct TThemeColours {
  TRgb Background;
  TRgb Text;
};

// The foreground colours of a label's attributes, made readable on the theme.
void KeepForegroundReadable(GtkWidget* Control, gpointer ThemeData) {
  if (GTK_IS_CONTAINER(Control)) {
    gtk_container_forall(GTK_CONTAINER(Control), KeepForegroundReadable, ThemeData);
  }
  PangoAttrList* Design =
      GTK_IS_LABEL(Control) ? gtk_label_get_attributes(GTK_LABEL(Control)) : nullptr;
  if (!Design) return;
  const TAttrListPtr Attributes(pango_attr_list_copy(Design));
  pango_attr_list_filter(
      Attributes.get(),
      [](PangoAttribute* Attribute, gpointer Data) noexcept -> gboolean {
        if (Attribute->klass->type == PANGO_ATTR_FOREGROUND) {
          const auto& Theme = *static_cast<const TThemeColours*>(Data);
          PangoColor& Colour = reinterpret_cast<PangoAttrColor*>(Attribute)->color;
          const TRgb Readable = ReadableTextColour({Colour.red, Colour.green, Colour.blue},
                                                   Theme.Background, Theme.Text);
          Colour = {Readable.Red, Readable.Green, Readable.Blue};
        }
        return FALSE;
      },
      ThemeData);
  gtk_label_set_attributes(GTK_LABEL(Control), Attributes.get());
}

}  // namespace

void TForm::LayOut() {
  GtkWidget* Window = FWindow.get();
  // The screen's resolution is known once the window has the settings of its screen.
  gtk_widget_ensure_style(Window);
  const double ByResolution = LayoutScale(gdk_screen_get_resolution(gtk_widget_get_screen(Window)));
  const std::int64_t AtResolution = FDesignFont.FittingSize(Window, ByResolution);
  const double ByDesktop =
      DesktopScale(ByResolution, double(FDesignFont.DesktopSize(Window)), double(AtResolution));
  gint DesignWidth = 0;
  gint DesignHeight = 0;
  gtk_widget_get_size_request(gtk_bin_get_child(GTK_BIN(Window)), &DesignWidth, &DesignHeight);
  const TScreenRoom Room = FindScreenRoom(Window);
  const double Scale = FittingScale(ByDesktop, DesignWidth, DesignHeight, Room.Width, Room.Height);
  ScaleLayout(Scale);
  // Fitting loads fonts: the common case, a scale by resolution alone, fits once.
  const TFontPtr Font = FDesignFont.Apply(
      Window, Scale == ByResolution ? AtResolution : FDesignFont.FittingSize(Window, Scale));
  FitAddresses(Scale, Font.get());
  KeepColoursReadable();
  const GdkPoint Origin =
      CentredOrigin(Room, ScaledEdge(DesignWidth, Scale), ScaledEdge(DesignHeight, Scale));
  gtk_window_set_position(GTK_WINDOW(Window), GTK_WIN_POS_NONE);
  gtk_window_move(GTK_WINDOW(Window), Origin.x, Origin.y);
}

void TForm::ScaleLayout(double Scale) {
  if (Scale == 1) return;
  ScaleControl(FWindow.get(), &Scale);
  for (const auto& [Image, Picture] : FPictures)
    DrawPicture(Image, Picture);
}

void TForm::KeepColoursReadable() {
  const GtkStyle* Style = gtk_widget_get_style(FWindow.get());
  const GdkColor& Background = Style->bg[GTK_STATE_NORMAL];
  const GdkColor& Text = Style->fg[GTK_STATE_NORMAL];
  TThemeColours Theme{{Background.red, Background.green, Background.blue},
                      {Text.red, Text.green, Text.blue}};
  KeepForegroundReadable(FWindow.get(), &Theme);
}

void TForm::FitAddresses(double Scale, const PangoFontDescription* Font) const {
  for (const TAddressText& Each : FAddresses) {
    const int Room = ScaledEdge(Each.Right, Scale) - ScaledEdge(Each.Left, Scale);
    const auto Fits = [&](const std::string& Address) {
      const TGObjectPtr<PangoLayout> Layout(gtk_widget_create_pango_layout(
          Each.Label, Shortened(Each.Prefix + Address, MaxLabelLines, MaxLabelChars).c_str()));
      pango_layout_set_font_description(Layout.get(), Font);
      pango_layout_set_attributes(Layout.get(), gtk_label_get_attributes(GTK_LABEL(Each.Label)));
      int Width = 0;
      pango_layout_get_pixel_size(Layout.get(), &Width, nullptr);
      return Width <= Room;
    };
    SetText(Each.Label, Each.Prefix + ShortenedAddress(Each.Address, Fits));
  }
}
