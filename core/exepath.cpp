/*
 * Reads the program's path from a /proc link and cuts its directory from that.
 */
#include "exepath.h"

#include <filesystem>
#include <system_error>

std::string ExecutablePath() {
  std::error_code Error;
  std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
  if (Error) {
    throw std::system_error(Error, "Cannot find the path of the running executable");
  }
  return Path.string();
}

std::string ExecutableDir() {
  const std::string Path = ExecutablePath();
  // Keeps the slash: "/opt/app/run" gives "/opt/app/".
  return Path.substr(0, Path.rfind('/') + 1);
}
