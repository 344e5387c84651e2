/*
 * Reads a whole file into memory after checking its kind, owner and size. The checks use fstat on
 * the open descriptor, not the path, so the file judged is the file read even if the path is
 * replaced meanwhile. ForeignFileReason judges a stat result alone and returns its reason as text,
 * which ReadRegularFile turns into an exception.
 */
#include "regularfile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "filedescriptor.h"
#include "textcodec.h"

namespace {

[[noreturn]] void ThrowReadError(const std::string& Path, const std::string& Reason) {
  throw std::runtime_error("Cannot read \"" + DisplayFileName(Path) + "\": " + Reason);
}

// "user \"nobody\" (65534)", or the number alone where the name is unknown.
std::string UserName(uid_t User) {
  std::vector<char> Buffer(16384);
  passwd Entry{};
  passwd* Found = nullptr;
  const std::string Number = std::to_string(User);
  // An unknown user is no error to getpwuid_r: it returns 0 and leaves Found null, so both are
  // tested.
  if (getpwuid_r(User, &Entry, Buffer.data(), Buffer.size(), &Found) != 0 || !Found)
    return "user " + Number;
  return "user \"" + DisplayFileName(Found->pw_name) + "\" (" + Number + ")";
}

}  // namespace

std::string ForeignFileReason(const struct stat& Status) {
  if (Status.st_uid != 0 && Status.st_uid != geteuid()) {
    return "it belongs to " + UserName(Status.st_uid) +
           ", not to you or root, so another user may have put it there; remove it, or if it "
           "is meant to be read, make it yours or root's (chown)";
  }
  // Mode 0664 passes when the group is the process's own and is refused for another group but
  // root's; 0666 is refused whatever the group.
  const bool GroupOfOthers = Status.st_gid != getegid() && Status.st_gid != 0;
  if ((Status.st_mode & S_IWOTH) || ((Status.st_mode & S_IWGRP) && GroupOfOthers)) {
    return "other users may change it; make it writable by its owner alone (chmod go-w)";
  }
  return {};
}

std::string ReadRegularFile(const std::string& Path, std::size_t MaxSize, TFileOwners Owners) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
  const TFileDescriptor File(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (File.Get() < 0) ThrowReadError(Path, ErrnoText(errno));
  struct stat Status;
  if (fstat(File.Get(), &Status) != 0) ThrowReadError(Path, ErrnoText(errno));
  if (S_ISDIR(Status.st_mode)) ThrowReadError(Path, "it is a folder, not a file");
  if (!S_ISREG(Status.st_mode)) ThrowReadError(Path, "not a regular file");
  if (Owners == foUserOrRoot) {
    if (const std::string Foreign = ForeignFileReason(Status); !Foreign.empty())
      ThrowReadError(Path, Foreign);
  }
  // In whole MiB, rounded down: a cap of 5242880 bytes reads as 5 MiB.
  const std::string TooLarge = "larger than " + std::to_string(MaxSize >> 20) + " MiB";
  if (static_cast<std::uint64_t>(Status.st_size) > MaxSize) ThrowReadError(Path, TooLarge);

  // The file may grow while it is read: reading one byte past its size, then past the
  // cap, tells.
  std::string Contents(static_cast<std::size_t>(Status.st_size) + 1, '\0');
  std::size_t Length = 0;
  for (;;) {
    // A full buffer means the file outgrew its stated size. With 100 bytes stated and a cap of
    // 1000, the buffer goes from 101 to 1001 bytes; filling that too is refused.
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
  // Drops the spare byte, and more if the file shrank or the buffer was enlarged.
  Contents.resize(Length);
  return Contents;
}
