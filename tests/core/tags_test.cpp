/*
 * Checks how a tag's value is read from a document and which mistakes in writing tags are pointed
 * out. GetValueFromTag looks for exact tags in plain text, not XML; TagMistakes explains where
 * that differs from what a writer might expect, with the line of each mistake. A TLineCounter made
 * from the same document supplies the line numbers and is handed to TagMistakes, and its step
 * count shows that the lines are not counted anew for each mistake.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tagmistakes.h"
#include "tagtext.h"

// For GoogleTest's messages; found by argument-dependent lookup, so beside the type.
void PrintTo(const TTagMistake& Mistake, std::ostream* Out);
// A failed comparison then shows readable lines and texts instead of the raw bytes of the object.
void PrintTo(const TTagMistake& Mistake, std::ostream* Out) {
  *Out << "line " << Mistake.Line << ": " << Mistake.Text;
}

namespace {

TEST(GetValueFromTag, FindsTheFirstOpenAndCloseTag) {
  // Puts the tag past offset 65,535, where a 16-bit position would wrap; the long value in the
  // table does the same for a length.
  const std::string Far = std::string(70'000, ' ') + "<AppName>Far</AppName>";
  // The match is exact: other case or a space before the bracket makes it a different tag, and
  // "App" does not match the start of "<AppName>". The closing tag counts only after the opening
  // one. White space, line breaks and UTF-8 bytes within the value are kept as they are.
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
    // Only the start of the document is printed, as two of them are over 70,000 bytes long.
    EXPECT_EQ(GetValueFromTag(Case.Tag, Case.Document), Case.Value) << Case.Document.substr(0, 60);
  }
}

// What a writer of XML expects in vain, each pointed out with its fix.
TEST(TagMistakes, PointsAtWhatXmlWritersExpectWithTheirLines) {
  const struct {
    std::string Document;
    std::vector<TTagMistake> Mistakes;
  } Cases[] = {
      {"<AppUrlChk>https://dl.example/</AppUrlChk>", {}},
      {"<AppUrlChk></AppUrlChk>", {}},
      {"<!-- old: <AppUrlChk>https://old.example/</AppUrlChk> -->\n"
       "<AppUrlChk>https://new.example/</AppUrlChk>",
       {{1,
         "the first <AppUrlChk> stands inside a comment <!-- … -->; the first pair wins, "
         "comments included, so \"https://old.example/\" is used"},
        {1,
         "<AppUrlChk> appears 2 times, 1 inside a comment; the first pair wins, so "
         "\"https://old.example/\" is used"}}},
      {"<!-- a comment --><AppUrlChk>https://dl.example/</AppUrlChk>", {}},
      {"\n<AppUrlChk>https://a.example/</AppUrlChk>\n<AppUrlChk>https://b.example/</AppUrlChk>",
       {{2,
         "<AppUrlChk> appears 2 times; the first pair wins, so \"https://a.example/\" is used"}}},
      {"\n\n<AppUrlChk>https://dl.example/</AppUrlChek>",
       {{3, "<AppUrlChk> has no </AppUrlChk> after it, so its value is empty"}}},
      {"<AppUrlChk>https://dl.example/?v=1&amp;app=quill</AppUrlChk>",
       {{1,
         "AppUrlChk holds \"&amp;\": values are plain text, not XML, so it is sent or shown as "
         "typed; write \"&\" instead"}}},
      {"<AppUrlChk>caf&#233;</AppUrlChk>",
       {{1,
         "AppUrlChk holds \"&#233;\": values are plain text, not XML, so it is sent or shown "
         "as typed; write the character itself instead"}}},
      {"<AppUrlChk>caf&#xe9;</AppUrlChk>",
       {{1,
         "AppUrlChk holds \"&#xe9;\": values are plain text, not XML, so it is sent or shown "
         "as typed; write the character itself instead"}}},
      {"<AppUrlChk>a&b; &#; &x</AppUrlChk>",
       {{1,
         "AppUrlChk holds \"&b;\": values are plain text, not XML, so it is sent or shown as "
         "typed; write the character itself instead"}}},
      {"<AppUrlChk>Q & A</AppUrlChk>", {}},
      {"<AppUrlChk>a &lt; b</AppUrlChk>",
       {{1,
         "AppUrlChk holds \"&lt;\": values are plain text, not XML, so it is sent or shown as "
         "typed; write \"<\" instead"}}},
      {"</AppUrlChk>\n<AppUrlChk>https://dl.example/",
       {{2, "<AppUrlChk> has no </AppUrlChk> after it, so its value is empty"}}},
      {"<AppURLChk>https://dl.example/</AppURLChk>",
       {{1, "found <AppURLChk>; tag names are case-sensitive: write <AppUrlChk>"}}},
      {"<AppUrlChk>https://dl.example/</AppUrlChk>\n<AppURLChk>https://x.example/</AppURLChk>",
       {{2, "found <AppURLChk>; tag names are case-sensitive: write <AppUrlChk>"}}},
      {"<AppUrlCheck>https://dl.example/</AppUrlCheck>", {}},
      {"\n<AppUrlChk>a</AppUrlChk>\n<AppURLChk>b</AppURLChk>\n<AppUrlChk>c</AppUrlChk>",
       {{3, "found <AppURLChk>; tag names are case-sensitive: write <AppUrlChk>"},
        {2, "<AppUrlChk> appears 2 times; the first pair wins, so \"a\" is used"}}},
  };
  for (const auto& Case : Cases) {
    // Each document needs its own counter, since line numbers hold only for the text they were
    // counted in.
    TLineCounter Lines(Case.Document);
    EXPECT_EQ(TagMistakes("AppUrlChk", Case.Document, Lines), Case.Mistakes) << Case.Document;
  }
}

// A hostile reply of a mebibyte of tags in the wrong case, each on a line of its own: each
// line is counted once, however many mistakes there are.
TEST(TagMistakes, CountLinesOnceOverTheDocument) {
  // Each line is 19 bytes, so the loop stops at 55,189 lines, or 1,048,591 bytes.
  std::string Document;
  while (Document.size() < (1u << 20))
    Document += "<appVersAvailable>\n";
  TLineCounter Lines(Document);
  const std::vector<TTagMistake> Mistakes = TagMistakes("AppVersAvailable", Document, Lines);
  // Every line holds one mistake. The assertion also guards back(), which must not be called on an
  // empty vector.
  ASSERT_EQ(Mistakes.size(), Document.size() / 19);
  EXPECT_EQ(Mistakes.back().Line, Mistakes.size());
  // Counting from the top for each mistake would pass over some 29 billion bytes; carrying on from
  // the last position stays within one pass.
  EXPECT_LE(Lines.Steps(), Document.size());
  // Gives the text without a line number, in the same words as TagMistakes uses.
  EXPECT_EQ(TagCaseMistake("AppVersAvailable", Document),
            "found <appVersAvailable>; tag names are case-sensitive: write <AppVersAvailable>");
}

}  // namespace
