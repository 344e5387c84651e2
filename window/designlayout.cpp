/*
 * Walks the window's control tree once, in the constructor, and records each control's position,
 * requested size and label attributes. Later calls compute from these records and never write back
 * to them, so repeated rescaling or recolouring adds up no rounding or colour drift. The records
 * hold bare pointers, so the controls must outlive them.
 */
#include "designlayout.h"

#include <stdexcept>
#include <type_traits>

#include "groupbox.h"
#include "layoutscale.h"

TDesignLayout::TDesignLayout(GtkWidget* Window) {
  gtk_container_forall(GTK_CONTAINER(Window), Read, this);
}

// Calls itself for each container's children, so nested controls are recorded too; the window
// itself is not.
void TDesignLayout::Read(GtkWidget* Control, gpointer Layout) {
  auto& Design = *static_cast<TDesignLayout*>(Layout);
  TPlace Place{Control, false, 0, 0, -1, -1, false, 0, 0};
  GtkWidget* Parent = gtk_widget_get_parent(Control);
  if (Parent && GTK_IS_FIXED(Parent)) {
    Place.Fixed = true;
    gtk_container_child_get(GTK_CONTAINER(Parent), Control, "x", &Place.X, "y", &Place.Y, nullptr);
  }
  gtk_widget_get_size_request(Control, &Place.Width, &Place.Height);
  if (G_TYPE_CHECK_INSTANCE_TYPE(Control, GroupBoxType())) {
    Place.GroupBox = true;
    g_object_get(Control, "client-left", &Place.ClientLeft, "client-top", &Place.ClientTop,
                 nullptr);
  }
  Design.FPlaces.push_back(Place);
  if (PangoAttrList* Attributes =
          GTK_IS_LABEL(Control) ? gtk_label_get_attributes(GTK_LABEL(Control)) : nullptr) {
    // A copy, since KeepColoursReadable later replaces the label's own list.
    Design.FColours.emplace_back(Control, TAttrListPtr(pango_attr_list_copy(Attributes)));
  }
  if (GTK_IS_CONTAINER(Control)) gtk_container_forall(GTK_CONTAINER(Control), Read, Layout);
}

void TDesignLayout::Scale(double Scale) const {
  for (const TPlace& Each : FPlaces) {
    if (Each.Fixed) {
      gtk_fixed_move(GTK_FIXED(gtk_widget_get_parent(Each.Control)), Each.Control,
                     ScaledEdge(Each.X, Scale), ScaledEdge(Each.Y, Scale));
    }
    // A size is the distance between two scaled edges, not a scaled length: a control at X 0, 10
    // wide, ends at ScaledEdge(10), exactly where a neighbour placed at X 10 begins. Scaling
    // lengths separately could open a gap or an overlap of a pixel.
    gtk_widget_set_size_request(
        Each.Control,
        Each.Width < 0 ? -1 : ScaledEdge(Each.X + Each.Width, Scale) - ScaledEdge(Each.X, Scale),
        Each.Height < 0 ? -1 : ScaledEdge(Each.Y + Each.Height, Scale) - ScaledEdge(Each.Y, Scale));
    if (Each.GroupBox) {
      g_object_set(Each.Control, "client-left", ScaledEdge(Each.ClientLeft, Scale), "client-top",
                   ScaledEdge(Each.ClientTop, Scale), nullptr);
    }
  }
}

// In design pixels, whatever scale is applied now; throws for a control that was not under the
// window at construction.
std::pair<int, int> TDesignLayout::Size(GtkWidget* Control) const {
  for (const TPlace& Each : FPlaces) {
    if (Each.Control == Control) return {Each.Width, Each.Height};
  }
  throw std::logic_error("The design does not hold the control");
}

void TDesignLayout::KeepColoursReadable(const TRgb& Background, const TRgb& ThemeText) const {
  struct TTheme {
    TRgb Background;
    TRgb Text;
  } Theme{Background, ThemeText};
  for (const auto& [Label, Design] : FColours) {
    const TAttrListPtr Attributes(pango_attr_list_copy(Design.get()));
    // The filter serves as a loop: returning FALSE leaves each attribute in the list, with
    // foreground colours changed in place.
    pango_attr_list_filter(
        Attributes.get(),
        [](PangoAttribute* Attribute, gpointer Data) noexcept -> gboolean {
          if (Attribute->klass->type == PANGO_ATTR_FOREGROUND) {
            const auto& On = *static_cast<const TTheme*>(Data);
            PangoColor& Colour = reinterpret_cast<PangoAttrColor*>(Attribute)->color;
            const TRgb Readable =
                ReadableTextColour({Colour.red, Colour.green, Colour.blue}, On.Background, On.Text);
            Colour = {Readable.Red, Readable.Green, Readable.Blue};
          }
          return FALSE;
        },
        &Theme);
    gtk_label_set_attributes(GTK_LABEL(Label), Attributes.get());
  }
}
