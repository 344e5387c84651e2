#pragma once

#include <string>

// An address as shown, in the pieces that shortening may cut.
struct TAddressPieces {
  std::string Front;  // the scheme and "//", or nothing
  std::string Host;   // the host, and a port after it; empty where nothing may be cut
  std::string Rest;   // the path, query and fragment, or nothing
  std::string Text() const { return Front + Host + Rest; }
};
