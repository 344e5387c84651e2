#include "textlimit.h"

#include "charclass.h"

namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

}  // namespace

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

namespace {

// Text as one line of at most MaxChars characters, then "…". Control characters go; read
// out (Spoken), line breaks and tabs become one space, as words on two lines are still two
// words, and direction marks stay; otherwise format characters go too.
std::string Flattened(std::string_view Text, std::size_t MaxChars, bool Spoken) {
  std::string Out;
  std::size_t Chars = 0;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    const bool Break = Spoken && (Char == '\n' || Char == '\r' || Char == '\t');
    if ((IsControlChar(Char) && !Break) || (!Spoken && IsFormatChar(Char))) return true;
    if (Break && (Out.empty() || Out.back() == ' ')) return true;
    if (Chars == MaxChars) {
      Out += Ellipsis;
      return false;
    }
    ++Chars;
    Out += Break ? std::string_view(" ") : Bytes;
    return true;
  });
  return Out;
}

}  // namespace

std::string OneLine(std::string_view Text, std::size_t MaxChars) {
  return Flattened(Text, MaxChars, false);
}

std::string SpokenText(std::string_view Text, std::size_t MaxChars) {
  return Flattened(Text, MaxChars, true);
}
