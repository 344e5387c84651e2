/*
 * Implements a clickable container that draws its child in the parent's window and lays an
 * invisible input window over it for the pointer. Mouse, keyboard and accessibility actions all
 * end in one "clicked" signal, which is also the widget's activate signal. The input window exists
 * from Realize to Unrealize, and the handlers between them rely on it. A second type, derived at
 * run time, presents the widget to assistive technology as a single link.
 */
#include "linkbox.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

#include "gtkptr.h"

namespace {

struct TLinkBox {
  // GObject casts between the instance and its parent type, so the parent must be the first
  // member.
  GtkBin Parent;
  // Input only: it takes the pointer and shows the hand, and draws nothing.
  GdkWindow* InputWindow;
  // True from a left press until the left button's release or an unmap.
  bool Pressed;
};

struct TLinkBoxClass {
  GtkBinClass Parent;
};

// Set in ClassInit before any instance exists; the overrides chain up through it.
GtkWidgetClass* ParentClass = nullptr;
guint ClickedSignal = 0;

TLinkBox& AsLink(GtkWidget* Widget) {
  return *G_TYPE_CHECK_INSTANCE_CAST(Widget, LinkBoxType(), TLinkBox);
}

void Realize(GtkWidget* Widget) noexcept {
  gtk_widget_set_realized(Widget, TRUE);
  GdkWindow* Parent = gtk_widget_get_parent_window(Widget);
  // The widget shares its parent's window and holds a reference to it, which the parent class's
  // unrealize gives back.
  gtk_widget_set_window(Widget, GDK_WINDOW(g_object_ref(Parent)));
  GtkAllocation Area;
  gtk_widget_get_allocation(Widget, &Area);
  GdkWindowAttr Attributes{};
  Attributes.window_type = GDK_WINDOW_CHILD;
  Attributes.wclass = GDK_INPUT_ONLY;
  // The input window is a child of the same window the allocation is measured in, so the
  // allocation's origin serves unchanged.
  Attributes.x = Area.x;
  Attributes.y = Area.y;
  Attributes.width = Area.width;
  Attributes.height = Area.height;
  Attributes.event_mask =
      gtk_widget_get_events(Widget) | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK;
  const TCursorPtr Cursor(gdk_cursor_new_for_display(gtk_widget_get_display(Widget), GDK_HAND2));
  Attributes.cursor = Cursor.get();
  TLinkBox& Link = AsLink(Widget);
  Link.InputWindow = gdk_window_new(Parent, &Attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_CURSOR);
  // GDK events carry only a window; GTK finds the widget to deliver them to through this user
  // data.
  gdk_window_set_user_data(Link.InputWindow, Widget);
  gtk_widget_style_attach(Widget);
}

// The input window goes first, detached from the widget so that no late event is delivered through
// it; the parent class then releases the shared window.
void Unrealize(GtkWidget* Widget) noexcept {
  TLinkBox& Link = AsLink(Widget);
  gdk_window_set_user_data(Link.InputWindow, nullptr);
  gdk_window_destroy(Link.InputWindow);
  Link.InputWindow = nullptr;
  ParentClass->unrealize(Widget);
}

void Map(GtkWidget* Widget) noexcept {
  ParentClass->map(Widget);
  // Showing a window also raises it, so doing this after the child is mapped keeps the input
  // window on top.
  gdk_window_show(AsLink(Widget).InputWindow);
}

void Unmap(GtkWidget* Widget) noexcept {
  TLinkBox& Link = AsLink(Widget);
  // A press cut short by hiding must not pair with a release after the link is shown again.
  Link.Pressed = false;
  gdk_window_hide(Link.InputWindow);
  ParentClass->unmap(Widget);
}

// A link with no visible child asks for no space.
void SizeRequest(GtkWidget* Widget, GtkRequisition* Size) noexcept {
  *Size = {0, 0};
  GtkWidget* Child = gtk_bin_get_child(GTK_BIN(Widget));
  if (Child && gtk_widget_get_visible(Child)) gtk_widget_size_request(Child, Size);
}

void SizeAllocate(GtkWidget* Widget, GtkAllocation* Area) noexcept {
  gtk_widget_set_allocation(Widget, Area);
  // Before Realize there is no input window to move; Realize creates it from the allocation stored
  // above.
  if (gtk_widget_get_realized(Widget)) {
    gdk_window_move_resize(AsLink(Widget).InputWindow, Area->x, Area->y, Area->width, Area->height);
  }
  GtkWidget* Child = gtk_bin_get_child(GTK_BIN(Widget));
  if (Child && gtk_widget_get_visible(Child)) gtk_widget_size_allocate(Child, Area);
}

gboolean Expose(GtkWidget* Widget, GdkEventExpose* Event) noexcept {
  // The child is drawn first so that the focus mark lies over it.
  ParentClass->expose_event(Widget, Event);
  if (gtk_widget_has_focus(Widget)) {
    GtkAllocation Area;
    gtk_widget_get_allocation(Widget, &Area);
    gtk_paint_focus(gtk_widget_get_style(Widget), gtk_widget_get_window(Widget),
                    gtk_widget_get_state(Widget), &Event->area, Widget, "label", Area.x, Area.y,
                    Area.width, Area.height);
  }
  return FALSE;
}

gboolean ButtonPress(GtkWidget* Widget, GdkEventButton* Event) noexcept {
  // GDK reports a double click as an extra event after the second ordinary press, so the type
  // check lets each press count once.
  if (Event->button == 1 && Event->type == GDK_BUTTON_PRESS) AsLink(Widget).Pressed = true;
  return TRUE;
}

// A click is a left-button release over the link that the press began on.
gboolean ButtonRelease(GtkWidget* Widget, GdkEventButton* Event) noexcept {
  if (Event->button != 1) return TRUE;
  // Cleared before the signal is emitted, so handlers find the link already at rest. The release
  // of another button leaves it as it was.
  const bool Pressed = std::exchange(AsLink(Widget).Pressed, false);
  GtkAllocation Area;
  gtk_widget_get_allocation(Widget, &Area);
  // Event coordinates are relative to the input window, which covers the allocation exactly: in a
  // link 80 wide, x from 0 to just under 80 counts. The pointer grab a press starts also delivers
  // releases outside the link.
  if (Pressed && Event->x >= 0 && Event->y >= 0 && Event->x < Area.width &&
      Event->y < Area.height) {
    g_signal_emit(Widget, ClickedSignal, 0);
  }
  return TRUE;
}

gboolean KeyPress(GtkWidget* Widget, GdkEventKey* Event) noexcept {
  // The default mask leaves out Caps Lock and Num Lock, so these do not stop a key from activating
  // the link, while Ctrl+Return goes on to the parent class.
  const bool Plain = (Event->state & gtk_accelerator_get_default_mod_mask()) == 0;
  switch (Event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      if (Plain) {
        gtk_widget_activate(Widget);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return ParentClass->key_press_event(Widget, Event);
}

// The accessible of a link: whatever the accessibility module makes of a plain container,
// with the role of a link, the label's text as its name and one action, "click".
AtkObjectClass* AccessibleParentClass = nullptr;

// The role is set last, so that the parent's initialization cannot replace it.
void AccessibleInitialize(AtkObject* Accessible, gpointer Widget) noexcept {
  AccessibleParentClass->initialize(Accessible, Widget);
  atk_object_set_role(Accessible, ATK_ROLE_LINK);
}

// A name set explicitly wins over the label's text. The accessible can outlive its widget, hence
// the null check.
const gchar* AccessibleName(AtkObject* Accessible) noexcept {
  if (Accessible->name) return Accessible->name;
  GtkWidget* Widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(Accessible));
  GtkWidget* Label = Widget ? gtk_bin_get_child(GTK_BIN(Widget)) : nullptr;
  return GTK_IS_LABEL(Label) ? gtk_label_get_text(GTK_LABEL(Label)) : nullptr;
}

// The label inside is the link's text, which its name already says: as a child of its
// own, a screen reader would read it twice.
gint AccessibleChildren(AtkObject*) noexcept {
  return 0;
}

AtkObject* AccessibleChild(AtkObject*, gint) noexcept {
  return nullptr;
}

void AccessibleClassInit(gpointer Class, gpointer) noexcept {
  AccessibleParentClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(Class));
  AtkObjectClass* Object = ATK_OBJECT_CLASS(Class);
  Object->initialize = AccessibleInitialize;
  Object->get_name = AccessibleName;
  Object->get_n_children = AccessibleChildren;
  Object->ref_child = AccessibleChild;
}

// Takes the same path as a key press, but refuses an insensitive or hidden link, or one already
// destroyed.
gboolean DoAction(AtkAction* Action, gint Index) noexcept {
  GtkWidget* Widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(Action));
  if (Index != 0 || !Widget || !gtk_widget_is_sensitive(Widget) ||
      !gtk_widget_get_visible(Widget)) {
    return FALSE;
  }
  gtk_widget_activate(Widget);
  return TRUE;
}

gint ActionCount(AtkAction*) noexcept {
  return 1;
}

const gchar* ActionName(AtkAction*, gint Index) noexcept {
  return Index == 0 ? "click" : nullptr;
}

void ActionInit(gpointer Interface, gpointer) noexcept {
  auto* Action = static_cast<AtkActionIface*>(Interface);
  Action->do_action = DoAction;
  Action->get_n_actions = ActionCount;
  Action->get_name = ActionName;
}

// Derived at run time from the type the accessibility module registers for containers,
// as it is known only once the module is loaded. Invalid when none is loaded.
GType AccessibleType() {
  static const GType Type = [] {
    const GType Parent = atk_object_factory_get_accessible_type(
        atk_registry_get_factory(atk_get_default_registry(), GTK_TYPE_BIN));
    // With no module loaded, the registry's default factory gives a type that is not a
    // GtkAccessible.
    if (!g_type_is_a(Parent, GTK_TYPE_ACCESSIBLE)) return G_TYPE_INVALID;
    // The parent's structures are known only at run time, so their sizes are queried; the derived
    // type adds no fields and reuses them.
    GTypeQuery Query;
    g_type_query(Parent, &Query);
    const GType Derived = g_type_register_static_simple(
        Parent, "TLinkBoxAccessible", Query.class_size, AccessibleClassInit, Query.instance_size,
        nullptr, GTypeFlags(0));
    const GInterfaceInfo Action{ActionInit, nullptr, nullptr};
    g_type_add_interface_static(Derived, ATK_TYPE_ACTION, &Action);
    return Derived;
  }();
  return Type;
}

// Creates the accessible on first request and returns the same one afterwards. The widget's data
// owns the reference, so callers receive a borrowed pointer.
AtkObject* GetAccessible(GtkWidget* Widget) noexcept {
  static const GQuark Key = g_quark_from_static_string("TLinkBoxAccessible");
  if (auto* Existing = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(Widget), Key))) {
    return Existing;
  }
  const GType Type = AccessibleType();
  if (Type == G_TYPE_INVALID) return ParentClass->get_accessible(Widget);
  AtkObject* Accessible = ATK_OBJECT(g_object_new(Type, nullptr));
  atk_object_initialize(Accessible, Widget);
  g_object_set_qdata_full(G_OBJECT(Widget), Key, Accessible, g_object_unref);
  return Accessible;
}

void ClassInit(gpointer Class, gpointer) noexcept {
  ParentClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(Class));
  GtkWidgetClass* Widget = GTK_WIDGET_CLASS(Class);
  Widget->realize = Realize;
  Widget->unrealize = Unrealize;
  Widget->map = Map;
  Widget->unmap = Unmap;
  Widget->size_request = SizeRequest;
  Widget->size_allocate = SizeAllocate;
  Widget->expose_event = Expose;
  Widget->button_press_event = ButtonPress;
  Widget->button_release_event = ButtonRelease;
  Widget->key_press_event = KeyPress;
  Widget->get_accessible = GetAccessible;
  ClickedSignal = g_signal_new("clicked", G_TYPE_FROM_CLASS(Class),
                               GSignalFlags(G_SIGNAL_RUN_FIRST | G_SIGNAL_ACTION), 0, nullptr,
                               nullptr, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  // This makes gtk_widget_activate emit "clicked", which KeyPress and DoAction depend on.
  Widget->activate_signal = ClickedSignal;
}

void InstanceInit(GTypeInstance* Instance, gpointer) noexcept {
  GtkWidget* Widget = GTK_WIDGET(Instance);
  // Having no window of its own is what lets Realize share the parent's; focus is needed for
  // KeyPress to receive keys.
  gtk_widget_set_has_window(Widget, FALSE);
  gtk_widget_set_can_focus(Widget, TRUE);
}

}  // namespace

GType LinkBoxType() {
  static const GType Type =
      g_type_register_static_simple(GTK_TYPE_BIN, "TLinkBox", sizeof(TLinkBoxClass), ClassInit,
                                    sizeof(TLinkBox), InstanceInit, GTypeFlags(0));
  return Type;
}
