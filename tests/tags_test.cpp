/*
 * Checks GetValueFromTag against a table of documents: the first complete pair wins, names match
 * whole and by case, values keep their spaces and line breaks, and a missing or misplaced tag
 * gives an empty string.
 */
#include <gtest/gtest.h>

#include "tagtext.h"

namespace {

TEST(GetValueFromTag, FindsTheFirstOpenAndCloseTag) {
  // Puts the opening tag 70,000 bytes in, so a search limited to the start would miss it.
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
  // A failure prints only 60 bytes of the document, as some run to 70,000.
  for (const auto& Case : Cases) {
    EXPECT_EQ(GetValueFromTag(Case.Tag, Case.Document), Case.Value) << Case.Document.substr(0, 60);
  }
}

}  // namespace
