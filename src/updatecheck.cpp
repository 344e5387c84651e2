#include "updatecheck.h"

#include <filesystem>

#include "exepath.h"
#include "tagtext.h"

std::unique_ptr<TLineList> Conf;

namespace {

const char* const ConfigFileName = "jorvUpdateConfig.xml";
// One deadline for both requests: a server that trickles its replies cannot hold the
// start-up longer than that.
constexpr long CheckTimeLimitMs = 30'000;
constexpr long ConnectTimeoutMs = 10'000;

std::string ChosenConfigurationFile;

}  // namespace

void ChooseConfigurationFile(const std::string& Path) {
  ChosenConfigurationFile = std::filesystem::absolute(Path).string();
}

std::string ConfigurationPath() {
  return ChosenConfigurationFile.empty() ? ExecutableDir() + ConfigFileName
                                         : ChosenConfigurationFile;
}

void LoadConfiguration() {
  Conf = std::make_unique<TLineList>();
  Conf->LoadFromFile(ConfigurationPath());
}

std::string ConfigurationValue(const std::string& Tag) {
  return GetValueFromTag(Tag, Conf->Text());
}

std::string ConfiguredIconPath() {
  const std::string Path = ConfigurationPath();
  return Path.substr(0, Path.rfind('/') + 1) + ConfigurationValue("AppIcon");
}

void SetUpCheckClient(THttpClient& Client) {
  Client.SetRequestHeaders(
      {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
       "User-Agent: Mozilla/5.0", "Cache-Control: no-cache"});
  Client.ConnectTimeoutMs = ConnectTimeoutMs;
}

std::string FetchCheckReply(THttpClient& Client) {
  Client.LimitTotalTime(CheckTimeLimitMs);
  Client.Head(ConfigurationValue("AppUrlChk"));
  return Client.Get(ConfigurationValue("AppUrlChk"));
}
