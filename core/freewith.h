#pragma once

// The one deleter for C handles: std::unique_ptr<T, TFreeWith<Release>> releases its
// object with the library's own function, on every path. C code calls it, so nothing
// unwinds through it.

#include <memory>

template <auto Release>
struct TFreeWith {
  template <typename T>
  void operator()(T* Object) const noexcept {
    Release(Object);
  }
};

template <typename T, auto Release>
using TOwned = std::unique_ptr<T, TFreeWith<Release>>;
