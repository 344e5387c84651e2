#include "linelist.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "gobjectptr.h"
#include "textcodec.h"

void TLineList::LoadFromFile(const std::string& Path) {
  gchar* Contents = nullptr;
  gsize Length = 0;
  GError* Error = nullptr;
  const bool Read = g_file_get_contents(Path.c_str(), &Contents, &Length, &Error);
  const TErrorPtr ErrorHolder(Error);
  const TGCharPtr Holder(Contents);
  if (!Read) throw std::runtime_error(Error->message);  // names the path and the reason
  const std::string Text = DecodeText({Contents, Length});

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
