#pragma once

// The end-to-end tests' fixture: the built jorvUpdate staged with a configuration and a
// loopback server, on a private X server, with a default browser that records what it is
// given; and what the tests share.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designpoints.h"
#include "process.h"
#include "testserver.h"
#include "testutil.h"
#include "xsession.h"

// What a link to an address written in the build opens.
extern const std::string VendorHomePage;
extern const std::string ProductPage;

// A check reply that offers Version, with WebPage as its download page.
std::string Reply(const std::string& Version, const std::string& WebPage);

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The staged folders are the owner's alone whatever the builder's umask: the loader
    // rightly passes over a layer in a folder that others may write.
    umask(022);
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
    Argv.push_back(Dir / (App + "/jorvUpdate"));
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

  // The client's _NET_WM_ICON as its images, by width: each is its pixels as ARGB, a
  // transparent pixel as 0 whatever colour it keeps.
  std::map<long, std::vector<long>> IconImages(Window Client) {
    const std::vector<long> Property = X->Cardinals(Client, "_NET_WM_ICON");
    std::map<long, std::vector<long>> Images;
    for (std::size_t At = 0; At + 2 <= Property.size();) {
      const long Width = Property[At];
      const auto Pixels = static_cast<std::size_t>(Width * Property[At + 1]);
      if (Pixels > Property.size() - At - 2) break;
      // Xlib widens each 32-bit value to a long with its sign.
      std::vector<long>& Image = Images[Width];
      for (std::size_t Pixel = At + 2; Pixel < At + 2 + Pixels; ++Pixel) {
        const long Argb = Property[Pixel] & 0xFFFFFFFFL;
        Image.push_back(Argb >> 24 == 0 ? 0 : Argb);
      }
      At += 2 + Pixels;
    }
    return Images;
  }

  void ClickLink(Window Client, const char* Link) {
    ExpectOpens([&] { Click(Client, Link); }, Link);
  }

  void OpenWithKey(const char* Key) {
    ExpectOpens([&] { X->PressKeys({Key}); }, Key);
  }

  TTempDir Dir;
  // The folder in Dir whose jorvUpdate Start runs.
  std::string App = "app";

  // Stages a copy of jorvUpdate for another application, in a folder of its own, whose
  // check address is Url: what Start runs from now on.
  void StageOtherApplication(const std::string& Url) {
    std::filesystem::create_directories(Dir / "other");
    std::filesystem::copy_file(JORVUPDATE_PATH, Dir / "other/jorvUpdate");
    WriteConfig("1.0.0.10", Url, "", "other/jorvUpdateConfig.xml");
    App = "other";
  }
  std::unique_ptr<TXSession> X;
  int ReplyStatus = 200;
  std::string ReplyBody;
  // Runs on the server's thread before each reply, with the request's method.
  std::function<void(const std::string&)> BeforeReply;
  // Last, so that it stops before what its handlers use goes.
  TTestServer Server;
};
