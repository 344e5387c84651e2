/*
 * Classifies characters by code point, and trims or isolates text. Isolating walks the text twice:
 * once to learn whether anything in it can turn a line, and again to rebuild it if so. Nothing
 * here keeps state between calls.
 */
#include "charclass.h"

std::string_view TrimBlanks(std::string_view Text) {
  constexpr std::string_view Blanks = " \t\r\n";
  const std::size_t First = Text.find_first_not_of(Blanks);
  // Blanks alone end here, since substr would throw on npos. For " a b " First is 1 and the last
  // kept index 3, so 3 characters remain, still pointing into the caller's bytes.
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

namespace {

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

std::string IsolatedText(std::string_view Text) {
  bool Turns = false;
  ForEachChar(Text, [&](char32_t Char, std::string_view) {
    Turns = IsDirectionMark(Char) || IsRightToLeft(Char);
    return !Turns;
  });
  // Returned byte for byte, invalid bytes included; the rebuilt text below has U+FFFD in their
  // place.
  if (!Turns) return std::string(Text);
  std::string Out = "\u2068";
  int Open = 0;
  ForEachChar(Text, [&](char32_t Char, std::string_view Bytes) {
    if (Char >= 0x2066 && Char <= 0x2068) ++Open;
    // With nothing open, this U+2069 would close the U+2068 put in front, so it is left out; the
    // test has by then taken Open to -1, hence the reset.
    if (Char == 0x2069 && Open-- == 0) {
      Open = 0;
      return true;
    }
    Out += Bytes;
    return true;
  });
  return Out + "\u2069";
}
