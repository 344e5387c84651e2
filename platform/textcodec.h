#pragma once

// Turns the bytes of a document into valid UTF-8, the only text GTK shows.

#include <string>
#include <string_view>

// A declared charset is honoured when GLib can convert from it; otherwise text that is
// valid UTF-8 stays as it is and anything else is read as Windows-1252. A leading
// byte-order mark is dropped and NUL bytes become U+FFFD.
std::string DecodeText(std::string_view Bytes, const std::string& Charset = {});

// The charset parameter of a Content-Type header value, or an empty text.
std::string CharsetOfContentType(std::string_view ContentType);
