#pragma once

// Turns the bytes of a document into valid UTF-8, the only text GTK shows.

#include <string>
#include <string_view>

// A leading byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order) names the
// encoding whatever else is declared, as in web browsers. Otherwise a declared charset
// is honoured when GLib can convert from it, text that is valid UTF-8 stays as it is,
// and anything else is read as Windows-1252. The mark is dropped; NUL bytes and what
// encodes no character become U+FFFD.
std::string DecodeText(std::string_view Bytes, const std::string& Charset = {});

// The charset parameter of a Content-Type header value, or an empty text.
std::string CharsetOfContentType(std::string_view ContentType);
