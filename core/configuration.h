#pragma once

// The configuration file, read once by the check that owns it: where it is, its text and
// the values read from it.

#include <string>

#include "linelist.h"

class TConfiguration {
 public:
  // The file Chosen names (--config FILE), or jorvUpdateConfig.xml beside the executable
  // when it is empty.
  explicit TConfiguration(std::string Chosen = {});

  // Finds the file's absolute path, once: a relative chosen path is resolved against
  // the current folder, so that a current folder that is gone is a failure of the check,
  // told in a sentence of ours. Throws when it cannot.
  void Locate();
  // Locates the file and reads it as lines; throws when it cannot.
  void Load();

  // The file's path: absolute once located.
  const std::string& Path() const { return FPath; }
  // The lines joined, each followed by a line feed; empty until the file is read.
  std::string Text() const { return FLines.Text(); }
  // The value of a tag, read afresh from the lines; empty until the file is read.
  std::string Value(const std::string& Tag) const;
  // The file "AppIcon" names: its text appended unchanged to the configuration's folder,
  // so "/name" is still looked for in that folder, while "../name" leads out of it.
  std::string IconPath() const;
  // The address "AppUrlChk" names, without blanks around it: with them it would never
  // have been a working address.
  std::string CheckAddress() const;

 private:
  bool FChosen;
  bool FLocated = false;
  std::string FPath;
  TLineList FLines;
};
