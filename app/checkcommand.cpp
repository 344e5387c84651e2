#include "checkcommand.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charclass.h"
#include "errorreport.h"
#include "linecounter.h"
#include "linkaddress.h"
#include "logline.h"
#include "newsof.h"
#include "standardstreams.h"
#include "tagmistakes.h"
#include "tagtext.h"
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

// Whether a value the window shows as it is holds a line break before its last visible
// character: the label then shows it over the line below, or beside the wrong caption (a
// value written on a line of its own). One after it shows as nothing.
std::string_view UpToItsEnd(std::string_view Value) {
  const std::string_view Trimmed = TrimBlanks(Value);
  if (Trimmed.empty()) return {};
  return Value.substr(0, static_cast<std::size_t>(Trimmed.data() - Value.data()) + Trimmed.size());
}
bool BreaksBeforeItsEnd(std::string_view Value) {
  return UpToItsEnd(Value).find_first_of("\r\n") != std::string_view::npos;
}

// The value as the window would show it, its line breaks as "⏎".
std::string AsShown(std::string_view Value) {
  std::string Shown;
  for (std::size_t At = 0; At < Value.size(); ++At) {
    if (Value[At] == '\r' || Value[At] == '\n') {
      Shown += "\u23CE";
      if (Value[At] == '\r' && At + 1 < Value.size() && Value[At + 1] == '\n') ++At;
    } else {
      Shown += Value[At];
    }
  }
  return OneLine(Shown, 60);
}

// A value the window shows as it is: a line break before its end shows garbled, and fails
// the gate (see GarbledValue); the blanks show badly.
void WarnOfLayout(const char* Tag, const std::string& Value) {
  const std::string_view Trimmed = TrimBlanks(Value);
  if (BreaksBeforeItsEnd(Value)) {
    Report("Warning", std::string(Tag) +
                          " holds a line break: the window would show it on more "
                          "than one line");
  } else if (Trimmed.size() != Value.size()) {
    Report("Warning", std::string(Tag) + " has blanks around it: the window would show them");
  }
}

// Tags a writer of XML may have written in vain: commented out, repeated, unclosed, with
// entities, or in the wrong case.
// The same mistake made again is told once, at its first line, with how many more there
// are: a file of a mebibyte may repeat one thousands of times.
void WarnOfTags(const std::string& Where, const std::string& Document,
                std::initializer_list<const char*> Tags) {
  for (const char* Tag : Tags) {
    TLineCounter Lines(Document);
    std::vector<std::pair<TTagMistake, std::size_t>> Told;  // each first, and how often
    std::map<std::string, std::size_t> Index;
    for (TTagMistake& Mistake : TagMistakes(Tag, Document, Lines)) {
      const auto [Found, Fresh] = Index.try_emplace(Mistake.Text, Told.size());
      if (Fresh) {
        Told.emplace_back(std::move(Mistake), 1);
      } else {
        ++Told[Found->second].second;
      }
    }
    for (const auto& [Mistake, Times] : Told) {
      const std::string More =
          Times > 1 ? " (and " + std::to_string(Times - 1) + " more like it)" : "";
      Report("Warning",
             Where + ", line " + std::to_string(Mistake.Line) + ": " + Mistake.Text + More);
    }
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
  const std::string Icon = Check.Conf.Value("AppIcon");
  if (!Icon.empty() && !Check.Icon) {
    // The design joins the name to the folder as it is, a leading "/" included.
    const std::string Absolute =
        Icon.front() == '/' ? " (a path from / is taken inside the configuration's folder)" : "";
    Report("Warning", "AppIcon names " + DisplayFileName(Check.Conf.IconPath()) + Absolute +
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

// A value the window shows on one line, as it is, that holds a line break before its last
// visible character: "AppName in FILE, line N, holds …". Empty when none does.
std::string GarbledValue(const std::string& Where, const std::string& Document,
                         std::initializer_list<const char*> Tags) {
  for (const char* Tag : Tags) {
    const std::string Value = GetValueFromTag(Tag, Document);
    if (!BreaksBeforeItsEnd(Value)) continue;
    TLineCounter Lines(Document);
    return std::string(Tag) + " in " + Where + ", line " +
           std::to_string(Lines.LineOf(Document.find("<" + std::string(Tag) + ">"))) +
           ", holds a line break: the window would show it garbled, on more than one line, "
           "as \"" +
           AsShown(UpToItsEnd(Value)) + "\"; write it on one line, right after <" + Tag + ">";
  }
  return {};
}

// Why users would get this release wrongly, or not at all, though the check decides: a
// value the check uses taken from inside a comment, a value the window shows that it
// would show garbled, a check address that cannot be fetched (a reply checked from a
// file), or news whose download link opens nothing or only by reading its text as a host
// name. Empty when there is none.
std::string WrongRelease(const TUpdateCheck& Check) {
  const std::string File = DisplayFileName(Check.Conf.Path());
  for (const char* Tag : {"AppVersLocal", "AppUrlChk"}) {
    if (FirstTagInComment(Tag, Check.Conf.Text())) {
      return std::string(Tag) + " is taken from inside a comment <!-- … --> in " + File +
             "; delete the comment or move it below the tag";
    }
  }
  for (const char* Tag : {"AppVersAvailable", "AppWebPage"}) {
    if (FirstTagInComment(Tag, Check.MemoHTML.Text())) {
      return std::string(Tag) +
             " is taken from inside a comment <!-- … --> in the reply; delete the comment or "
             "move it below the tag";
    }
  }
  if (std::string Garbled =
          GarbledValue(File, Check.Conf.Text(),
                       {"AppName", "AppDesc", "AppVersLocal", "CompanyName", "CompanyWebsite"});
      !Garbled.empty()) {
    return Garbled;
  }
  if (std::string Garbled = GarbledValue("the reply", Check.MemoHTML.Text(), {"AppVersAvailable"});
      !Garbled.empty()) {
    return Garbled;
  }
  const TAddressReading Address = ReadWebAddress(Check.Conf.CheckAddress());
  if (!Address.Valid() || Address.Address.Form != afAbsolute) {
    return "AppUrlChk in " + File + " is no http or https address" +
           (Address.Valid() ? "" : ", as " + Address.Refusal) + ": every user's check would fail";
  }
  if (!Check.Newer()) return {};
  const TLinkTarget Link = Check.WebPageLink();
  if (!Link.Opens) {
    return "the news window's download link would open nothing, as " + Link.Refusal +
           "; write AppWebPage as an https:// address";
  }
  if (Link.Opens->Form == afBareHost) {
    return "AppWebPage \"" + OneLine(Check.AppWebPage, 60) +
           "\" has no scheme and is no relative address (/, ./, ../, ?, #), so it would open " +
           Link.Address() +
           "; write https://… for a page of another site, or ./… for one "
           "beside the reply";
  }
  return {};
}

// What users would get, and, where the gate fails though the check decides (Wrong), that
// it fails: the line agrees with the exit status.
std::string Decision(const TUpdateCheck& Check, const std::string& Wrong) {
  const std::string Fails =
      Wrong.empty() ? "" : "; but users would get this release wrongly (see stderr)";
  if (Check.Newer()) return "a newer version is available: the window would be shown" + Fails;
  const std::string Undecided = Check.Undecided();
  if (!Undecided.empty()) {
    return "cannot decide, as " + Undecided +
           ": no user would be offered an update; jorvUpdate would end silently and say why "
           "on stderr";
  }
  return "no newer version: jorvUpdate would end silently" + Fails;
}

}  // namespace

int RunCheckCommand(const std::string& ConfigurationFile, const std::string& ReplyFile) {
  TUpdateCheck Check(ConfigurationFile);
  try {
    Check.Conf.Locate();
    Report("Configuration", DisplayFileName(Check.Conf.Path()));
    Check.ReadConfiguration();
    Report("Installed version", Check.LocalAppVers);
    Report("Check address", ShownAddress(Check.Conf.CheckAddress()));
    ReportLink("Website link", WrittenLinkTarget(Check.CompanyWebsite));
    WarnOfConfiguration(Check);
    if (ReplyFile.empty()) {
      const char* Method = "HEAD";  // the check asks with HEAD first, then GET
      Check.OnReply = [&](long Code) {
        Report(Method, "status " + std::to_string(Code));
        Method = "GET";
      };
      Check.AskServer();
    } else {
      Report("Reply", DisplayFileName(ReplyFile) + ", in place of the check address's reply");
      Check.ReadReply(ReplyFile);
    }
    Report("Available version", Check.RemoteAppVers);
    Report("Download page", Check.AppWebPage);
    WarnOfDownloadPage(Check);
    WarnOfTags("the reply", Check.MemoHTML.Text(), {"AppVersAvailable", "AppWebPage"});
    WarnOfLayout("AppVersAvailable", Check.RemoteAppVers);
    // The window run reads the program's resources to show the news; it must not fail
    // where the dry run said all was well.
    if (Check.Newer()) {
      NewsOf(Check);
      ProgramIconFiles();
    }
    // A release gate in a maker's build must fail where no user would be offered the
    // release, or would be offered it wrongly.
    const std::string Undecided = Check.Newer() ? "" : Check.Undecided();
    const std::string Wrong = Undecided.empty() ? WrongRelease(Check) : "";
    Report("Decision", Decision(Check, Wrong));
    if (Undecided.empty() && Wrong.empty()) return FinishOutput(Check.Newer() ? 100 : 0);
    FinishOutput(1);
    WriteLogLine("jorvUpdate", Check.AppName,
                 Undecided.empty() ? "users would get this release wrongly: " + Wrong : Undecided);
    return 1;
  } catch (const std::exception& Error) {
    FinishOutput(1);
    WriteLogLine("jorvUpdate", Check.Conf.Value("AppName"), LogMessageOf(Error));
    return 1;
  }
}
