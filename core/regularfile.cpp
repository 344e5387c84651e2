#include "regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "filedescriptor.h"
#include "textcodec.h"

namespace {

[[noreturn]] void ThrowReadError(const std::string& Path, const std::string& Reason) {
  throw std::runtime_error("Cannot read \"" + DisplayFileName(Path) + "\": " + Reason);
}

}  // namespace

std::string ReadRegularFile(const std::string& Path, std::size_t MaxSize) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
  const TFileDescriptor File(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (File.Get() < 0) ThrowReadError(Path, ErrnoText(errno));
  struct stat Status;
  if (fstat(File.Get(), &Status) != 0) ThrowReadError(Path, ErrnoText(errno));
  if (S_ISDIR(Status.st_mode)) ThrowReadError(Path, "it is a folder, not a file");
  if (!S_ISREG(Status.st_mode)) ThrowReadError(Path, "not a regular file");
  const std::string TooLarge = "larger than " + std::to_string(MaxSize >> 20) + " MiB";
  if (static_cast<std::uint64_t>(Status.st_size) > MaxSize) ThrowReadError(Path, TooLarge);

  // The file may grow while it is read: reading one byte past its size, then past the
  // cap, tells.
  std::string Contents(static_cast<std::size_t>(Status.st_size) + 1, '\0');
  std::size_t Length = 0;
  for (;;) {
    if (Length == Contents.size()) {
      if (Length > MaxSize) ThrowReadError(Path, TooLarge);
      Contents.resize(MaxSize + 1);
    }
    const ssize_t Read = read(File.Get(), Contents.data() + Length, Contents.size() - Length);
    if (Read < 0 && errno == EINTR) continue;
    if (Read < 0) ThrowReadError(Path, ErrnoText(errno));
    if (Read == 0) break;
    Length += static_cast<std::size_t>(Read);
  }
  Contents.resize(Length);
  return Contents;
}
