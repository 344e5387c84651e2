#pragma once

// The update check's steps that need no window. The window's check and the command
// line's --check both take them, so a maker's dry run reads, asks and decides exactly as
// the window does.

#include <memory>
#include <string>

#include "httpclient.h"
#include "linelist.h"

// The configuration file's lines, kept from the check until the process ends.
extern std::unique_ptr<TLineList> Conf;

// Reads the configuration from Path from now on, instead of jorvUpdateConfig.xml beside
// the executable; a relative Path is taken from the current folder.
void ChooseConfigurationFile(const std::string& Path);
std::string ConfigurationPath();

// Creates Conf and loads the configuration file into it.
void LoadConfiguration();
// The value of a tag of the configuration, read afresh from Conf.
std::string ConfigurationValue(const std::string& Tag);
// The file "AppIcon" names: its text appended unchanged to the configuration's folder,
// so "/name" is still looked for in that folder, while "../name" leads out of it.
std::string ConfiguredIconPath();
// The check's request headers and time to connect.
void SetUpCheckClient(THttpClient& Client);
// HEAD, then GET, of the address "AppUrlChk" names, both within one deadline; the GET's
// reply body.
std::string FetchCheckReply(THttpClient& Client);
