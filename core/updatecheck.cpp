#include "updatecheck.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "errorreport.h"
#include "exepath.h"
#include "filedescriptor.h"
#include "getvers_lin.h"
#include "linkaddress.h"
#include "picturefile.h"
#include "tagmistakes.h"
#include "tagtext.h"
#include "textlimit.h"
#include "versionadvice.h"
#include "webaddress.h"

std::unique_ptr<TLineList> Conf;

namespace {

const char* const ConfigFileName = "jorvUpdateConfig.xml";
// One deadline for both requests: a server that trickles its replies cannot hold the
// start-up longer than that.
constexpr long CheckTimeLimitMs = 30'000;
constexpr long ConnectTimeoutMs = 10'000;

std::string ChosenConfigurationFile;

// "FILE has no TAG", and the near miss in case when the document holds one.
std::string Missing(const std::string& Where, const std::string& Tag, const std::string& Document) {
  const std::string CaseMistake = TagCaseMistake(Tag, Document);
  return Where + " has no " + Tag + (CaseMistake.empty() ? "" : "; " + CaseMistake);
}

}  // namespace

void ChooseConfigurationFile(const std::string& Path) {
  ChosenConfigurationFile = Path;
}

std::string ConfigurationPath() {
  if (ChosenConfigurationFile.empty()) return ExecutableDir() + ConfigFileName;
  if (ChosenConfigurationFile.front() == '/') return ChosenConfigurationFile;
  // Resolved within the check, so that a current folder that was deleted is the check's
  // failure, told in a sentence of ours.
  std::string Folder(4096, '\0');
  while (!getcwd(Folder.data(), Folder.size())) {
    if (errno != ERANGE) {
      throw std::runtime_error("Cannot find the current folder for \"" +
                               DisplayFileName(ChosenConfigurationFile) +
                               "\": " + ErrnoText(errno));
    }
    Folder.resize(Folder.size() * 2);
  }
  // Resolved once: the folder may go while the check runs.
  ChosenConfigurationFile = std::string(Folder.c_str()) + "/" + ChosenConfigurationFile;
  return ChosenConfigurationFile;
}

void LoadConfiguration() {
  Conf = std::make_unique<TLineList>();
  const std::string Path = ConfigurationPath();
  try {
    Conf->LoadFromFile(Path);
  } catch (const std::runtime_error& Error) {
    // The installed program has nothing beside it: its users must name their file.
    if (!ChosenConfigurationFile.empty() || g_file_test(Path.c_str(), G_FILE_TEST_EXISTS)) throw;
    throw std::runtime_error(std::string(Error.what()) + "; name one with --config FILE");
  }
}

std::string ConfigurationValue(const std::string& Tag) {
  return GetValueFromTag(Tag, Conf->Text());
}

std::string ConfiguredAppName() {
  return Conf ? ConfigurationValue("AppName") : std::string();
}

std::string ConfiguredIconPath() {
  const std::string Path = ConfigurationPath();
  return Path.substr(0, Path.rfind('/') + 1) + ConfigurationValue("AppIcon");
}

std::string CheckAddress() {
  return std::string(TrimBlanks(ConfigurationValue("AppUrlChk")));
}

TUpdateCheck::TUpdateCheck() {
  IdHTTP1.SetRequestHeaders(
      {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
       "User-Agent: Mozilla/5.0", "Cache-Control: no-cache"});
  IdHTTP1.ConnectTimeoutMs = ConnectTimeoutMs;
  IdHTTP1.OnWorkEnd = [this] { IdHTTP1WorkEnd(); };
}

void TUpdateCheck::ReadConfiguration() {
  LoadConfiguration();
  const std::string IconPath = ConfiguredIconPath();
  if (g_file_test(IconPath.c_str(), G_FILE_TEST_IS_REGULAR)) Icon = ReadPictureFile(IconPath);
  LocalAppVers = ConfigurationValue("AppVersLocal");
  AppName = ConfigurationValue("AppName");
  AppDesc = ConfigurationValue("AppDesc");
  CompanyName = ConfigurationValue("CompanyName");
  CompanyWebsite = ConfigurationValue("CompanyWebsite");
}

void TUpdateCheck::AskServer() {
  const std::string Address = CheckAddress();
  if (Address.empty()) {
    // The report says what the client says of any address it cannot use.
    throw TContextError("Not a valid address: \"\"",
                        Missing(DisplayFileName(ConfigurationPath()), "AppUrlChk", Conf->Text()));
  }
  IdHTTP1.LimitTotalTime(CheckTimeLimitMs);
  IdHTTP1.Head(Address);
  MemoHTML.SetText(IdHTTP1.Get(Address));
  RemoteAppVers = GetValueFromTag("AppVersAvailable", MemoHTML.Text());
  AppWebPage = GetValueFromTag("AppWebPage", MemoHTML.Text());
}

bool TUpdateCheck::Newer() const {
  return NewerVersion(RemoteAppVers, LocalAppVers);
}

std::string TUpdateCheck::Undecided() const {
  const std::string File = DisplayFileName(ConfigurationPath());
  if (LocalAppVers.empty()) return Missing(File, "AppVersLocal", Conf->Text());
  if (const std::string Problem = VersionTextProblem(LocalAppVers); !Problem.empty()) {
    return "the installed version \"" + OneLine(LocalAppVers, 50) + "\" in " + File + " " + Problem;
  }
  const std::string Reply = "the reply of " + ShownAddress(CheckAddress());
  if (RemoteAppVers.empty()) return Missing(Reply, "AppVersAvailable", MemoHTML.Text());
  if (const std::string Problem = VersionTextProblem(RemoteAppVers); !Problem.empty()) {
    return "the available version \"" + OneLine(RemoteAppVers, 50) + "\" in " + Reply + " " +
           Problem;
  }
  return {};
}

TLinkTarget TUpdateCheck::WebPageLink() const {
  const TAddressReading Base = ReadWebAddress(CheckAddress());
  return LinkTarget(AppWebPage, Base.Valid() ? &Base.Address : nullptr);
}

void TUpdateCheck::IdHTTP1WorkEnd() {
  MemoStatus.Append("ultima risposta: " + std::to_string(IdHTTP1.ResponseCode()));
  if (OnReply) OnReply(IdHTTP1.ResponseCode());
}
