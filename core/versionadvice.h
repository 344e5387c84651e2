#pragma once

#include <string>

// What is wrong with a version text that does not read as a version, and how to write it,
// as the end of a sentence about it: "has three numbers; write 1.3.0.0", "starts with a
// \"v\"; drop the \"v\"", "is a placeholder that was never replaced". Empty when the text
// reads as a version.
std::string VersionTextProblem(const std::string& Text);
