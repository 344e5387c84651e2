#include "textlimit.h"

#include <glib.h>

#include "gobjectptr.h"

namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Calls Each(Char, Bytes) for each character of Text until it returns false. A byte that
// does not begin a whole, valid character is handed on alone as U+FFFD: the walk never
// steps past the end, whatever the bytes.
template <typename F>
void ForEachChar(std::string_view Text, F&& Each) {
  const char* End = Text.data() + Text.size();
  for (const char* P = Text.data(); P < End;) {
    const gunichar Char = g_utf8_get_char_validated(P, End - P);
    const bool Valid = Char < 0xFFFFFFFE;
    const auto Length = Valid ? static_cast<std::size_t>(g_utf8_skip[static_cast<guchar>(*P)]) : 1;
    if (!Each(Valid ? Char : U'\uFFFD', Valid ? std::string_view(P, Length) : Replacement)) return;
    P += Length;
  }
}

}  // namespace

std::string_view TrimBlanks(std::string_view Text) {
  constexpr std::string_view Blanks = " \t\r\n";
  const std::size_t First = Text.find_first_not_of(Blanks);
  if (First == std::string_view::npos) return {};
  return Text.substr(First, Text.find_last_not_of(Blanks) - First + 1);
}

bool IsControlChar(char32_t Char) {
  return Char < 0x20 || (Char >= 0x7F && Char < 0xA0);
}

bool IsFormatChar(char32_t Char) {
  return (Char >= 0x200B && Char <= 0x200F) || (Char >= 0x2028 && Char <= 0x202E) ||
         (Char >= 0x2060 && Char <= 0x2069) || Char == 0xFEFF || Char == 0x061C;
}

std::string Shortened(std::string_view Text, std::size_t MaxLines, std::size_t MaxChars) {
  std::string Out;
  std::size_t Lines = 1;
  std::size_t Chars = 0;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    if (Chars == MaxChars || (Char == '\n' && Lines == MaxLines)) {
      Out += Ellipsis;
      return false;
    }
    Lines += Char == '\n';
    ++Chars;
    Out += Bytes;
    return true;
  });
  return Out;
}

std::string OneLine(std::string_view Text, std::size_t MaxChars) {
  std::string Out;
  std::size_t Chars = 0;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    if (IsControlChar(Char) || IsFormatChar(Char)) return true;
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
