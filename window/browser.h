#pragma once

#include <stdexcept>
#include <string>

// The desktop could not start a browser for an address: none is registered for it, or
// its service failed.
class TBrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens the address BrowserAddress gives for Text in the desktop's default browser,
// through GIO, never a shell. False for an address the link rules refuse, which opens
// nothing; throws TBrowserError when no browser could be started.
bool OpenURL(const std::string& Text);
