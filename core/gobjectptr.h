#pragma once

#include <glib-object.h>

#include <memory>

// Owning pointers for GLib objects and memory, released on every path.
struct TGObjectUnref {
  void operator()(gpointer Object) const { g_object_unref(Object); }
};
template <typename T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

struct TErrorFree {
  void operator()(GError* Error) const { g_error_free(Error); }
};
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;

struct TGFree {
  void operator()(gpointer Memory) const { g_free(Memory); }
};
using TGCharPtr = std::unique_ptr<gchar, TGFree>;
