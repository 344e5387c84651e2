// --check as a maker's dry run and release gate.

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "endtoend.h"

namespace {

// The dry run must fail where the window run would: a newer version is shown with the
// program's own resources, so --check reads them too.
TEST_F(EndToEnd, TheCheckReadsTheResourcesTheWindowNeeds) {
  // The text replaces the program's .resources section, so the executable still starts but what it
  // reads from that section is no longer a resource stream. The damage is made in the built file
  // because the resources travel inside it.
  WriteFile(Dir / "junk", "not a resource stream");
  // Given a single file name, objcopy rewrites that file in place, so the program started below is
  // the altered one.
  TProcess Objcopy(
      {OBJCOPY_PATH, "--update-section", ".resources=" + (Dir / "junk"), Dir / "app/jorvUpdate"},
      {}, Dir / "objcopy");
  // An assertion that ends the test: if the section were not replaced, the check below would run
  // an intact program and its result would say nothing about resources.
  ASSERT_EQ(Objcopy.Wait(), 0) << Objcopy.Errors();
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto Checked = Start({"--check"}, {"DISPLAY"});
  EXPECT_EQ(Checked->Wait(), 1);
  EXPECT_NE(Checked->Errors().find("Cannot read the resources"), std::string::npos)
      << Checked->Errors();
}

// A maker's dry run points at each mistake that would show badly or stop the check, and
// fails when the versions cannot be compared.
// A release gate fails where users would get the release wrongly, and checks a reply
// before it is published, from a file, without the server.
TEST_F(EndToEnd, TheReleaseGateStopsWhatWouldReachUsersWrongly) {
  // Rewritten for every case with the same text the server would send; the program is told of it
  // only where FromFile is set.
  const std::string File = Dir / "reply.xml";
  const std::string Mistaken =
      "<AppVersAvailable>1.0.0.11</AppVersAvailable><AppVersAvailable>1.0.0.12"
      "</AppVersAvailable><AppWebPage>https://dl.example/?a=1&amp;b=2</AppWebPage>";
  // Port 1 on the loopback address, where no server is expected. A run with a reply file can end
  // with 100 only if it takes the reply from the file and does not need this address.
  const std::string Unreachable = "https://127.0.0.1:1/check";
  // Rows may leave out the last two members, which then take their defaults. An empty Output
  // matches any text, while an empty Errors demands that nothing at all is written there.
  const struct {
    const char* Fault;
    std::string CommentedOut;  // before the configuration
    // This member hides the fixture's Reply function inside the struct only; the rows below still
    // call the function.
    std::string Reply;
    bool FromFile;
    // 100 means a newer version that users would get properly, even when warnings are printed; 1
    // means the gate stops the release.
    int Exit;
    std::string Output;             // a part of it
    std::string Errors;             // a part of the one line, or empty
    std::string CheckAddress = "";  // empty: the server's, or out of reach with a reply file
    // Looked for in the standard output, not in the error line.
    std::string Absent = "";        // a part the output must not hold
  } Cases[] = {
      {"a good release", "", Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 100,
       "Download link:     https://www.inkwell.example/download\n", ""},
      {"no AppWebPage", "", "<AppVersAvailable>1.0.0.11</AppVersAvailable>", false, 1, "",
       "the news window's download link would open nothing, as it is empty"},
      {"AppWebPage in another case", "",
       "<AppVersAvailable>1.0.0.11</AppVersAvailable><AppWebpage>https://x.example/</AppWebpage>",
       false, 1, "found <AppWebpage>", "would open nothing, as it is empty"},
      {"another scheme", "", Reply("1.0.0.11", "ftp://dl.example/x"), false, 1, "",
       "would open nothing, as only http and https addresses are opened"},
      {"a script", "", Reply("1.0.0.11", "javascript:alert(1)"), false, 1, "",
       "would open nothing, as only http and https addresses are opened"},
      {"a page that reads as a host", "", Reply("1.0.0.11", "download.html"), false, 1,
       "Decision:          a newer version is available: the window would be shown; but users "
       "would get this release wrongly (see stderr)\n",
       "AppWebPage \"download.html\" has no scheme and is no relative address"},
      {"an old version commented out first", "<!-- <AppVersLocal>1.0.0.0</AppVersLocal> -->\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 1, "",
       "AppVersLocal is taken from inside a comment"},
      {"a reply file, the server out of reach", "",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), true, 100,
       "Reply:             " + File + ", in place of the check address's reply\n", ""},
      {"an undecided reply file", "", Reply("1.0.0", "https://www.inkwell.example/download"), true,
       1, "", "the available version \"1.0.0\" in " + File + " has three numbers"},
      // The reply's own mistakes are pointed at, as the configuration's are.
      {"a repeated tag in the reply", "", Mistaken, false, 100,
       "Warning:           the reply, line 1: <AppVersAvailable> appears 2 times", ""},
      {"an entity in the reply", "", Mistaken, false, 100,
       "Warning:           the reply, line 1: AppWebPage holds \"&amp;\"", ""},
      // Decided on the link it opens, not on the reply's text.
      {"a relative page, as written", "", Reply("1.0.0.11", "/download"), false, 100,
       "Warning:           the download link opens " + Server.Url("/download") +
           ", not AppWebPage as written\n",
       ""},
      {"a relative page, plain http", "", Reply("1.0.0.11", "/download"), false, 100,
       "Warning:           the download page is plain http", ""},
      {"a host with an ideographic full stop", "",
       Reply("1.0.0.11", "https://dl\u3002inkwell.example/x"), false, 100,
       "Warning:           the download link opens https://dl.inkwell.example/x, not AppWebPage "
       "as written\n",
       ""},
      {"a working check address commented out first",
       "<!-- <AppUrlChk>" + Server.Url("/check") + "</AppUrlChk> -->\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 1, "",
       "AppUrlChk is taken from inside a comment"},
      {"an old download page commented out in the reply", "",
       "<!-- <AppWebPage>https://old.example/</AppWebPage> -->\n" +
           Reply("1.0.0.11", "https://www.inkwell.example/download"),
       false, 1, "", "AppWebPage is taken from inside a comment <!-- … --> in the reply"},
      {"a check address without a scheme, a reply file", "",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), true, 1, "",
       "is no http or https address", "127.0.0.1:1/check"},
      {"a name on two lines", "<AppName>Inkwell\nEditor</AppName>\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 1, "",
       "AppName in " + (Dir / "app/jorvUpdateConfig.xml") +
           ", line 1, holds a line break: the window would show it garbled"},
      // A mistake made again is told once.
      {"a tag in the wrong case, three times",
       "<appName>a</appName>\n<appName>b</appName>\n<appName>c</appName>\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 100,
       ", line 1: found <appName>; tag names are case-sensitive: write <AppName> (and 2 more "
       "like it)\n",
       "", "", ", line 2: found <appName>"},
      // Shown as it stands, it starts on the line below its caption's.
      {"a description on a line of its own", "<AppDesc>\n    A text editor\n</AppDesc>\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 1, "",
       "AppDesc in " + (Dir / "app/jorvUpdateConfig.xml") +
           ", line 1, holds a line break: the window would show it garbled, on more than one "
           "line, as \"\u23CE    A text editor\"; write it on one line, right after <AppDesc>"},
      {"a company name on two lines", "<CompanyName>Inkwell\nSoftware</CompanyName>\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 1, "",
       "CompanyName in " + (Dir / "app/jorvUpdateConfig.xml") +
           ", line 1, holds a line break: the window would show it garbled"},
      {"a version with a line break at its end", "<AppVersLocal>1.0.0.10\n</AppVersLocal>\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 100,
       "Decision:          a newer version is available", "", "", "holds a line break"},
      // The link shows and opens the address without the blanks around it.
      {"a download page followed by a line break", "",
       Reply("1.0.0.11", "https://www.inkwell.example/download\n"), false, 100,
       "Download link:     https://www.inkwell.example/download\n", "", "",
       "Warning:           AppWebPage"},
      {"a plain http check address in capitals", "",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 100,
       "Warning:           the check address is plain http", "",
       "HTTP://" + Server.Url("/check").substr(7)},
  };
  for (const auto& Case : Cases) {
    ReplyBody = Case.Reply;
    WriteFile(File, Case.Reply);
    WriteFile(Dir / "app/jorvUpdateConfig.xml",
              Case.CommentedOut +
                  ConfigDocument({{"AppName", "Inkwell Editor"},
                                  {"AppVersLocal", "1.0.0.10"},
                                  {"AppUrlChk", !Case.CheckAddress.empty() ? Case.CheckAddress
                                                : Case.FromFile            ? Unreachable
                                                                : Server.Url("/check")}}));
    // Without --reply the program has to ask the server, which answers with the ReplyBody set
    // above.
    std::vector<std::string> Arguments = {"--check"};
    if (Case.FromFile) Arguments.insert(Arguments.end(), {"--reply", File});
    const auto Program = Start(Arguments, {"DISPLAY"});
    EXPECT_EQ(Program->Wait(), Case.Exit) << Case.Fault << ": " << Program->Errors();
    EXPECT_NE(Program->Output().find(Case.Output), std::string::npos)
        << Case.Fault << ": " << Program->Output();
    // The guard is needed because an empty string is found at position 0 of any text, which would
    // fail every row that leaves Absent out.
    if (!Case.Absent.empty()) {
      EXPECT_EQ(Program->Output().find(Case.Absent), std::string::npos)
          << Case.Fault << ": " << Program->Output();
    }
    const std::string Errors = Program->Errors();
    // Compares emptiness both ways: a row that expects no error fails on any output there, and a
    // row that expects one fails on silence. The search that follows could not notice the first,
    // as it finds an empty string anywhere.
    EXPECT_EQ(Errors.empty(), Case.Errors.empty()) << Case.Fault << ": " << Errors;
    EXPECT_NE(Errors.find(Case.Errors), std::string::npos) << Case.Fault << ": " << Errors;
    // However many things are wrong, the log gets one line at most, so a line break from a
    // configured value must not split it either.
    EXPECT_LE(std::count(Errors.begin(), Errors.end(), '\n'), 1) << Case.Fault << ": " << Errors;
  }
}

TEST_F(EndToEnd, TheCheckWarnsOfMistakes) {
  // The blank after the address is deliberate: it is trimmed, and no warning about AppWebPage may
  // follow.
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download ");
  const std::string Config = Dir / "app/jorvUpdateConfig.xml";
  WriteFile(Config, "<!-- old: <CompanyWebsite>https://old.example</CompanyWebsite> -->\n" +
                        ConfigDocument({{"AppName", "Inkwell\nEditor"},
                                        {"AppDesc", " An editor "},
                                        {"AppDesc", "An editor"},
                                        {"AppIcon", "missing.png"},
                                        {"appVersLocal", "1.0.0.10"},
                                        {"CompanyName", "Inkwell &amp; Co"},
                                        {"CompanyWebsite", "https://www.inkwell.example"},
                                        {"AppUrlChk", "\n  " + Server.Url("/check") + "\n"}}));
  const auto Program = Start({"--check"}, {"DISPLAY"});
  // The misspelt appVersLocal is not accepted in place of AppVersLocal, so there is no installed
  // version to compare and the run fails. The other mistakes are warnings.
  EXPECT_EQ(Program->Wait(), 1) << Program->Errors();
  const std::string Output = Program->Output();
  // Captions are padded to 19 characters, as "Decision:" is, so the texts after them line up.
  const std::string Warning = "Warning:           ";
  // Each text is searched for by itself, so their order in the output is not tested. Those without
  // a line break at the end are beginnings of longer lines.
  for (const std::string& Line : {
           Warning + Config + " has no AppVersLocal, which the check needs\n",
           Warning + Config +
               ", line 7: found <appVersLocal>; tag names are case-sensitive: write "
               "<AppVersLocal>\n",
           Warning + Config + ", line 1: the first <CompanyWebsite> stands inside a comment",
           Warning + Config + ", line 1: <CompanyWebsite> appears 2 times, 1 inside a comment",
           Warning + Config +
               ", line 4: <AppDesc> appears 2 times; the first pair wins, so \" An editor \" is "
               "used\n",
           Warning + Config + ", line 8: CompanyName holds \"&amp;\": values are plain text",
           Warning + "the check address is plain http: anyone on the path can change the reply",
           Warning + "AppIcon names " + (Dir / "app/missing.png") +
               ", which is not there: the window shows jorvUpdate's own icon\n",
           Warning + "AppName holds a line break",
           Warning + "AppDesc has blanks around it",
           "Decision:          cannot decide, as " + Config +
               " has no AppVersLocal; found "
               "<appVersLocal>",
       }) {
    EXPECT_NE(Output.find(Line), std::string::npos) << Line << "\n" << Output;
  }
  // AppUrlChk has line breaks around it and AppWebPage a blank after it, yet neither is warned of,
  // unlike AppDesc, whose blanks would be shown.
  for (const char* Trimmed : {"AppUrlChk", "AppWebPage"})
    EXPECT_EQ(Output.find(Warning + Trimmed), std::string::npos) << Trimmed << " is trimmed";
  // Compared whole, so the warnings must stay out of the log. The name in front reads
  // "InkwellEditor" because the line break in AppName is dropped there.
  EXPECT_EQ(Program->Errors(), "jorvUpdate: InkwellEditor: " + Config +
                                   " has no AppVersLocal; found <appVersLocal>; tag names are "
                                   "case-sensitive: write <AppVersLocal>\n");

  // A path of thousands of bytes is shortened in its middle, and each reason stays whole.
  std::string Deep = Dir.Path();
  // Each round adds 201 characters, so the loop ends between 3800 and 4000. With the file name's
  // 21 more, the path stays below Linux's limit of 4096, and each folder name of 200 below the
  // usual 255.
  while (Deep.size() < 3800)
    Deep += "/" + std::string(200, 'd');
  std::filesystem::create_directories(Deep);
  // The same contents, so the same mistakes stand at the same line numbers.
  std::filesystem::copy_file(Config, Deep + "/jorvUpdateConfig.xml");
  const auto Far = Start({"--check", "--config", Deep + "/jorvUpdateConfig.xml"}, {"DISPLAY"});
  EXPECT_EQ(Far->Wait(), 1) << Far->Errors();
  // Searched from the file name on, as the middle of the path before it is cut.
  EXPECT_NE(Far->Output().find("/jorvUpdateConfig.xml, line 4: <AppDesc> appears 2 times; the "
                               "first pair wins, so \" An editor \" is used\n"),
            std::string::npos)
      << Far->Output();
  const std::string Reason =
      "/jorvUpdateConfig.xml has no AppVersLocal; found <appVersLocal>; "
      "tag names are case-sensitive: write <AppVersLocal>\n";
  const std::string Errors = Far->Errors();
  // The reason has to end the line, with something before it. The sizes are compared first because
  // the subtraction is unsigned: for a shorter text it would wrap round, and compare would throw.
  EXPECT_TRUE(Errors.size() > Reason.size() &&
              Errors.compare(Errors.size() - Reason.size(), Reason.size(), Reason) == 0)
      << Errors;
}

}  // namespace
