#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "charclass.h"
#include "errorreport.h"
#include "linelist.h"
#include "testutil.h"
#include "textcodec.h"
#include "textlimit.h"

namespace {

TEST(DecodeText, AlwaysYieldsUtf8) {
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
      // A byte-order mark names the encoding, whatever is declared.
      {std::string("\xFF\xFE<\0T\0>\0\xE8\0", 10), "", "<T>\xC3\xA8"},
      {std::string("\xFE\xFF\0<\0T\0>\xD8\x3D\xDE\x00", 12), "ISO-8859-1", "<T>\xF0\x9F\x98\x80"},
      {std::string("\xFF\xFE\0\0<\0\0\0\x00\xF6\x01\0", 12), "", "<\xF0\x9F\x98\x80"},
      {std::string("\0\0\xFE\xFF\0\0\0<\0\x11\0\0", 12), "", "<\xEF\xBF\xBD"},
      {std::string("\xFF\xFE\x00\xD8<\0\x41", 7), "", "\xEF\xBF\xBD<\xEF\xBF\xBD"},
      {"\xEF\xBB\xBF"
       "Caff\xC3\xA8",
       "ISO-8859-1", "Caff\xC3\xA8"},
      // Without a mark or a charset, a first "<" tells UTF-16 or UTF-32, as XML reads it.
      {std::string("<\0T\0>\0\xE8\0", 8), "", "<T>\xC3\xA8"},
      {std::string("\0<\0T\0>\0\xE8", 8), "", "<T>\xC3\xA8"},
      {std::string("<\0\0\0T\0\0\0", 8), "", "<T"},
      {std::string("\0\0\0<\0\0\0T", 8), "", "<T"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(DecodeText(Case.Bytes, Case.Charset), Case.Text)
        << Case.Bytes << " / " << Case.Charset;
  }
}

TEST(DecodeText, ReadsTheCharsetParameter) {
  const struct {
    const char* ContentType;
    const char* Charset;
  } Cases[] = {
      {"text/html; charset=ISO-8859-1", "ISO-8859-1"},
      {"text/html;Charset=\"utf-8\"; q=1", "utf-8"},
      {"text/plain;charset=windows-1252;format=flowed", "windows-1252"},
      {"text/plain", ""},
      {"text/plain; charset = utf-8 ", "utf-8"},
      // Another parameter whose name or value holds "charset=".
      {"text/xml; xcharset=utf-16; charset=utf-8", "utf-8"},
      {"text/xml; foo=\"charset=utf-16\"; charset=iso-8859-1", "iso-8859-1"},
      {"text/xml; foo=\"a;charset=utf-16\\\";b\"; charset=iso-8859-1", "iso-8859-1"},
      {"text/xml; charset-x=utf-16", ""},
      // An escaped backslash before the closing quote ends the quoted value there.
      {"text/xml; foo=\"a\\\\\"; charset=iso-8859-1", "iso-8859-1"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(CharsetOfContentType(Case.ContentType), Case.Charset) << Case.ContentType;
}

// For a terminal in a legacy encoding: nothing it could take for a control sequence.
TEST(TextInCharset, EscapesWhatTheCharsetCannotHoldOrHoldsAsAC1Byte) {
  const struct {
    const char* Charset;
    const char* Text;
    const char* Written;
  } Cases[] = {
      {"ISO-8859-1", "caff\u00E8 \u20AC", "caff\xE8 \\u20AC"},
      {"CP1251", "\u0416\u0438\u0432", "\xC6\xE8\xE2"},
      // U+203A is 0x9B in CP1251, U+2321 in KOI8-R: a control sequence introducer to xterm.
      {"CP1251", "x\u203A31m", "x\\u203A31m"},
      {"KOI8-R", "\u2321[2J", "\\u2321[2J"},
      // U+045F is 0x9F in CP1251: a C1 control (APC) too.
      {"CP1251", "\u045F", "\\u045F"},
      {"CP1251", "\U0001F600", "\\U0001F600"},
      {"no-such-charset", "a\u00E8b", "a\\u00E8b"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TextInCharset(Case.Text, Case.Charset), Case.Written) << Case.Charset;
}

// A name within a caption or an accessible name: isolated only where it could turn the
// rest of the line around; read out as one line without control characters.
TEST(TextLimit, IsolatesOnlyWhatCouldTurnTheLineAround) {
  const struct {
    const char* Text;
    const char* Isolated;
  } Cases[] = {
      {"Inkwell Editor", "Inkwell Editor"},
      {"Caff\u00E8 \u4E2D\u6587", "Caff\u00E8 \u4E2D\u6587"},
      {"\u05E2\u05D5\u05E8\u05DA", "\u2068\u05E2\u05D5\u05E8\u05DA\u2069"},
      {"\u0645\u062D\u0631\u0631 2", "\u2068\u0645\u062D\u0631\u0631 2\u2069"},
      {"x\u202Eexe.gpj", "\u2068x\u202Eexe.gpj\u2069"},
      {"a\u200Fb", "\u2068a\u200Fb\u2069"},
      // A mark that would close the isolate early is dropped; one it opened is kept.
      {"a\u2069\u202Eb", "\u2068a\u202Eb\u2069"},
      {"\u2067a\u2069b", "\u2068\u2067a\u2069b\u2069"},
      {"", ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(IsolatedText(Case.Text), Case.Isolated) << Case.Text;

  EXPECT_EQ(SpokenText("Inkwell\nEditor\r\n\x1b[2J\a", 100), "Inkwell Editor [2J");
  EXPECT_EQ(SpokenText("a\u202Eb", 100), "a\u202Eb") << "direction marks are kept";
  EXPECT_EQ(SpokenText(std::string(2000, 'n'), 1000), std::string(1000, 'n') + "\u2026");
}

TEST(TextLimit, CutsLongTextsAndFlattensForeignLines) {
  const std::string Accents = "a" + [] {
    std::string Marks;
    for (int I = 0; I < 2000; ++I)
      Marks += "\xCC\x81";
    return Marks;
  }();
  const struct {
    std::string Text;
    std::string Shortened;  // at 3 lines, 8 characters
    std::string OneLine;    // at 8 characters
  } Cases[] = {
      {"short", "short", "short"},
      {"a\nb\nc", "a\nb\nc", "abc"},
      {"a\nb\nc\nd", "a\nb\nc\xE2\x80\xA6", "abcd"},
      {"caff\xC3\xA8 latte", "caff\xC3\xA8 la\xE2\x80\xA6", "caff\xC3\xA8 la\xE2\x80\xA6"},
      {"tab\there\x1b[0m\xC2\x85", "tab\there\xE2\x80\xA6", "tabhere[\xE2\x80\xA6"},
      {Accents, Accents.substr(0, 15) + "\xE2\x80\xA6", Accents.substr(0, 15) + "\xE2\x80\xA6"},
      {"", "", ""},
      // Format characters would reorder or hide what a line shows around them.
      {"a\u202Egpj.exe\u202C", "a\u202Egpj.ex\xE2\x80\xA6", "agpj.exe"},
      {"\uFEFFx\u2066y\u2069\u200Bz\u2028", "\uFEFFx\u2066y\u2069\u200Bz\u2028", "xyz"},
      // Raw bytes, as in a file name: never read past the end of a cut sequence.
      {"aaaa\xFC", "aaaa\uFFFD", "aaaa\uFFFD"},
      {"a\xC3(\xE2\x82", "a\uFFFD(\uFFFD\uFFFD", "a\uFFFD(\uFFFD\uFFFD"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(Shortened(Case.Text, 3, 8), Case.Shortened) << Case.Text;
    EXPECT_EQ(OneLine(Case.Text, 8), Case.OneLine) << Case.Text;
  }
}

// A message names the file first: a long path must leave room for what is wrong with it.
TEST(TextLimit, ShortensALongPathInItsMiddle) {
  const std::string Long(40, 'x');
  const struct {
    std::string Path;
    std::string Shown;  // at 30 characters
  } Cases[] = {
      {"/home/ana/jorvUpdateConfig.xml", "/home/ana/jorvUpdateConfig.xml"},
      {"/home/ana/a\nb/x.xml", "/home/ana/a\nb/x.xml"},
      {"/home/" + Long + "/b/jorvUpdateConfig.xml", "/home/\u2026/jorvUpdateConfig.xml"},
      {"/home/ana/" + Long + "/short.xml", "/home/ana/\u2026/short.xml"},
      // No folder fits beside the name: the name and what ends the path stay.
      {"/h/" + Long + "/" + Long + ".xml", "/h/xxxxxx\u2026xxxxxxxxxxxxxxxx.xml"},
      {Long, "xxxxxxxxx\u2026xxxxxxxxxxxxxxxxxxxx"},
      {"/" + Long + "/caff\u00E8/r\u00E9sum\u00E9.xml", "/\u2026/caff\u00E8/r\u00E9sum\u00E9.xml"},
  };
  for (const auto& Case : Cases) {
    const std::string Shown = MiddleShortenedPath(Case.Path, 30);
    EXPECT_EQ(Shown, Case.Shown) << Case.Path;
    EXPECT_LE(g_utf8_strlen(Shown.c_str(), -1), 30) << Case.Path;
  }
}

TEST(LineList, SplitsAtEveryLineBreakAndRejoinsWithLineFeeds) {
  TTempDir Dir;
  WriteFile(Dir / "conf", "\xEF\xBB\xBFone\r\ntwo\rthree\n\nfour");
  TLineList Lines;
  Lines.LoadFromFile(Dir / "conf");
  EXPECT_EQ(Lines.Lines, (std::vector<std::string>{"one", "two", "three", "", "four"}));
  EXPECT_EQ(Lines.Text(), "one\ntwo\nthree\n\nfour\n");

  WriteFile(Dir / "latin1", "<AppName>Caff\xE8</AppName>\r\n");
  Lines.LoadFromFile(Dir / "latin1");
  EXPECT_EQ(Lines.Text(), "<AppName>Caff\xC3\xA8</AppName>\n");

  // Saved as "Unicode" by a Windows editor; once read as an empty address. Without the
  // mark, it was missed all the same.
  for (const std::string& Mark : {std::string("\xFF\xFE"), std::string()}) {
    WriteFile(Dir / "utf16", Mark + std::string("<\0U\0>\0x\0\r\0\n\0", 12));
    Lines.LoadFromFile(Dir / "utf16");
    EXPECT_EQ(Lines.Text(), "<U>x\n") << Mark.size();
  }
}

TEST(LineList, ReadsOnlyRegularFilesUpToOneMebibyte) {
  TTempDir Dir;
  mkfifo((Dir / "fifo").c_str(), 0600);
  std::filesystem::create_symlink("/dev/zero", Dir / "zero");
  WriteFile(Dir / "large", std::string(TLineList::MaxFileSize + 1, '\n'));
  WriteFile(Dir / "limit", std::string(TLineList::MaxFileSize, '\n'));
  const struct {
    const char* Fault;
    std::string Path;
    const char* Reason;  // empty when the file is read
  } Cases[] = {
      {"no such file", Dir / "missing.xml", "No such file or directory"},
      {"a folder", Dir.Path(), "it is a folder, not a file"},
      {"a FIFO: waits for a writer for ever", Dir / "fifo", "not a regular file"},
      {"a link to a device: reads without end", Dir / "zero", "not a regular file"},
      {"over the cap: memory in proportion", Dir / "large", "larger than 1 MiB"},
      {"at the cap", Dir / "limit", ""},
  };
  for (const auto& Case : Cases) {
    TLineList Lines;
    try {
      Lines.LoadFromFile(Case.Path);
      EXPECT_STREQ(Case.Reason, "") << Case.Fault;
      EXPECT_EQ(Lines.Lines.size(), TLineList::MaxFileSize) << Case.Fault;
    } catch (const std::runtime_error& Error) {
      EXPECT_EQ(Error.what(), "Cannot read \"" + Case.Path + "\": " + Case.Reason) << Case.Fault;
    }
  }
}

TEST(ErrorReport, EndsTheMessageWithOneFullStop) {
  const std::string Tail =
      "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
  EXPECT_EQ(ErrorReportText("HTTP/1.1 404 Not Found"), "HTTP/1.1 404 Not Found." + Tail);
  EXPECT_EQ(ErrorReportText("No such file."), "No such file." + Tail);
  EXPECT_EQ(ErrorReportText(""), "." + Tail);
  // A message can carry an address a file or a server chose; the report stays readable.
  const std::string Shown = ErrorReportText("Not a valid address: \"" + std::string(5000, 'x'));
  EXPECT_EQ(g_utf8_strlen(Shown.c_str(), -1), glong(1000 + 2 + Tail.size())) << "with \"….\"";
}

}  // namespace
