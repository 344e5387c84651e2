#pragma once

// Bounds for text that others chose, before it is laid out on the screen or written to a
// terminal: drawing a text costs time with its length, no control shows more than a
// little of it, and some characters change how the text around them looks.

#include <cstddef>
#include <string>
#include <string_view>

// Text cut after MaxLines lines or MaxChars characters, whichever comes first, and then
// marked with "…"; line breaks are kept. Valid UTF-8 whatever the bytes given: each byte
// that is not part of a character becomes U+FFFD.
std::string Shortened(std::string_view Text, std::size_t MaxLines, std::size_t MaxChars);

// Text as one line: control characters (line breaks and tabs included) and format
// characters are removed, and the rest is cut after MaxChars characters and then marked
// with "…". Valid UTF-8 whatever the bytes given, as Shortened.
std::string OneLine(std::string_view Text, std::size_t MaxChars);

// Text for a screen reader, as one line: line breaks and tabs become a space, other
// control characters are removed, direction marks are kept, and the rest is cut after
// MaxChars characters and then marked with "…". Valid UTF-8 whatever the bytes given, as
// Shortened.
std::string SpokenText(std::string_view Text, std::size_t MaxChars);

// Valid UTF-8 Text as a part of a longer line: wrapped in U+2068 … U+2069, so that it
// cannot turn what follows around, when it holds a character of a right-to-left script or
// an explicit direction mark; a U+2069 of its own that would close more than it opened is
// dropped. Other text as it is.
std::string IsolatedText(std::string_view Text);

// Text without the blanks (space, tab, CR, LF) around it.
std::string_view TrimBlanks(std::string_view Text);

// True for the C0 and C1 control characters and DEL.
bool IsControlChar(char32_t Char);
// True for the invisible characters that change how text around them is shown or read:
// zero-width characters, joiners and marks, bidirectional embeddings, overrides and
// isolates, the byte-order mark, and the line and paragraph separators.
bool IsFormatChar(char32_t Char);

// A file name, which is bytes, as text to show: valid UTF-8 whatever its bytes.
std::string DisplayFileName(const std::string& Path);
