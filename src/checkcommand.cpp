#include "checkcommand.h"

#include <glib.h>

#include <cstdio>
#include <exception>
#include <string>

#include "errorreport.h"
#include "textcodec.h"
#include "textlimit.h"
#include "updatecheck.h"

namespace {

// Values come from files and servers: one line each, in the terminal's encoding, so none
// can rewrite the terminal or turn a line around.
void Report(const char* What, const std::string& Value) {
  std::printf("%-18s %s\n", (std::string(What) + ":").c_str(),
              Value.empty() ? "(empty)" : LocaleText(OneLine(Value, 200)).c_str());
}

// A value the window shows as it is: a line break or blanks around it show badly.
void WarnOfLayout(const char* Tag, const std::string& Value) {
  if (Value.find_first_of("\r\n") != std::string::npos) {
    Report("Warning", std::string(Tag) +
                          " holds a line break: the window would show it on more "
                          "than one line");
  } else if (TrimBlanks(Value).size() != Value.size()) {
    Report("Warning", std::string(Tag) + " has blanks around it: the window would show them");
  }
}

void WarnOfConfiguration(const TUpdateCheck& Check) {
  const std::string File = DisplayFileName(ConfigurationPath());
  for (const char* Tag : {"AppUrlChk", "AppVersLocal"}) {
    if (TrimBlanks(ConfigurationValue(Tag)).empty()) {
      Report("Warning", File + " has no " + Tag + ", which the check needs");
    }
  }
  if (g_ascii_strncasecmp(CheckAddress().c_str(), "http://", 7) == 0) {
    Report("Warning",
           "the check address is plain http: anyone on the path can change the reply, and so "
           "the download page that users are sent to; publish it over https");
  }
  if (!ConfigurationValue("AppIcon").empty() && !Check.Icon) {
    Report("Warning", "AppIcon names " + DisplayFileName(ConfiguredIconPath()) +
                          ", which is not there: the window shows jorvUpdate's own icon");
  }
  WarnOfLayout("AppName", Check.AppName);
  WarnOfLayout("AppDesc", Check.AppDesc);
  WarnOfLayout("AppVersLocal", Check.LocalAppVers);
}

std::string Decision(const TUpdateCheck& Check) {
  if (Check.Newer()) return "a newer version is available: the window would be shown";
  const std::string Undecided = Check.Undecided();
  if (!Undecided.empty()) {
    return "no newer version, as " + Undecided +
           ": jorvUpdate would end silently and say so on stderr";
  }
  return "no newer version: jorvUpdate would end silently";
}

}  // namespace

int RunCheckCommand() {
  try {
    Report("Configuration", DisplayFileName(ConfigurationPath()));
    TUpdateCheck Check;
    Check.ReadConfiguration();
    Report("Installed version", Check.LocalAppVers);
    Report("Check address", ShownAddress(CheckAddress()));
    WarnOfConfiguration(Check);
    const char* Method = "HEAD";  // the check asks with HEAD first, then GET
    Check.OnReply = [&](long Code) {
      Report(Method, "status " + std::to_string(Code));
      Method = "GET";
    };
    Check.AskServer();
    Report("Available version", Check.RemoteAppVers);
    Report("Download page", Check.AppWebPage);
    WarnOfLayout("AppVersAvailable", Check.RemoteAppVers);
    WarnOfLayout("AppWebPage", Check.AppWebPage);
    Report("Decision", Decision(Check));
    std::fflush(stdout);
    return Check.Newer() ? 100 : 0;
  } catch (const std::exception& Error) {
    std::fflush(stdout);
    WriteLogLine("jorvUpdate", ConfiguredAppName(), LogMessageOf(Error));
    return 1;
  }
}
