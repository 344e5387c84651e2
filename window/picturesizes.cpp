/*
 * Picks the stored image to scale for a wanted size, and turns raw RGBA bytes into a pixbuf the
 * toolkit can draw.
 */
#include "picturesizes.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>

GdkPixbuf* PictureForSize(const TPictureSizes& Sizes, int Size) {
  const auto Edge = [](const TGObjectPtr<GdkPixbuf>& Image) {
    return std::max(gdk_pixbuf_get_width(Image.get()), gdk_pixbuf_get_height(Image.get()));
  };
  // Relies on ascending order: with edges 16, 32 and 48, Size 20 gives 32 and Size 64 falls
  // through to 48. The pointer stays owned by Sizes.
  for (const auto& Image : Sizes) {
    if (Edge(Image) >= Size) return Image.get();
  }
  return Sizes.empty() ? nullptr : Sizes.back().get();
}

TGObjectPtr<GdkPixbuf> PixbufOf(const TPicture& Picture) {
  const auto Row = static_cast<std::size_t>(Picture.Width) * 4;
  if (Picture.Rgba.size() != Row * static_cast<std::size_t>(Picture.Height)) {
    throw std::runtime_error("A picture's pixels do not match its size");
  }
  TGObjectPtr<GdkPixbuf> Pixbuf(
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, Picture.Width, Picture.Height));
  if (!Pixbuf) throw std::runtime_error("Not enough memory for a picture");
  const auto Stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(Pixbuf.get()));
  guchar* Pixels = gdk_pixbuf_get_pixels(Pixbuf.get());
  // Copied line by line, since the pixbuf may pad its rows: Stride can exceed Row.
  for (std::size_t Line = 0; Line < static_cast<std::size_t>(Picture.Height); ++Line)
    std::copy_n(Picture.Rgba.data() + Line * Row, Row, Pixels + Line * Stride);
  return Pixbuf;
}
