#include "form.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "linkbox.h"
#include "outptr.h"
#include "textlimit.h"

namespace {

// A one-pixel raised bevel around a panel, drawn over its contents.
gboolean DrawRaisedBevel(GtkWidget* Panel, GdkEventExpose*, gpointer) noexcept {
  GtkAllocation Area;
  gtk_widget_get_allocation(Panel, &Area);
  GtkStyle* Style = gtk_widget_get_style(Panel);
  cairo_t* Cairo = gdk_cairo_create(gtk_widget_get_window(Panel));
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
  cairo_destroy(Cairo);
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

TForm::TForm(const TResourceList& Resources, const TResourceId& DesignName, const char* WindowName,
             std::initializer_list<THandler> Handlers,
             std::initializer_list<TDesignText> DesignTexts)
    : FBuilder(gtk_builder_new()) {
  // The builder finds the types of our own controls only once they are registered.
  LinkBoxType();
  const TResource* Design = FindResource(Resources, std::uint16_t{rtRcData}, DesignName);
  if (!Design) throw std::runtime_error("The window's design is missing from the resources");
  TErrorPtr Error;
  const bool Built = gtk_builder_add_from_string(
      FBuilder.get(), reinterpret_cast<const gchar*>(Design->Data.data()), Design->Data.size(),
      OutPtr(Error));
  if (!Built) throw std::runtime_error(std::string("Cannot build the window: ") + Error->message);

  FWindow.reset(Control(WindowName));
  TConnection Connection{Handlers, this, {}};
  gtk_builder_connect_signals_full(FBuilder.get(), ConnectHandler, &Connection);
  if (!Connection.Unknown.empty()) {
    throw std::runtime_error("The window's design names an unknown handler: " +
                             Connection.Unknown.front());
  }
  g_signal_connect(FWindow.get(), "delete-event", G_CALLBACK(CloseWindow), this);
  for (const TDesignText& Text : DesignTexts)
    FDesignFont.Add(Control(Text.Control), Text.Width);
}

void TForm::Show() {
  if (!FFontApplied) {
    FDesignFont.Apply(FWindow.get());
    FFontApplied = true;
  }
  gtk_widget_show(FWindow.get());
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

std::string TForm::Text(GtkWidget* Label) {
  return gtk_label_get_text(GTK_LABEL(Label));
}

void TForm::SetMemoText(GtkWidget* Memo, const std::string& Text) {
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(Memo)), Text.data(),
                           static_cast<gint>(Text.size()));
}

std::string TForm::MemoText(GtkWidget* Memo) {
  GtkTextBuffer* Buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(Memo));
  GtkTextIter Start;
  GtkTextIter End;
  gtk_text_buffer_get_bounds(Buffer, &Start, &End);
  const TGCharPtr Text(gtk_text_buffer_get_text(Buffer, &Start, &End, TRUE));
  return Text.get();
}

void TForm::SetPicture(GtkWidget* Image, GdkPixbuf* Picture) {
  gint BoxWidth = 0;
  gint BoxHeight = 0;
  gtk_widget_get_size_request(Image, &BoxWidth, &BoxHeight);
  const int Width = gdk_pixbuf_get_width(Picture);
  const int Height = gdk_pixbuf_get_height(Picture);
  const double Scale = std::min(double(BoxWidth) / Width, double(BoxHeight) / Height);
  const TGObjectPtr<GdkPixbuf> Scaled(
      gdk_pixbuf_scale_simple(Picture, std::max(1, int(std::lround(Width * Scale))),
                              std::max(1, int(std::lround(Height * Scale))), GDK_INTERP_BILINEAR));
  if (!Scaled) throw std::runtime_error("Not enough memory to scale a picture");
  gtk_image_set_from_pixbuf(GTK_IMAGE(Image), Scaled.get());
}

TGObjectPtr<GdkPixbuf> TForm::LoadPicture(const std::string& Path, GtkWidget* Image) {
  // The header tells the size before anything is decoded: a huge picture would take
  // memory in proportion to its pixels, and the box shows only a few of them.
  gint Width = 0;
  gint Height = 0;
  if (gdk_pixbuf_get_file_info(Path.c_str(), &Width, &Height) &&
      (Width > MaxPictureSide || Height > MaxPictureSide)) {
    const std::string Side = std::to_string(MaxPictureSide);
    throw std::runtime_error("Cannot load the picture: \"" + Path + "\" is " +
                             std::to_string(Width) + "x" + std::to_string(Height) +
                             " pixels, larger than " + Side + "x" + Side);
  }
  gint BoxWidth = 0;
  gint BoxHeight = 0;
  gtk_widget_get_size_request(Image, &BoxWidth, &BoxHeight);
  TErrorPtr Error;
  TGObjectPtr<GdkPixbuf> Picture(
      gdk_pixbuf_new_from_file_at_scale(Path.c_str(), BoxWidth, BoxHeight, TRUE, OutPtr(Error)));
  if (!Picture) throw std::runtime_error("Cannot load the picture: " + std::string(Error->message));
  return Picture;
}
