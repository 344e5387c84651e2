#include "checkcommand.h"

#include <cstdio>
#include <exception>
#include <string>

#include "errorreport.h"
#include "getvers_lin.h"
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

bool IsVersion(const std::string& Text) {
  TVersionQuad Quad{};
  return ExtractVersionQuad(Text, Quad);
}

std::string Decision(bool Newer, const std::string& RemoteAppVers,
                     const std::string& LocalAppVers) {
  if (Newer) return "a newer version is available: the window would be shown";
  for (const std::string* Version : {&RemoteAppVers, &LocalAppVers}) {
    if (!IsVersion(*Version)) {
      return "no newer version, as \"" + OneLine(*Version, 50) +
             "\" is not four dotted numbers: jorvUpdate would end silently";
    }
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
    Report("Check address", ShownAddress(ConfigurationValue("AppUrlChk")));
    const char* Method = "HEAD";  // the check asks with HEAD first, then GET
    Check.OnReply = [&](long Code) {
      Report(Method, "status " + std::to_string(Code));
      Method = "GET";
    };
    Check.AskServer();
    Report("Available version", Check.RemoteAppVers);
    Report("Download page", Check.AppWebPage);
    Report("Decision", Decision(Check.Newer(), Check.RemoteAppVers, Check.LocalAppVers));
    std::fflush(stdout);
    return Check.Newer() ? 100 : 0;
  } catch (const std::exception& Error) {
    std::fflush(stdout);
    WriteLogLine("jorvUpdate", Error.what());
    return 1;
  }
}
