#pragma once

#include <string>
#include <vector>

// A text file held as lines.
class TLineList {
 public:
  // Reads the whole file as UTF-8 text and splits it at LF, CR LF and CR. Throws
  // std::runtime_error naming the path and the reason when the file cannot be read.
  void LoadFromFile(const std::string& Path);
  // The lines joined, each followed by a line feed.
  std::string Text() const;

  std::vector<std::string> Lines;
};
