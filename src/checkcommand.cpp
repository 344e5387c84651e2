#include "checkcommand.h"

#include <cstdio>
#include <exception>
#include <string>

#include "errorreport.h"
#include "getvers_lin.h"
#include "tagtext.h"
#include "textlimit.h"
#include "updatecheck.h"

namespace {

// Values come from files and servers: one line each, so none can rewrite the terminal.
void Report(const char* What, const std::string& Value) {
  std::printf("%-18s %s\n", (std::string(What) + ":").c_str(),
              Value.empty() ? "(empty)" : OneLine(Value, 200).c_str());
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
    Report("Configuration", ConfigurationPath());
    LoadConfiguration();
    const std::string LocalAppVers = ConfigurationValue("AppVersLocal");
    Report("Installed version", LocalAppVers);
    Report("Check address", ShownAddress(ConfigurationValue("AppUrlChk")));
    THttpClient Client;
    SetUpCheckClient(Client);
    const char* Method = "HEAD";  // the check asks with HEAD first, then GET
    Client.OnWorkEnd = [&] {
      Report(Method, "status " + std::to_string(Client.ResponseCode()));
      Method = "GET";
    };
    const std::string Reply = FetchCheckReply(Client);
    const std::string RemoteAppVers = GetValueFromTag("AppVersAvailable", Reply);
    Report("Available version", RemoteAppVers);
    Report("Download page", GetValueFromTag("AppWebPage", Reply));
    const bool Newer = NewerVersion(RemoteAppVers, LocalAppVers);
    Report("Decision", Decision(Newer, RemoteAppVers, LocalAppVers));
    std::fflush(stdout);
    return Newer ? 100 : 0;
  } catch (const std::exception& Error) {
    std::fflush(stdout);
    std::fprintf(stderr, "jorvUpdate: %s\n", ErrorLogText(Error.what()).c_str());
    return 1;
  }
}
