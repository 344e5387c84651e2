#pragma once

#include <string>

// The text between the first "<TagName>" and the first "</TagName>" of AText, both
// searched from the start; empty when either is missing or the close tag comes first.
// The configuration and the check reply are both read with it.
std::string GetValueFromTag(const std::string& TagName, const std::string& AText);
