#pragma once

#include <glib-object.h>

#include "freewith.h"

// Owning pointers for GLib objects and memory, released on every path.
template <typename T>
using TGObjectPtr = TOwned<T, g_object_unref>;
using TErrorPtr = TOwned<GError, g_error_free>;
using TGCharPtr = TOwned<gchar, g_free>;
using TGListPtr = TOwned<GList, g_list_free>;
using TOptionContextPtr = TOwned<GOptionContext, g_option_context_free>;
using TIOChannelPtr = TOwned<GIOChannel, g_io_channel_unref>;
