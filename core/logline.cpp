/*
 * Limits the subject to 100 before the whole line to 1000, so that a long subject leaves room for
 * the message.
 */
#include "logline.h"

#include <cstdio>

#include "textcodec.h"
#include "textlimit.h"

void WriteLogLine(const std::string& Title, const std::string& Subject,
                  const std::string& Message) {
  const std::string Line = Subject.empty() ? Message : OneLine(Subject, 100) + ": " + Message;
  std::fprintf(stderr, "%s: %s\n", Title.c_str(), LocaleText(OneLine(Line, 1000)).c_str());
}
