#pragma once

#include <string>

// An executable's file version as text, or an empty text when it carries no version
// record. An empty FilePath means this program: its path is written back, and the
// version is read from the image it was started from, as the footer wants it.
std::string GetVersion(std::string& FilePath);
