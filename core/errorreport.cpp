#include "errorreport.h"

#include <cerrno>
#include <cstdio>

#include "filedescriptor.h"
#include "textcodec.h"
#include "textlimit.h"

std::string ErrorReportText(const std::string& Message) {
  // A message may carry what a file or a server chose; the report shows a bounded part.
  std::string Sentence = Shortened(Message, 20, 1000);
  if (Sentence.empty() || Sentence.back() != '.') Sentence += '.';
  return Sentence +
         "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

std::string LogMessageOf(const std::exception& Error) {
  const auto* InContext = dynamic_cast<const TContextError*>(&Error);
  return InContext ? InContext->LogMessage() : Error.what();
}

std::string ErrorLogText(const std::string& Message) {
  return OneLine(Message, 1000);
}

void WriteLogLine(const std::string& Title, const std::string& Subject,
                  const std::string& Message) {
  const std::string Line = Subject.empty() ? Message : OneLine(Subject, 100) + ": " + Message;
  std::fprintf(stderr, "%s: %s\n", Title.c_str(), LocaleText(ErrorLogText(Line)).c_str());
}

int FinishOutput(int ExitCode) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return ExitCode;
  const int Error = errno;
  WriteLogLine("jorvUpdate", "", "cannot write to standard output: " + ErrnoText(Error));
  return 1;
}
