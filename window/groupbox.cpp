/*
 * Registers a GtkFrame subclass that puts its child at a set offset instead of deriving the place
 * from the caption. ClassInit ties two integer properties to the instance's fields and overrides
 * the frame's child allocation. Setting either property queues a resize, and the allocation that
 * follows reads both fields in ComputeChildAllocation.
 */
#include "groupbox.h"

namespace {

struct TGroupBox {
  GtkFrame Parent;
  gint ClientLeft;
  gint ClientTop;
};

struct TGroupBoxClass {
  GtkFrameClass Parent;
};

// GObject reserves property id 0, so the ids start at 1.
enum : guint { prClientLeft = 1, prClientTop };

TGroupBox& AsGroupBox(gpointer Object) {
  return *G_TYPE_CHECK_INSTANCE_CAST(Object, GroupBoxType(), TGroupBox);
}

// The frame has no window of its own, so its allocation's origin is added to the offsets. For a
// frame of 200 by 100 with ClientLeft 2 and ClientTop 15, the child gets 196 by 83. A frame
// smaller than its margins still gives 1, as a size must stay positive.
void ComputeChildAllocation(GtkFrame* Frame, GtkAllocation* Area) noexcept {
  const TGroupBox& Box = AsGroupBox(Frame);
  GtkAllocation Own;
  gtk_widget_get_allocation(GTK_WIDGET(Frame), &Own);
  Area->x = Own.x + Box.ClientLeft;
  Area->y = Own.y + Box.ClientTop;
  Area->width = MAX(1, Own.width - 2 * Box.ClientLeft);
  Area->height = MAX(1, Own.height - Box.ClientTop - Box.ClientLeft);
}

void SetProperty(GObject* Object, guint Id, const GValue* Value, GParamSpec* Property) noexcept {
  TGroupBox& Box = AsGroupBox(Object);
  switch (Id) {
    case prClientLeft:
      Box.ClientLeft = g_value_get_int(Value);
      break;
    case prClientTop:
      Box.ClientTop = g_value_get_int(Value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(Object, Id, Property);
      // An unknown id has changed nothing, so no resize is queued.
      return;
  }
  gtk_widget_queue_resize(GTK_WIDGET(Object));
}

void GetProperty(GObject* Object, guint Id, GValue* Value, GParamSpec* Property) noexcept {
  const TGroupBox& Box = AsGroupBox(Object);
  switch (Id) {
    case prClientLeft:
      g_value_set_int(Value, Box.ClientLeft);
      break;
    case prClientTop:
      g_value_set_int(Value, Box.ClientTop);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(Object, Id, Property);
  }
}

void ClassInit(gpointer Class, gpointer) noexcept {
  GObjectClass* Object = G_OBJECT_CLASS(Class);
  Object->set_property = SetProperty;
  Object->get_property = GetProperty;
  GTK_FRAME_CLASS(Class)->compute_child_allocation = ComputeChildAllocation;
  const auto Flags = GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property(
      Object, prClientLeft,
      g_param_spec_int("client-left", "Client left", "The client area's offset from the left", 0,
                       G_MAXINT16, 0, Flags));
  g_object_class_install_property(
      Object, prClientTop,
      g_param_spec_int("client-top", "Client top", "The client area's offset from the top", 0,
                       G_MAXINT16, 0, Flags));
}

}  // namespace

GType GroupBoxType() {
  static const GType Type =
      g_type_register_static_simple(GTK_TYPE_FRAME, "TGroupBox", sizeof(TGroupBoxClass), ClassInit,
                                    sizeof(TGroupBox), nullptr, GTypeFlags(0));
  return Type;
}
