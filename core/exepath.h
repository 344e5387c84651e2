#pragma once

#include <string>

// Absolute path of the running executable, resolved from /proc/self/exe.
std::string ExecutablePath();
// The executable's directory, ending with a path separator.
std::string ExecutableDir();
