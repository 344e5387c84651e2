#pragma once

// Lines for the desktop session's log, which is standard error: one line each, naming
// this program and what it is about.

#include <string>

// Writes "Title: ", then "Subject: " unless it is empty, and the message, as one line on
// stderr in the locale's encoding: valid UTF-8 before that, without control characters,
// at most 1,000 characters.
void WriteLogLine(const std::string& Title, const std::string& Subject, const std::string& Message);
