#include "textlimit.h"

#include <vector>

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

std::string MiddleShortenedPath(std::string_view Path, std::size_t MaxChars) {
  std::vector<std::string_view> Chars;
  ForEachChar(Path, [&](char32_t, std::string_view Bytes) {
    Chars.push_back(Bytes);
    return true;
  });
  const std::size_t Count = Chars.size();
  const auto Join = [&](std::size_t From, std::size_t To) {
    std::string Out;
    for (std::size_t I = From; I < To; ++I)
      Out += Chars[I];
    return Out;
  };
  // A file's name may hold a line break: it is no end of the path.
  if (Count <= MaxChars) return Join(0, Count);
  if (MaxChars < 8) return Join(0, MaxChars) + std::string(Ellipsis);
  const std::size_t Room = MaxChars - 1;
  const auto IsSlash = [&](std::size_t I) { return Chars[I] == "/"; };
  // The end matters most: the file's name, and the folders just above it that fit in two
  // thirds of the room.
  std::size_t Tail = Count;
  for (std::size_t I = Count; I-- > 0;) {
    if (!IsSlash(I)) continue;
    if (Tail != Count && Count - I > Room * 2 / 3) break;
    Tail = I;
  }
  if (Tail == Count || Count - Tail > Room) {
    // A name too long by itself is cut in its own middle.
    const std::size_t Head = Room / 3;
    return Join(0, Head) + std::string(Ellipsis) + Join(Count - (Room - Head), Count);
  }
  // And the folders from the start that fit in the rest.
  std::size_t Head = 0;
  for (std::size_t I = 0; I < Tail && I + 1 <= Room - (Count - Tail); ++I) {
    if (IsSlash(I)) Head = I + 1;
  }
  return Join(0, Head) + std::string(Ellipsis) + Join(Tail, Count);
}
