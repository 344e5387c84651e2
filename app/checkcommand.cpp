#include "checkcommand.h"

#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>

#include "charclass.h"
#include "errorreport.h"
#include "linkaddress.h"
#include "logline.h"
#include "resreader.h"
#include "standardstreams.h"
#include "tagmistakes.h"
#include "textcodec.h"
#include "textlimit.h"
#include "updatecheck.h"
#include "webaddress.h"

namespace {

// Values come from files and servers: one line each, in the terminal's encoding, so none
// can rewrite the terminal or turn a line around. A line may carry two addresses.
void Report(const char* What, const std::string& Value) {
  std::printf("%-18s %s\n", (std::string(What) + ":").c_str(),
              Value.empty() ? "(empty)" : LocaleText(OneLine(Value, 600)).c_str());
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

// Tags a writer of XML may have written in vain: commented out, repeated, with entities,
// or in the wrong case.
void WarnOfTags(const std::string& Where, const std::string& Document,
                std::initializer_list<const char*> Tags) {
  for (const char* Tag : Tags) {
    for (const std::string& Mistake : TagMistakes(Tag, Document))
      Report("Warning", Where + ": " + Mistake);
  }
}

void WarnOfConfiguration(const TUpdateCheck& Check) {
  const std::string File = DisplayFileName(Check.Conf.Path());
  WarnOfTags(File, Check.Conf.Text(),
             {"AppName", "AppDesc", "AppIcon", "AppVersLocal", "CompanyName", "CompanyWebsite",
              "AppUrlChk"});
  for (const char* Tag : {"AppUrlChk", "AppVersLocal"}) {
    if (TrimBlanks(Check.Conf.Value(Tag)).empty()) {
      Report("Warning", File + " has no " + Tag + ", which the check needs");
    }
  }
  const TAddressReading Address = ReadWebAddress(Check.Conf.CheckAddress());
  if (Address.Valid() && Address.Address.Scheme == "http") {
    Report("Warning",
           "the check address is plain http: anyone on the path can change the reply, and so "
           "the download page that users are sent to; publish it over https");
  }
  if (!Check.Conf.Value("AppIcon").empty() && !Check.Icon) {
    Report("Warning", "AppIcon names " + DisplayFileName(Check.Conf.IconPath()) +
                          ", which is not there: the window shows jorvUpdate's own icon");
  }
  WarnOfLayout("AppName", Check.AppName);
  WarnOfLayout("AppDesc", Check.AppDesc);
  WarnOfLayout("AppVersLocal", Check.LocalAppVers);
}

// Where a link leads, as a person clicking it would be taken.
void ReportLink(const char* What, const TLinkTarget& Link) {
  Report(What, Link.Opens ? Link.Address() : "opens nothing, as " + Link.Refusal);
}

void WarnOfDownloadPage(const TUpdateCheck& Check) {
  const TLinkTarget Link = Check.WebPageLink();
  ReportLink("Download link", Link);
  if (!Link.Opens) return;
  if (Link.Opens->Form != afAbsolute || !Link.Opens->HostAsWritten) {
    Report("Warning", "the download link opens " + Link.Address() + ", not AppWebPage as written");
  }
  if (Link.Opens->Scheme == "http") {
    Report("Warning",
           "the download page is plain http: anyone on the path can change what users "
           "download; publish it over https");
  }
}

std::string Decision(const TUpdateCheck& Check) {
  if (Check.Newer()) return "a newer version is available: the window would be shown";
  const std::string Undecided = Check.Undecided();
  if (!Undecided.empty()) {
    return "cannot decide, as " + Undecided +
           ": no user would be offered an update; jorvUpdate would end silently and say why "
           "on stderr";
  }
  return "no newer version: jorvUpdate would end silently";
}

}  // namespace

int RunCheckCommand(const std::string& ConfigurationFile) {
  TUpdateCheck Check(ConfigurationFile);
  try {
    Check.Conf.Locate();
    Report("Configuration", DisplayFileName(Check.Conf.Path()));
    Check.ReadConfiguration();
    Report("Installed version", Check.LocalAppVers);
    Report("Check address", ShownAddress(Check.Conf.CheckAddress()));
    ReportLink("Website link", WrittenLinkTarget(Check.CompanyWebsite));
    WarnOfConfiguration(Check);
    const char* Method = "HEAD";  // the check asks with HEAD first, then GET
    Check.OnReply = [&](long Code) {
      Report(Method, "status " + std::to_string(Code));
      Method = "GET";
    };
    Check.AskServer();
    Report("Available version", Check.RemoteAppVers);
    Report("Download page", Check.AppWebPage);
    WarnOfDownloadPage(Check);
    WarnOfTags("the reply", Check.MemoHTML.Text(), {"AppVersAvailable", "AppWebPage"});
    WarnOfLayout("AppVersAvailable", Check.RemoteAppVers);
    WarnOfLayout("AppWebPage", Check.AppWebPage);
    // The window run reads the program's resources to show the news; it must not fail
    // where the dry run said all was well.
    if (Check.Newer()) LoadOwnResources();
    Report("Decision", Decision(Check));
    if (Check.Newer()) return FinishOutput(100);
    // A release gate in a maker's build must fail where no user would be offered the
    // release.
    const std::string Undecided = Check.Undecided();
    if (Undecided.empty()) return FinishOutput(0);
    FinishOutput(1);
    WriteLogLine("jorvUpdate", Check.AppName, Undecided);
    return 1;
  } catch (const std::exception& Error) {
    FinishOutput(1);
    WriteLogLine("jorvUpdate", Check.Conf.Value("AppName"), LogMessageOf(Error));
    return 1;
  }
}
