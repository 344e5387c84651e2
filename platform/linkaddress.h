#pragma once

#include <string>

// The address the browser is given for a link's text, once blanks (space, tab, CR, LF)
// around it are trimmed: http and https addresses as they are, a text without a scheme
// (a bare host name, or "//host/path") as an http address, and for anything else
// ("file:", "javascript:", other schemes, control or format characters inside, a user
// name or password before the host, an empty text) an empty text.
std::string BrowserAddress(const std::string& Text);
