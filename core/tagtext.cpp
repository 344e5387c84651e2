/*
 * Plain substring search, not XML parsing: a tag inside a comment counts like any other.
 */
#include "tagtext.h"

#include <cstddef>

std::string GetValueFromTag(const std::string& TagName, const std::string& AText) {
  const std::string TagOpen = "<" + TagName + ">";
  const std::string TagClose = "</" + TagName + ">";
  const std::size_t PosTagOpen = AText.find(TagOpen);
  const std::size_t PosTagClose = AText.find(TagClose);
  if (PosTagOpen == std::string::npos || PosTagClose == std::string::npos) return {};
  const std::size_t PosValueStart = PosTagOpen + TagOpen.size();
  // Keeps the unsigned length below from wrapping; "<A></A>" stops here too, with 3 <= 3.
  if (PosTagClose <= PosValueStart) return {};
  return AText.substr(PosValueStart, PosTagClose - PosValueStart);
}
