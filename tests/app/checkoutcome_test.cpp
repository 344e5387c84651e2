// The check's outcomes as a user meets them: silent, a line in the log, no display, closed
// standard streams, an upgrade under way, a gone folder, a locale, an icon that cannot be
// shown.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "endtoend.h"

namespace {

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
  X->Focus(Report);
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
  X->Focus(Report);
  X->PressKeys({"Return"});
  EXPECT_EQ(Program->Wait(), 0);
  EXPECT_NE(Program->Errors().find("Fatal error reading PNG image file"), std::string::npos)
      << Program->Errors();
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
      // Its decoder stops without saying why, which gdk-pixbuf would warn of in the log.
      {"a PNM of 5000 pixels a side", "P6\n5000 5000\n255\n" + std::string(4096, '\x7f'),
       "is 5000x5000 pixels, larger than 4096x4096"},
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
      X->Focus(Shown);
      X->PressKeys({Case.Reason.empty() ? "Escape" : "Return"});
      EXPECT_EQ(Program->Wait(), 0);
      EXPECT_NE(Program->Errors().find(Case.Reason), std::string::npos)
          << Case.What << ": " << Program->Errors();
    }
    const auto Checked = Start({"--check"}, {"DISPLAY"});
    EXPECT_EQ(Checked->Wait(), Case.Reason.empty() ? 100 : 1) << Case.What;
    const std::string Errors = Checked->Errors();
    EXPECT_NE(Errors.find(Case.Reason), std::string::npos) << Case.What << ": " << Errors;
    EXPECT_LE(std::count(Errors.begin(), Errors.end(), '\n'), 1) << Case.What << ": " << Errors;
  }
}

// An executable in a folder others may write, as /tmp: a configuration or an icon another
// user may have put there, or may change, is refused with the reason and the mend, and
// no window shows their texts and links. One in the user's own group stays readable.
TEST_F(EndToEnd, AFileAnotherUserMayHavePutThereIsRefused) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  chmod((Dir / "app").c_str(), 01777);
  const std::string Config = Dir / "app/jorvUpdateConfig.xml";
  const std::string Icon = Dir / "app/icon.png";
  const std::string Others = "other users may change it; make it writable by its owner alone";
  const struct {
    const char* What;
    mode_t ConfigMode;
    mode_t IconMode;
    int Exit;
    std::string Errors;  // a part of the one line
  } Cases[] = {
      {"a configuration others may write", 0666, 0644, 1, "\"" + Config + "\": " + Others},
      {"an icon others may write", 0644, 0646, 1, "\"" + Icon + "\": " + Others},
      {"both the user's own group's", 0664, 0664, 100, ""},
  };
  for (const auto& Case : Cases) {
    WriteConfig("1.0.0.10", Server.Url("/check"), "icon.png");
    WriteFile(Icon, PngFile(48, 48));
    chown(Config.c_str(), geteuid(), getegid());
    chown(Icon.c_str(), geteuid(), getegid());
    chmod(Config.c_str(), Case.ConfigMode);
    chmod(Icon.c_str(), Case.IconMode);
    const auto Checked = Start({"--check"}, {"DISPLAY"});
    EXPECT_EQ(Checked->Wait(), Case.Exit) << Case.What << ": " << Checked->Errors();
    EXPECT_NE(Checked->Errors().find(Case.Errors), std::string::npos)
        << Case.What << ": " << Checked->Errors();
  }
}

// The same with a file of another user's, which only root can make here.
TEST_F(EndToEnd, AnotherUsersConfigurationIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's here";
  chmod((Dir / "app").c_str(), 01777);
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const std::string Config = Dir / "app/jorvUpdateConfig.xml";
  ASSERT_EQ(chown(Config.c_str(), 65534, 65534), 0);
  const auto Checked = Start({"--check"}, {"DISPLAY"});
  EXPECT_EQ(Checked->Wait(), 1);
  EXPECT_NE(Checked->Errors().find("\"" + Config + "\": it belongs to user "), std::string::npos)
      << Checked->Errors();
  EXPECT_NE(Checked->Errors().find("(65534), not to you or root, so another user may have put it "
                                   "there; remove it, or if it is meant to be read, make it "
                                   "yours or root's (chown)"),
            std::string::npos)
      << Checked->Errors();
  EXPECT_EQ(Server.Requests().size(), 0u) << "their address is never fetched";
}

}  // namespace
