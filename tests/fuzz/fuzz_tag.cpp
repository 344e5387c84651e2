// GetValueFromTag on any document: the value is always the text between the first
// open tag and the first close tag, so a substring of the document. TagMistakes reads
// the same documents, hostile replies among them, counting lines forward only.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tagmistakes.h"
#include "tagtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // The first line is the tag name, the rest the document.
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  const std::size_t Newline = Input.find('\n');
  const std::string TagName = Input.substr(0, Newline);
  const std::string Document = Newline == std::string::npos ? "" : Input.substr(Newline + 1);

  TLineCounter Lines(Document);
  static_cast<void>(TagMistakes(TagName, Document, Lines));
  if (Lines.Steps() > Document.size()) std::abort();
  const std::string Value = GetValueFromTag(TagName, Document);
  if (Value.empty()) return 0;
  const std::size_t Open = Document.find("<" + TagName + ">");
  const std::size_t Start = Open + TagName.size() + 2;
  if (Open == std::string::npos || Document.compare(Start, Value.size(), Value) != 0 ||
      Document.find("</" + TagName + ">") != Start + Value.size()) {
    std::abort();
  }
  return 0;
}
