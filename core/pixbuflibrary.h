#pragma once

// gdk-pixbuf, loaded only when a picture is to be read: most starts read none, and would
// otherwise pay for mapping the library, GObject under it and its decoders' libraries at
// every start. GObject's functions that a reader needs come from here too.

#include <gdk-pixbuf/gdk-pixbuf.h>

struct TPixbufLibrary {
  decltype(&gdk_pixbuf_loader_new_with_type) LoaderNewWithType;
  decltype(&gdk_pixbuf_loader_set_size) LoaderSetSize;
  decltype(&gdk_pixbuf_loader_write) LoaderWrite;
  decltype(&gdk_pixbuf_loader_close) LoaderClose;
  decltype(&gdk_pixbuf_loader_get_pixbuf) LoaderGetPixbuf;
  decltype(&gdk_pixbuf_get_width) GetWidth;
  decltype(&gdk_pixbuf_get_height) GetHeight;
  decltype(&gdk_pixbuf_get_n_channels) GetNChannels;
  decltype(&gdk_pixbuf_get_rowstride) GetRowstride;
  decltype(&gdk_pixbuf_read_pixels) ReadPixels;
  decltype(&g_signal_connect_data) SignalConnectData;
  decltype(&g_object_unref) ObjectUnref;
};

// The library, loaded on the first call and kept for the process. Throws
// std::runtime_error when it cannot be loaded.
const TPixbufLibrary& PixbufLibrary();
