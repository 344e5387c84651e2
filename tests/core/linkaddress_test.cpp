#include <glib.h>
#include <gtest/gtest.h>

#include "linkaddress.h"

namespace {

TEST(BrowserAddress, OpensOnlyWebAddresses) {
  const struct {
    const char* Text;
    const char* Address;
  } Cases[] = {
      {"https://www.inkwell.example/download?v=2", "https://www.inkwell.example/download?v=2"},
      {"HTTP://www.inkwell.example", "HTTP://www.inkwell.example"},
      {"www.inkwell.example", "http://www.inkwell.example"},
      {"localhost:8080/page", "http://localhost:8080/page"},
      {"intranet.example:8080", "http://intranet.example:8080"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"mailto:someone@inkwell.example", ""},
      {"ftp://inkwell.example/", ""},
      {"", ""},
      {" http://dl.example/x\r\n", "http://dl.example/x"},
      {"\t www.site.example ", "http://www.site.example"},
      {"//host.example/path", "http://host.example/path"},
      {"http://dl.example/x\nhttp://other.example/", ""},
      {"http://dl.example/\x7f", ""},
      {"http://dl.example/\xC2\x85", ""},
      {" \r\n", ""},
      // Shown as one address, opening another.
      {"https://good.example/\u202Egpj.exe\u202C", ""},
      {"\uFEFFhttps://good.example/", ""},
      {"https://good.example/a\u200Bb", ""},
      {"https://good.example/\u2066x\u2069", ""},
      {"https://good.example/\u061Cx", ""},
      {"https://www.inkwell-editor.example.download.page@evil.example/setup", ""},
      {"http://user:secret@dl.example/", ""},
      {"dl.example@evil.example", ""},
      {"https://dl.example/setup?from=a@b.example", "https://dl.example/setup?from=a@b.example"},
      // Browsers skip any run of slashes and backslashes before the host.
      {"https:/good.example@evil.example/", ""},
      {"https:///good@evil/", ""},
      {"https:\\/good@evil/", ""},
      {"https:/\\good@evil/", ""},
      // Relative: there is nothing to resolve it against.
      {"/download", ""},
      {"./download.html", ""},
      {"../x", ""},
      {"?v=2", ""},
      {"#top", ""},
  };
  for (const auto& Case : Cases) {
    const TLinkTarget Target = LinkTarget(Case.Text);
    EXPECT_EQ(Target.Address, Case.Address) << Case.Text;
    EXPECT_NE(Target.Address.empty(), Target.Refusal.empty()) << Case.Text;
  }
}

// A download page relative to the check address, as RFC 3986 resolves references.
TEST(BrowserAddress, ResolvesARelativeDownloadPageAgainstTheCheckAddress) {
  const std::string Base = "https://alice:secret@dl.example:8443/updates/quill/check.xml?x=1#f";
  const struct {
    const char* Text;
    const char* Address;
  } Cases[] = {
      {"/download", "https://dl.example:8443/download"},
      {" ./download.html\n", "https://dl.example:8443/updates/quill/download.html"},
      {"../x", "https://dl.example:8443/updates/x"},
      {"?v=2", "https://dl.example:8443/updates/quill/check.xml?v=2"},
      {"#top", "https://dl.example:8443/updates/quill/check.xml?x=1#top"},
      {"//mirror.example/x", "https://mirror.example/x"},
      {"www.example/x", "http://www.example/x"},
      {"https://other.example/", "https://other.example/"},
      {"./a\\b", ""},
      {"/\u202Egpj.exe", ""},
      {"//good.example@evil.example/", ""},
  };
  for (const auto& Case : Cases) {
    const TLinkTarget Target = LinkTargetFrom(Base, Case.Text);
    EXPECT_EQ(Target.Address, Case.Address) << Case.Text;
    EXPECT_NE(Target.Address.empty(), Target.Refusal.empty()) << Case.Text;
  }
}

// An address too long for its label keeps the end of its host in view.
TEST(ShortenedAddress, KeepsTheHostsEndInView) {
  const std::string Long = "https://www.inkwell-editor.example.download.evil.example/setup?x=1";
  const struct {
    std::size_t Room;  // characters that fit
    const char* Shown;
  } Cases[] = {
      {100, "https://www.inkwell-editor.example.download.evil.example/setup?x=1"},
      {60, "https://www.inkwell-editor.example.download.evil.example/\u2026"},
      {40, "https://\u2026example.download.evil.example/\u2026"},
      {33, "https://\u2026download.evil.example/\u2026"},
      {10, "https://\u2026example/\u2026"},
  };
  for (const auto& Case : Cases) {
    const auto Fits = [&](const std::string& Text) {
      return std::size_t(g_utf8_strlen(Text.c_str(), -1)) <= Case.Room;
    };
    EXPECT_EQ(ShortenedAddress(Long, Fits), Case.Shown) << Case.Room;
  }
  const auto Short = [](const std::string& Text) { return Text.size() <= 25; };
  EXPECT_EQ(ShortenedAddress("www.inkwell-editor.example", Short), "\u2026inkwell-editor.example");
}

}  // namespace
