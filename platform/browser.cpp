#include "browser.h"

#include <gtk/gtk.h>

#include "gobjectptr.h"

namespace {

// "host:8080/path" parses as the scheme "host"; a port after the colon means a host.
bool StartsWithPort(const std::string& Text, std::size_t Colon) {
  std::size_t End = Colon + 1;
  while (End < Text.size() && g_ascii_isdigit(Text[End]))
    ++End;
  return End > Colon + 1 && (End == Text.size() || Text[End] == '/');
}

}  // namespace

std::string BrowserAddress(const std::string& Text) {
  if (Text.empty()) return {};
  const TGCharPtr Scheme(g_uri_parse_scheme(Text.c_str()));
  if (!Scheme || StartsWithPort(Text, std::char_traits<char>::length(Scheme.get()))) {
    return "http://" + Text;
  }
  if (g_ascii_strcasecmp(Scheme.get(), "http") == 0 ||
      g_ascii_strcasecmp(Scheme.get(), "https") == 0) {
    return Text;
  }
  return {};
}

void OpenURL(const std::string& Text) {
  const std::string Address = BrowserAddress(Text);
  if (Address.empty()) return;
  GError* Error = nullptr;
  gtk_show_uri(nullptr, Address.c_str(), GDK_CURRENT_TIME, &Error);
  const TErrorPtr Ignored(Error);
}
