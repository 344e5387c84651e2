#include <glib.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include "linkaddress.h"
#include "shortaddress.h"
#include "webaddress.h"

namespace {

// The check address that the download link's relative text is resolved against.
const char* const CheckAddress =
    "https://alice:secret@dl.example:8443/updates/quill/check.xml?x=1#f";

bool IsPrintableAscii(const std::string& Text) {
  for (const char Char : Text) {
    if (Char <= ' ' || Char > '~') return false;
  }
  return true;
}

// Under any locale, each text opens one canonical ASCII address or nothing, and a link
// shows exactly what it opens.
TEST(LinkTarget, ShowsAndOpensOneCanonicalAsciiAddress) {
  const struct {
    const char* Text;
    const char* Opens;  // empty: nothing
    bool AgainstCheckAddress = false;
  } Cases[] = {
      {"https://www.inkwell.example/download?v=2", "https://www.inkwell.example/download?v=2"},
      {"HTTP://WWW.Inkwell.Example", "http://www.inkwell.example/"},
      {"https://dl.example:443/x", "https://dl.example/x"},
      {"https://dl.example./x", "https://dl.example./x"},
      {"http://[::1]:8080/x", "http://[::1]:8080/x"},
      {"https://dl.example/a/%2e%2e/b/.%2E/c/%2e/d", "https://dl.example/c/d"},
      {"https://dl.example/a/%2E./b", "https://dl.example/b"},
      {"https://dl.example/\u0100", "https://dl.example/%C4%80"},
      {"https://dl.example/get?f=a\\b", "https://dl.example/get?f=a\\b"},
      {"https://dl.example/caf\u00e9 x?q=\u00e9 x#\u00e9",
       "https://dl.example/caf%C3%A9%20x?q=%C3%A9%20x#%C3%A9"},
      {"https://exa%6Dple.example/", "https://example.example/"},
      {"https://dl.example/setup?from=a@b.example", "https://dl.example/setup?from=a@b.example"},
      {" http://dl.example/x\r\n", "http://dl.example/x"},
      // Browsers read a backslash before the query as a slash, and any run of slashes
      // after the scheme as the start of the host.
      {"https:\\\\evil.example\\downloads.acme.example/setup",
       "https://evil.example/downloads.acme.example/setup"},
      {"https://dl.example\\@evil.example/", "https://dl.example/@evil.example/"},
      {"http:/downloads.acme.example/", "http://downloads.acme.example/"},
      {"https:dl.example/x", "https://dl.example/x"},
      // Hosts that are drawn like others open, and show, in their ASCII form.
      {"https://www.\u0430\u0440\u0440le.example/download",
       "https://www.xn--le-6kc8da.example/download"},
      {"https://downloads.acme.example\u2215setup.evil.example/",
       "https://downloads.acme.xn--examplesetup-ni5g.evil.example/"},
      {"https://downloads.acme\u3002example/x", "https://downloads.acme.example/x"},
      // Text without a scheme: a host, perhaps with a port, is taken as http.
      {"www.inkwell.example", "http://www.inkwell.example/"},
      {"\t www.site.example ", "http://www.site.example/"},
      {"localhost:8080/page", "http://localhost:8080/page"},
      {"intranet.example:8080", "http://intranet.example:8080/"},
      {"www.\u0430\u0440\u0440le.example/x", "http://www.xn--le-6kc8da.example/x"},
      {"//host.example/path", "http://host.example/path"},
      {"www.acme.example\\x", ""},
      {"www.acme.example/a\\b", ""},
      {"downloads.acme\u3002example/x", ""},
      {"dl.example@evil.example", ""},
      {"not a host", ""},
      // Other schemes, and what could show one place and open another.
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"mailto:someone@inkwell.example", ""},
      {"ftp://inkwell.example/", ""},
      {"", ""},
      {" \r\n", ""},
      {"https://", ""},
      {"https://bad host.example/", ""},
      {"https://e\u3242.example/", ""},
      {"http://\u2077/", "http://0.0.0.7/"},
      // A host that ends in a number is an IPv4 address to a browser, whatever spelt it,
      // or nothing at all.
      {"http://%3010.0.0.1/setup.exe", "http://8.0.0.1/setup.exe"},
      {"http://192.168.0.%30255/x", "http://192.168.0.173/x"},
      {"http://%30x7f.1:8080/admin", "http://127.0.0.1:8080/admin"},
      {"http://0x:8080/", "http://0.0.0.0:8080/"},
      {"http://127.1./", "http://127.0.0.1/"},
      {"http://10.255.255.1/", "http://10.255.255.1/"},
      // Mapped to ASCII first, then tested for a number, as the standard orders it: these
      // end in an empty label, not in a number.
      {"http://\uFF11\u30027\uFF0E\uFF0E/p", "http://1.7../p"},
      {"http://0\uFF10.\u3002/p", "http://00../p"},
      // Punycode that decodes to nothing, or to nothing valid: browsers refuse it.
      {"http://xn--a.com/", ""},
      {"http://xn--.com/", ""},
      {"http://1%30/", "http://0.0.0.10/"},
      {"http://1.2.3.256/", ""},
      {"http://09/", ""},
      {"http://1.2.3.4.5/", ""},
      {"http://a.1/", ""},
      {"http://4294967296/", ""},
      {"http://0x1g/", "http://0x1g/"},
      {"http://dl.example/x\nhttp://other.example/", ""},
      {"http://dl.example/\x7f", ""},
      {"http://dl.example/\xC2\x85", ""},
      {"http://dl.example/\xFF", ""},
      {"https://good.example/\u202Egpj.exe\u202C", ""},
      {"\uFEFFhttps://good.example/", ""},
      {"https://good.example/a\u200Bb", ""},
      {"https://good.example/\u2066x\u2069", ""},
      {"https://good.example/\u061Cx", ""},
      {"https://www.inkwell-editor.example.download.page@evil.example/setup", ""},
      {"http://user:secret@dl.example/", ""},
      {"https:/good.example@evil.example/", ""},
      {"https:///good@evil/", ""},
      {"https:\\/good@evil/", ""},
      {"https:/\\good@evil/", ""},
      // Relative text: resolved against the check address, without its user name and
      // password, or nothing without one.
      {"/download", ""},
      {"./download.html", ""},
      {"#top", ""},
      {"/download", "https://dl.example:8443/download", true},
      {" ./download.html\n", "https://dl.example:8443/updates/quill/download.html", true},
      {"../x", "https://dl.example:8443/updates/x", true},
      {"./%2e%2e/x", "https://dl.example:8443/updates/x", true},
      {"?v=2", "https://dl.example:8443/updates/quill/check.xml?v=2", true},
      {"#top", "https://dl.example:8443/updates/quill/check.xml?x=1#top", true},
      {"./caf\u00e9", "https://dl.example:8443/updates/quill/caf%C3%A9", true},
      {"//mirror.example/x", "https://mirror.example/x", true},
      {"//MIRROR.\u0430\u0440\u0440le.example", "https://mirror.xn--le-6kc8da.example/", true},
      {"https://other.example/", "https://other.example/", true},
      {"./a\\b", "", true},
      {"/\u202Egpj.exe", "", true},
      {"//good.example@evil.example/", "", true},
  };
  const TAddressReading Check = ReadWebAddress(CheckAddress);
  ASSERT_TRUE(Check.Valid());
  for (const char* Locale : {"C", "C.UTF-8"}) {
    ASSERT_TRUE(std::setlocale(LC_ALL, Locale)) << Locale;
    for (const auto& Case : Cases) {
      const TLinkTarget Link =
          LinkTarget(Case.Text, Case.AgainstCheckAddress ? &Check.Address : nullptr);
      const std::string Where = std::string(Locale) + ": " + Case.Text;
      EXPECT_EQ(Link.Address(), Case.Opens) << Where;
      EXPECT_NE(Link.Opens.has_value(), !Link.Refusal.empty()) << Where;
      if (!Link.Opens) continue;
      EXPECT_EQ(Link.Shown.Text(), Link.Address()) << Where;
      EXPECT_TRUE(IsPrintableAscii(Link.Address())) << Where;
      EXPECT_EQ(LinkTarget(Link.Address()).Address(), Link.Address()) << "read again: " << Where;
    }
  }
  std::setlocale(LC_ALL, "C");
}

// The maker's site and the footer show their text as written: it opens only where that
// text names the host it opens.
TEST(WrittenLinkTarget, OpensOnlyWhereTheTextNamesTheHostItOpens) {
  const struct {
    const char* Text;
    const char* Opens;
  } Cases[] = {
      {"www.inkwell.example", "http://www.inkwell.example/"},
      {"\n  www.inkwell.example\n", "http://www.inkwell.example/"},
      {"\n  https://www.inkwell.example \r\n", "https://www.inkwell.example/"},
      {"https://WWW.Inkwell.example/caf\u00e9", "https://www.inkwell.example/caf%C3%A9"},
      {"https://www.inkwell.example:443/", "https://www.inkwell.example/"},
      {"intranet.example:8080/x", "http://intranet.example:8080/x"},
      {"https:\\\\evil.example\\www.inkwell.example", ""},
      {"https:/www.inkwell.example", ""},
      {"https://www.\u0430\u0440\u0440le.example/", ""},
      {"https://inkwell\u3002example/", ""},
      {"https://exa%6Dple.example/", ""},
      {"http://0x7f.1/", ""},
      {"http://0x:631/", ""},
      {"http://17./", ""},
      {"http://1.2.3.4./", ""},
      {"http://1.2.3.4/", "http://1.2.3.4/"},
      {"/about", ""},
      {"//www.inkwell.example/about", "http://www.inkwell.example/about"},
      {"mailto:sales@inkwell.example", ""},
  };
  for (const auto& Case : Cases) {
    const TLinkTarget Link = WrittenLinkTarget(Case.Text);
    EXPECT_EQ(Link.Address(), Case.Opens) << Case.Text;
    EXPECT_EQ(Link.Shown.Text(), Case.Text) << Case.Text;
    EXPECT_NE(Link.Opens.has_value(), !Link.Refusal.empty()) << Case.Text;
  }
}

// An address too long for its label keeps the end of its host in view, and its registrable
// domain whole.
TEST(ShortenedAddress, KeepsTheHostsEndInView) {
  const TAddressPieces Long =
      LinkTarget("https://www.inkwell-editor.example.download.evil.example/setup?x=1").Shown;
  const struct {
    std::size_t Room;  // characters that fit
    const char* Shown;
  } Cases[] = {
      {100, "https://www.inkwell-editor.example.download.evil.example/setup?x=1"},
      {60, "https://www.inkwell-editor.example.download.evil.example/\u2026"},
      {40, "https://\u2026example.download.evil.example/\u2026"},
      {33, "https://\u2026.download.evil.example/\u2026"},
      {10, "https://\u2026evil.example/\u2026"},
  };
  for (const auto& Case : Cases) {
    const auto Fits = [&](const std::string& Text) {
      return std::size_t(g_utf8_strlen(Text.c_str(), -1)) <= Case.Room;
    };
    EXPECT_EQ(ShortenedAddress(Long, Fits), Case.Shown) << Case.Room;
  }
  const auto Short = [](const std::string& Text) { return Text.size() <= 25; };
  EXPECT_EQ(ShortenedAddress(WrittenLinkTarget("www.inkwell-editor.example").Shown, Short),
            "\u2026inkwell-editor.example");
  const auto Thirty = [](const std::string& Text) { return g_utf8_strlen(Text.c_str(), -1) <= 30; };
  EXPECT_EQ(ShortenedAddress(LinkTarget("https://dl.example?from=www.inkwell-editor.example").Shown,
                             Thirty),
            "https://dl.example/\u2026");
  // A long name keeps what tells it from a look-alike; the caller makes room for what
  // does not fit.
  const auto Forty = [](const std::string& Text) { return g_utf8_strlen(Text.c_str(), -1) <= 40; };
  const struct {
    const char* Address;
    const char* Shown;
  } Named[] = {
      {"https://www.inkwelleditorinternationalsoftware.com",
       "https://\u2026inkwelleditorinternationalsoftware.com/"},
      {"https://notinkwelleditorinternationalsoftware.com",
       "https://notinkwelleditorinternationalsoftware.com/"},
      {"https://www.inkwell-editor-international-software-company.example/download",
       "https://\u2026inkwell-editor-international-software-company.example/\u2026"},
      {"https://dl.inkwell.co.uk/inkwell-editor-setup-1.0.0.11.exe",
       "https://dl.inkwell.co.uk/\u2026"},
      {"https://downloads.eu-west.mirrors.inkwell.co.uk/setup.exe",
       "https://\u2026eu-west.mirrors.inkwell.co.uk/\u2026"},
  };
  for (const auto& Case : Named)
    EXPECT_EQ(ShortenedAddress(LinkTarget(Case.Address).Shown, Forty), Case.Shown);
  // A host of one label has nothing to cut from its left.
  const auto Ten = [](const std::string& Text) { return Text.size() <= 10; };
  EXPECT_EQ(ShortenedAddress(LinkTarget("http://localhost:8080/setup").Shown, Ten),
            "http://localhost:8080/\u2026");
  // The port is no part of the public suffix.
  EXPECT_EQ(ShortenedAddress(LinkTarget("https://dl.inkwell.co.uk:8443/setup").Shown, Ten),
            "https://\u2026inkwell.co.uk:8443/\u2026");
}

// Each try lays the text out; a host of many labels must not cost one layout a label.
TEST(ShortenedAddress, TriesFewFormsOfAHostWithManyLabels) {
  TAddressPieces Address{"https://", "", "/setup"};
  for (int I = 0; I < 400'000; ++I)
    Address.Host += "a.";
  Address.Host += "example";
  for (const std::size_t Room : {std::size_t{20}, std::size_t{31}, std::size_t{100'000}}) {
    int Layouts = 0;
    const auto Fits = [&](const std::string& Text) {
      ++Layouts;
      return std::size_t(g_utf8_strlen(Text.c_str(), -1)) <= Room;
    };
    const std::string Shown = ShortenedAddress(Address, Fits);
    EXPECT_LE(std::size_t(g_utf8_strlen(Shown.c_str(), -1)), Room);
    const std::string End = "a.example/\u2026";
    EXPECT_EQ(Shown.substr(Shown.size() - End.size()), End);
    EXPECT_LE(Layouts, 24) << Room;
  }
}

}  // namespace
