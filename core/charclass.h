#pragma once

// What the characters of a text that others chose are: the walk over them, whatever the
// bytes; the blanks around a value; the characters that break a line or change how the
// text around them shows; and isolating a text that could turn its line around.

#include <glib.h>

#include <cstddef>
#include <string>
#include <string_view>

// Calls Each(Char, Bytes) for each character of Text until it returns false. A byte that
// does not begin a whole, valid character is handed on alone as U+FFFD: the walk never
// steps past the end, whatever the bytes.
template <typename F>
void ForEachChar(std::string_view Text, F&& Each) {
  constexpr std::string_view Replacement = "\xEF\xBF\xBD";
  const char* End = Text.data() + Text.size();
  for (const char* P = Text.data(); P < End;) {
    const gunichar Char = g_utf8_get_char_validated(P, End - P);
    const bool Valid = Char < 0xFFFFFFFE;
    const auto Length = Valid ? static_cast<std::size_t>(g_utf8_skip[static_cast<guchar>(*P)]) : 1;
    if (!Each(Valid ? Char : U'\uFFFD', Valid ? std::string_view(P, Length) : Replacement)) return;
    P += Length;
  }
}

// Text without the blanks (space, tab, CR, LF) around it.
std::string_view TrimBlanks(std::string_view Text);

// True for the C0 and C1 control characters and DEL.
bool IsControlChar(char32_t Char);
// True for the invisible characters that change how text around them is shown or read:
// zero-width characters, joiners and marks, bidirectional embeddings, overrides and
// isolates, the byte-order mark, and the line and paragraph separators.
bool IsFormatChar(char32_t Char);

// Valid UTF-8 Text as a part of a longer line: wrapped in U+2068 … U+2069, so that it
// cannot turn what follows around, when it holds a character of a right-to-left script or
// an explicit direction mark; a U+2069 of its own that would close more than it opened is
// dropped. Other text as it is.
std::string IsolatedText(std::string_view Text);
