#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A text file held as lines.
class TLineList {
 public:
  // Reads the whole file as text (see DecodeText) and splits it at LF, CR LF and CR.
  // Only a regular file of at most MaxFileSize bytes, of this user or root and writable by
  // no other user, is read (see ReadRegularFile); a FIFO or a device is refused without
  // waiting on it. Throws std::runtime_error naming the path and the reason when the file
  // cannot be read.
  void LoadFromFile(const std::string& Path);
  // The lines joined, each followed by a line feed.
  std::string Text() const;

  // As large as a check reply may be.
  static constexpr std::size_t MaxFileSize = 1 << 20;

  std::vector<std::string> Lines;
};
