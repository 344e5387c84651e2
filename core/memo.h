#pragma once

// A multi-line text box that is never shown. It holds its text as a plain string: a
// shown box would lay out every line of it, and a check reply of a million short lines
// would take a hundred megabytes for nothing.

#include <string>
#include <utility>

class TMemo {
 public:
  const std::string& Text() const { return FText; }
  void SetText(std::string Text) { FText = std::move(Text); }
  // Adds Line as the new last line.
  void Append(const std::string& Line) {
    if (!FText.empty()) FText += '\n';
    FText += Line;
  }

 private:
  std::string FText;
};
