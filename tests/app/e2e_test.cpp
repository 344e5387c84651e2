// Runs the built jorvUpdate, staged with a configuration and a loopback server, on a
// private X server, and checks what a user would see and what each click does.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "buildsettings.h"
#include "claimsquatter.h"
#include "designpoints.h"
#include "gobjectptr.h"
#include "instancelock.h"
#include "linkaddress.h"
#include "process.h"
#include "testserver.h"
#include "testutil.h"
#include "xsession.h"

namespace {

// What a link to an address written in the build opens.
const std::string VendorHomePage = WrittenLinkTarget(JORV_VENDOR_HOME_PAGE).Address();
const std::string ProductPage = WrittenLinkTarget(JORV_PRODUCT_PAGE).Address();

std::string Reply(const std::string& Version, const std::string& WebPage) {
  return "<html><AppVersAvailable>" + Version + "</AppVersAvailable>\n<AppWebPage>" + WebPage +
         "</AppWebPage></html>\n";
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    X = std::make_unique<TXSession>(Dir.Path());
    std::filesystem::create_directories(Dir / "app");
    std::filesystem::copy_file(JORVUPDATE_PATH, Dir / "app/jorvUpdate");
    // A default browser that only records the address it is given.
    std::filesystem::create_directories(Dir / "data/applications");
    std::filesystem::create_directories(Dir / "config");
    WriteFile(Dir / "browser",
              "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (Dir / "opened") + "\"\n");
    chmod((Dir / "browser").c_str(), 0755);
    WriteFile(Dir / "data/applications/fakebrowser.desktop",
              "[Desktop Entry]\nType=Application\nName=Fake browser\nExec=" + (Dir / "browser") +
                  " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    WriteFile(Dir / "config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=fakebrowser.desktop\n"
              "x-scheme-handler/https=fakebrowser.desktop\n");
    Server.Server.Get("/check",
                      [this](const httplib::Request& Request, httplib::Response& Response) {
                        if (BeforeReply) BeforeReply(Request.method);
                        Response.status = ReplyStatus;
                        Response.set_content(ReplyBody, "text/xml");
                      });
  }

  void WriteConfig(const std::string& LocalVersion, const std::string& Url,
                   const std::string& Icon = "",
                   const std::string& File = "app/jorvUpdateConfig.xml") {
    WriteFile(Dir / File, ConfigDocument({{"AppName", "Inkwell Editor"},
                                          {"AppDesc", "Editor"},
                                          {"AppIcon", Icon},
                                          {"AppVersLocal", LocalVersion},
                                          {"CompanyName", "Inkwell Software"},
                                          {"CompanyWebsite", "www.inkwell.example"},
                                          {"AppUrlChk", Url}}));
  }

  // Arguments follow the program's path; Extra changes the environment ("NAME" unsets);
  // Launcher, when given, is a command that runs the program and arguments after it.
  std::unique_ptr<TProcess> Start(const std::vector<std::string>& Arguments = {},
                                  const std::vector<std::string>& Extra = {},
                                  const std::vector<std::string>& Launcher = {}) {
    std::vector<std::string> Environment = {
        "DISPLAY=" + X->DisplayName(),
        "HOME=" + Dir.Path(),
        "XDG_DATA_HOME=" + (Dir / "data"),
        "XDG_CONFIG_HOME=" + (Dir / "config"),
        "XDG_CACHE_HOME=" + (Dir / "cache"),
        "LSAN_OPTIONS=print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS,
        "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    Environment.insert(Environment.end(), Extra.begin(), Extra.end());
    // Started from another folder: the configuration must be found beside the executable.
    std::vector<std::string> Argv = Launcher;
    Argv.push_back(Dir / "app/jorvUpdate");
    Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
    return std::make_unique<TProcess>(Argv, Environment, Dir / "run");
  }

  // Starts the program on a reply that offers 1.0.0.11 against the installed 1.0.0.10.
  std::unique_ptr<TProcess> StartNewer(const std::string& WebPage) {
    ReplyBody = Reply("1.0.0.11", WebPage);
    WriteConfig("1.0.0.10", Server.Url("/check"));
    return Start();
  }

  std::vector<std::string> Opened() {
    std::vector<std::string> Lines;
    if (!std::filesystem::exists(Dir / "opened")) return Lines;
    std::string Text = ReadFile(Dir / "opened");
    for (std::size_t Start = 0, End; (End = Text.find('\n', Start)) != std::string::npos;
         Start = End + 1) {
      Lines.push_back(Text.substr(Start, End - Start));
    }
    return Lines;
  }

  // Acts and waits until the browser has recorded one more address.
  template <typename F>
  void ExpectOpens(F&& Act, const std::string& What) {
    const std::size_t Before = Opened().size();
    Act();
    EXPECT_TRUE(WaitUntil([&] { return Opened().size() > Before; })) << What;
  }

  void Click(Window Client, const char* Control) {
    const TClickPoint Point = ClickPoint(Control);
    X->Click(Client, Point.X, Point.Y);
  }

  // Whether the window manager has State ("_NET_WM_STATE_ABOVE") among the client's.
  bool HasState(Window Client, const char* State) {
    const auto States = X->AtomList(Client, "_NET_WM_STATE");
    return std::find(States.begin(), States.end(), State) != States.end();
  }

  void ClickLink(Window Client, const char* Link) {
    ExpectOpens([&] { Click(Client, Link); }, Link);
  }

  void OpenWithKey(const char* Key) {
    ExpectOpens([&] { X->PressKeys({Key}); }, Key);
  }

  TTempDir Dir;
  std::unique_ptr<TXSession> X;
  int ReplyStatus = 200;
  std::string ReplyBody;
  // Runs on the server's thread before each reply, with the request's method.
  std::function<void(const std::string&)> BeforeReply;
  // Last, so that it stops before what its handlers use goes.
  TTestServer Server;
};

// Nothing on the screen when nothing newer can be shown; a line in the log when the
// versions could not be compared, so that a maker's mistake does not go unseen.
TEST_F(EndToEnd, NotNewerEndsSilentlyAndAnUndecidedCheckSaysWhy) {
  const std::string Config = Dir / "app/jorvUpdateConfig.xml";
  const std::string Reply = "the reply of " + Server.Url("/check");
  const struct {
    const char* Installed;
    std::string Body;
    std::string Line;  // on stderr, after "jorvUpdate: Inkwell Editor: "
  } Cases[] = {
      {"1.0.0.10", ::Reply("1.0.0.10", "x"), ""},
      {"1.0.0.10", ::Reply("1.0.0.9", "x"), ""},
      {"1.0.0.10", "<AppVersionAvailable>1.3.0.0</AppVersionAvailable>",
       Reply + " has no AppVersAvailable"},
      {"1.0.0.10", ::Reply("1.3", "x"),
       "the available version \"1.3\" in " + Reply + " has two numbers; write 1.3.0.0"},
      {"1.0.0.10", ::Reply("1.65536.0.0", "x"),
       "the available version \"1.65536.0.0\" in " + Reply +
           " has a number over 65535; each number must be 0 to 65535"},
      {"1.3.0.0 beta", ::Reply("1.3.0.0", "x"),
       "the installed version \"1.3.0.0 beta\" in " + Config + " is not four dotted numbers"},
  };
  for (const auto& Case : Cases) {
    ReplyBody = Case.Body;
    WriteConfig(Case.Installed, Server.Url("/check"));
    X->WatchMaps();
    const auto Program = Start();
    EXPECT_EQ(Program->Wait(), 0) << Case.Body;
    EXPECT_EQ(Program->Output(), "");
    EXPECT_EQ(Program->Errors(),
              Case.Line.empty() ? "" : "jorvUpdate: Inkwell Editor: " + Case.Line + "\n");
    EXPECT_FALSE(X->AnyWindowMapped()) << Case.Body;
  }
}

TEST_F(EndToEnd, NewerShowsAFixedDialogAboveAllWindows) {
  const auto Program = StartNewer("https://www.inkwell.example/download");
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();

  EXPECT_EQ(X->Title(Client), "Inkwell Editor - jorvUpdate");
  const TXSession::TGeometry Geometry = X->Geometry(Client);
  EXPECT_EQ(Geometry.Width, 374);
  EXPECT_EQ(Geometry.Height, 299);
  const TXSession::TGeometry Screen = X->ScreenSize();
  EXPECT_NEAR(Geometry.X + Geometry.Width / 2, Screen.Width / 2, 20);
  EXPECT_NEAR(Geometry.Y + Geometry.Height / 2, Screen.Height / 2, 30);
  EXPECT_TRUE(HasState(Client, "_NET_WM_STATE_ABOVE"));
  EXPECT_EQ(X->AtomList(Client, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
  const XSizeHints Hints = X->SizeHints(Client);
  EXPECT_EQ(Hints.min_width, 374);
  EXPECT_EQ(Hints.max_width, 374);
  EXPECT_EQ(Hints.min_height, 299);
  EXPECT_EQ(Hints.max_height, 299);
  // Motif hints: functions move and close only; decorations without minimise or maximise.
  constexpr long FunctionMove = 0x04, FunctionClose = 0x20;
  constexpr long DecorationMinimise = 0x20, DecorationMaximise = 0x40;
  const std::vector<long> Motif = X->Cardinals(Client, "_MOTIF_WM_HINTS");
  ASSERT_GE(Motif.size(), 3u);
  EXPECT_EQ(Motif[1], FunctionMove | FunctionClose);
  EXPECT_EQ(Motif[2] & (DecorationMinimise | DecorationMaximise), 0);

  // A stray Return presses nothing: the click after it is still handled.
  X->PressKeys({"Return"});
  ClickLink(Client, "Label5");
  EXPECT_TRUE(Program->Running());
  Click(Client, "Button1");
  EXPECT_EQ(Program->Wait(), 0);
}

// Centred by the frame the window manager draws: none without one, and a guessed one
// where the manager does not answer about it.
TEST_F(EndToEnd, TheWindowIsCentredWithTheFrameItGets) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const struct {
    const char* What;
    TXSession::TManager Manager;
    int FrameWidth;   // left and right
    int FrameHeight;  // top and bottom
  } Cases[] = {
      {"no window manager", TXSession::wmNone, 0, 0},
      {"a manager that never says how it frames a window", TXSession::wmSilent, 8 + 8, 32 + 8},
  };
  for (const auto& Case : Cases) {
    TTempDir Work;
    TXSession Session(Work.Path(), 0, Case.Manager);
    const auto Program = Start({}, {"DISPLAY=" + Session.DisplayName()});
    const Window Client = Session.WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Case.What << ": " << Program->Errors();
    const TXSession::TGeometry Geometry = Session.Geometry(Client);
    const TXSession::TGeometry Screen = Session.ScreenSize();
    EXPECT_NEAR(Geometry.X, (Screen.Width - Case.FrameWidth - 374) / 2, 1) << Case.What;
    EXPECT_NEAR(Geometry.Y, (Screen.Height - Case.FrameHeight - 299) / 2, 1) << Case.What;
    Session.Close(Client);
    EXPECT_EQ(Program->Wait(), 0) << Case.What;
  }
}

// As a desktop sets a HiDPI screen's scale: the window and its texts grow with it.
TEST_F(EndToEnd, AtXftDpi192TheWindowAndItsTextsAreTwiceAsLarge) {
  int NameHeight[2] = {};
  for (const double Scale : {1.0, 2.0}) {
    if (Scale == 2) X->MergeResources("Xft.dpi:\t192\n");
    const auto Program = StartNewer("https://www.inkwell.example/download");
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Program->Errors();
    const TXSession::TGeometry Geometry = X->Geometry(Client);
    EXPECT_EQ(Geometry.Width, 374 * Scale);
    EXPECT_EQ(Geometry.Height, 299 * Scale);
    // Lappname's line, from its place to the next label's.
    const TClickPoint Name = ClickPoint("Lappname");
    const auto At = [&](int Pixels) { return static_cast<int>(Pixels * Scale); };
    int& Height = NameHeight[Scale == 2];
    EXPECT_TRUE(WaitUntil([&] {
      Height = X->DarkRows(Client, At(Name.X - 10), At(Name.Y - 8), At(150), At(18));
      return Height > 0;
    }));
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0);
  }
  EXPECT_NEAR(double(NameHeight[1]) / NameHeight[0], 2, 0.25)
      << NameHeight[0] << " and " << NameHeight[1] << " pixels";
}

// An autostart entry and a timer can both start at log-in: one window for one update, and
// one report for one failure.
// One window about one configuration at a time: the one that stays is the one with the
// newest news, and news always replaces an error report.
TEST_F(EndToEnd, ASecondStartShowsOnlyWhatIsNewer) {
  struct TCase {
    // Each start's reply: a version on 200, a failure on 404.
    int FirstStatus;
    const char* FirstVersion;
    int SecondStatus;
    const char* SecondVersion;
    // The second start's last log line when the first's window stays; empty when the
    // second's replaces it.
    const char* Line;
  };
  const TCase Cases[] = {
      {200, "1.0.0.11", 200, "1.0.0.11", "a window for this update is already shown"},
      {200, "1.0.0.11", 404, "", "a window for this update is already shown"},
      {404, "", 404, "", "an error report for this configuration is already shown"},
      {200, "1.0.0.11", 200, "1.0.0.12", ""},
      {404, "", 200, "1.0.0.11", ""},
  };
  WriteConfig("1.0.0.10", Server.Url("/check"));
  for (const TCase& Case : Cases) {
    const std::string Row = std::string(Case.FirstVersion) + " then " + Case.SecondVersion;
    ReplyStatus = Case.FirstStatus;
    ReplyBody = Reply(Case.FirstVersion, "https://www.inkwell.example/download");
    const auto First = Start();
    const Window Shown = X->WaitForWindow(First->Pid());
    ASSERT_NE(Shown, 0u) << Row << First->Errors();
    ReplyStatus = Case.SecondStatus;
    ReplyBody = Reply(Case.SecondVersion, "https://www.inkwell.example/download");
    X->WatchMaps();
    const auto Second = Start();
    if (*Case.Line) {
      EXPECT_EQ(Second->Wait(), 0) << Row;
      const std::string Line = "jorvUpdate: Inkwell Editor: " + std::string(Case.Line) + "\n";
      const std::string Errors = Second->Errors();
      EXPECT_TRUE(Errors.size() >= Line.size() &&
                  Errors.compare(Errors.size() - Line.size(), Line.size(), Line) == 0)
          << Row << ": " << Errors;
      EXPECT_FALSE(X->AnyWindowMapped()) << Row;
      EXPECT_TRUE(First->Running()) << Row;
      X->Close(Shown);
      EXPECT_EQ(First->Wait(), 0) << Row;
      continue;
    }
    EXPECT_EQ(First->Wait(), 0) << Row << First->Errors();
    EXPECT_NE(First->Errors().find("a later start has newer news to show"), std::string::npos)
        << Row << First->Errors();
    const Window Replacing = X->WaitForWindow(Second->Pid());
    ASSERT_NE(Replacing, 0u) << Row << Second->Errors();
    EXPECT_EQ(X->Title(Replacing), "Inkwell Editor - jorvUpdate") << Row << ": not the report";
    X->Close(Replacing);
    EXPECT_EQ(Second->Wait(), 0) << Row;
  }
}

// A window left on another desktop is out of sight: a second start brings it to the one
// the person is on, and to the front.
TEST_F(EndToEnd, ASecondStartBringsTheWindowToTheCurrentDesktop) {
  const auto First = StartNewer("https://www.inkwell.example/download");
  const Window Shown = X->WaitForWindow(First->Pid());
  ASSERT_NE(Shown, 0u) << First->Errors();
  X->SwitchDesktop(1);
  const auto Second = Start();
  EXPECT_EQ(Second->Wait(), 0) << Second->Errors();
  EXPECT_TRUE(WaitUntil([&] {
    return X->Cardinals(Shown, "_NET_WM_DESKTOP") == std::vector<long>{1} &&
           X->Cardinals(X->Root(), "_NET_ACTIVE_WINDOW") == std::vector<long>{long(Shown)};
  }));
  X->Close(Shown);
  EXPECT_EQ(First->Wait(), 0);
}

// Anyone may bind the claim's name and never answer on it; the news still shows.
TEST_F(EndToEnd, ASquatterOnTheClaimCannotHoldTheNewsBack) {
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const TClaimSquatter Squatter(WindowClaimKey(Dir / "app/jorvUpdateConfig.xml", X->DisplayName()),
                                true);

  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  const auto Program = Start();
  const Window Shown = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Shown, 0u) << Program->Errors();
  EXPECT_NE(Program->Errors().find("did not answer; this window shows as well"), std::string::npos)
      << Program->Errors();
  X->Close(Shown);
  EXPECT_EQ(Program->Wait(), 0);
}

TEST_F(EndToEnd, TheCloseControlEndsTheProgram) {
  const auto Program = StartNewer("https://www.inkwell.example/download");
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);

  // Another program may destroy the window without asking; nothing is left to wait for.
  const auto Destroyed = StartNewer("https://www.inkwell.example/download");
  const Window Gone = X->WaitForWindow(Destroyed->Pid());
  ASSERT_NE(Gone, 0u) << Destroyed->Errors();
  X->Destroy(Gone);
  // Its end, not a time: the leak check at exit alone may take seconds on a loaded machine.
  EXPECT_EQ(Destroyed->Wait(), 0) << Destroyed->Errors();
}

TEST_F(EndToEnd, EachLinkOpensItsAddress) {
  const std::string WebPage = "https://www.inkwell.example/download?v=1.0.0.11&from=jorv";
  const auto Program = StartNewer(WebPage);
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();

  const auto KeptAbove = [&] { return HasState(Client, "_NET_WM_STATE_ABOVE"); };
  EXPECT_TRUE(KeptAbove());
  ClickLink(Client, "Lappwebpage");
  EXPECT_TRUE(WaitUntil([&] { return !KeptAbove(); })) << "over the page the user asked for";
  ClickLink(Client, "Label8");
  ClickLink(Client, "Label5");
  ClickLink(Client, "ljorvupdate");
  ClickLink(Client, "Lappwebpage");
  EXPECT_EQ(Opened(), (std::vector<std::string>{WebPage, "http://www.inkwell.example/",
                                                VendorHomePage, ProductPage, WebPage}));
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);
}

TEST_F(EndToEnd, TheKeyboardReachesEveryLinkAndChiudi) {
  const std::string WebPage = "https://www.inkwell.example/download";
  const auto Program = StartNewer(WebPage);
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();

  // From the first focus, Shift+Tab wraps to the last link, Tab wraps back to the first.
  X->PressKeys({"Shift_L", "Tab"});
  OpenWithKey("space");
  X->PressKeys({"Tab"});
  X->PressKeys({"Tab"});
  OpenWithKey("Return");
  EXPECT_EQ(Opened(), (std::vector<std::string>{VendorHomePage, WebPage}));
  X->PressKeys({"Tab"});
  X->PressKeys({"Return"});
  EXPECT_EQ(Program->Wait(), 0);

  const auto Again = StartNewer(WebPage);
  ASSERT_NE(X->WaitForWindow(Again->Pid()), 0u) << Again->Errors();
  X->PressKeys({"Escape"});
  EXPECT_EQ(Again->Wait(), 0);
}

// The labels show at most 1,000 characters; their links open the whole value.
TEST_F(EndToEnd, ALongLinkOpensItsWholeValue) {
  const std::string WebPage = "https://dl.example/" + std::string(5000, 'a');
  const std::string Website = "https://www.inkwell.example/" + std::string(5000, 'b');
  ReplyBody = Reply("1.0.0.11", " " + WebPage + "\r\n");
  WriteFile(Dir / "app/jorvUpdateConfig.xml",
            ConfigDocument({{"AppName", "Inkwell Editor"},
                            {"AppVersLocal", "1.0.0.10"},
                            {"CompanyWebsite", Website},
                            {"AppUrlChk", Server.Url("/check")}}));
  const auto Program = Start();
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();
  ClickLink(Client, "Lappwebpage");
  ClickLink(Client, "Label8");
  EXPECT_EQ(Opened(), (std::vector<std::string>{WebPage, Website}));
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);
}

// What a package upgrade does while the check runs: the executable's file is replaced.
TEST_F(EndToEnd, AnUpgradeDuringTheCheckChangesNothing) {
  std::atomic<bool> Asked = false;
  std::atomic<bool> Replaced = false;
  BeforeReply = [&](const std::string& Method) {
    if (Method != "HEAD") return;
    Asked = true;
    WaitUntil([&] { return Replaced.load(); });
  };
  for (const char* Available : {"1.0.0.10", "1.0.0.11"}) {
    std::filesystem::copy_file(JORVUPDATE_PATH, Dir / "app/jorvUpdate",
                               std::filesystem::copy_options::overwrite_existing);
    Asked = false;
    Replaced = false;
    ReplyBody = Reply(Available, "https://www.inkwell.example/download");
    WriteConfig("1.0.0.10", Server.Url("/check"));
    X->WatchMaps();
    const auto Program = Start();
    ASSERT_TRUE(WaitUntil([&] { return Asked || !Program->Running(); })) << Program->Errors();
    WriteFile(Dir / "app/jorvUpdate.new", "#!/bin/sh\n");
    std::filesystem::rename(Dir / "app/jorvUpdate.new", Dir / "app/jorvUpdate");
    Replaced = true;
    if (std::string(Available) == "1.0.0.10") {
      EXPECT_EQ(Program->Wait(), 0);
      EXPECT_EQ(Program->Errors(), "");
      EXPECT_FALSE(X->AnyWindowMapped()) << "no report on the silent path";
    } else {
      const Window Client = X->WaitForWindow(Program->Pid());
      ASSERT_NE(Client, 0u) << Program->Errors();
      EXPECT_EQ(X->Title(Client), "Inkwell Editor - jorvUpdate") << "not the report";
      X->Close(Client);
      EXPECT_EQ(Program->Wait(), 0);
    }
  }
}

// Each reply comes 16 s late: either alone would be in time, but the check as a whole is
// out of time before the second one arrives.
TEST_F(EndToEnd, HeadAndGetShareOneDeadline) {
  std::atomic<bool> GetAsked = false;
  std::atomic<bool> GetAnswered = false;
  BeforeReply = [&](const std::string& Method) {
    GetAsked = GetAsked || Method == "GET";
    std::this_thread::sleep_for(std::chrono::seconds(16));
    GetAnswered = GetAnswered || Method == "GET";
  };
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto Program = Start();
  ASSERT_TRUE(WaitUntil([&] { return GetAsked.load(); }));
  const Window Report = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Report, 0u) << Program->Errors();
  EXPECT_EQ(X->Title(Report), "jorvUpdate");
  EXPECT_FALSE(GetAnswered);
  X->PressKeys({"Escape"});
  EXPECT_EQ(Program->Wait(), 0);
  EXPECT_TRUE(WaitUntil([&] { return GetAnswered.load(); })) << "the handler is done with us";
}

// A relative download page opens on the check address's server; a link that no browser
// can open leaves the window as it was and says why in the session's log.
TEST_F(EndToEnd, ARelativeDownloadPageOpensOnTheCheckServer) {
  const auto Program = StartNewer("../download?v=1.0.0.11");
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();
  ClickLink(Client, "Lappwebpage");
  EXPECT_EQ(Opened(), std::vector<std::string>{Server.Url("/download?v=1.0.0.11")});

  std::filesystem::remove(Dir / "data/applications/fakebrowser.desktop");
  Click(Client, "Label5");
  const std::string Line = "jorvUpdate: Inkwell Editor: Cannot open " + VendorHomePage +
                           " in a browser: no default browser is registered for it";
  EXPECT_TRUE(WaitUntil([&] { return Program->Errors().find(Line) != std::string::npos; }))
      << Program->Errors();
  EXPECT_TRUE(Program->Running());
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);
}

// The browser is handed the address the link shows: the host as browsers read it, in
// ASCII.
TEST_F(EndToEnd, ABackslashOrALookAlikeHostOpensWhatTheLinkShows) {
  const struct {
    const char* WebPage;
    const char* Opens;
  } Cases[] = {
      {"https:\\\\evil.example\\downloads.acme.example/setup",
       "https://evil.example/downloads.acme.example/setup"},
      {"https://www.\u0430\u0440\u0440le.example/download",
       "https://www.xn--le-6kc8da.example/download"},
  };
  for (const auto& Case : Cases) {
    const auto Program = StartNewer(Case.WebPage);
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Program->Errors();
    ClickLink(Client, "Lappwebpage");
    EXPECT_EQ(Opened().back(), Case.Opens);
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0);
  }
}

// A link that opens nothing leaves the window kept above: no browser came to cover it.
TEST_F(EndToEnd, ALinkWithAnotherSchemeOpensNothing) {
  // Without a browser, a link's failure is a line in the log: once it is there, the
  // refused click before it has been handled, and so has any change it asked for. The
  // desktop's browsers are read as a start, so each half is a start of its own.
  std::filesystem::rename(Dir / "data/applications/fakebrowser.desktop", Dir / "fakebrowser");
  {
    const auto Program = StartNewer("file:///etc/passwd");
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Program->Errors();
    Click(Client, "Lappwebpage");
    Click(Client, "Label5");
    EXPECT_TRUE(
        WaitUntil([&] { return Program->Errors().find("Cannot open") != std::string::npos; }));
    X->SyncWithWindowManager();
    EXPECT_TRUE(HasState(Client, "_NET_WM_STATE_ABOVE"));
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0);
  }
  std::filesystem::rename(Dir / "fakebrowser", Dir / "data/applications/fakebrowser.desktop");
  const auto Program = StartNewer("file:///etc/passwd");
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();
  Click(Client, "Lappwebpage");
  ClickLink(Client, "Label5");
  EXPECT_EQ(Opened(), std::vector<std::string>{VendorHomePage});
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);
}

// A window's _NET_WM_ICON as its images, by width: each is its width, its height and its
// pixels as ARGB.
std::map<long, std::vector<long>> IconImages(const std::vector<long>& Property) {
  std::map<long, std::vector<long>> Images;
  for (std::size_t At = 0; At + 2 <= Property.size();) {
    const long Width = Property[At];
    const auto Pixels = static_cast<std::size_t>(Width * Property[At + 1]);
    if (Pixels > Property.size() - At - 2) break;
    // Xlib widens each 32-bit value to a long with its sign.
    std::vector<long>& Image = Images[Width];
    for (std::size_t Pixel = At + 2; Pixel < At + 2 + Pixels; ++Pixel)
      Image.push_back(Property[Pixel] & 0xFFFFFFFFL);
    At += 2 + Pixels;
  }
  return Images;
}

TEST_F(EndToEnd, ErrorsReachTheReportWhichEndsTheProgram) {
  // jorvUpdate's own icon in every size a window's icon is shown at, its 32 pixels as they
  // were drawn: not the toolkit's error icon.
  const TGObjectPtr<GdkPixbuf> Drawn(gdk_pixbuf_new_from_file(ICON_32_PATH, nullptr));
  ASSERT_TRUE(Drawn && gdk_pixbuf_get_has_alpha(Drawn.get()));
  std::vector<long> Pixels;
  for (int Line = 0; Line < 32; ++Line) {
    const guchar* Row =
        gdk_pixbuf_get_pixels(Drawn.get()) + Line * gdk_pixbuf_get_rowstride(Drawn.get());
    for (int Column = 0; Column < 32; ++Column) {
      const guchar* Pixel = Row + 4 * Column;
      // A transparent pixel has no colour.
      if (Pixel[3] == 0) {
        Pixels.push_back(0);
        continue;
      }
      Pixels.push_back(long(Pixel[3]) << 24 | long(Pixel[0]) << 16 | long(Pixel[1]) << 8 |
                       Pixel[2]);
    }
  }

  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteFile(Dir / "app/broken.png", "not a picture");
  const struct {
    const char* What;
    bool Config;
    const char* Icon;
    int Code;  // the server's status code
    std::vector<const char*> Keys;
  } Cases[] = {
      {"missing configuration, Escape", false, "", 200, {"Escape"}},
      {"icon that is not a picture, Escape", true, "broken.png", 200, {"Escape"}},
      {"404, Cancel", true, "", 404, {"Alt_L", "c"}},
      {"404, OK", true, "", 404, {"Return"}},
  };
  for (const auto& Case : Cases) {
    ReplyStatus = Case.Code;
    std::filesystem::remove(Dir / "app/jorvUpdateConfig.xml");
    if (Case.Config) WriteConfig("1.0.0.10", Server.Url("/check"), Case.Icon);
    const auto Program = Start();
    const Window Report = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Report, 0u) << Case.What << ": " << Program->Errors();
    EXPECT_EQ(X->Title(Report), "jorvUpdate") << Case.What;
    // Found again in the taskbar, by jorvUpdate's icon, once another window covers it.
    EXPECT_FALSE(HasState(Report, "_NET_WM_STATE_SKIP_TASKBAR")) << Case.What;
    EXPECT_FALSE(HasState(Report, "_NET_WM_STATE_ABOVE")) << Case.What;
    auto Icon = IconImages(X->Cardinals(Report, "_NET_WM_ICON"));
    std::vector<long> Widths;
    for (const auto& Each : Icon)
      Widths.push_back(Each.first);
    EXPECT_EQ(Widths, (std::vector<long>{16, 24, 32, 48, 64, 128})) << Case.What;
    EXPECT_TRUE(Icon[32] == Pixels) << Case.What;
    X->PressKeys(Case.Keys);
    EXPECT_EQ(Program->Wait(), 0) << Case.What << ": " << Program->Errors();
  }
  // The frame's close control on the report ends the program too; a long word in the
  // message wraps, so that the report and its buttons stay on the screen.
  WriteConfig("1.0.0.10", "http://127.0.0.1:1/" + std::string(400, 'a'));
  const auto Program = Start();
  const Window Report = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Report, 0u);
  EXPECT_LE(X->Geometry(Report).Width, X->ScreenSize().Width);
  X->Close(Report);
  EXPECT_EQ(Program->Wait(), 0);
}

// The check needs no display: only showing something does.
TEST_F(EndToEnd, WithoutADisplayOnlyWhatMustBeShownFails) {
  const struct {
    const char* What;
    const char* Available;
    int Reply;  // the server's status code
    int Exit;
    std::vector<const char*> Errors;  // a part of each line on stderr
  } Cases[] = {
      {"up to date", "1.0.0.10", 200, 0, {}},
      {"newer",
       "1.0.0.11",
       200,
       1,
       {"jorvUpdate: Inkwell Editor: 1.0.0.11 is available (1.0.0.10 installed), but there is "
        "no display to show it\n"}},
      {"a failure", "1.0.0.11", 404, 1, {"HTTP/1.1 404 Not Found", "cannot open the X display"}},
  };
  for (const auto& Case : Cases) {
    ReplyBody = Reply(Case.Available, "https://www.inkwell.example/download");
    ReplyStatus = Case.Reply;
    WriteConfig("1.0.0.10", Server.Url("/check"));
    const auto Program = Start({}, {"DISPLAY"});
    EXPECT_EQ(Program->Wait(), Case.Exit) << Case.What;
    EXPECT_EQ(Program->Output(), "") << Case.What;
    const std::string Errors = Program->Errors();
    EXPECT_EQ(std::count(Errors.begin(), Errors.end(), '\n'), long(Case.Errors.size()))
        << Case.What << ": " << Errors;
    for (const char* Part : Case.Errors)
      EXPECT_NE(Errors.find(Part), std::string::npos) << Case.What << ": " << Errors;
  }
}

// As some launchers start programs: with standard streams closed. The connection to the
// server must not take their numbers, or the libraries' warnings (a missing GTK module's
// here) would be written into it; and a report that cannot be written is a failure.
TEST_F(EndToEnd, ClosedStandardStreamsNeverCarryTheConnection) {
  std::atomic<int> Requests = 0;
  BeforeReply = [&](const std::string&) { ++Requests; };
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto Program =
      Start({"--gtk-module=no-such-module"}, {}, {"sh", "-c", "exec \"$@\" <&- >&- 2>&-", "sh"});
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u);
  for (const char* Stream : {"0", "1", "2"}) {
    const std::string Link = "/proc/" + std::to_string(Program->Pid()) + "/fd/" + Stream;
    EXPECT_EQ(std::filesystem::read_symlink(Link), "/dev/null") << Link;
  }
  EXPECT_EQ(Requests, 2) << "HEAD and GET, and nothing after them";
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);

  for (const char* Option : {"--check", "--help", "--help-gtk"}) {
    for (const char* Output : {">&-", ">/dev/full"}) {
      const auto Check =
          Start({Option}, {"DISPLAY"}, {"sh", "-c", std::string("exec \"$@\" ") + Output, "sh"});
      EXPECT_EQ(Check->Wait(), 1) << Option << Output;
      EXPECT_NE(Check->Errors().find("jorvUpdate: cannot write to standard output: "),
                std::string::npos)
          << Option << Output << ": " << Check->Errors();
    }
  }
}

// The dry run must fail where the window run would: a newer version is shown with the
// program's own resources, so --check reads them too.
TEST_F(EndToEnd, TheCheckReadsTheResourcesTheWindowNeeds) {
  WriteFile(Dir / "junk", "not a resource stream");
  TProcess Objcopy(
      {OBJCOPY_PATH, "--update-section", ".resources=" + (Dir / "junk"), Dir / "app/jorvUpdate"},
      {}, Dir / "objcopy");
  ASSERT_EQ(Objcopy.Wait(), 0) << Objcopy.Errors();
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto Checked = Start({"--check"}, {"DISPLAY"});
  EXPECT_EQ(Checked->Wait(), 1);
  EXPECT_NE(Checked->Errors().find("Cannot read the resources"), std::string::npos)
      << Checked->Errors();
}

// As from a terminal left in a folder that was deleted since: a relative --config has
// nothing to be relative to, which the report says.
TEST_F(EndToEnd, AGoneWorkingFolderIsReportedNotAnAbort) {
  const std::vector<std::string> InGoneFolder = {
      "sh", "-c", "mkdir \"$0\" && cd \"$0\" && rmdir \"$0\" && exec \"$@\"", Dir / "gone"};
  const std::string Reason = "Cannot find the current folder for \"jorvUpdateConfig.xml\"";
  const auto Checked = Start({"--check", "--config", "jorvUpdateConfig.xml"}, {}, InGoneFolder);
  EXPECT_EQ(Checked->Wait(), 1);
  EXPECT_NE(Checked->Errors().find(Reason), std::string::npos) << Checked->Errors();

  const auto Program = Start({"--config", "jorvUpdateConfig.xml"}, {}, InGoneFolder);
  const Window Report = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Report, 0u) << Program->Errors();
  EXPECT_EQ(X->Title(Report), "jorvUpdate");
  X->PressKeys({"Return"});
  EXPECT_EQ(Program->Wait(), 0);
  EXPECT_NE(Program->Errors().find(Reason), std::string::npos) << Program->Errors();
}

// The libraries' reasons inside an English message are English too: here the picture
// library's, read before the server is asked.
TEST_F(EndToEnd, ReasonsAreInEnglishUnderAnyLocale) {
  TTempDir Locales;
  RunTool({"localedef", "-i", "it_IT", "-f", "UTF-8", Locales / "it_IT.UTF-8"});
  WriteFile(Dir / "app/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture");
  WriteConfig("1.0.0.10", Server.Url("/check"), "broken.png");
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  const auto Program = Start({}, {"LOCPATH=" + Locales.Path(), "LANG=it_IT.UTF-8", "LANGUAGE=it"});
  const Window Report = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Report, 0u) << Program->Errors();
  X->PressKeys({"Return"});
  EXPECT_EQ(Program->Wait(), 0);
  EXPECT_NE(Program->Errors().find("Fatal error reading PNG image file"), std::string::npos)
      << Program->Errors();
}

// The window layer, and the toolkit under it, are loaded only to show a window, and the
// picture library only to read an icon: the loader's own report lists what each start
// mapped. An icon is decoded by the decoder of the format its first bytes name, or not at
// all.
TEST_F(EndToEnd, OnlyAWindowLoadsTheToolkit) {
  WriteFile(Dir / "app/icon.png", PngFile(48, 48));
  WriteFile(Dir / "app/icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  // A TGA's first bytes, then a drawing the SVG decoder would read.
  WriteFile(Dir / "app/disguised.tga",
            std::string("\0\0\x02", 3) + "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  // Loaded from memory, the layer is named as one of the process's descriptors.
  const std::string Layer = "file=/proc/";
  const std::string Toolkit[] = {"libgtk-x11-2.0",   "libgdk-x11-2.0", "libpango",
                                 "libcairo",         "libatk",         "librsvg",
                                 "pixbufloader-svg", "libX11",         Layer};
  const struct {
    const char* What;
    const char* Icon;
    std::vector<std::string> Arguments;
    int Exit;
    bool Pictures;  // the picture library may be loaded
  } Cases[] = {
      {"the silent path", "", {}, 0, false},
      {"--check", "", {"--check"}, 0, false},
      {"--version", "", {"--version"}, 0, false},
      {"--help", "", {"--help"}, 0, false},
      {"the silent path with a PNG icon", "icon.png", {}, 0, true},
      {"--check, which refuses an SVG icon from its first bytes",
       "icon.svg",
       {"--check"},
       1,
       false},
      {"--check, which has a TGA decoder refuse a drawing", "disguised.tga", {"--check"}, 1, true},
  };
  for (const auto& Case : Cases) {
    WriteConfig("1.0.0.11", Server.Url("/check"), Case.Icon);
    const auto Program = Start(Case.Arguments, {"LD_DEBUG=files"});
    EXPECT_EQ(Program->Wait(), Case.Exit) << Case.What;
    const std::string Loaded = Program->Errors();
    ASSERT_NE(Loaded.find("file=libcurl"), std::string::npos) << Case.What << ": " << Loaded;
    for (const std::string& Library : Toolkit)
      EXPECT_EQ(Loaded.find(Library), std::string::npos) << Case.What << " loaded " << Library;
    if (!Case.Pictures) {
      EXPECT_EQ(Loaded.find("libgdk_pixbuf"), std::string::npos) << Case.What;
    }
  }

  // A start that finds nothing newer still reports an icon it cannot show; news shows.
  for (const char* Installed : {"1.0.0.11", "1.0.0.10"}) {
    WriteConfig(Installed, Server.Url("/check"),
                Installed == std::string("1.0.0.11") ? "icon.svg" : "");
    const auto Program = Start({}, {"LD_DEBUG=files"});
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Installed;
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0);
    for (const std::string& Library : {std::string("libgtk-x11-2.0"), Layer})
      EXPECT_NE(Program->Errors().find(Library), std::string::npos) << "not loaded: " << Library;
  }
}

// Where the window layer comes from: the file beside the executable when it is of the
// executable's build and no one else can change it, else the copy the executable carries,
// from memory. The maps of the running program name what it loaded.
TEST_F(EndToEnd, TheLayerIsTheBuildsOwnAndNothingIsWritten) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const std::string Beside = Dir / "app/jorvUpdateWindow.so";
  const auto Copy = [&](const std::string& To) {
    std::filesystem::copy_file(LAYER_PATH, To, std::filesystem::copy_options::overwrite_existing);
  };
  // The same object under another build's identity.
  RunTool({OBJCOPY_PATH, "-O", "binary", "--only-section=.note.gnu.build-id", LAYER_PATH,
           Dir / "id.note"});
  std::string Note = ReadFile(Dir / "id.note");
  Note.back() = static_cast<char>(Note.back() ^ 1);
  WriteFile(Dir / "other.note", Note);
  const std::string Passed = "jorvUpdate: Inkwell Editor: \"" + Beside + "\" is passed over, as ";
  const std::string Memory = "/memfd:jorvUpdateWindow";
  const struct {
    const char* What;
    std::function<void()> Stage;
    std::string Loaded;  // in the program's maps
    std::string Log;
  } Cases[] = {
      {"the build's own", [&] { Copy(Beside); }, Beside, ""},
      {"another build's",
       [&] {
         RunTool({OBJCOPY_PATH, "--update-section", ".note.gnu.build-id=" + (Dir / "other.note"),
                  LAYER_PATH, Beside});
       },
       Memory, Passed + "it is from another build of jorvUpdate\n"},
      {"group-writable",
       [&] {
         Copy(Beside);
         chmod(Beside.c_str(), 0664);
       },
       Memory, Passed + "it may be written by others than its owner\n"},
      {"a symbolic link",
       [&] {
         Copy(Dir / "elsewhere.so");
         std::filesystem::create_symlink(Dir / "elsewhere.so", Beside);
       },
       Memory, Passed + "it is a symbolic link\n"},
      {"none", [] {}, Memory, ""},
  };
  for (const auto& Case : Cases) {
    std::filesystem::remove(Beside);
    Case.Stage();
    const auto Program = Start();
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Case.What << ": " << Program->Errors();
    const std::string Maps = ReadFile("/proc/" + std::to_string(Program->Pid()) + "/maps");
    EXPECT_NE(Maps.find(Case.Loaded), std::string::npos) << Case.What;
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0) << Case.What;
    EXPECT_EQ(Program->Errors(), Case.Log) << Case.What;
  }

  // Filling the memory file past a file size limit is refused, not a kill: the news is
  // one line in the log, and the start ends with 1. The log is a pipe here, which the
  // limit does not touch.
  std::filesystem::remove(Beside);
  X->WatchMaps();
  const auto Refused = Start(
      {}, {}, {"bash", "-c", "set -o pipefail; (ulimit -f 0; exec \"$@\") 2>&1 | cat >&2", "bash"});
  EXPECT_EQ(Refused->Wait(), 1);
  EXPECT_EQ(Refused->Errors(),
            "jorvUpdate: Inkwell Editor: 1.0.0.11 is available (1.0.0.10 installed), but the "
            "window cannot be shown: cannot load the window layer from memory: cannot fill a "
            "memory file: File too large\n");
  EXPECT_FALSE(X->AnyWindowMapped());

  // A window and a report leave a fresh home as they found it.
  std::filesystem::create_directories(Dir / "home");
  const std::vector<std::string> FreshHome = {"HOME=" + (Dir / "home"), "XDG_CACHE_HOME",
                                              "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  for (const int Code : {200, 404}) {
    ReplyStatus = Code;
    const auto Program = Start({}, FreshHome);
    const Window Shown = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Shown, 0u) << Program->Errors();
    X->PressKeys({Code == 200 ? "Escape" : "Return"});
    EXPECT_EQ(Program->Wait(), 0);
    std::vector<std::string> Written;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir / "home"))
      Written.push_back(Entry.path());
    EXPECT_EQ(Written, std::vector<std::string>{}) << Code;
  }
}

// An icon that cannot be shown fails the start before the server is asked, with or
// without news, and fails the maker's dry run; an ordinary large one is shown.
TEST_F(EndToEnd, AnIconThatCannotBeShownIsReportedBeforeTheServerIsAsked) {
  std::atomic<int> Requests = 0;
  BeforeReply = [&](const std::string&) { ++Requests; };
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  const std::string Png = PngFile(48, 48);
  const struct {
    const char* What;
    std::string Contents;
    std::string Reason;  // empty: the window shows
  } Cases[] = {
      {"cut in half", Png.substr(0, Png.size() / 2), "the file ends before the picture does"},
      {"damaged image data", PatchedPng(Png, "IDAT", 1, std::string(1, '\0')),
       "its image data is damaged"},
      {"5000 pixels a side", PatchedPng(Png, "IHDR", 0, std::string("\0\0\x13\x88\0\0\x13\x88", 8)),
       "is 5000x5000 pixels, larger than 4096x4096"},
      {"2000 pixels a side", PngFile(2000, 2000), ""},
  };
  for (const auto& Case : Cases) {
    WriteFile(Dir / "app/icon.png", Case.Contents);
    for (const char* Installed : {"1.0.0.11", "1.0.0.10"}) {
      if (Case.Reason.empty() && Installed == std::string("1.0.0.11")) continue;
      WriteConfig(Installed, Server.Url("/check"), "icon.png");
      Requests = 0;
      const auto Program = Start();
      const Window Shown = X->WaitForWindow(Program->Pid());
      ASSERT_NE(Shown, 0u) << Case.What << ": " << Program->Errors();
      EXPECT_EQ(X->Title(Shown), Case.Reason.empty() ? "Inkwell Editor - jorvUpdate" : "jorvUpdate")
          << Case.What;
      EXPECT_EQ(Requests, Case.Reason.empty() ? 2 : 0) << Case.What;
      X->PressKeys({Case.Reason.empty() ? "Escape" : "Return"});
      EXPECT_EQ(Program->Wait(), 0);
      EXPECT_NE(Program->Errors().find(Case.Reason), std::string::npos)
          << Case.What << ": " << Program->Errors();
    }
    const auto Checked = Start({"--check"}, {"DISPLAY"});
    EXPECT_EQ(Checked->Wait(), Case.Reason.empty() ? 100 : 1) << Case.What;
    EXPECT_NE(Checked->Errors().find(Case.Reason), std::string::npos)
        << Case.What << ": " << Checked->Errors();
  }
}

// Without a display: what a maker or a script sees of each option.
TEST_F(EndToEnd, TheCommandLineServesMakersAndScripts) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  std::filesystem::create_directories(Dir / "elsewhere");
  WriteConfig("1.0.0.11", Server.Url("/check"), "", "elsewhere/other.xml");
  const std::string Other = Dir / "elsewhere/other.xml";
  Server.Server.Get("/moved", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_redirect("/check", 301);
  });
  Server.Server.Get("/three", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content(::Reply("1.0.0", "/download"), "text/xml");
  });
  // A server's value that would clear the screen, forge a line, turn text around, or
  // hold a byte that some terminals read as a control sequence.
  Server.Server.Get("/hostile", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content(
        ::Reply("1.0.0.11", "x\x1b[2Jy\nFAKE: z\u202Eexe.gpj\u202C \u2066caff\u00E8\u2069\u2028!"),
        "text/xml; charset=utf-8");
  });
  const struct {
    std::vector<std::string> Arguments;
    const char* Installed;  // beside the executable
    const char* Path;       // of the check address
    int Exit;
    std::vector<std::string> Output;  // texts it must print; for --version all it prints
    std::string Errors;               // a part of the one line, or empty
    std::vector<std::string> Environment = {};
  } Cases[] = {
      {{"--version"}, "1.0.0.10", "/check", 0, {"jorvUpdate 1.0.0.10"}, ""},
      {{"--help"}, "1.0.0.10", "/check", 0, {"  --check", "  --config=FILE", "Exit status:"}, ""},
      {{"--check"},
       "1.0.0.10",
       "/check",
       100,
       {"Installed version: 1.0.0.10", "HEAD:              status 200",
        "GET:               status 200", "Available version: 1.0.0.11",
        "Download page:     https://www.inkwell.example/download"},
       ""},
      {{"--check"}, "1.0.0.11", "/check", 0, {"Available version: 1.0.0.11"}, ""},
      // A release gate: no user would be offered a version that does not read.
      {{"--check"},
       "1.0.0.10",
       "/three",
       1,
       {"\nDownload link:     " + Server.Url("/download") + "\n",
        "\nDecision:          cannot decide, as the available version \"1.0.0\" in the reply of " +
            Server.Url("/three") + " has three numbers; write 1.0.0.0: no user would be offered"},
       "jorvUpdate: Inkwell Editor: the available version \"1.0.0\" in the reply of " +
           Server.Url("/three") + " has three numbers; write 1.0.0.0"},
      {{"--check"},
       "1.0.0.10",
       "/hostile",
       1,
       {"\nDownload page:     x[2JyFAKE: zexe.gpj caff\u00E8!\n"},
       "download link would open nothing",
       {"LC_ALL=C.UTF-8"}},
      {{"--check"},
       "1.0.0.10",
       "/hostile",
       1,
       {"\nDownload page:     x[2JyFAKE: zexe.gpj caff\\u00E8!\n"},
       "download link would open nothing",
       {"LC_ALL=C"}},
      {{"--reply", Dir / "reply.xml"}, "1.0.0.10", "/check", 2, {}, "--reply is only for --check"},
      {{"--check"},
       "1.0.0.10",
       "/missing",
       1,
       {"HEAD:              status 404"},
       "jorvUpdate: Inkwell Editor: HEAD " + Server.Url("/missing") + ": HTTP/1.1 404 Not Found"},
      {{"--check"},
       "1.0.0.10",
       "/moved",
       1,
       {"HEAD:              status 301"},
       "jorvUpdate: Inkwell Editor: HEAD " + Server.Url("/moved") +
           ": HTTP/1.1 301 Moved Permanently (Location: " + Server.Url("/check") + ")"},
      // The window run logs the same line; with --no-error-window it shows no report.
      {{"--no-error-window"},
       "1.0.0.10",
       "/missing",
       1,
       {},
       "jorvUpdate: Inkwell Editor: HEAD " + Server.Url("/missing") + ": HTTP/1.1 404 Not Found"},
      {{"--no-error-window"}, "1.0.0.11", "/check", 0, {}, ""},
      {{"--check", "--config", Other},
       "1.0.0.10",
       "/missing",
       0,
       {"Configuration:     " + Other, "Installed version: 1.0.0.11"},
       ""},
      // A file name is bytes: this one is not UTF-8, and once was read past its end.
      {{"--check", "--config", Dir / "caf\xE8\xFC.xml"},
       "1.0.0.10",
       "/check",
       1,
       {},
       "Cannot read"},
      {{"--bogus"}, "1.0.0.10", "/check", 2, {}, "--bogus"},
      // Only a window run takes GTK's options: a module named here would run its code.
      {{"--check", "--gtk-module=" + (Dir / "module.so")},
       "1.0.0.10",
       "/check",
       2,
       {},
       "--gtk-module"},
      {{"--help-gtk"}, "1.0.0.10", "/check", 0, {"--gtk-module"}, ""},
      {{"--config", ""}, "1.0.0.10", "/check", 2, {}, "--config needs a file name"},
      {{"--config"}, "1.0.0.10", "/check", 2, {}, "--config"},
      {{"--check", "extra"}, "1.0.0.10", "/check", 2, {}, "\"extra\""},
  };
  for (const auto& Case : Cases) {
    const std::string What = Case.Arguments[0] + " " + Case.Installed + " " + Case.Path;
    WriteConfig(Case.Installed, Server.Url(Case.Path));
    std::vector<std::string> Environment = Case.Environment;
    Environment.push_back("DISPLAY");
    const auto Program = Start(Case.Arguments, Environment);
    EXPECT_EQ(Program->Wait(), Case.Exit) << What << ": " << Program->Errors();
    const std::string Output = Program->Output();
    EXPECT_EQ(Output.find('\x1b'), std::string::npos) << What << ": " << Output;
    EXPECT_EQ(Output.find("AppIcon names"), std::string::npos) << "none is configured: " << Output;
    for (const std::string& Line : Case.Output)
      EXPECT_NE(Output.find(Line), std::string::npos) << What << ": " << Output;
    if (Case.Arguments[0] == "--version") {
      EXPECT_EQ(Output, Case.Output[0] + "\n");
    }
    const std::string Errors = Program->Errors();
    if (Case.Errors.empty()) {
      EXPECT_EQ(Errors, "") << What;
    } else {
      EXPECT_EQ(Errors.rfind("jorvUpdate: ", 0), 0u) << What << ": " << Errors;
      EXPECT_NE(Errors.find(Case.Errors), std::string::npos) << What << ": " << Errors;
      EXPECT_EQ(std::count(Errors.begin(), Errors.end(), '\n'), 1) << What << ": " << Errors;
    }
    if (Case.Exit == 2) {
      EXPECT_NE(Errors.find("--help"), std::string::npos) << What;
    }
  }
}

// A maker's dry run points at each mistake that would show badly or stop the check, and
// fails when the versions cannot be compared.
// A release gate fails where users would get the release wrongly, and checks a reply
// before it is published, from a file, without the server.
TEST_F(EndToEnd, TheReleaseGateStopsWhatWouldReachUsersWrongly) {
  const std::string File = Dir / "reply.xml";
  const std::string Mistaken =
      "<AppVersAvailable>1.0.0.11</AppVersAvailable><AppVersAvailable>1.0.0.12"
      "</AppVersAvailable><AppWebPage>https://dl.example/?a=1&amp;b=2</AppWebPage>";
  const std::string Unreachable = "https://127.0.0.1:1/check";
  const struct {
    const char* Fault;
    std::string CommentedOut;  // before the configuration
    std::string Reply;
    bool FromFile;
    int Exit;
    std::string Output;  // a part of it
    std::string Errors;  // a part of the one line, or empty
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
      {"a page that reads as a host", "", Reply("1.0.0.11", "download.html"), false, 1, "",
       "AppWebPage \"download.html\" has no scheme and is no relative address"},
      {"an old version commented out first", "<!-- <AppVersLocal>1.0.0.0</AppVersLocal> -->\n",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), false, 1, "",
       "AppVersLocal is taken from inside a comment"},
      {"a reply file, the server out of reach", "",
       Reply("1.0.0.11", "https://www.inkwell.example/download"), true, 100,
       "Reply:             " + File + ", in place of the check address's reply\n", ""},
      {"an undecided reply file", "", Reply("1.0.0", "https://www.inkwell.example/download"), true,
       1, "", "the available version \"1.0.0\" in the reply of " + Unreachable},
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
  };
  for (const auto& Case : Cases) {
    ReplyBody = Case.Reply;
    WriteFile(File, Case.Reply);
    WriteFile(
        Dir / "app/jorvUpdateConfig.xml",
        Case.CommentedOut +
            ConfigDocument({{"AppName", "Inkwell Editor"},
                            {"AppVersLocal", "1.0.0.10"},
                            {"AppUrlChk", Case.FromFile ? Unreachable : Server.Url("/check")}}));
    std::vector<std::string> Arguments = {"--check"};
    if (Case.FromFile) Arguments.insert(Arguments.end(), {"--reply", File});
    const auto Program = Start(Arguments, {"DISPLAY"});
    EXPECT_EQ(Program->Wait(), Case.Exit) << Case.Fault << ": " << Program->Errors();
    EXPECT_NE(Program->Output().find(Case.Output), std::string::npos)
        << Case.Fault << ": " << Program->Output();
    const std::string Errors = Program->Errors();
    EXPECT_EQ(Errors.empty(), Case.Errors.empty()) << Case.Fault << ": " << Errors;
    EXPECT_NE(Errors.find(Case.Errors), std::string::npos) << Case.Fault << ": " << Errors;
    EXPECT_LE(std::count(Errors.begin(), Errors.end(), '\n'), 1) << Case.Fault << ": " << Errors;
  }
}

TEST_F(EndToEnd, TheCheckWarnsOfMistakes) {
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
  EXPECT_EQ(Program->Wait(), 1) << Program->Errors();
  const std::string Output = Program->Output();
  const std::string Warning = "Warning:           ";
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
           Warning + "AppWebPage has blanks around it",
           "Decision:          cannot decide, as " + Config +
               " has no AppVersLocal; found "
               "<appVersLocal>",
       }) {
    EXPECT_NE(Output.find(Line), std::string::npos) << Line << "\n" << Output;
  }
  EXPECT_EQ(Output.find(Warning + "AppUrlChk"), std::string::npos) << "trimmed";
  EXPECT_EQ(Program->Errors(), "jorvUpdate: InkwellEditor: " + Config +
                                   " has no AppVersLocal; found <appVersLocal>; tag names are "
                                   "case-sensitive: write <AppVersLocal>\n");

  // A path of thousands of bytes is shortened in its middle, and each reason stays whole.
  std::string Deep = Dir.Path();
  while (Deep.size() < 3800)
    Deep += "/" + std::string(200, 'd');
  std::filesystem::create_directories(Deep);
  std::filesystem::copy_file(Config, Deep + "/jorvUpdateConfig.xml");
  const auto Far = Start({"--check", "--config", Deep + "/jorvUpdateConfig.xml"}, {"DISPLAY"});
  EXPECT_EQ(Far->Wait(), 1) << Far->Errors();
  EXPECT_NE(Far->Output().find("/jorvUpdateConfig.xml, line 4: <AppDesc> appears 2 times; the "
                               "first pair wins, so \" An editor \" is used\n"),
            std::string::npos)
      << Far->Output();
  const std::string Reason =
      "/jorvUpdateConfig.xml has no AppVersLocal; found <appVersLocal>; "
      "tag names are case-sensitive: write <AppVersLocal>\n";
  const std::string Errors = Far->Errors();
  EXPECT_TRUE(Errors.size() > Reason.size() &&
              Errors.compare(Errors.size() - Reason.size(), Reason.size(), Reason) == 0)
      << Errors;
}

// With a display: GTK's own options, --config with its icon, and the report's line.
TEST_F(EndToEnd, TheWindowRunTakesGtkOptionsAndLogsItsReport) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto OnDisplay = Start({"--display", X->DisplayName()}, {"DISPLAY"});
  const Window Client = X->WaitForWindow(OnDisplay->Pid());
  ASSERT_NE(Client, 0u) << OnDisplay->Errors();
  X->Close(Client);
  EXPECT_EQ(OnDisplay->Wait(), 0);
  EXPECT_EQ(OnDisplay->Errors(), "");

  std::filesystem::create_directories(Dir / "elsewhere");
  WriteFile(Dir / "elsewhere/broken.png", "not a picture");
  WriteConfig("1.0.0.10", Server.Url("/check"), "broken.png", "elsewhere/other.xml");
  const auto Configured = Start({"--config=" + (Dir / "elsewhere/other.xml")});
  const Window Report = X->WaitForWindow(Configured->Pid());
  ASSERT_NE(Report, 0u) << Configured->Errors();
  X->PressKeys({"Return"});
  EXPECT_EQ(Configured->Wait(), 0);
  const std::string Line = "jorvUpdate: Inkwell Editor: Cannot load the picture: \"" +
                           (Dir / "elsewhere/broken.png") +
                           "\" is not a raster picture; only PNG, JPEG, GIF, BMP, ICO and the "
                           "like are read\n";
  EXPECT_EQ(Configured->Errors(), Line);

  // Where the maker asks for no error window, as at login before the network is up, a
  // failure is only a line in the log; a newer version still shows the window.
  X->WatchMaps();
  const auto Quiet =
      Start({"--no-error-window", "--config=" + (Dir / "elsewhere/other.xml")}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(Quiet->Wait(), 1);
  EXPECT_EQ(Quiet->Errors(), Line);
  EXPECT_FALSE(X->AnyWindowMapped());
  const auto Newer = Start({"--no-error-window"});
  const Window Shown = X->WaitForWindow(Newer->Pid());
  ASSERT_NE(Shown, 0u) << Newer->Errors();
  X->Close(Shown);
  EXPECT_EQ(Newer->Wait(), 0);
}

}  // namespace
