#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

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
