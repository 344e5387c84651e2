#include "picturesizes.h"

#include <algorithm>

GdkPixbuf* PictureForSize(const TPictureSizes& Sizes, int Size) {
  const auto Edge = [](const TGObjectPtr<GdkPixbuf>& Image) {
    return std::max(gdk_pixbuf_get_width(Image.get()), gdk_pixbuf_get_height(Image.get()));
  };
  for (const auto& Image : Sizes) {
    if (Edge(Image) >= Size) return Image.get();
  }
  return Sizes.empty() ? nullptr : Sizes.back().get();
}

TGListPtr WindowIconList(const TPictureSizes& Sizes) {
  constexpr int Largest = 128;
  GList* List = nullptr;
  for (auto Each = Sizes.rbegin(); Each != Sizes.rend(); ++Each) {
    if (gdk_pixbuf_get_width(Each->get()) <= Largest) List = g_list_prepend(List, Each->get());
  }
  return TGListPtr(List);
}
