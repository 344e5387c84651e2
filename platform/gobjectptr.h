#pragma once

#include <glib-object.h>
#include <gtk/gtk.h>

#include <memory>

// Owning pointers for GLib and GTK objects, released on every path.
struct TGObjectUnref {
  void operator()(gpointer Object) const { g_object_unref(Object); }
};
template <typename T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

// For toplevel windows and dialogs, which GTK keeps alive until they are destroyed.
struct TWidgetDestroy {
  void operator()(GtkWidget* Widget) const { gtk_widget_destroy(Widget); }
};
using TToplevelPtr = std::unique_ptr<GtkWidget, TWidgetDestroy>;

struct TErrorFree {
  void operator()(GError* Error) const { g_error_free(Error); }
};
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;

struct TFontFree {
  void operator()(PangoFontDescription* Font) const { pango_font_description_free(Font); }
};
using TFontPtr = std::unique_ptr<PangoFontDescription, TFontFree>;

struct TAttrListUnref {
  void operator()(PangoAttrList* List) const { pango_attr_list_unref(List); }
};
using TAttrListPtr = std::unique_ptr<PangoAttrList, TAttrListUnref>;

struct TGFree {
  void operator()(gpointer Memory) const { g_free(Memory); }
};
using TGCharPtr = std::unique_ptr<gchar, TGFree>;
