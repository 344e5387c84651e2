#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// An error whose line in the log says more than its report shows: where it happened,
// such as the request and the address, or the file that lacks a tag.
class TContextError : public std::runtime_error {
 public:
  TContextError(const std::string& Message, std::string LogMessage)
      : std::runtime_error(Message), FLogMessage(std::move(LogMessage)) {}
  const std::string& LogMessage() const { return FLogMessage; }

 private:
  std::string FLogMessage;
};

// The text of the default error report for an exception's message.
std::string ErrorReportText(const std::string& Message);
// The message for the log: a TContextError's LogMessage, any other error's own.
std::string LogMessageOf(const std::exception& Error);
// The same message as one line for a log or a terminal: valid UTF-8, without control
// characters, at most 1,000 characters.
std::string ErrorLogText(const std::string& Message);
// Writes "Title: ", then "Subject: " unless it is empty, and the message as ErrorLogText
// gives it, in the locale's encoding, as one line on stderr.
void WriteLogLine(const std::string& Title, const std::string& Subject, const std::string& Message);

// ExitCode, once what was printed on standard output is written out; 1, with a line on
// stderr, when it could not be (standard output closed, a full disk), as in GNU tools: a
// script must not take a lost report for a result.
int FinishOutput(int ExitCode);
