#pragma once

#include <string>

// The executable's own file version as text, or an empty text when it carries no
// version record. An empty FilePath is replaced by the running executable's path.
std::string GetVersion(std::string& FilePath);
