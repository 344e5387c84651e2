// A later start about the same configuration: one window at a time.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "claimsquatter.h"
#include "endtoend.h"
#include "instancelock.h"

namespace {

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

// A window left on another desktop is out of sight: a second start (an autostart entry, a
// timer, the application opened again) brings it to the one the person is on, above the
// window they type in, and leaves their keys there: no link opens, Chiudi is not pressed.
TEST_F(EndToEnd, ASecondStartBringsTheWindowToTheCurrentDesktop) {
  const auto First = StartNewer("https://www.inkwell.example/download");
  const Window Shown = X->WaitForWindow(First->Pid());
  ASSERT_NE(Shown, 0u) << First->Errors();
  X->SwitchDesktop(1);
  const Window Typing = X->OpenTypingWindow();
  const auto Second = Start();
  EXPECT_EQ(Second->Wait(), 0) << Second->Errors();
  EXPECT_TRUE(
      WaitUntil([&] { return X->Cardinals(Shown, "_NET_WM_DESKTOP") == std::vector<long>{1}; }));
  X->SyncWithWindowManager();
  const int Before = X->KeyPresses();
  for (const char* Key : {"Tab", "space", "Tab", "space", "Return"})
    X->PressKeys({Key});
  EXPECT_TRUE(WaitUntil([&] { return X->KeyPresses() == Before + 5; }));
  EXPECT_EQ(X->ActiveWindow(), Typing);
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  EXPECT_TRUE(First->Running());
  const std::vector<long> Stacked = X->Cardinals(X->Root(), "_NET_CLIENT_LIST_STACKING");
  const auto Place = [&](Window Client) {
    return std::find(Stacked.begin(), Stacked.end(), long(Client)) - Stacked.begin();
  };
  EXPECT_GT(Place(Shown), Place(Typing)) << "the news stands above";
  X->Close(Shown);
  EXPECT_EQ(First->Wait(), 0);
}

// Put on every desktop and minimised, the window shows again, and stays on every desktop.
TEST_F(EndToEnd, ASecondStartShowsAMinimisedWindowWhereItWas) {
  const auto First = StartNewer("https://www.inkwell.example/download");
  const Window Shown = X->WaitForWindow(First->Pid());
  ASSERT_NE(Shown, 0u) << First->Errors();
  const long EveryDesktop = 0xFFFFFFFF;
  X->MoveToDesktop(Shown, EveryDesktop);
  X->Minimise(Shown);
  const auto Second = Start();
  EXPECT_EQ(Second->Wait(), 0) << Second->Errors();
  EXPECT_TRUE(WaitUntil([&] { return !HasState(Shown, "_NET_WM_STATE_HIDDEN"); }));
  const std::vector<long> On = X->Cardinals(Shown, "_NET_WM_DESKTOP");
  ASSERT_EQ(On.size(), 1u);
  EXPECT_EQ(On[0] & EveryDesktop, EveryDesktop) << "Xlib gives the 32 bits with their sign";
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

}  // namespace
