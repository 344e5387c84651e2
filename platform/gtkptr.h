#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "gobjectptr.h"

// Owning pointers for the window layer's objects, released on every path.

// For toplevel windows and dialogs, which GTK keeps alive until they are destroyed.
struct TWidgetDestroy {
  void operator()(GtkWidget* Widget) const { gtk_widget_destroy(Widget); }
};
using TToplevelPtr = std::unique_ptr<GtkWidget, TWidgetDestroy>;

struct TFontFree {
  void operator()(PangoFontDescription* Font) const { pango_font_description_free(Font); }
};
using TFontPtr = std::unique_ptr<PangoFontDescription, TFontFree>;

struct TAttrListUnref {
  void operator()(PangoAttrList* List) const { pango_attr_list_unref(List); }
};
using TAttrListPtr = std::unique_ptr<PangoAttrList, TAttrListUnref>;
