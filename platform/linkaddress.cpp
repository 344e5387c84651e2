#include "linkaddress.h"

#include <glib.h>

#include <algorithm>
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

bool HasControlChar(std::string_view Text) {
  for (const char* P = Text.data(); P < Text.data() + Text.size(); P = g_utf8_next_char(P)) {
    if (IsControlChar(g_utf8_get_char(P))) return true;
  }
  return false;
}

}  // namespace

std::string BrowserAddress(const std::string& Text) {
  constexpr std::string_view Blanks = " \t\r\n";
  std::string_view Value = Text;
  Value.remove_prefix(std::min(Value.find_first_not_of(Blanks), Value.size()));
  Value.remove_suffix(Value.size() - (Value.find_last_not_of(Blanks) + 1));
  if (Value.empty() || !g_utf8_validate_len(Value.data(), Value.size(), nullptr) ||
      HasControlChar(Value)) {
    return {};
  }
  // A network-path reference: the host follows the two slashes.
  if (Value.substr(0, 2) == "//") return "http:" + std::string(Value);
  const std::string Trimmed(Value);
  const TGCharPtr Scheme(g_uri_parse_scheme(Trimmed.c_str()));
  if (!Scheme || StartsWithPort(Value, std::char_traits<char>::length(Scheme.get()))) {
    return "http://" + Trimmed;
  }
  if (g_ascii_strcasecmp(Scheme.get(), "http") == 0 ||
      g_ascii_strcasecmp(Scheme.get(), "https") == 0) {
    return Trimmed;
  }
  return {};
}
