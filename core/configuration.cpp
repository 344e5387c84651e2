/*
 * Settles the configuration file's path, reads the file into lines and looks tags up in them on
 * demand. Loading settles the path first, and a failed read leaves as an exception. The icon's
 * path needs both the settled path and the lines.
 */
#include "configuration.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "charclass.h"
#include "exepath.h"
#include "filedescriptor.h"
#include "tagtext.h"
#include "textcodec.h"

namespace {

const char* const ConfigFileName = "jorvUpdateConfig.xml";

std::string CurrentFolder(const std::string& ForPath) {
  std::string Folder(4096, '\0');
  while (!getcwd(Folder.data(), Folder.size())) {
    if (const int Error = errno; Error != ERANGE) {
      throw std::runtime_error("Cannot find the current folder for \"" + DisplayFileName(ForPath) +
                               "\": " + ErrnoText(Error));
    }
    Folder.resize(Folder.size() * 2);
  }
  // c_str() ends the copy at the first NUL, dropping the buffer's unused tail.
  return Folder.c_str();
}

}  // namespace

// FChosen is declared before FPath, so the emptiness test runs before Chosen is moved from.
TConfiguration::TConfiguration(std::string Chosen)
    : FChosen(!Chosen.empty()), FPath(std::move(Chosen)) {}

void TConfiguration::Locate() {
  if (FLocated) return;
  if (!FChosen) {
    FPath = ExecutableDir() + ConfigFileName;
  } else if (FPath.front() != '/') {
    FPath = CurrentFolder(FPath) + "/" + FPath;
  }
  // Set last, so that after a throw the next call tries again.
  FLocated = true;
}

void TConfiguration::Load() {
  Locate();
  try {
    FLines.LoadFromFile(FPath);
  } catch (const std::runtime_error& Error) {
    // The installed program has nothing beside it: its users must name their file.
    if (FChosen || g_file_test(FPath.c_str(), G_FILE_TEST_EXISTS)) throw;
    throw std::runtime_error(std::string(Error.what()) + "; name one with --config FILE");
  }
}

std::string TConfiguration::Value(const std::string& Tag) const {
  return GetValueFromTag(Tag, Text());
}

std::string TConfiguration::IconPath() const {
  // For "/etc/a/c.xml" rfind gives 6, so the first 7 characters, "/etc/a/", are kept.
  return FPath.substr(0, FPath.rfind('/') + 1) + Value("AppIcon");
}

std::string TConfiguration::CheckAddress() const {
  return std::string(TrimBlanks(Value("AppUrlChk")));
}
