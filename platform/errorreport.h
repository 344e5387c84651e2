#pragma once

#include <string>

// The text of the default error report for an exception's message.
std::string ErrorReportText(const std::string& Message);
