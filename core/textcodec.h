#pragma once

// Turns the bytes of a document into valid UTF-8, the only text GTK shows, and UTF-8 into
// the terminal's encoding.

#include <string>
#include <string_view>

// A leading byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order) names the
// encoding whatever else is declared, as in web browsers. Otherwise a declared charset
// is honoured when GLib can convert from it; without one, a first character "<" in
// UTF-16 or UTF-32 ("<" NUL, or NUL "<") names that encoding, as XML detects it; text
// that is valid UTF-8 stays as it is, and anything else is read as Windows-1252. The
// mark is dropped; NUL bytes and what encodes no character become U+FFFD.
std::string DecodeText(std::string_view Bytes, const std::string& Charset = {});

// The charset parameter of a Content-Type header value, or an empty text: the parameter
// named exactly "charset", in any case, among those separated by ";" outside quotes.
std::string CharsetOfContentType(std::string_view ContentType);

// UTF-8 Text in the encoding of the locale's character set, for a terminal or a log: a
// byte of UTF-8 a terminal in another encoding reads as something else (0x9B is a control
// sequence to some). What that encoding cannot hold is written as \uXXXX.
std::string LocaleText(const std::string& Text);
