#pragma once

#include <stdexcept>
#include <string>

// The desktop could not start a browser for an address: none is registered for it, or
// its service failed.
class TBrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens Address, a link's canonical address (see TLinkTarget), in the desktop's default
// browser, through GIO, never a shell; throws TBrowserError when no browser could be
// started.
void OpenURL(const std::string& Address);

// Whether the desktop has a default browser for addresses of Scheme ("https").
bool HasBrowserFor(const std::string& Scheme);
