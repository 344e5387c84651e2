// The news window as a user meets it: where and how it shows, and what each link and key
// does.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "endtoend.h"

namespace {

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
  std::vector<long> IconWidths;
  for (const auto& Each : IconImages(Client))
    IconWidths.push_back(Each.first);
  EXPECT_EQ(IconWidths, (std::vector<long>{16, 24, 32, 48, 64, 128}));

  // A stray Return presses nothing: the click after it is still handled.
  X->Focus(Client);
  X->PressKeys({"Return"});
  ClickLink(Client, "Label5");
  EXPECT_TRUE(Program->Running());
  Click(Client, "Button1");
  EXPECT_EQ(Program->Wait(), 0);
}

// A start no one asked for, from a log-in or a timer, finds a person typing elsewhere:
// their keys stay theirs, and the news, or the report, waits above for them.
TEST_F(EndToEnd, AWindowThatAppearsByItselfLeavesTheKeysWhereThePersonTypes) {
  const Window Typing = X->OpenTypingWindow();
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  for (const int Code : {200, 404}) {
    ReplyStatus = Code;
    const auto Program = Start();
    const Window Shown = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Shown, 0u) << Program->Errors();
    const int Before = X->KeyPresses();
    for (const char* Key : {"Tab", "space", "Return", "Escape"})
      X->PressKeys({Key});
    EXPECT_TRUE(WaitUntil([&] { return X->KeyPresses() == Before + 4; })) << Code;
    EXPECT_EQ(X->ActiveWindow(), Typing) << Code;
    EXPECT_TRUE(Program->Running()) << Code;
    EXPECT_EQ(Opened(), std::vector<std::string>{}) << Code;
    X->Close(Shown);
    EXPECT_EQ(Program->Wait(), 0) << Code;
  }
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

// A desktop's settings daemon may start after the window, or a person changes the scaling
// while it is open: the window is laid out again at the new scale, centred again.
TEST_F(EndToEnd, TheWindowFollowsAResolutionChangeWhileItIsOpen) {
  X->SetDesktopSettings("Xft/DPI 98304\n");
  const auto Program = StartNewer("https://www.inkwell.example/download");
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();
  const TXSession::TGeometry Screen = X->ScreenSize();
  // Its size, and centred in its frame; false when it does not come.
  const auto Becomes = [&](int Width, int Height) {
    TXSession::TGeometry Now;
    const bool Came = WaitUntil([&] {
      Now = X->Geometry(Client);
      const std::vector<long> Frame = X->Cardinals(Client, "_NET_FRAME_EXTENTS");
      return Frame.size() == 4 && Now.Width == Width && Now.Height == Height &&
             std::abs(Now.X - Frame[0] - (Screen.Width - Frame[0] - Frame[1] - Width) / 2) <= 1 &&
             std::abs(Now.Y - Frame[2] - (Screen.Height - Frame[2] - Frame[3] - Height) / 2) <= 1;
    });
    EXPECT_TRUE(Came) << Now.Width << "x" << Now.Height << " at " << Now.X << "," << Now.Y;
    return Came;
  };
  ASSERT_TRUE(Becomes(374, 299));
  const TClickPoint Name = ClickPoint("Lappname");
  const auto NameRows = [&](int Scale) {
    return X->DarkRows(Client, Scale * (Name.X - 10), Scale * (Name.Y - 8), Scale * 150,
                       Scale * 18);
  };
  int Before = 0;
  ASSERT_TRUE(WaitUntil([&] { return (Before = NameRows(1)) > 0; }));

  X->SetDesktopSettings("Xft/DPI 196608\n");
  Becomes(748, 598);
  int After = 0;
  EXPECT_TRUE(WaitUntil([&] { return (After = NameRows(2)) > 1.75 * Before; }))
      << Before << " and " << After << " rows";
  X->SetDesktopSettings("Xft/DPI 98304\n");
  Becomes(374, 299);
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);
}

// A news window, then another configuration's error report: the report stands where the
// whole of it can be seen, not under the news window, which is kept above.
TEST_F(EndToEnd, AReportStandsClearOfANewsWindow) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto News = Start();
  const Window NewsWindow = X->WaitForWindow(News->Pid());
  ASSERT_NE(NewsWindow, 0u) << News->Errors();
  StageOtherApplication(Server.Url("/missing"));
  const auto Failed = Start();
  const Window Report = X->WaitForWindow(Failed->Pid());
  ASSERT_NE(Report, 0u) << Failed->Errors();
  ASSERT_EQ(X->Title(Report), "jorvUpdate");
  // Each window's frame.
  const auto Frame = [&](Window Client) {
    TXSession::TGeometry Inside = X->Geometry(Client);
    const std::vector<long> Extents = X->Cardinals(Client, "_NET_FRAME_EXTENTS");
    if (Extents.size() == 4) {
      Inside.X -= int(Extents[0]);
      Inside.Y -= int(Extents[2]);
      Inside.Width += int(Extents[0] + Extents[1]);
      Inside.Height += int(Extents[2] + Extents[3]);
    }
    return Inside;
  };
  const TXSession::TGeometry A = Frame(NewsWindow);
  const TXSession::TGeometry B = Frame(Report);
  EXPECT_TRUE(A.X + A.Width <= B.X || B.X + B.Width <= A.X || A.Y + A.Height <= B.Y ||
              B.Y + B.Height <= A.Y)
      << A.X << "," << A.Y << " " << A.Width << "x" << A.Height << " and " << B.X << "," << B.Y
      << " " << B.Width << "x" << B.Height;
  X->Close(NewsWindow);
  X->Close(Report);
  EXPECT_EQ(News->Wait(), 0);
  EXPECT_EQ(Failed->Wait(), 0);
}

// A window the person moved stays where they put it when the desktop changes: only one
// nobody moved is centred again.
TEST_F(EndToEnd, AMovedWindowStaysWhereThePersonPutIt) {
  X->SetDesktopSettings("Xft/DPI 98304\n");
  const auto Program = StartNewer("https://www.inkwell.example/download");
  const Window Client = X->WaitForWindow(Program->Pid());
  ASSERT_NE(Client, 0u) << Program->Errors();
  X->Move(Client, 20, 30);
  X->SetDesktopSettings("Xft/DPI 196608\n");
  TXSession::TGeometry Now;
  EXPECT_TRUE(WaitUntil([&] {
    Now = X->Geometry(Client);
    const std::vector<long> Frame = X->Cardinals(Client, "_NET_FRAME_EXTENTS");
    return Frame.size() == 4 && Now.Width == 748 && Now.X - Frame[0] == 20 &&
           Now.Y - Frame[2] == 30;
  })) << Now.Width
      << "x" << Now.Height << " at " << Now.X << "," << Now.Y;
  X->Close(Client);
  EXPECT_EQ(Program->Wait(), 0);
}

// Two configurations with news at once: the second window stands clear of the first.
TEST_F(EndToEnd, TwoApplicationsWindowsCanBothBeSeen) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto First = Start();
  const Window FirstWindow = X->WaitForWindow(First->Pid());
  ASSERT_NE(FirstWindow, 0u) << First->Errors();
  StageOtherApplication(Server.Url("/check"));
  const auto Second = Start();
  const Window SecondWindow = X->WaitForWindow(Second->Pid());
  ASSERT_NE(SecondWindow, 0u) << Second->Errors();
  const TXSession::TGeometry Under = X->Geometry(FirstWindow);
  const TXSession::TGeometry Over = X->Geometry(SecondWindow);
  // The first one's title bar and left edge stay in view.
  EXPECT_GE(Over.X - Under.X, 24) << Under.X << " and " << Over.X;
  EXPECT_GE(Over.Y - Under.Y, 24) << Under.Y << " and " << Over.Y;
  for (const Window Each : {FirstWindow, SecondWindow})
    X->Close(Each);
  EXPECT_EQ(First->Wait(), 0);
  EXPECT_EQ(Second->Wait(), 0);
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

  X->Focus(Client);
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
  const Window Shown = X->WaitForWindow(Again->Pid());
  ASSERT_NE(Shown, 0u) << Again->Errors();
  X->Focus(Shown);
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
  // Without a browser, every link shows as text, and the log says why as the window shows;
  // a click on one asks for nothing. The desktop's browsers are read as a start, so each
  // half is a start of its own.
  std::filesystem::rename(Dir / "data/applications/fakebrowser.desktop", Dir / "fakebrowser");
  {
    const auto Program = StartNewer("file:///etc/passwd");
    const Window Client = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Client, 0u) << Program->Errors();
    for (const char* Line : {"the download link opens nothing, as only http and https addresses",
                             "the vendor's link opens nothing, as no browser is registered"}) {
      EXPECT_NE(Program->Errors().find(Line), std::string::npos) << Program->Errors();
    }
    Click(Client, "Lappwebpage");
    Click(Client, "Label5");
    X->Close(Client);
    EXPECT_EQ(Program->Wait(), 0);
    EXPECT_EQ(Program->Errors().find("Cannot open"), std::string::npos) << Program->Errors();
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

}  // namespace
