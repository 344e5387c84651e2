// The least a GTK+ 2 program needs to show what jorvUpdate shows, for the benchmark's
// ratios: it opens the display, makes the same HEAD and GET with libcurl, then either
// builds a 374x299 window kept above the others, with a 32-pixel picture, twelve labels
// with markup, a frame and a button, or (with --dialog) an error message dialog with OK
// and Cancel, and shows it until it is closed.
#include <gtk/gtk.h>

#include <cstring>

#include "headget.h"

namespace {

void Place(GtkWidget* Fixed, GtkWidget* Child, int X, int Y) {
  gtk_fixed_put(GTK_FIXED(Fixed), Child, X, Y);
}

GtkWidget* Label(const char* Markup) {
  GtkWidget* Made = gtk_label_new(nullptr);
  gtk_label_set_markup(GTK_LABEL(Made), Markup);
  return Made;
}

}  // namespace

int main(int Argc, char** Argv) {
  const bool Dialog = Argc == 3 && std::strcmp(Argv[2], "--dialog") == 0;
  if (Argc < 2 || !gtk_init_check(nullptr, nullptr) || !HeadAndGet(Argv[1])) return 1;
  if (Dialog) {
    GtkWidget* Report =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK_CANCEL,
                               "%s", "HTTP/1.1 404 Not Found.\n\nPress OK to ignore.");
    gtk_dialog_run(GTK_DIALOG(Report));
    return 0;
  }
  GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(Window), "Bench - jorvUpdate");
  gtk_window_set_keep_above(GTK_WINDOW(Window), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(Window), FALSE);
  gtk_window_set_position(GTK_WINDOW(Window), GTK_WIN_POS_CENTER);
  gtk_widget_set_size_request(Window, 374, 299);
  g_signal_connect(Window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* Fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(Window), Fixed);
  GdkPixbuf* Picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 32, 32);
  gdk_pixbuf_fill(Picture, 0x5B3F8CFF);
  Place(Fixed, gtk_image_new_from_pixbuf(Picture), 11, 16);
  g_object_unref(Picture);
  const struct {
    const char* Markup;
    int X;
    int Y;
  } Texts[] = {
      {"<b>Bench</b>", 67, 16},
      {"A small editor", 67, 34},
      {"Versione in uso: 2.0.3.0", 67, 53},
      {"Produttore:", 11, 80},
      {"Inkwell Software", 88, 80},
      {"Sito web:", 27, 96},
      {"<span foreground='#0080C0'>www.inkwell.example</span>", 88, 96},
      {"<b><span foreground='red'>Nuova versione: 2.1.0.0</span></b>", 19, 144},
      {"<span foreground='blue'>Visita https://www.inkwell.example/</span>", 19, 176},
      {"<b><span foreground='#0080C0'>jorvUpdate (1.0.0.10)</span></b>", 8, 280},
      {"Cedarwick", 164, 280},
      {"<span foreground='#0080C0'>cedarwick.test</span>", 264, 280},
  };
  for (const auto& Text : Texts)
    Place(Fixed, Label(Text.Markup), Text.X, Text.Y);
  GtkWidget* Frame = gtk_frame_new(nullptr);
  gtk_frame_set_label_widget(GTK_FRAME(Frame), Label("<b>Disponibile una nuova versione</b>"));
  gtk_widget_set_size_request(Frame, 349, 112);
  Place(Fixed, Frame, 13, 128);
  GtkWidget* Button = gtk_button_new_with_label("Chiudi");
  gtk_widget_set_size_request(Button, 75, 25);
  g_signal_connect_swapped(Button, "clicked", G_CALLBACK(gtk_widget_destroy), Window);
  Place(Fixed, Button, 280, 248);
  gtk_widget_show_all(Window);
  gtk_main();
  return 0;
}
