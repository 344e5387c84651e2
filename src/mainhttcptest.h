#pragma once

#include <string>

class TMainForm {
 public:
  // The text between the first "<TagName>" and the first "</TagName>" of AText, both
  // searched from the start; empty when either is missing or the close tag comes first.
  static std::string GetValueFromTag(const std::string& TagName, const std::string& AText);
};
