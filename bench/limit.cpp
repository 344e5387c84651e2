// The least work the update check needs: HEAD and GET of the check address with libcurl
// over one connection, and exit. Built with LIMIT_DISPLAY, it first opens the display with
// GTK+ 2, as a program that may show a window does; without, it links no GTK at all. Built
// with LIMIT_ICON, it also decodes the picture its second argument names with gdk-pixbuf,
// as a check with an icon configured does.
#ifdef LIMIT_DISPLAY
#include <gtk/gtk.h>
#endif
#ifdef LIMIT_ICON
#include <gdk-pixbuf/gdk-pixbuf.h>
#endif

#include "headget.h"

int main(int Argc, char** Argv) {
#ifdef LIMIT_ICON
  if (Argc != 3) return 2;
  GdkPixbuf* Icon = gdk_pixbuf_new_from_file(Argv[2], nullptr);
  if (!Icon) return 1;
  g_object_unref(Icon);
#else
  if (Argc != 2) return 2;
#endif
#ifdef LIMIT_DISPLAY
  if (!gtk_init_check(nullptr, nullptr)) return 1;
#endif
  return HeadAndGet(Argv[1]) ? 0 : 1;
}
