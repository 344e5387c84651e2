#include "windowicon.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr const char* IconKey = "jorv-icon";

// Longs handed to Xlib at a time: the property is written in parts, never as one copy
// of all its pixels (8 bytes each here).
constexpr std::size_t PartLongs = 4096;

void FreeIcon(gpointer Sizes) noexcept {
  delete static_cast<TPictureSizes*>(Sizes);
}

void WriteIcon(GtkWidget* Toplevel, gpointer) noexcept {
  GdkWindow* Own = gtk_widget_get_window(Toplevel);
  Display* X = GDK_WINDOW_XDISPLAY(Own);
  const Atom Icon =
      gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(Own), "_NET_WM_ICON");
  int Mode = PropModeReplace;
  std::vector<long> Part;
  Part.reserve(PartLongs);
  const auto Write = [&] {
    XChangeProperty(X, GDK_WINDOW_XID(Own), Icon, XA_CARDINAL, 32, Mode,
                    reinterpret_cast<const unsigned char*>(Part.data()),
                    static_cast<int>(Part.size()));
    Mode = PropModeAppend;
    Part.clear();
  };
  for (const auto& Each :
       *static_cast<const TPictureSizes*>(g_object_get_data(G_OBJECT(Toplevel), IconKey))) {
    GdkPixbuf* Image = Each.get();
    const int Width = gdk_pixbuf_get_width(Image);
    const int Height = gdk_pixbuf_get_height(Image);
    const int Channels = gdk_pixbuf_get_n_channels(Image);
    const bool Alpha = gdk_pixbuf_get_has_alpha(Image);
    const guchar* Pixels = gdk_pixbuf_get_pixels(Image);
    const auto Stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(Image));
    // Each image is its width, its height and its pixels as ARGB, row by row.
    Part.push_back(Width);
    Part.push_back(Height);
    for (int Line = 0; Line < Height; ++Line) {
      const guchar* Pixel = Pixels + static_cast<std::size_t>(Line) * Stride;
      for (int Column = 0; Column < Width; ++Column, Pixel += Channels) {
        if (Part.size() == PartLongs) Write();
        const std::uint32_t Opacity = Alpha ? Pixel[3] : 0xFF;
        Part.push_back(static_cast<long>(Opacity << 24 | std::uint32_t{Pixel[0]} << 16 |
                                         std::uint32_t{Pixel[1]} << 8 | Pixel[2]));
      }
    }
  }
  if (!Part.empty()) Write();
}

}  // namespace

void SetWindowIcon(GtkWidget* Toplevel, const TPictureSizes& Sizes) {
  // The window holds its own references, for as long as it may be realized again.
  auto Kept = std::make_unique<TPictureSizes>();
  for (const auto& Each : Sizes) {
    if (gdk_pixbuf_get_width(Each.get()) <= LargestWindowIcon)
      Kept->emplace_back(GDK_PIXBUF(g_object_ref(Each.get())));
  }
  if (Kept->empty()) return;
  const bool Connected = g_object_get_data(G_OBJECT(Toplevel), IconKey) != nullptr;
  g_object_set_data_full(G_OBJECT(Toplevel), IconKey, Kept.release(), FreeIcon);
  if (!Connected) g_signal_connect(Toplevel, "realize", G_CALLBACK(WriteIcon), nullptr);
  if (gtk_widget_get_realized(Toplevel)) WriteIcon(Toplevel, nullptr);
}
