// The command line, as makers and scripts use it.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "endtoend.h"

namespace {

// Without a display: what a maker or a script sees of each option.
TEST_F(EndToEnd, TheCommandLineServesMakersAndScripts) {
  TTempDir Locales;
  RunTool({"localedef", "-i", "it_IT", "-f", "UTF-8", Locales / "it_IT.UTF-8"});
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
    std::vector<std::string> Launcher = {};  // as Start takes it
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
      // A maker's tools refuse what they do not know, with or without a window layer
      // to load.
      {{"--check", "--bogus"}, "1.0.0.10", "/check", 2, {}, "Unknown option --bogus"},
      {{"--version", "--bogus"}, "1.0.0.10", "/check", 2, {}, "Unknown option --bogus"},
      {{"--check", "--bogus"},
       "1.0.0.10",
       "/check",
       2,
       {},
       "Unknown option --bogus",
       {},
       {"bash", "-c", "set -o pipefail; (ulimit -f 0; exec \"$@\") 2>&1 | cat >&2", "bash"}},
      // Every message is English, GLib's own among them.
      {{"--check", "--bogus"},
       "1.0.0.10",
       "/check",
       2,
       {},
       "Unknown option --bogus",
       {"LOCPATH=" + Locales.Path(), "LANG=it_IT.UTF-8", "LANGUAGE=it"}},
      // Only a window run takes GTK's options: a module named here would run its code.
      {{"--check", "--gtk-module=" + (Dir / "module.so")},
       "1.0.0.10",
       "/check",
       2,
       {},
       "--gtk-module"},
      {{"--check", "--display", ":5"},
       "1.0.0.10",
       "/check",
       2,
       {},
       "Unknown option --display (GTK's options, such as --display, have no use with --check)"},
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
    const auto Program = Start(Case.Arguments, Environment, Case.Launcher);
    EXPECT_EQ(Program->Wait(), Case.Exit) << What << ": " << Program->Errors();
    const std::string Output = Program->Output();
    EXPECT_EQ(Output.find('\x1b'), std::string::npos) << What << ": " << Output;
    EXPECT_EQ(Output.find("AppIcon names"), std::string::npos) << "none is configured: " << Output;
    for (const std::string& Line : Case.Output)
      EXPECT_NE(Output.find(Line), std::string::npos) << What << ": " << Output;
    if (Case.Arguments[0] == "--version" && Case.Exit == 0) {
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
  // GTK's options alone: nothing of the program's own help, which points at them.
  const auto GtkHelp = Start({"--help-gtk"}, {"DISPLAY"});
  EXPECT_EQ(GtkHelp->Wait(), 0);
  EXPECT_EQ(GtkHelp->Output().find("--help-gtk"), std::string::npos) << GtkHelp->Output();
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
  X->Focus(Report);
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

// An argument that is neither the program's nor GTK's, as a launcher passes ("%U",
// "-psn_0_1234") or a person mistypes, never costs the news: it is named in the log, and
// the check goes on, with a loadable window layer or without one.
TEST_F(EndToEnd, AStrayArgumentIsLoggedAndTheNewsStillComes) {
  ReplyBody = Reply("1.0.0.11", "https://www.inkwell.example/download");
  WriteConfig("1.0.0.10", Server.Url("/check"));
  const auto Ignored = [](const std::string& Argument) {
    return "jorvUpdate: the argument \"" + Argument +
           "\" is ignored: it is no option of jorvUpdate's or GTK's\n";
  };
  for (const std::vector<std::string>& Arguments :
       {std::vector<std::string>{"foo"},
        {"%U"},
        {"-psn_0_1234"},
        {"--chek"},
        {"--config", Dir / "app/jorvUpdateConfig.xml", "--", "--check"}}) {
    const auto Program = Start(Arguments);
    const Window Shown = X->WaitForWindow(Program->Pid());
    ASSERT_NE(Shown, 0u) << Arguments[0] << ": " << Program->Errors();
    X->Close(Shown);
    EXPECT_EQ(Program->Wait(), 0) << Arguments[0];
    EXPECT_EQ(Program->Errors(), Ignored(Arguments.back())) << Arguments[0];
  }
  // Where the layer cannot even be put into memory: the news in the log all the same.
  X->WatchMaps();
  const auto Unloadable =
      Start({"--chek"}, {},
            {"bash", "-c", "set -o pipefail; (ulimit -f 0; exec \"$@\") 2>&1 | cat >&2", "bash"});
  EXPECT_EQ(Unloadable->Wait(), 1);
  EXPECT_EQ(Unloadable->Errors(),
            Ignored("--chek") +
                "jorvUpdate: Inkwell Editor: 1.0.0.11 is available (1.0.0.10 installed), but the "
                "window cannot be shown: cannot load the window layer from memory: cannot fill a "
                "memory file: File too large\n");
  EXPECT_FALSE(X->AnyWindowMapped());
}

}  // namespace
