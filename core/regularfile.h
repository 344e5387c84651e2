#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

// Whose file may be read.
enum TFileOwners {
  // Any user's: a file the person names for a maker's tool.
  foAnyone,
  // This user's or root's, and writable by no other user: what the program finds by itself
  // (its configuration, the icon it names) must not be one another user put there.
  foUserOrRoot,
};

// The whole file at Path; a FIFO, a device or a file over MaxSize bytes is refused unread,
// and so is one that Owners does not allow. Throws std::runtime_error naming the path and
// the reason when it cannot be read.
std::string ReadRegularFile(const std::string& Path, std::size_t MaxSize, TFileOwners Owners);

// Why a file of Status may have been put there or changed by another user, and how to mend
// it: it belongs to someone but this user and root, or a user but its owner may write it
// (its group's write permission counts only for a group other than the user's own or
// root's). Empty when neither.
std::string ForeignFileReason(const struct stat& Status);
