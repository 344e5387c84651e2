#pragma once

#include <string>

// Opens the address BrowserAddress gives for Text in the desktop's default browser,
// through GIO, never a shell. A refused address opens nothing. True when the browser
// was started; a failure to open shows nothing.
bool OpenURL(const std::string& Text);
