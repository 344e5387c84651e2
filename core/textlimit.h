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

// A path of more than MaxChars characters shortened in its middle, at folder bounds where
// it can, to "/home/…/long/jorvUpdateConfig.xml": what it names, at its end, stays. A
// file name too long by itself keeps its start and end. Valid UTF-8, as Shortened.
std::string MiddleShortenedPath(std::string_view Path, std::size_t MaxChars);
