#include <curl/curl.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checkcommand.h"
#include "commandline.h"
#include "errorreport.h"
#include "getvers.h"
#include "getvers_lin.h"
#include "instancelock.h"
#include "logline.h"
#include "news.h"
#include "newsof.h"
#include "standardstreams.h"
#include "updatecheck.h"
#include "windowloader.h"

namespace {

const char* const Title = "jorvUpdate";

// libcurl's global state, set up once for the whole program.
struct TCurlGlobal {
  const bool Ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  ~TCurlGlobal() {
    if (Ready) curl_global_cleanup();
  }
};

// What a start shows, when it shows anything: the window layer's request, and the claim
// on the window, taken before the layer is loaded or the display opened, so that a start
// that ends there stays light.
class TShowing {
 public:
  TShowing(const TUpdateCheck& Check, const TCommandLine& Options) {
    Request.Title = Title;
    // A session's log holds lines of many applications' copies: each names its own.
    Request.Subject = Check.Conf.Value("AppName");
    Request.ErrorWindow = !Options.NoErrorWindow;
    if (!Check.Conf.Path().empty()) FKey = WindowClaimKey(Check.Conf.Path(), Options.Display);
  }

  // Claims the window about the configuration for Offer (see TInstanceLock); later starts
  // about the same then present this process's windows, or take the claim over. False
  // when another process of the user shows its window instead, having been asked to
  // present it: the line saying so is in the log, and nothing is to be shown here.
  bool Claim(const TWindowOffer& Offer) {
    if (FKey.empty()) return true;
    const TInstanceLock::TOutcome Outcome = FClaim.Claim(FKey, Offer);
    if (!Outcome.Show) {
      WriteLogLine(Title, Request.Subject,
                   Outcome.Answer == caReportShown
                       ? "an error report for this configuration is already shown"
                       : "a window for this update is already shown");
      return false;
    }
    if (!Outcome.Unclaimed.empty()) {
      WriteLogLine(Title, Request.Subject, Outcome.Unclaimed + "; this window shows as well");
    }
    if (FClaim.Fd() >= 0)
      Request.LaterStarts = {FClaim.Fd(), [this] { return FClaim.TakeRequest(); }};
    return true;
  }

  // Loads the window layer and runs the request; the exit status.
  int Run() {
    try {
      return WindowLayer(Request.Subject).RunWindow(Request);
    } catch (const TWindowLoadError& Error) {
      // The news, at least, must reach the log.
      const std::string Unshown = std::string("cannot be shown: ") + Error.what();
      WriteLogLine(Title, Request.Subject,
                   Request.News ? UnshownNews(*Request.News, "the window " + Unshown)
                                : "the error report " + Unshown);
      return 1;
    }
  }

  TWindowRequest Request;

 private:
  std::string FKey;
  TInstanceLock FClaim;
};

// A failure before any window: in the log, and in a report unless the maker asked for
// none.
int ReportFailure(TShowing& Showing, const std::exception& Error) {
  // For the desktop session's log, which keeps what the user's report said.
  WriteLogLine(Title, Showing.Request.Subject, LogMessageOf(Error));
  if (!Showing.Request.ErrorWindow) return 1;
  if (!Showing.Claim(TWindowOffer{})) return 0;
  Showing.Request.News.reset();
  Showing.Request.Failure = Error.what();
  try {
    Showing.Request.ProgramIcon = ProgramIconFiles();
  } catch (const std::exception&) {
    // The report may be telling this very failure: it shows without the icon.
  }
  return Showing.Run();
}

}  // namespace

int main(int Argc, char** Argv) {
  if (!OpenClosedStandardStreams()) return 1;
  IgnoreFileSizeSignal();
  TCommandLine Options;
  try {
    Options = ParseCommandLine(Argc, Argv);
  } catch (const TUsageError& Error) {
    WriteLogLine(Title, "", std::string(Error.what()) + "; see \"jorvUpdate --help\"");
    return 2;
  } catch (const TWindowLoadError& Error) {
    WriteLogLine(Title, "", Error.what());
    return 1;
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
      WriteLogLine(Title, "", Error.what());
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
  // here, at login too, without touching the X server or loading the window layer.
  auto Check = std::make_unique<TUpdateCheck>(Options.ConfigFile);
  try {
    Check->ReadConfiguration();
    Check->AskServer();
  } catch (const std::exception& Error) {
    TShowing Showing(*Check, Options);
    return ReportFailure(Showing, Error);
  }
  if (!Check->Newer()) {
    // Silent on the screen, as when nothing newer is published; but a maker's mistake
    // that keeps every user from updates must reach the session's log.
    const std::string Undecided = Check->Undecided();
    if (!Undecided.empty()) WriteLogLine(Title, Check->AppName, Undecided);
    return 0;
  }
  TShowing Showing(*Check, Options);
  try {
    // What the window shows, read before the claim: the check read the configuration's
    // part, and the program's resources hold the rest.
    Showing.Request.News = NewsOf(*Check);
    Showing.Request.ProgramIcon = ProgramIconFiles();
  } catch (const std::exception& Error) {
    return ReportFailure(Showing, Error);
  }
  Check.reset();
  TWindowOffer News{true};
  ExtractVersionQuad(Showing.Request.News->RemoteAppVers, News.Version);
  if (!Showing.Claim(News)) return 0;
  return Showing.Run();
}
