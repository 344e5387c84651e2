/*
 * Decodes the icon's images in two batches, small and large, into one list sorted by width. Sizes
 * decides which batch is due. Add decodes it and marks it read, so later calls reuse it.
 */
#include "programicon.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "outptr.h"
#include "windowicon.h"

const TPictureSizes& TProgramIcon::Sizes(int Edge) {
  if (FFiles.empty()) throw std::runtime_error("The program's icon is missing from its resources");
  if (!FSmallRead) Add(false);
  // An icon with only large images still yields them, even for Edge 0.
  if (!FLargeRead && (Edge > LargestWindowIcon || FSizes.empty())) Add(true);
  return FSizes;
}

void TProgramIcon::Add(bool Large) {
  // Collected apart, so a throw midway leaves FSizes and the flags untouched and the next call
  // tries again.
  TPictureSizes Added;
  for (const TIconImageFile& File : FFiles) {
    if ((File.Width > LargestWindowIcon) != Large) continue;
    const TGObjectPtr<GdkPixbufLoader> Loader(
        gdk_pixbuf_loader_new_with_type(File.Png ? "png" : "ico", nullptr));
    TErrorPtr Error;
    const bool Loaded = Loader &&
                        gdk_pixbuf_loader_write(Loader.get(), File.Bytes.data(), File.Bytes.size(),
                                                OutPtr(Error)) &&
                        gdk_pixbuf_loader_close(Loader.get(), OutPtr(Error));
    if (!Loaded) {
      throw std::runtime_error(std::string("Cannot read the program's icon: ") +
                               (Error ? Error->message : "no icon loader"));
    }
    // The loader owns its pixbuf; the extra reference keeps it alive once the loader goes.
    Added.emplace_back(GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(Loader.get()))));
  }
  std::move(Added.begin(), Added.end(), std::back_inserter(FSizes));
  std::stable_sort(FSizes.begin(), FSizes.end(), [](const auto& First, const auto& Second) {
    return gdk_pixbuf_get_width(First.get()) < gdk_pixbuf_get_width(Second.get());
  });
  (Large ? FLargeRead : FSmallRead) = true;
}
