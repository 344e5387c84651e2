#pragma once

#include <optional>
#include <string>

#include "webaddress.h"

// What a link shows and what it opens: an http or https address, or nothing and why.
struct TLinkTarget {
  // Empty when the link opens nothing.
  std::optional<TWebAddress> Opens;
  // When it opens nothing: why, as the end of a sentence ("… opens nothing, as it names a
  // user before the host").
  std::string Refusal;
  // What the link shows, in the pieces that shortening may cut.
  TAddressPieces Shown;

  // The address handed to the browser; empty when the link opens nothing.
  std::string Address() const { return Opens ? Opens->Text() : std::string(); }
};

// A link to an address from the reply, which the server or anyone on its path controls:
// it shows and opens the address's canonical form (see ReadWebAddress), so that what
// shows is what opens; a relative address is resolved against Base, the check address.
// Nothing for text that ReadWebAddress refuses, or that names a user or password before
// the host, which could show one place and open another; such text shows as written.
TLinkTarget LinkTarget(const std::string& Text, const TWebAddress* Base = nullptr);

// A link from the maker's configuration or from the build, which shows its text as
// written: it opens the canonical form only where the text names that same host and port
// in those letters (no backslash, no label outside ASCII, no other port), and nothing
// otherwise, as LinkTarget.
TLinkTarget WrittenLinkTarget(const std::string& Text);
