/*
 * Takes an available version and a page address from the tags of a reply, and compares that
 * version with the configured one. ReadConfiguration has to run first: AskServer gets its address
 * from Conf, and Newer needs LocalAppVers. AskServer and ReadReply both end in KeepReply, which
 * fills what Newer, Undecided and WebPageLink read.
 */
#include "updatecheck.h"

#include <glib.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "errorreport.h"
#include "getvers_lin.h"
#include "linkaddress.h"
#include "picturefile.h"
#include "regularfile.h"
#include "tagmistakes.h"
#include "tagtext.h"
#include "textcodec.h"
#include "textlimit.h"
#include "versionadvice.h"
#include "webaddress.h"

namespace {

constexpr long ConnectTimeoutMs = 10'000;

// "FILE has no TAG", and the near miss in case when the document holds one.
std::string Missing(const std::string& Where, const std::string& Tag, const std::string& Document) {
  // With <AppURLChk> in the document, the result ends "has no AppUrlChk; found <AppURLChk>; tag
  // names are case-sensitive: write <AppUrlChk>".
  const std::string CaseMistake = TagCaseMistake(Tag, Document);
  return Where + " has no " + Tag + (CaseMistake.empty() ? "" : "; " + CaseMistake);
}

}  // namespace

TUpdateCheck::TUpdateCheck(std::string ConfigurationFile) : Conf(std::move(ConfigurationFile)) {
  IdHTTP1.SetRequestHeaders(
      {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
       "User-Agent: Mozilla/5.0", "Cache-Control: no-cache"});
  IdHTTP1.ConnectTimeoutMs = ConnectTimeoutMs;
  // The callback keeps this object's address, so the object must not move; the deleted copy
  // operations rule that out.
  IdHTTP1.OnWorkEnd = [this] { IdHTTP1WorkEnd(); };
}

void TUpdateCheck::ReadConfiguration() {
  Conf.Load();
  const std::string IconPath = Conf.IconPath();
  if (g_file_test(IconPath.c_str(), G_FILE_TEST_IS_REGULAR)) Icon = ReadPictureFile(IconPath);
  LocalAppVers = Conf.Value("AppVersLocal");
  AppName = Conf.Value("AppName");
  AppDesc = Conf.Value("AppDesc");
  CompanyName = Conf.Value("CompanyName");
  CompanyWebsite = Conf.Value("CompanyWebsite");
}

void TUpdateCheck::AskServer() {
  const std::string Address = Conf.CheckAddress();
  if (Address.empty()) {
    // The report says what the client says of any address it cannot use.
    throw TContextError("Not a valid address: \"\"",
                        Missing(DisplayFileName(Conf.Path()), "AppUrlChk", Conf.Text()));
  }
  // Set once, ahead of both requests: setting it again between them would give GET an allowance of
  // its own.
  IdHTTP1.LimitTotalTime(TimeLimitMs);
  IdHTTP1.Head(Address);
  KeepReply(IdHTTP1.Get(Address));
}

void TUpdateCheck::ReadReply(const std::string& Path) {
  // Once this is set, Undecided names the file instead of the check address.
  FReplyFile = DisplayFileName(Path);
  KeepReply(DecodeText(ReadRegularFile(Path, THttpClient::MaxReplySize, foAnyone)));
}

void TUpdateCheck::KeepReply(std::string Reply) {
  // Reply is moved from here, so the tags are read back from MemoHTML.
  MemoHTML.SetText(std::move(Reply));
  RemoteAppVers = GetValueFromTag("AppVersAvailable", MemoHTML.Text());
  AppWebPage = GetValueFromTag("AppWebPage", MemoHTML.Text());
}

bool TUpdateCheck::Newer() const {
  return NewerVersion(RemoteAppVers, LocalAppVers);
}

std::string TUpdateCheck::Undecided() const {
  const std::string File = DisplayFileName(Conf.Path());
  if (LocalAppVers.empty()) return Missing(File, "AppVersLocal", Conf.Text());
  if (const std::string Problem = VersionTextProblem(LocalAppVers); !Problem.empty()) {
    return "the installed version \"" + OneLine(LocalAppVers, 50) + "\" in " + File + " " + Problem;
  }
  const std::string Reply =
      FReplyFile.empty() ? "the reply of " + ShownAddress(Conf.CheckAddress()) : FReplyFile;
  // GetValueFromTag returns empty for an absent tag and for one with nothing in it, so both end
  // here.
  if (RemoteAppVers.empty()) return Missing(Reply, "AppVersAvailable", MemoHTML.Text());
  if (const std::string Problem = VersionTextProblem(RemoteAppVers); !Problem.empty()) {
    return "the available version \"" + OneLine(RemoteAppVers, 50) + "\" in " + Reply + " " +
           Problem;
  }
  return {};
}

TLinkTarget TUpdateCheck::WebPageLink() const {
  // Base must outlive the call below, which gets a pointer into it, or null when the check address
  // is not valid.
  const TAddressReading Base = ReadWebAddress(Conf.CheckAddress());
  return LinkTarget(AppWebPage, Base.Valid() ? &Base.Address : nullptr);
}

void TUpdateCheck::IdHTTP1WorkEnd() {
  // Added before OnReply runs, so the callback finds the line already in MemoStatus.
  MemoStatus.Append("ultima risposta: " + std::to_string(IdHTTP1.ResponseCode()));
  if (OnReply) OnReply(IdHTTP1.ResponseCode());
}
