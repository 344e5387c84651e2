#include "linkaddress.h"

#include <glib.h>

#include <string_view>

#include "curlptr.h"
#include "gobjectptr.h"
#include "outptr.h"
#include "textlimit.h"

namespace {

const char* const Disguise =
    "it holds a control or invisible character, which could make it show one place and "
    "open another";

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
// the host after it. Browsers skip any run of slashes and backslashes after the scheme
// ("https:/name@host/", "https:\\name@host/"), so the authority begins after all of them.
bool HasUserInfo(std::string_view Address) {
  const std::size_t Colon = Address.find(':');
  const std::size_t Start = Address.find_first_not_of("/\\", Colon + 1);
  if (Start == std::string_view::npos) return false;
  const std::size_t End = Address.find_first_of("/\\?#", Start);
  return Address.substr(Start, End - Start).find('@') != std::string_view::npos;
}

TLinkTarget Refused(std::string Why) {
  return {{}, std::move(Why)};
}

}  // namespace

bool IsRelativeAddress(const std::string& Text) {
  const std::string_view Value = TrimBlanks(Text);
  return !Value.empty() && (Value.front() == '/' || Value.front() == '?' || Value.front() == '#' ||
                            Value.substr(0, 2) == "./" || Value.substr(0, 3) == "../");
}

TLinkTarget LinkTarget(const std::string& Text) {
  const std::string_view Value = TrimBlanks(Text);
  if (Value.empty()) return Refused("it is empty");
  if (!g_utf8_validate_len(Value.data(), Value.size(), nullptr) || HasHiddenChar(Value)) {
    return Refused(Disguise);
  }
  const std::string Trimmed(Value);
  std::string Address;
  const TGCharPtr Scheme(g_uri_parse_scheme(Trimmed.c_str()));
  if (Value.substr(0, 2) == "//") {
    // A network-path reference: the host follows the two slashes.
    Address = "http:" + Trimmed;
  } else if (IsRelativeAddress(Trimmed)) {
    return Refused("it is a relative address, and there is nothing to resolve it against");
  } else if (!Scheme || StartsWithPort(Value, std::char_traits<char>::length(Scheme.get()))) {
    Address = "http://" + Trimmed;
  } else if (g_ascii_strcasecmp(Scheme.get(), "http") == 0 ||
             g_ascii_strcasecmp(Scheme.get(), "https") == 0) {
    Address = Trimmed;
  } else {
    return Refused("only http and https addresses are opened");
  }
  if (HasUserInfo(Address)) {
    return Refused(
        "it names a user before the host, which could make it show one place and "
        "open another");
  }
  return {Address, {}};
}

std::string BrowserAddress(const std::string& Text) {
  return LinkTarget(Text).Address;
}

TLinkTarget LinkTargetFrom(const std::string& Base, const std::string& Text) {
  if (!IsRelativeAddress(Text)) return LinkTarget(Text);
  const std::string Reference(TrimBlanks(Text));
  if (Reference.find('\\') != std::string::npos) {
    return Refused(
        "it is a relative address with a backslash, which browsers read otherwise "
        "than the standard");
  }
  if (!g_utf8_validate_len(Reference.data(), Reference.size(), nullptr) ||
      HasHiddenChar(Reference)) {
    return Refused(Disguise);
  }
  const TCurlUrlPtr Url(curl_url());
  if (!Url || curl_url_set(Url.get(), CURLUPART_URL, Base.c_str(), 0) != CURLUE_OK) {
    return Refused(
        "it is a relative address, and the check address is not one to resolve it "
        "against");
  }
  curl_url_set(Url.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(Url.get(), CURLUPART_PASSWORD, nullptr, 0);
  curl_url_set(Url.get(), CURLUPART_OPTIONS, nullptr, 0);
  // libcurl puts a fragment alone after the base's folder; it belongs after the base's
  // path and query.
  const CURLUcode Resolved =
      Reference.front() == '#'
          ? curl_url_set(Url.get(), CURLUPART_FRAGMENT, Reference.c_str() + 1, 0)
          : curl_url_set(Url.get(), CURLUPART_URL, Reference.c_str(), 0);
  TCurlTextPtr Address;
  if (Resolved != CURLUE_OK ||
      curl_url_get(Url.get(), CURLUPART_URL, OutPtr(Address), 0) != CURLUE_OK) {
    return Refused("it is a relative address that cannot be resolved against the check address");
  }
  return LinkTarget(Address.get());
}

std::string ShortenedAddress(const std::string& Address,
                             const std::function<bool(const std::string&)>& Fits) {
  if (Fits(Address)) return Address;
  const std::size_t Slashes = Address.find("//");
  const std::size_t HostStart = Slashes == std::string::npos ? 0 : Slashes + 2;
  const std::size_t HostEnd = std::min(Address.find_first_of("/?#\\", HostStart), Address.size());
  const std::string Scheme = Address.substr(0, HostStart);
  const std::string Host = Address.substr(HostStart, HostEnd - HostStart);
  const std::string Rest = HostEnd < Address.size() ? "/\u2026" : "";
  std::string Shortened = Scheme + Host + Rest;
  if (Fits(Shortened)) return Shortened;
  for (std::size_t Dot = Host.find('.'); Dot != std::string::npos; Dot = Host.find('.', Dot + 1)) {
    Shortened = Scheme + "\u2026" + Host.substr(Dot + 1) + Rest;
    if (Fits(Shortened)) break;
  }
  return Shortened;
}
