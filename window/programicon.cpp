#include "programicon.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "outptr.h"

TGObjectPtr<GdkPixbuf> ReadProgramIcon(const TResourceList& Resources) {
  const std::vector<std::uint8_t> File = IconFile(Resources, u"MAINICON");
  if (File.empty()) throw std::runtime_error("The program's icon is missing from its resources");
  const TGObjectPtr<GdkPixbufLoader> Loader(gdk_pixbuf_loader_new_with_type("ico", nullptr));
  TErrorPtr Error;
  const bool Loaded =
      Loader && gdk_pixbuf_loader_write(Loader.get(), File.data(), File.size(), OutPtr(Error)) &&
      gdk_pixbuf_loader_close(Loader.get(), OutPtr(Error));
  if (!Loaded) {
    throw std::runtime_error(std::string("Cannot read the program's icon: ") +
                             (Error ? Error->message : "no icon loader"));
  }
  return TGObjectPtr<GdkPixbuf>(
      GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(Loader.get()))));
}
