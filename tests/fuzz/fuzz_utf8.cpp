// Turning a document's bytes into text: whatever the bytes and the declared charset,
// every byte handed on is valid UTF-8 without NUL, and so is any part of it cut to fit
// a label or a line. Cutting takes raw bytes too (a file name is bytes), safely.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "textcodec.h"
#include "textlimit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // The first line is a Content-Type value, the rest the document.
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  const std::size_t Newline = Input.find('\n');
  const std::string Charset = CharsetOfContentType(Input.substr(0, Newline));
  const std::string Body = Newline == std::string::npos ? "" : Input.substr(Newline + 1);

  const std::string Text = DecodeText(Body, Charset);
  for (const std::string& Shown : {Text, Shortened(Text, 3, 8), OneLine(Text, 8),
                                   Shortened(Body, 3, 8), OneLine(Body, 8)}) {
    if (!g_utf8_validate(Shown.data(), static_cast<gssize>(Shown.size()), nullptr)) std::abort();
  }
  for (const std::string& Cut : {OneLine(Text, 8), OneLine(Body, 8)}) {
    if (g_utf8_strlen(Cut.c_str(), -1) > 9) std::abort();
  }
  return 0;
}
