/*
 * Turns a file into lines and back; every line end comes out as a line feed.
 */
#include "linelist.h"

#include <algorithm>

#include "regularfile.h"
#include "textcodec.h"

void TLineList::LoadFromFile(const std::string& Path) {
  const std::string Text = DecodeText(ReadRegularFile(Path, MaxFileSize, foUserOrRoot));
  // Cleared only after the read, so a file that fails to load leaves the old lines.
  Lines.clear();
  for (std::size_t Start = 0; Start < Text.size();) {
    const std::size_t End = std::min(Text.find_first_of("\r\n", Start), Text.size());
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + (Text.compare(End, 2, "\r\n") == 0 ? 2 : 1);
  }
}

std::string TLineList::Text() const {
  std::string Joined;
  for (const std::string& Line : Lines)
    (Joined += Line) += '\n';
  return Joined;
}
