/*
 * Loads gdk-pixbuf at run time, on the first call of PixbufLibrary, and fills a table of its
 * functions that later calls share. A missing library or function throws, so a table that is
 * handed out has every entry looked up here.
 */
#include "pixbuflibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

template <typename T>
void Find(void* Library, const char* Name, T& Function) {
  // T comes from the table's member, so that member's type must match the C function: the cast
  // checks nothing.
  Function = reinterpret_cast<T>(dlsym(Library, Name));
  if (!Function) throw std::runtime_error(std::string("gdk-pixbuf lacks ") + Name);
}

TPixbufLibrary Load() {
  // The window layer, when it comes, finds the library loaded under the same name and
  // uses this copy.
  void* Library = dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!Library) throw std::runtime_error(std::string("Cannot read pictures: ") + dlerror());
  TPixbufLibrary Pixbuf{};
  Find(Library, "gdk_pixbuf_loader_new_with_type", Pixbuf.LoaderNewWithType);
  Find(Library, "gdk_pixbuf_loader_set_size", Pixbuf.LoaderSetSize);
  Find(Library, "gdk_pixbuf_loader_write", Pixbuf.LoaderWrite);
  Find(Library, "gdk_pixbuf_loader_close", Pixbuf.LoaderClose);
  Find(Library, "gdk_pixbuf_loader_get_pixbuf", Pixbuf.LoaderGetPixbuf);
  Find(Library, "gdk_pixbuf_get_width", Pixbuf.GetWidth);
  Find(Library, "gdk_pixbuf_get_height", Pixbuf.GetHeight);
  Find(Library, "gdk_pixbuf_get_n_channels", Pixbuf.GetNChannels);
  Find(Library, "gdk_pixbuf_get_rowstride", Pixbuf.GetRowstride);
  Find(Library, "gdk_pixbuf_read_pixels", Pixbuf.ReadPixels);
  // Found among the library's own dependencies.
  Find(Library, "g_signal_connect_data", Pixbuf.SignalConnectData);
  Find(Library, "g_object_unref", Pixbuf.ObjectUnref);
  return Pixbuf;
}

}  // namespace

const TPixbufLibrary& PixbufLibrary() {
  // When Load throws, this stays uninitialised and the next call tries again; threads that arrive
  // during the first load wait for it.
  static const TPixbufLibrary Library = Load();
  return Library;
}
