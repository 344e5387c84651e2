#pragma once

// The command line: our own options, and GTK's standard ones (--display and the like),
// which are kept for the toolkit's initialisation.

#include <stdexcept>
#include <string>

struct TCommandLine {
  // The help that --help, --help-all or --help-gtk asked for, to print; then nothing
  // else is set.
  std::string Help;
  bool Check = false;
  bool Version = false;
  // A failure is only written to stderr, and the program ends with status 1.
  bool NoErrorWindow = false;
  // Empty for jorvUpdateConfig.xml beside the executable.
  std::string ConfigFile;
  // The X display a window is to show on: --display's, else DISPLAY's; empty for
  // neither.
  std::string Display;
  // With Check: the reply to check instead of the server's; empty to ask the server.
  std::string ReplyFile;
};

// An unknown option, an option without its argument, or an argument the program takes
// none of.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Needs no display. In a run that may show a window, an argument that is neither the
// program's option nor GTK's is named in the log and left, so that the news still comes;
// with --check, --version or --help it is a usage error. Throws TUsageError, or
// TWindowLoadError when GTK's options are named or asked about and the window layer
// cannot be loaded to take them in.
TCommandLine ParseCommandLine(int Argc, char** Argv);
