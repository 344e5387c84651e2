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

bool IsDirectionMark(char32_t Char) {
  return Char == 0x200E || Char == 0x200F || Char == 0x061C || (Char >= 0x202A && Char <= 0x202E) ||
         (Char >= 0x2066 && Char <= 0x2069);
}

bool IsRightToLeft(char32_t Char) {
  switch (g_unichar_get_script(Char)) {
    case G_UNICODE_SCRIPT_ARABIC:
    case G_UNICODE_SCRIPT_HEBREW:
    case G_UNICODE_SCRIPT_SYRIAC:
    case G_UNICODE_SCRIPT_THAANA:
    case G_UNICODE_SCRIPT_NKO:
    case G_UNICODE_SCRIPT_SAMARITAN:
    case G_UNICODE_SCRIPT_MANDAIC:
    case G_UNICODE_SCRIPT_ADLAM:
    case G_UNICODE_SCRIPT_HANIFI_ROHINGYA:
    case G_UNICODE_SCRIPT_MENDE_KIKAKUI:
    case G_UNICODE_SCRIPT_IMPERIAL_ARAMAIC:
    case G_UNICODE_SCRIPT_PHOENICIAN:
    case G_UNICODE_SCRIPT_KHAROSHTHI:
    case G_UNICODE_SCRIPT_OLD_SOUTH_ARABIAN:
    case G_UNICODE_SCRIPT_AVESTAN:
    case G_UNICODE_SCRIPT_INSCRIPTIONAL_PARTHIAN:
    case G_UNICODE_SCRIPT_INSCRIPTIONAL_PAHLAVI:
    case G_UNICODE_SCRIPT_OLD_TURKIC:
    case G_UNICODE_SCRIPT_CYPRIOT:
    case G_UNICODE_SCRIPT_LYDIAN:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string OneLine(std::string_view Text, std::size_t MaxChars) {
  return Flattened(Text, MaxChars, false);
}

std::string SpokenText(std::string_view Text, std::size_t MaxChars) {
  return Flattened(Text, MaxChars, true);
}

std::string IsolatedText(std::string_view Text) {
  bool Turns = false;
  ForEachChar(Text, [&](char32_t Char, std::string_view) {
    Turns = IsDirectionMark(Char) || IsRightToLeft(Char);
    return !Turns;
  });
  if (!Turns) return std::string(Text);
  std::string Out = "\u2068";
  int Open = 0;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    if (Char >= 0x2066 && Char <= 0x2068) ++Open;
    if (Char == 0x2069 && Open-- == 0) {
      Open = 0;
      return true;
    }
    Out += Bytes;
    return true;
  });
  return Out + "\u2069";
}

std::string DisplayFileName(const std::string& Path) {
  return TGCharPtr(g_filename_display_name(Path.c_str())).get();
}
