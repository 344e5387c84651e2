#pragma once

// Lines for the desktop session's log, which is standard error: one line each, naming
// this program and what it is about.

#include <string>

// The same message as one line for a log or a terminal: valid UTF-8, without control
// characters, at most 1,000 characters.
std::string ErrorLogText(const std::string& Message);
// Writes "Title: ", then "Subject: " unless it is empty, and the message as ErrorLogText
// gives it, in the locale's encoding, as one line on stderr.
void WriteLogLine(const std::string& Title, const std::string& Subject, const std::string& Message);
