#pragma once

#include <string>

// The text of the default error report for an exception's message.
std::string ErrorReportText(const std::string& Message);
// The same message as one line for a log or a terminal: valid UTF-8, without control
// characters, at most 1,000 characters.
std::string ErrorLogText(const std::string& Message);
// Writes "Title: " and the message as ErrorLogText gives it, in the locale's encoding, as
// one line on stderr.
void WriteLogLine(const std::string& Title, const std::string& Message);
