// The update check without a window: what it reads, asks and keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "errorreport.h"
#include "outptr.h"
#include "picturekind.h"
#include "testserver.h"
#include "testutil.h"
#include "updatecheck.h"

namespace {

class UpdateCheck : public ::testing::Test {
 protected:
  void Stage(const std::string& Url, const std::string& Icon) {
    WriteFile(Dir / "jorvUpdateConfig.xml",
              ConfigDocument({{"AppName", "Inkwell Editor"},
                              {"AppDesc", "Long texts"},
                              {"AppIcon", Icon},
                              {"AppVersLocal", "1.0.0.10"},
                              {"CompanyName", "Inkwell Software"},
                              {"CompanyWebsite", "www.inkwell.example"},
                              {"AppUrlChk", Url}}));
  }

  std::string ConfigFile() const { return Dir / "jorvUpdateConfig.xml"; }

  void Serve(int Code, const std::string& Body) {
    Server.Server.Get("/check", [Code, Body](const httplib::Request&, httplib::Response& Reply) {
      Reply.status = Code;
      Reply.set_content(Body, "text/xml");
    });
  }

  TTempDir Dir;
  TTestServer Server;
};

TEST_F(UpdateCheck, KeepsWhatTheWindowShows) {
  const std::string Reply =
      "<AppVersAvailable>1.0.0.11</AppVersAvailable>\n"
      "<AppWebPage>https://www.inkwell.example/download</AppWebPage>\n";
  Serve(200, Reply);
  WriteFile(Dir / "wide.png", PngFile(90, 40));
  Stage(Server.Url("/check"), "wide.png");
  TUpdateCheck Check(ConfigFile());
  Check.ReadConfiguration();
  Check.AskServer();
  EXPECT_TRUE(Check.Newer());
  EXPECT_EQ(Check.AppName, "Inkwell Editor");
  EXPECT_EQ(Check.LocalAppVers, "1.0.0.10");
  EXPECT_EQ(Check.RemoteAppVers, "1.0.0.11");
  EXPECT_EQ(Check.AppWebPage, "https://www.inkwell.example/download");
  EXPECT_EQ(Check.WebPageLink().Shown.Text(), Check.AppWebPage);
  EXPECT_EQ(Check.MemoHTML.Text(), Reply);
  EXPECT_EQ(Check.MemoStatus.Text(), "ultima risposta: 200\nultima risposta: 200");
  ASSERT_TRUE(Check.Icon);
  EXPECT_EQ(Check.Icon->Width, 90);
  EXPECT_EQ(Check.Icon->Height, 40);
}

// The download link shows what it opens, a relative page resolved against the check
// address; text that opens nothing shows as written.
TEST_F(UpdateCheck, TheDownloadLinkShowsWhatItOpens) {
  Stage(Server.Url("/updates/check.xml"), "");
  const struct {
    const char* WebPage;
    std::string Shown;
  } Cases[] = {
      {"./download.html", Server.Url("/updates/download.html")},
      {"www.inkwell.example/download", "http://www.inkwell.example/download"},
      {"./a\\b", "./a\\b"},
  };
  for (const auto& Case : Cases) {
    TUpdateCheck Check(ConfigFile());
    Check.ReadConfiguration();
    Check.AppWebPage = Case.WebPage;
    const TLinkTarget Link = Check.WebPageLink();
    EXPECT_EQ(Link.Shown.Text(), Case.Shown) << Case.WebPage;
    EXPECT_EQ(Link.Address(), Link.Opens ? Case.Shown : "") << Case.WebPage;
  }
}

TEST_F(UpdateCheck, AFailedCheckKeepsWhatItRead) {
  Serve(404, "");
  Stage(Server.Url("/check"), "missing.png");
  TUpdateCheck Check(ConfigFile());
  Check.ReadConfiguration();
  EXPECT_THROW(Check.AskServer(), std::runtime_error);
  EXPECT_EQ(Check.AppName, "Inkwell Editor");
  EXPECT_EQ(Check.LocalAppVers, "1.0.0.10");
  EXPECT_EQ(Check.RemoteAppVers, "");
  EXPECT_EQ(Check.MemoStatus.Text(), "ultima risposta: 404");
  EXPECT_FALSE(Check.Icon) << "the window keeps its built-in icon";
}

// A server that trickles its replies holds the start no longer than the check's one
// deadline for both requests; each reply alone is well in time.
TEST_F(UpdateCheck, HeadAndGetShareOneDeadline) {
  Server.Server.Get("/check", [](const httplib::Request&, httplib::Response& Reply) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    Reply.set_content("<AppVersAvailable>1.0.0.11</AppVersAvailable>", "text/xml");
  });
  Stage(Server.Url("/check"), "");
  TUpdateCheck Check(ConfigFile());
  EXPECT_EQ(Check.TimeLimitMs, 30'000) << "the program's";
  Check.TimeLimitMs = 3000;
  Check.ReadConfiguration();
  const std::string Error = ErrorOf([&] { Check.AskServer(); });
  EXPECT_NE(Error.find("GET " + Server.Url("/check")), std::string::npos) << Error;
  EXPECT_NE(Error.find("timed out (all requests together may take 3 s)"), std::string::npos)
      << Error;
}

// The address as makers write it: on a line of its own, or not at all.
TEST_F(UpdateCheck, TheAddressIsTrimmedAndAMissingOneNamed) {
  Serve(200, "<AppVersAvailable>1.0.0.11</AppVersAvailable>");
  Stage("\n    " + Server.Url("/check") + "\r\n  ", "");
  TUpdateCheck Check(ConfigFile());
  Check.ReadConfiguration();
  Check.AskServer();
  EXPECT_TRUE(Check.Newer());

  const std::string Config = Dir / "jorvUpdateConfig.xml";
  const struct {
    const char* Tag;
    std::string LogMessage;
  } Misspelt[] = {
      {"AppUrlCheck", Config + " has no AppUrlChk"},
      {"AppURLChk", Config + " has no AppUrlChk; found <AppURLChk>; tag names are "
                             "case-sensitive: write <AppUrlChk>"},
  };
  for (const auto& Case : Misspelt) {
    WriteFile(Config, ConfigDocument({{Case.Tag, Server.Url("/check")}}));
    TUpdateCheck Unnamed(ConfigFile());
    Unnamed.ReadConfiguration();
    try {
      Unnamed.AskServer();
      ADD_FAILURE() << "no error";
    } catch (const TContextError& Error) {
      EXPECT_STREQ(Error.what(), "Not a valid address: \"\"") << "the report as before";
      EXPECT_EQ(Error.LogMessage(), Case.LogMessage);
    }
  }
}

// The installed program has no configuration beside it: its users are told of --config.
TEST_F(UpdateCheck, AMissingConfigurationPointsAtTheOption) {
  TConfiguration Installed;
  const std::string BesideTheProgram = ErrorOf([&] { Installed.Load(); });
  EXPECT_NE(BesideTheProgram.find("jorvUpdateConfig.xml\": No such file or directory; name one "
                                  "with --config FILE"),
            std::string::npos)
      << BesideTheProgram;
  TConfiguration Named(Dir / "missing.xml");
  EXPECT_EQ(ErrorOf([&] { Named.Load(); }).find("--config"), std::string::npos);
}

// A check that cannot compare the versions says why, naming the file or the reply that
// the maker must mend (VersionTextProblem says how).
TEST_F(UpdateCheck, AnUndecidedCheckSaysWhy) {
  const std::string Config = Dir / "jorvUpdateConfig.xml";
  const std::string Reply = "the reply of " + Server.Url("/check");
  const struct {
    const char* Installed;
    std::string Body;
    std::string Reason;
  } Cases[] = {
      {"1.0.0.10", "<AppVersAvailable>1.0.0.10</AppVersAvailable>", ""},
      {"1.0.0.10", "<AppVersionAvailable>1.3.0.0</AppVersionAvailable>",
       Reply + " has no AppVersAvailable"},
      {"1.0.0.10", "<AppVERSAvailable>1.3.0.0</AppVERSAvailable>",
       Reply + " has no AppVersAvailable; found <AppVERSAvailable>; tag names are "
               "case-sensitive: write <AppVersAvailable>"},
      {"1.0.0.10", "<AppVersAvailable>1.3.0</AppVersAvailable>",
       "the available version \"1.3.0\" in " + Reply + " has three numbers; write 1.3.0.0"},
      {"v1.0.0.10", "<AppVersAvailable>1.3.0.0</AppVersAvailable>",
       "the installed version \"v1.0.0.10\" in " + Config + " starts with a \"v\"; drop the \"v\""},
      {"", "<AppVersAvailable>1.3.0.0</AppVersAvailable>", Config + " has no AppVersLocal"},
  };
  std::string Body;
  Server.Server.Get("/check", [&](const httplib::Request&, httplib::Response& Answer) {
    Answer.set_content(Body, "text/xml");
  });
  for (const auto& Case : Cases) {
    Body = Case.Body;
    WriteFile(Config, ConfigDocument(
                          {{"AppVersLocal", Case.Installed}, {"AppUrlChk", Server.Url("/check")}}));
    TUpdateCheck Check(Config);
    Check.ReadConfiguration();
    Check.AskServer();
    EXPECT_FALSE(Check.Newer());
    EXPECT_EQ(Check.Undecided(), Case.Reason);
  }
  // The reason goes to the session's log: a password in the address stays hidden.
  Body = "<AppVersAvailable>1.3</AppVersAvailable>";
  const std::string Url = "http://alice:secret@" + Server.Url("/check").substr(7);
  WriteFile(Config, ConfigDocument({{"AppVersLocal", "1.0.0.10"}, {"AppUrlChk", Url}}));
  TUpdateCheck Check(ConfigFile());
  Check.ReadConfiguration();
  Check.AskServer();
  EXPECT_NE(Check.Undecided().find("http://alice:***@127.0.0.1"), std::string::npos)
      << Check.Undecided();
  EXPECT_EQ(Check.Undecided().find("secret"), std::string::npos) << Check.Undecided();
}

// A picture's kind, told by its first bytes before any picture library sees the file.
TEST(PictureKind, IsToldFromTheFirstBytes) {
  const struct {
    std::string Head;
    std::string Format;  // empty: refused
  } Cases[] = {
      {PngFile(4, 4), "png"},
      {PngFile(4, 4, "jpeg"), "jpeg"},
      {PngFile(4, 4, "ico"), "ico"},
      {PngFile(4, 4, "bmp"), "bmp"},
      {"GIF89a\x01\0\x01\0", "gif"},
      {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "webp"},
      {"P5 1 1 255\n\x80", "pnm"},
      {"P6 1 1 255\n\x80\x80\x80", "pnm"},
      {std::string("\0\0\x0a\0\0\0\0\0", 8), "tga"},
      {std::string("\0\x01\x01\0\0\x02\0\x18", 8), "tga"},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", ""},
      {"<?xml version=\"1.0\"?><svg/>", ""},
      {"not a picture", ""},
      {"", ""},
  };
  for (const auto& Case : Cases) {
    const char* Format = RasterFormatOf(Case.Head.substr(0, 16));
    EXPECT_EQ(Format ? Format : "", Case.Format) << Case.Head;
  }
}

}  // namespace
