#include "textlimit.h"

#include <glib.h>

#include "gobjectptr.h"

namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

// Calls Each(Char, Bytes) for each character of valid UTF-8 Text until it returns false.
template <typename F>
void ForEachChar(std::string_view Text, F&& Each) {
  for (const char* P = Text.data(); P < Text.data() + Text.size();) {
    const char* Next = g_utf8_next_char(P);
    if (!Each(g_utf8_get_char(P), std::string_view(P, static_cast<std::size_t>(Next - P)))) return;
    P = Next;
  }
}

}  // namespace

bool IsControlChar(char32_t Char) {
  return Char < 0x20 || (Char >= 0x7F && Char < 0xA0);
}

std::string Shortened(std::string_view Text, std::size_t MaxLines, std::size_t MaxChars) {
  std::size_t Lines = 1;
  std::size_t Chars = 0;
  std::size_t Kept = 0;
  bool Cut = false;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    if (Chars == MaxChars || (Char == '\n' && Lines == MaxLines)) {
      Cut = true;
      return false;
    }
    Lines += Char == '\n';
    ++Chars;
    Kept += Bytes.size();
    return true;
  });
  std::string Out(Text.substr(0, Kept));
  if (Cut) Out += Ellipsis;
  return Out;
}

std::string OneLine(std::string_view Text, std::size_t MaxChars) {
  std::string Out;
  std::size_t Chars = 0;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    if (IsControlChar(Char)) return true;
    if (Chars == MaxChars) {
      Out += Ellipsis;
      return false;
    }
    ++Chars;
    Out += Bytes;
    return true;
  });
  return Out;
}

std::string DisplayFileName(const std::string& Path) {
  return TGCharPtr(g_filename_display_name(Path.c_str())).get();
}
