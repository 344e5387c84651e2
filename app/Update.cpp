#include <curl/curl.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "application.h"
#include "checkcommand.h"
#include "commandline.h"
#include "getvers.h"
#include "getvers_lin.h"
#include "instancelock.h"
#include "logline.h"
#include "mainhttcptest.h"
#include "standardstreams.h"
#include "updatecheck.h"

namespace {

// libcurl's global state, set up once for the whole program.
struct TCurlGlobal {
  const bool Ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  ~TCurlGlobal() {
    if (Ready) curl_global_cleanup();
  }
};

// What the window layer needs of the check to show its news or its failure.
void SetUpApplication(const TUpdateCheck& Check, const TCommandLine& Options) {
  Application.Title = "jorvUpdate";
  // A session's log holds lines of many applications' copies: each names its own.
  Application.Subject = Check.Conf.Value("AppName");
  Application.ErrorWindow = !Options.NoErrorWindow;
  if (!Check.Conf.Path().empty())
    Application.WindowKey = WindowClaimKey(Check.Conf.Path(), Options.Display);
}

}  // namespace

int main(int Argc, char** Argv) {
  if (!OpenClosedStandardStreams()) return 1;
  TCommandLine Options;
  try {
    Options = ParseCommandLine(Argc, Argv);
  } catch (const TUsageError& Error) {
    WriteLogLine("jorvUpdate", "", std::string(Error.what()) + "; see \"jorvUpdate --help\"");
    return 2;
  }
  if (!Options.Help.empty()) {
    std::fputs(Options.Help.c_str(), stdout);
    return FinishOutput(0);
  }
  if (Options.Version) {
    try {
      std::string OwnPath;
      std::printf("jorvUpdate %s\n", GetVersion(OwnPath).c_str());
      return FinishOutput(0);
    } catch (const std::exception& Error) {
      WriteLogLine("jorvUpdate", "", Error.what());
      return 1;
    }
  }
  const TCurlGlobal Curl;
  if (!Curl.Ready) {
    std::fputs("jorvUpdate: cannot initialise libcurl\n", stderr);
    return 1;
  }
  if (Options.Check) return RunCheckCommand(Options.ConfigFile, Options.ReplyFile);

  // The check comes first and needs no display: most starts find nothing newer and end
  // here, at login too, without touching the X server or the window layer. The window is
  // built only to be shown, and a failure's report opens the display for itself.
  auto Check = std::make_unique<TUpdateCheck>(Options.ConfigFile);
  try {
    Check->ReadConfiguration();
    Check->AskServer();
  } catch (const std::exception& Error) {
    SetUpApplication(*Check, Options);
    return Application.ReportFailure(Error);
  }
  if (!Check->Newer()) {
    // Silent on the screen, as when nothing newer is published; but a maker's mistake
    // that keeps every user from updates must reach the session's log.
    const std::string Undecided = Check->Undecided();
    if (!Undecided.empty()) WriteLogLine("jorvUpdate", Check->AppName, Undecided);
    return 0;
  }
  SetUpApplication(*Check, Options);
  // Before the display: a start that ends here stays light.
  TWindowOffer News{true};
  ExtractVersionQuad(Check->RemoteAppVers, News.Version);
  if (!Application.ClaimWindow(News)) return 0;
  if (!Application.OpenDisplay()) {
    // As from a timer outside the graphical session: the news must not read as a failure.
    WriteLogLine(Application.Title, Check->AppName,
                 Check->RemoteAppVers + " is available (" + Check->LocalAppVers +
                     " installed), but there is no display to show it");
    return 1;
  }
  Application.CreateForm(MainForm, std::move(Check));
  // The window has shown itself when it could; the event loop must not show it after a
  // failed creation.
  Application.ShowMainForm = false;
  Application.Run();
  return Application.ExitCode;
}
