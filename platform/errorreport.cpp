#include "errorreport.h"

#include <glib.h>

#include "gobjectptr.h"
#include "textlimit.h"

std::string ErrorReportText(const std::string& Message) {
  // A message may carry what a file or a server chose; the report shows a bounded part.
  const TGCharPtr Valid(g_utf8_make_valid(Message.data(), static_cast<gssize>(Message.size())));
  std::string Sentence = Shortened(Valid.get(), 20, 1000);
  if (Sentence.empty() || Sentence.back() != '.') Sentence += '.';
  return Sentence +
         "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

std::string ErrorLogText(const std::string& Message) {
  const TGCharPtr Valid(g_utf8_make_valid(Message.data(), static_cast<gssize>(Message.size())));
  return OneLine(Valid.get(), 1000);
}
