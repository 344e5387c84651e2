#pragma once

#include <gtk/gtk.h>

#include "gobjectptr.h"

// Owning pointers for the window layer's objects, released on every path.

// For toplevel windows and dialogs, which GTK keeps alive until they are destroyed. The
// pointer holds a reference of its own (see OwnToplevel): a window another program
// destroys stays valid memory until its owner lets it go.
inline void DestroyToplevel(GtkWidget* Widget) noexcept {
  gtk_widget_destroy(Widget);
  g_object_unref(Widget);
}
using TToplevelPtr = TOwned<GtkWidget, DestroyToplevel>;

inline TToplevelPtr OwnToplevel(GtkWidget* Toplevel) {
  return TToplevelPtr(GTK_WIDGET(g_object_ref(Toplevel)));
}

using TFontPtr = TOwned<PangoFontDescription, pango_font_description_free>;
using TAttrListPtr = TOwned<PangoAttrList, pango_attr_list_unref>;
using TBorderPtr = TOwned<GtkBorder, gtk_border_free>;
using TCursorPtr = TOwned<GdkCursor, gdk_cursor_unref>;
using TCairoPtr = TOwned<cairo_t, cairo_destroy>;
