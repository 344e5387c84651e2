// Turning a document's bytes into text: whatever the bytes and the declared charset,
// every byte handed on is valid UTF-8 without NUL.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // The first line is a Content-Type value, the rest the document.
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  const std::size_t Newline = Input.find('\n');
  const std::string Charset = CharsetOfContentType(Input.substr(0, Newline));
  const std::string Body = Newline == std::string::npos ? "" : Input.substr(Newline + 1);

  const std::string Text = DecodeText(Body, Charset);
  if (!g_utf8_validate(Text.data(), static_cast<gssize>(Text.size()), nullptr)) std::abort();
  return 0;
}
