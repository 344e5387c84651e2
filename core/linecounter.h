#pragma once

// Line numbers of positions in a document, counted as the positions go forward: each byte
// is looked at once, however many positions are asked about.

#include <cstddef>
#include <string_view>

class TLineCounter {
 public:
  explicit TLineCounter(std::string_view Document) : FDocument(Document) {}

  // The line of Position (1 for the document's first); Position is never before the one
  // asked about last.
  std::size_t LineOf(std::size_t Position);
  // The bytes looked at so far.
  std::size_t Steps() const { return FAt; }

 private:
  std::string_view FDocument;
  std::size_t FAt = 0;
  std::size_t FLine = 1;
};
