#pragma once

// The update check as a dry run for makers and scripts: no window and no display, a
// report of each step on stdout.

#include <string>

// Checks with the configuration in ConfigurationFile (see TConfiguration), and the reply
// in ReplyFile, or the server's when it is empty. 0 when no newer version is available,
// 100 when one is, 1 when the check fails, cannot compare the versions, would show the
// release wrongly, or its report cannot be written (the reason on stderr).
int RunCheckCommand(const std::string& ConfigurationFile, const std::string& ReplyFile);
