/*
 * Checks how bytes become UTF-8 text, how a charset is read from a content type, and how TLineList
 * loads a file through to its joined text or an error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "linelist.h"
#include "testutil.h"
#include "textcodec.h"

namespace {

TEST(DecodeText, AlwaysYieldsUtf8) {
  // Without a usable charset, valid UTF-8 is kept and other bytes are read singly: 0x80 becomes
  // the euro sign. Inputs with zero bytes give their length, or the string would end at the first
  // one.
  const struct {
    std::string Bytes;
    std::string Charset;
    std::string Text;
  } Cases[] = {
      {"plain <Tag>x</Tag>", "", "plain <Tag>x</Tag>"},
      {"Caff\xC3\xA8", "", "Caff\xC3\xA8"},
      {"\xEF\xBB\xBF<Tag>x</Tag>", "", "<Tag>x</Tag>"},
      {"Caff\xE8 \x80 \x81", "", "Caff\xC3\xA8 \xE2\x82\xAC \xC2\x81"},
      {std::string("a\0b\xC3\xA8", 5), "",
       "a\xEF\xBF\xBD"
       "b\xC3\xA8"},
      {std::string("a\0b\xE8", 4), "",
       "a\xEF\xBF\xBD"
       "b\xC3\xA8"},
      {"Caff\xE8", "ISO-8859-1", "Caff\xC3\xA8"},
      {"Caff\xC3\xA8", "utf-8", "Caff\xC3\xA8"},
      {std::string("<\0T\0>\0", 6), "UTF-16LE", "<T>"},
      {"Caff\xE8", "no-such-charset", "Caff\xC3\xA8"},
      {"Caff\xE8", "utf-8", "Caff\xC3\xA8"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(DecodeText(Case.Bytes, Case.Charset), Case.Text)
        << Case.Bytes << " / " << Case.Charset;
  }
}

TEST(DecodeText, ReadsTheCharsetParameter) {
  EXPECT_EQ(CharsetOfContentType("text/html; charset=ISO-8859-1"), "ISO-8859-1");
  EXPECT_EQ(CharsetOfContentType("text/html;Charset=\"utf-8\"; q=1"), "utf-8");
  EXPECT_EQ(CharsetOfContentType("text/plain;charset=windows-1252;format=flowed"), "windows-1252");
  EXPECT_EQ(CharsetOfContentType("text/plain"), "");
}

TEST(LineList, SplitsAtEveryLineBreakAndRejoinsWithLineFeeds) {
  TTempDir Dir;
  // Carriage return and line feed together are one break, while two line feeds leave an empty line
  // between them.
  WriteFile(Dir / "conf", "\xEF\xBB\xBFone\r\ntwo\rthree\n\nfour");
  TLineList Lines;
  Lines.LoadFromFile(Dir / "conf");
  EXPECT_EQ(Lines.Lines, (std::vector<std::string>{"one", "two", "three", "", "four"}));
  EXPECT_EQ(Lines.Text(), "one\ntwo\nthree\n\nfour\n");

  WriteFile(Dir / "latin1", "<AppName>Caff\xE8</AppName>\r\n");
  // Loading again replaces the earlier lines.
  Lines.LoadFromFile(Dir / "latin1");
  EXPECT_EQ(Lines.Text(), "<AppName>Caff\xC3\xA8</AppName>\n");
}

TEST(LineList, AnUnreadableFileIsAnErrorNamingItsPath) {
  TTempDir Dir;
  // A directory exists but has no contents to read, so it has to fail like a missing file.
  for (const std::string& Path : {Dir / "missing.xml", Dir.Path()}) {
    TLineList Lines;
    try {
      Lines.LoadFromFile(Path);
      ADD_FAILURE() << Path;
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
    }
  }
}

}  // namespace
