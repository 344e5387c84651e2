#pragma once

#include <string>

// Opens the address BrowserAddress gives for Text in the desktop's default browser,
// through GIO, never a shell. A refused address opens nothing; a failure to open is
// ignored.
void OpenURL(const std::string& Text);
