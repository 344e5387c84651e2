#pragma once

// The window layer (see TWindowLayer), loaded when a window is first to be shown, from the
// first of these that is the layer the executable was built with: jorvUpdateWindow.so
// beside the executable, the package's file in the library folder, and the copy the
// executable carries, from a sealed memory file. Nothing is written to any folder.

#include <stdexcept>
#include <string>

#include "windowlayer.h"

// Why the layer could not be loaded, in a sentence for the log.
class TWindowLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The layer, loaded on the first call and kept for the process; a file passed over for a
// reason the maker should hear of is named in the log, with Subject. Throws
// TWindowLoadError.
const TWindowLayer& WindowLayer(const std::string& Subject);
