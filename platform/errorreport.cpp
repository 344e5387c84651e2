#include "errorreport.h"

std::string ErrorReportText(const std::string& Message) {
  const std::string Sentence = !Message.empty() && Message.back() == '.' ? Message : Message + ".";
  return Sentence +
         "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}
