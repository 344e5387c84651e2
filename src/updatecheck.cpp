/*
 * Loads the configuration, asks the server it names and weighs the installed version against the
 * available one, with no window involved. The free functions share Conf and the chosen path;
 * TUpdateCheck keeps the values drawn from them and from the reply. ReadConfiguration has to run
 * before AskServer, which takes its address from Conf, and both before Newer or Undecided, which
 * only compare the stored texts.
 */
#include "updatecheck.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "errorreport.h"
#include "exepath.h"
#include "filedescriptor.h"
#include "getvers_lin.h"
#include "picturefile.h"
#include "tagtext.h"
#include "textlimit.h"

std::unique_ptr<TLineList> Conf;

namespace {

const char* const ConfigFileName = "jorvUpdateConfig.xml";
// One deadline for both requests: a server that trickles its replies cannot hold the
// start-up longer than that.
constexpr long CheckTimeLimitMs = 30'000;
constexpr long ConnectTimeoutMs = 10'000;

// Empty means the default file beside the executable. A relative path stays as given until
// ConfigurationPath first resolves it, then is absolute for good.
std::string ChosenConfigurationFile;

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
  // ERANGE means the buffer is too small, so it doubles, 4096 to 8192 and on; any other error ends
  // the check. The c_str() below drops the unused NULs, which would otherwise stand between the
  // folder and the "/".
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
  Conf->LoadFromFile(ConfigurationPath());
}

std::string ConfigurationValue(const std::string& Tag) {
  // Conf is null until LoadConfiguration has run, so that call must come first.
  return GetValueFromTag(Tag, Conf->Text());
}

std::string ConfiguredAppName() {
  // Unlike ConfigurationValue, this may be called before the configuration is loaded, and then
  // gives an empty name.
  return Conf ? ConfigurationValue("AppName") : std::string();
}

std::string ConfiguredIconPath() {
  const std::string Path = ConfigurationPath();
  // The + 1 keeps the slash: "/opt/app/my.xml" with "icon.png" gives "/opt/app/icon.png". With no
  // AppIcon the result is the folder itself, which ReadConfiguration's regular-file test passes
  // over.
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
  // The callback holds this object's address, so a copy or move would leave it calling the
  // original.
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
                        DisplayFileName(ConfigurationPath()) + " has no AppUrlChk");
  }
  IdHTTP1.LimitTotalTime(CheckTimeLimitMs);
  // If the HEAD throws, the GET is not sent and the reply's fields keep their former values.
  IdHTTP1.Head(Address);
  MemoHTML.SetText(IdHTTP1.Get(Address));
  RemoteAppVers = GetValueFromTag("AppVersAvailable", MemoHTML.Text());
  AppWebPage = GetValueFromTag("AppWebPage", MemoHTML.Text());
}

bool TUpdateCheck::Newer() const {
  return NewerVersion(RemoteAppVers, LocalAppVers);
}

std::string TUpdateCheck::Undecided() const {
  const auto IsVersion = [](const std::string& Text) {
    TVersionQuad Quad{};
    return ExtractVersionQuad(Text, Quad);
  };
  const std::string File = DisplayFileName(ConfigurationPath());
  if (LocalAppVers.empty()) return File + " has no AppVersLocal";
  if (!IsVersion(LocalAppVers)) {
    return "the installed version \"" + OneLine(LocalAppVers, 50) + "\" in " + File +
           " is not four dotted numbers";
  }
  const std::string Reply = "the reply of " + ShownAddress(CheckAddress());
  if (RemoteAppVers.empty()) return Reply + " has no AppVersAvailable";
  if (!IsVersion(RemoteAppVers)) {
    return "the available version \"" + OneLine(RemoteAppVers, 50) + "\" in " + Reply +
           " is not four dotted numbers";
  }
  return {};
}

void TUpdateCheck::IdHTTP1WorkEnd() {
  MemoStatus.Append("ultima risposta: " + std::to_string(IdHTTP1.ResponseCode()));
  // OnReply is optional, and runs after the status line is already in MemoStatus.
  if (OnReply) OnReply(IdHTTP1.ResponseCode());
}
