#include "errorreport.h"

#include <glib.h>

#include <cstdio>

#include "gobjectptr.h"
#include "textcodec.h"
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

void WriteLogLine(const std::string& Title, const std::string& Message) {
  std::fprintf(stderr, "%s: %s\n", Title.c_str(), LocaleText(ErrorLogText(Message)).c_str());
}
