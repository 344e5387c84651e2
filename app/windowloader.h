#pragma once

// The window layer (see TWindowLayer), loaded when a window is first to be shown: from
// the file the package installed, or from the copy the executable carries, which is
// written once to the user's cache under its build's identity and loaded from there, or
// from memory when the cache cannot hold it.

#include <stdexcept>

#include "windowlayer.h"

// Why the layer could not be loaded, in a sentence for the log.
class TWindowLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The layer, loaded on the first call and kept for the process. Throws TWindowLoadError.
const TWindowLayer& WindowLayer();
