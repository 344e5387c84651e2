// The update check without a window: what it reads, asks and keeps, and the icon it reads.
#include <gtest/gtest.h>

#include <stdexcept>

#include "errorreport.h"
#include "outptr.h"
#include "picturefile.h"
#include "testserver.h"
#include "testutil.h"
#include "updatecheck.h"

namespace {

// A bitmap's header claiming Width x Height pixels, and a little data.
std::string BitmapHeader(std::uint32_t Width, std::uint32_t Height) {
  std::string Header = "BM";
  for (std::uint32_t Field : {0u, 0u, 54u, 40u, Width, Height})
    Header.append(reinterpret_cast<const char*>(&Field), 4);
  return Header + std::string("\x01\0\x18\0", 4) + std::string(24, '\0') +
         std::string(4096, '\x7f');
}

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
  EXPECT_EQ(gdk_pixbuf_get_width(Check.Icon.get()), 90) << "read at its own size";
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

// Each row is an icon file that once gave a wrong picture, took hours or gigabytes.
TEST(PictureFile, ReadsOnlyWholeRasterPicturesOfBoundedSize) {
  TTempDir Dir;
  const std::string Png = PngFile(48, 48);
  // The smallest GIF: gdk-pixbuf writes none.
  const std::string Gif(
      "GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02"
      "D\x01\0;",
      35);
  const struct {
    const char* Fault;
    const char* Name;
    std::string Contents;
    std::string Error;  // a part of it; empty when the picture is read
    int Width = 48;     // when read
  } Cases[] = {
      {"a PNG", "icon.png", Png, ""},
      {"a JPEG", "icon.jpg", PngFile(48, 48, "jpeg"), ""},
      {"a BMP", "icon.bmp", PngFile(48, 48, "bmp"), ""},
      {"an ICO", "icon.ico", PngFile(48, 48, "ico"), ""},
      {"a GIF", "icon.gif", Gif, "", 1},
      {"a common export size refused", "large.png", PngFile(1024, 1024), "", 1024},
      {"one pixel over the bound", "over.png", PngFile(1025, 1), "is 1025x1 pixels"},
      {"20000x20000 pixels: 1.2 GB decoded", "huge.bmp", BitmapHeader(20'000, 20'000),
       "is 20000x20000 pixels, larger than 1024x1024"},
      {"one side over the bound", "wide.bmp", BitmapHeader(20'000, 1),
       "is 20000x1 pixels, larger than 1024x1024"},
      {"the other side over the bound", "tall.bmp", BitmapHeader(1, 20'000),
       "is 1x20000 pixels, larger than 1024x1024"},
      {"cut short: shown as a grey box", "cut.png", Png.substr(0, 100), "Read Error"},
      {"a vector picture: work without bound", "icon.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
       "is in the svg format; only raster pictures"},
      {"not a picture", "broken.png", "not a picture", "Not a PNG file"},
  };
  for (const auto& Case : Cases) {
    const std::string Path = Dir / Case.Name;
    WriteFile(Path, Case.Contents);
    try {
      const TGObjectPtr<GdkPixbuf> Read = ReadPictureFile(Path);
      EXPECT_EQ(Case.Error, "") << Case.Fault;
      EXPECT_EQ(gdk_pixbuf_get_width(Read.get()), Case.Width) << Case.Fault;
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Case.Error), std::string::npos)
          << Case.Fault << ": " << Error.what();
      EXPECT_FALSE(Case.Error.empty()) << Case.Fault << ": " << Error.what();
    }
  }
}

}  // namespace
