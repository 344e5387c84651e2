#include "form.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "desktopchange.h"
#include "groupbox.h"
#include "linkbox.h"
#include "outptr.h"
#include "textlimit.h"

namespace {

// Between a text and the neighbour it stands before, about a space: closer, "Sito web:" and
// its address read as one word.
constexpr int NeighbourGap = 3;

// A one-pixel raised bevel around a panel, drawn over its contents.
gboolean DrawRaisedBevel(GtkWidget* Panel, GdkEventExpose*, gpointer) noexcept {
  GtkAllocation Area;
  gtk_widget_get_allocation(Panel, &Area);
  GtkStyle* Style = gtk_widget_get_style(Panel);
  const TCairoPtr Owner(gdk_cairo_create(gtk_widget_get_window(Panel)));
  cairo_t* Cairo = Owner.get();
  cairo_set_line_width(Cairo, 1);
  const double Right = Area.width - 0.5;
  const double Bottom = Area.height - 0.5;
  gdk_cairo_set_source_color(Cairo, &Style->light[GTK_STATE_NORMAL]);
  cairo_move_to(Cairo, 0.5, Bottom);
  cairo_line_to(Cairo, 0.5, 0.5);
  cairo_line_to(Cairo, Right, 0.5);
  cairo_stroke(Cairo);
  gdk_cairo_set_source_color(Cairo, &Style->dark[GTK_STATE_NORMAL]);
  cairo_move_to(Cairo, Right, 0.5);
  cairo_line_to(Cairo, Right, Bottom);
  cairo_line_to(Cairo, 0.5, Bottom);
  cairo_stroke(Cairo);
  return FALSE;
}

// For a container that holds the window's first focus only, so that a stray key presses
// nothing: asked to move the focus on, it gives up its own for good and lets Tab enter
// its controls, while Shift+Tab goes on to the end of the window's chain.
gboolean HandFocusOn(GtkWidget* Container, GtkDirectionType Direction, gpointer) noexcept {
  if (!gtk_widget_has_focus(Container)) return FALSE;
  gtk_widget_set_can_focus(Container, FALSE);
  if (Direction == GTK_DIR_TAB_BACKWARD || Direction == GTK_DIR_UP || Direction == GTK_DIR_LEFT) {
    g_signal_stop_emission_by_name(Container, "focus");
  }
  return FALSE;
}

// A fixed dialog frame: the window manager offers moving and closing, nothing more.
void SetDialogFrame(GtkWidget* Window, gpointer) noexcept {
  GdkWindow* Frame = gtk_widget_get_window(Window);
  gdk_window_set_functions(Frame, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(Frame,
                             GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
}

// The window stays until its owner destroys it; what closing means is the owner's.
gboolean CloseWindow(GtkWidget* Window, GdkEvent*, gpointer Form) noexcept {
  const std::function<void()>& OnClose = static_cast<TForm*>(Form)->OnClose;
  if (OnClose) {
    OnClose();
  } else {
    gtk_widget_hide(Window);
  }
  return TRUE;
}

// Only another program destroys the window while the form has it: `xdotool windowclose`
// does, without asking as the close control does. What is left has nothing to show.
void WindowDestroyed(GtkWidget*, gpointer Form) noexcept {
  const std::function<void()>& OnClose = static_cast<TForm*>(Form)->OnClose;
  if (OnClose) OnClose();
}

const TForm::THandler FrameworkHandlers[] = {
    {"DrawRaisedBevel", G_CALLBACK(DrawRaisedBevel)},
    {"HandFocusOn", G_CALLBACK(HandFocusOn)},
    {"SetDialogFrame", G_CALLBACK(SetDialogFrame)},
};

struct TConnection {
  std::initializer_list<TForm::THandler> FormHandlers;
  gpointer Form;
  std::vector<std::string> Unknown;
};

template <typename Range>
GCallback FindHandler(const Range& Handlers, const gchar* Name) {
  for (const TForm::THandler& Handler : Handlers) {
    if (g_strcmp0(Handler.Name, Name) == 0) return Handler.Callback;
  }
  return nullptr;
}

// The form's own handlers first, then the framework's. An allocation failure here ends
// the process rather than unwinding through GtkBuilder.
void ConnectHandler(GtkBuilder*, GObject* Object, const gchar* Signal, const gchar* Name, GObject*,
                    GConnectFlags Flags, gpointer Data) noexcept {
  auto& Connection = *static_cast<TConnection*>(Data);
  GCallback Callback = FindHandler(Connection.FormHandlers, Name);
  if (!Callback) Callback = FindHandler(FrameworkHandlers, Name);
  if (!Callback) {
    Connection.Unknown.push_back(Name);
    return;
  }
  g_signal_connect_data(Object, Signal, Callback, Connection.Form, nullptr, Flags);
}

}  // namespace

TForm::TForm(std::string_view Design, const char* WindowName,
             std::initializer_list<THandler> Handlers,
             std::initializer_list<TDesignText> DesignTexts)
    : FBuilder(gtk_builder_new()) {
  // The builder finds the types of our own controls only once they are registered.
  LinkBoxType();
  GroupBoxType();
  TErrorPtr Error;
  const bool Built =
      gtk_builder_add_from_string(FBuilder.get(), Design.data(), Design.size(), OutPtr(Error));
  if (!Built) throw std::runtime_error(std::string("Cannot build the window: ") + Error->message);

  FWindow = OwnToplevel(Control(WindowName));
  TConnection Connection{Handlers, this, {}};
  gtk_builder_connect_signals_full(FBuilder.get(), ConnectHandler, &Connection);
  if (!Connection.Unknown.empty()) {
    throw std::runtime_error("The window's design names an unknown handler: " +
                             Connection.Unknown.front());
  }
  g_signal_connect(FWindow.get(), "delete-event", G_CALLBACK(CloseWindow), this);
  g_signal_connect(FWindow.get(), "destroy", G_CALLBACK(WindowDestroyed), this);
  for (const TDesignText& Text : DesignTexts) {
    GtkWidget* Fitted = Control(Text.Control);
    int Width = Text.Width;
    if (Text.Before) {
      Width = DesignLeft(Text.Before) - DesignLeft(Text.Control) - NeighbourGap;
    } else if (GTK_IS_BUTTON(Fitted)) {
      gtk_widget_get_size_request(Fitted, &Width, nullptr);
    }
    FDesignFont.Add(Fitted, Width);
  }
}

TForm::~TForm() {
  // The window goes with the form: that is no closing.
  g_signal_handlers_disconnect_by_data(FWindow.get(), this);
}

void TForm::Show() {
  if (!FDesign) {
    LayOut();
    FollowDesktopChanges(FWindow.get(), [this] { DesktopChanged(); });
  }
  gtk_widget_show(FWindow.get());
}

int TForm::DesignLeft(const char* Name) const {
  GtkWidget* Placed = Control(Name);
  while (gtk_widget_get_parent(Placed) && !GTK_IS_FIXED(gtk_widget_get_parent(Placed)))
    Placed = gtk_widget_get_parent(Placed);
  GtkWidget* Fixed = gtk_widget_get_parent(Placed);
  if (!Fixed) throw std::runtime_error(std::string("The window's design does not place ") + Name);
  gint Left = 0;
  gtk_container_child_get(GTK_CONTAINER(Fixed), Placed, "x", &Left, nullptr);
  return Left;
}

GtkWidget* TForm::Control(const char* Name) const {
  GObject* Object = gtk_builder_get_object(FBuilder.get(), Name);
  if (!Object || !GTK_IS_WIDGET(Object)) {
    throw std::runtime_error(std::string("The window's design has no control ") + Name);
  }
  return GTK_WIDGET(Object);
}

void TForm::SetText(GtkWidget* Label, const std::string& Text) {
  // Laying a text out takes time with its length, and the window shows only a little.
  gtk_label_set_text(GTK_LABEL(Label), Shortened(Text, MaxLabelLines, MaxLabelChars).c_str());
}

void TForm::SetAddressText(const char* Name, const std::string& Prefix,
                           const TAddressPieces& Address, int RightEdge) {
  GtkWidget* Label = Control(Name);
  SetText(Label, Prefix + Address.Text());
  FAddresses.push_back({Label, Prefix, Address, DesignLeft(Name), RightEdge});
  GtkWidget* Link = gtk_widget_get_parent(Label);
  if (G_TYPE_CHECK_INSTANCE_TYPE(Link, LinkBoxType())) {
    atk_object_set_name(gtk_widget_get_accessible(Link),
                        SpokenText(Prefix + Address.Text(), MaxLabelChars).c_str());
  }
}

void TForm::ShowAsText(const char* Name) {
  GtkWidget* Link = Control(Name);
  GtkWidget* Label = gtk_bin_get_child(GTK_BIN(Link));
  GtkWidget* Fixed = gtk_widget_get_parent(Link);
  if (!Label || !GTK_IS_FIXED(Fixed)) {
    throw std::runtime_error(std::string("The window's design does not place the link ") + Name);
  }
  gint X = 0;
  gint Y = 0;
  gtk_container_child_get(GTK_CONTAINER(Fixed), Link, "x", &X, "y", &Y, nullptr);
  {
    // Held while it has no parent.
    const TGObjectPtr<GtkWidget> Moving(GTK_WIDGET(g_object_ref(Label)));
    gtk_container_remove(GTK_CONTAINER(Link), Label);
    gtk_widget_destroy(Link);
    gtk_fixed_put(GTK_FIXED(Fixed), Label, X, Y);
  }
  // The design's link colour is what says "click here".
  if (PangoAttrList* Attributes = gtk_label_get_attributes(GTK_LABEL(Label))) {
    const TAttrListPtr Kept(pango_attr_list_copy(Attributes));
    const TAttrListPtr Dropped(pango_attr_list_filter(
        Kept.get(),
        +[](PangoAttribute* Each, gpointer) noexcept -> gboolean {
          return Each->klass->type == PANGO_ATTR_FOREGROUND;
        },
        nullptr));
    gtk_label_set_attributes(GTK_LABEL(Label), Kept.get());
  }
}

std::string TForm::Text(GtkWidget* Label) {
  return gtk_label_get_text(GTK_LABEL(Label));
}

void TForm::SetPicture(GtkWidget* Image, GdkPixbuf* Picture) {
  TPictureSizes One;
  One.emplace_back(GDK_PIXBUF(g_object_ref(Picture)));
  // A function is copied: the picture is shared by the copies.
  SetPicture(Image,
             [Kept = std::make_shared<const TPictureSizes>(std::move(One))](
                 int) -> const TPictureSizes& { return *Kept; });
}

void TForm::SetPicture(GtkWidget* Image, TPictureSource Picture) {
  const auto Same = std::find_if(FPictures.begin(), FPictures.end(),
                                 [&](const auto& Each) { return Each.first == Image; });
  if (Same == FPictures.end()) {
    FPictures.emplace_back(Image, std::move(Picture));
    DrawPicture(Image, FPictures.back().second);
  } else {
    Same->second = std::move(Picture);
    DrawPicture(Image, Same->second);
  }
}

void TForm::DrawPicture(GtkWidget* Image, const TPictureSource& Source) {
  gint BoxWidth = 0;
  gint BoxHeight = 0;
  gtk_widget_get_size_request(Image, &BoxWidth, &BoxHeight);
  const int Edge = std::min(BoxWidth, BoxHeight);
  GdkPixbuf* Picture = PictureForSize(Source(Edge), Edge);
  if (!Picture) return;
  const int Width = gdk_pixbuf_get_width(Picture);
  const int Height = gdk_pixbuf_get_height(Picture);
  const double Scale = std::min(double(BoxWidth) / Width, double(BoxHeight) / Height);
  const TGObjectPtr<GdkPixbuf> Scaled(
      gdk_pixbuf_scale_simple(Picture, std::max(1, int(std::lround(Width * Scale))),
                              std::max(1, int(std::lround(Height * Scale))), GDK_INTERP_BILINEAR));
  if (!Scaled) throw std::runtime_error("Not enough memory to scale a picture");
  gtk_image_set_from_pixbuf(GTK_IMAGE(Image), Scaled.get());
}
