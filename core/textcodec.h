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

// Valid UTF-8 Text in Charset, for a terminal or a log: what Charset cannot hold, and what
// it holds as a byte from 0x80 to 0x9F, which 8-bit terminals take for a C1 control (0x9B
// starts a control sequence), is written as \uXXXX. ASCII alone for a charset that iconv
// does not know.
std::string TextInCharset(const std::string& Text, const char* Charset);
// TextInCharset in the locale's character set; UTF-8 Text as it is in a UTF-8 locale.
std::string LocaleText(const std::string& Text);

// A file name, which is bytes, as text to show: valid UTF-8 whatever its bytes, and a path
// of over 200 characters shortened in its middle (see MiddleShortenedPath).
std::string DisplayFileName(const std::string& Path);
