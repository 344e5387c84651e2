#include "errorreport.h"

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
