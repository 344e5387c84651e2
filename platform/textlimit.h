#pragma once

// Bounds for text that others chose, before it is laid out on the screen: drawing a
// text costs time with its length, and no control shows more than a little of it.

#include <cstddef>
#include <string>
#include <string_view>

// Valid UTF-8 Text cut after MaxLines lines or MaxChars characters, whichever comes
// first, and then marked with "…"; line breaks are kept.
std::string Shortened(std::string_view Text, std::size_t MaxLines, std::size_t MaxChars);

// Valid UTF-8 Text as one line: control characters (line breaks and tabs included) are
// removed, and the rest is cut after MaxChars characters and then marked with "…".
std::string OneLine(std::string_view Text, std::size_t MaxChars);

// True for the C0 and C1 control characters and DEL.
bool IsControlChar(char32_t Char);

// A file name, which is bytes, as text to show: valid UTF-8 whatever its bytes.
std::string DisplayFileName(const std::string& Path);
