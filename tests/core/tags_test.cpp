#include <gtest/gtest.h>

#include "tagmistakes.h"
#include "tagtext.h"

namespace {

TEST(GetValueFromTag, FindsTheFirstOpenAndCloseTag) {
  const std::string Far = std::string(70'000, ' ') + "<AppName>Far</AppName>";
  const struct {
    const char* Tag;
    std::string Document;
    std::string Value;
  } Cases[] = {
      {"AppName", "<AppName>Foo</AppName>", "Foo"},
      {"AppName", "x<AppName> Foo \n</AppName>y", " Foo \n"},
      {"AppName", "<AppName>A</AppName><AppName>B</AppName>", "A"},
      {"AppName", "<AppName></AppName>", ""},
      {"AppName", "<AppName>Foo", ""},
      {"AppName", "abc</AppName>", ""},
      {"AppName", "</AppName>Foo<AppName>", ""},
      {"AppName", "<appname>Foo</appname>", ""},
      {"AppName", "<AppName >Foo</AppName>", ""},
      {"AppName", "<AppName>line 1\nline 2</AppName>", "line 1\nline 2"},
      {"AppName", "<AppName>Caff\xC3\xA8</AppName>", "Caff\xC3\xA8"},
      {"AppName", "", ""},
      {"AppName", Far, "Far"},
      {"AppName", "<AppName>" + std::string(70'000, 'v') + "</AppName>", std::string(70'000, 'v')},
      {"App", "<AppName>x</AppName><App>y</App>", "y"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(GetValueFromTag(Case.Tag, Case.Document), Case.Value) << Case.Document.substr(0, 60);
  }
}

// What a writer of XML expects in vain, each pointed out with its fix.
TEST(TagMistakes, PointsAtWhatXmlWritersExpect) {
  const struct {
    std::string Document;
    std::vector<std::string> Mistakes;
  } Cases[] = {
      {"<AppUrlChk>https://dl.example/</AppUrlChk>", {}},
      {"<AppUrlChk></AppUrlChk>", {}},
      {"<!-- old: <AppUrlChk>https://old.example/</AppUrlChk> -->\n"
       "<AppUrlChk>https://new.example/</AppUrlChk>",
       {"the first <AppUrlChk> stands inside a comment <!-- … -->; the first pair wins, "
        "comments included, so \"https://old.example/\" is used"}},
      {"<!-- a comment --><AppUrlChk>https://dl.example/</AppUrlChk><!-- <AppUrlChk> -->", {}},
      {"<AppUrlChk>https://a.example/</AppUrlChk>\n<AppUrlChk>https://b.example/</AppUrlChk>",
       {"<AppUrlChk> appears 2 times; the first pair wins, so \"https://a.example/\" is used"}},
      {"<AppUrlChk>https://dl.example/?v=1&amp;app=quill</AppUrlChk>",
       {"AppUrlChk holds \"&amp;\": values are plain text, not XML, so it is sent or shown as "
        "typed; write \"&\" instead"}},
      {"<AppUrlChk>caf&#233;</AppUrlChk>",
       {"AppUrlChk holds \"&#233;\": values are plain text, not XML, so it is sent or shown as "
        "typed; write the character itself instead"}},
      {"<AppUrlChk>a&b; &#; &x</AppUrlChk>",
       {"AppUrlChk holds \"&b;\": values are plain text, not XML, so it is sent or shown as "
        "typed; write the character itself instead"}},
      {"<AppUrlChk>Q & A</AppUrlChk>", {}},
      {"<AppURLChk>https://dl.example/</AppURLChk>",
       {"found <AppURLChk>; tag names are case-sensitive: write <AppUrlChk>"}},
      {"<AppUrlCheck>https://dl.example/</AppUrlCheck>", {}},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(TagMistakes("AppUrlChk", Case.Document), Case.Mistakes) << Case.Document;
  }
}

}  // namespace
