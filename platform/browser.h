#pragma once

#include <string>

// The address the browser is given for a link's text: http and https addresses as
// they are, a text without a scheme (a bare host name) as "http://" + text, and for
// anything else ("file:", "javascript:", other schemes, an empty text) an empty text.
std::string BrowserAddress(const std::string& Text);

// Opens the address in the desktop's default browser through GIO, never a shell.
// A refused address opens nothing; a failure to open is ignored.
void OpenURL(const std::string& Text);
