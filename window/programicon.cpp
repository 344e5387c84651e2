#include "programicon.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "outptr.h"

TPictureSizes ReadProgramIcon(const std::vector<TIconImageFile>& Files) {
  if (Files.empty()) throw std::runtime_error("The program's icon is missing from its resources");
  TPictureSizes Sizes;
  for (const TIconImageFile& File : Files) {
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
    Sizes.emplace_back(GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(Loader.get()))));
  }
  std::stable_sort(Sizes.begin(), Sizes.end(), [](const auto& First, const auto& Second) {
    return gdk_pixbuf_get_width(First.get()) < gdk_pixbuf_get_width(Second.get());
  });
  return Sizes;
}
