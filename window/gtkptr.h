#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "gobjectptr.h"

// Owning pointers for the window layer's objects, released on every path.

// For toplevel windows and dialogs, which GTK keeps alive until they are destroyed. The
// pointer holds a reference of its own (see OwnToplevel): a window another program
// destroys stays valid memory until its owner lets it go.
struct TWidgetDestroy {
  void operator()(GtkWidget* Widget) const {
    gtk_widget_destroy(Widget);
    g_object_unref(Widget);
  }
};
using TToplevelPtr = std::unique_ptr<GtkWidget, TWidgetDestroy>;

inline TToplevelPtr OwnToplevel(GtkWidget* Toplevel) {
  return TToplevelPtr(GTK_WIDGET(g_object_ref(Toplevel)));
}

struct TFontFree {
  void operator()(PangoFontDescription* Description) const {
    pango_font_description_free(Description);
  }
};
using TFontPtr = std::unique_ptr<PangoFontDescription, TFontFree>;

struct TAttrListUnref {
  void operator()(PangoAttrList* List) const { pango_attr_list_unref(List); }
};
using TAttrListPtr = std::unique_ptr<PangoAttrList, TAttrListUnref>;
