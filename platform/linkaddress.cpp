#include "linkaddress.h"

#include <glib.h>

#include <string_view>

#include "gobjectptr.h"
#include "textlimit.h"

namespace {

// "host:8080/path" parses as the scheme "host"; a port after the colon means a host.
bool StartsWithPort(std::string_view Text, std::size_t Colon) {
  std::size_t End = Colon + 1;
  while (End < Text.size() && g_ascii_isdigit(Text[End]))
    ++End;
  return End > Colon + 1 && (End == Text.size() || Text[End] == '/');
}

// Valid UTF-8 Text with a character that breaks the line or changes how what follows is
// shown: such an address could show one thing and open another.
bool HasHiddenChar(std::string_view Text) {
  for (const char* P = Text.data(); P < Text.data() + Text.size(); P = g_utf8_next_char(P)) {
    const gunichar Char = g_utf8_get_char(P);
    if (IsControlChar(Char) || IsFormatChar(Char)) return true;
  }
  return false;
}

// "http://name:password@host/" shows the name, which can look like a host, and opens
// the host after it.
bool HasUserInfo(std::string_view Address) {
  const std::size_t SchemeEnd = Address.find("//");
  const std::size_t Start = SchemeEnd == std::string_view::npos ? 0 : SchemeEnd + 2;
  const std::size_t End = Address.find_first_of("/?#", Start);
  return Address.substr(Start, End - Start).find('@') != std::string_view::npos;
}

}  // namespace

std::string BrowserAddress(const std::string& Text) {
  const std::string_view Value = TrimBlanks(Text);
  if (Value.empty() || !g_utf8_validate_len(Value.data(), Value.size(), nullptr) ||
      HasHiddenChar(Value)) {
    return {};
  }
  std::string Address;
  const std::string Trimmed(Value);
  const TGCharPtr Scheme(g_uri_parse_scheme(Trimmed.c_str()));
  if (Value.substr(0, 2) == "//") {
    // A network-path reference: the host follows the two slashes.
    Address = "http:" + Trimmed;
  } else if (!Scheme || StartsWithPort(Value, std::char_traits<char>::length(Scheme.get()))) {
    Address = "http://" + Trimmed;
  } else if (g_ascii_strcasecmp(Scheme.get(), "http") == 0 ||
             g_ascii_strcasecmp(Scheme.get(), "https") == 0) {
    Address = Trimmed;
  }
  return HasUserInfo(Address) ? std::string() : Address;
}
