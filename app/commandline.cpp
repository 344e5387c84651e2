#include "commandline.h"

#include <glib.h>

#include <clocale>
#include <memory>
#include <string_view>

#include "gobjectptr.h"
#include "outptr.h"
#include "windowloader.h"

namespace {

const char* const Summary =
    "Asks the maker's server whether a newer version of one installed application is\n"
    "published, and shows a small window when one is; otherwise ends silently.";

const char* const Description =
    "GTK's own options (--display and the others) are listed by --help-gtk.\n"
    "\n"
    "The configuration is jorvUpdateConfig.xml beside the executable, unless --config\n"
    "names another file; the AppIcon it names is then taken from that file's folder.\n"
    "\n"
    "Exit status:\n"
    "  0    the check ended: no newer version, the window closed, or the error\n"
    "       report dismissed (its message also goes to stderr)\n"
    "  1    the check failed under --no-error-window, or the window or the error\n"
    "       report had to be shown and no X display could be opened (the\n"
    "       up-to-date check needs none) or the window could not be loaded; or\n"
    "       this help or the version could not be written; the reason is on stderr\n"
    "  2    a usage error\n"
    "A check that cannot compare the versions (a missing tag, a version that is not\n"
    "four dotted numbers) also ends silently with 0, and says why on stderr.\n"
    "With --check: 0 when no newer version is available, 100 when one is, and 1\n"
    "when the check fails, cannot compare the versions, or finds that users would get\n"
    "the release wrongly (a download link that opens nothing, say), with the reason on\n"
    "stderr; a maker's build can stop on 1.\n";

// The option of a run that opens no window (--check, --version, --help), or empty.
std::string_view WindowlessOption(int Argc, char** Argv) {
  for (int I = 1; I < Argc; ++I) {
    const std::string_view Argument = Argv[I];
    if (Argument == "--") break;
    if (Argument == "--check" || Argument == "--version" || Argument == "--help" ||
        Argument == "-h" || Argument == "-?") {
      return Argument;
    }
  }
  return {};
}

// GTK's options matter only to a run that may open a window, and taking them in loads the
// window layer and starts part of the toolkit (its modules among them, --gtk-module's
// too): the group is added only when such a run names an option that is not ours, or when
// help on GTK's options is asked for.
bool WantsGtkOptions(int Argc, char** Argv) {
  bool Foreign = false;
  for (int I = 1; I < Argc; ++I) {
    const std::string_view Argument = Argv[I];
    if (Argument == "--") break;
    if (Argument == "--help-gtk" || Argument == "--help-all") return true;
    if (Argument == "--check" || Argument == "--version" || Argument == "--help" ||
        Argument == "-h" || Argument == "-?") {
      return false;
    }
    const auto Is = [&](std::string_view Option) {
      return Argument == Option ||
             (Argument.size() > Option.size() && Argument.substr(0, Option.size()) == Option &&
              Argument[Option.size()] == '=');
    };
    if (Argument.substr(0, 1) == "-" && !Is("--config") && !Is("--reply") &&
        Argument != "--no-error-window") {
      Foreign = true;
    }
  }
  return Foreign;
}

}  // namespace

TCommandLine ParseCommandLine(int& Argc, char**& Argv) {
  // GLib's own texts (the help, its errors) would come in the locale's language; every
  // other message of this program is English.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_MESSAGES, "C");

  TCommandLine Options;
  gboolean Check = FALSE;
  gboolean Version = FALSE;
  gboolean NoErrorWindow = FALSE;
  gboolean Help = FALSE;
  gboolean HelpAll = FALSE;
  gboolean HelpGtk = FALSE;
  gchar* ConfigFile = nullptr;
  gchar* ReplyFile = nullptr;
  // GLib's own help would print from inside the parse and exit with 0 whether or not the
  // text was written; these print it from main, which checks the write.
  const GOptionEntry Entries[] = {
      {"help", 'h', 0, G_OPTION_ARG_NONE, &Help, "Show help options", nullptr},
      {"usage", '?', G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_NONE, &Help, nullptr, nullptr},
      {"help-all", 0, 0, G_OPTION_ARG_NONE, &HelpAll, "Show all help options", nullptr},
      {"help-gtk", 0, 0, G_OPTION_ARG_NONE, &HelpGtk, "Show GTK+ Options", nullptr},
      {"check", 0, 0, G_OPTION_ARG_NONE, &Check,
       "Check without a window and print a report; exit with 0, 100 or 1", nullptr},
      {"config", 0, 0, G_OPTION_ARG_FILENAME, &ConfigFile,
       "Read the configuration from FILE, not from beside the executable", "FILE"},
      {"reply", 0, 0, G_OPTION_ARG_FILENAME, &ReplyFile,
       "With --check: check FILE as the reply, without asking the server", "FILE"},
      {"no-error-window", 0, 0, G_OPTION_ARG_NONE, &NoErrorWindow,
       "On a failure, write its reason to stderr and exit with 1, showing no error report "
       "(for starts at login, when the network may not be up yet)",
       nullptr},
      {"version", 0, 0, G_OPTION_ARG_NONE, &Version, "Print the version and exit", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
  };
  const TOptionContextPtr Context(g_option_context_new(nullptr));
  g_option_context_set_summary(Context.get(), Summary);
  g_option_context_set_description(Context.get(), Description);
  g_option_context_add_main_entries(Context.get(), Entries, nullptr);
  g_option_context_set_help_enabled(Context.get(), FALSE);
  // The context owns the group; the pointer names it for --help-gtk.
  GOptionGroup* GtkOptions = nullptr;
  if (WantsGtkOptions(Argc, Argv)) {
    GtkOptions = WindowLayer("").ToolkitOptions();
    g_option_context_add_group(Context.get(), GtkOptions);
  }
  TErrorPtr Error;
  const bool Parsed = g_option_context_parse(Context.get(), &Argc, &Argv, OutPtr(Error));
  // GLib filled it while parsing; it is ours to free.
  const TGCharPtr ConfigHolder(ConfigFile);
  const TGCharPtr ReplyHolder(ReplyFile);
  if (!Parsed) {
    std::string Message = Error->message;
    const std::string_view Windowless = WindowlessOption(Argc, Argv);
    if (!GtkOptions && !Windowless.empty() &&
        g_error_matches(Error.get(), G_OPTION_ERROR, G_OPTION_ERROR_UNKNOWN_OPTION)) {
      Message +=
          " (GTK's options, such as --display, have no use with " + std::string(Windowless) + ")";
    }
    throw TUsageError(Message);
  }
  if (Help || HelpAll || HelpGtk) {
    // GTK's options alone: the program's description, which points at them, is not theirs.
    if (HelpGtk && !HelpAll) g_option_context_set_description(Context.get(), nullptr);
    const TGCharPtr Text(g_option_context_get_help(Context.get(), Help && !HelpAll && !HelpGtk,
                                                   HelpGtk && !HelpAll ? GtkOptions : nullptr));
    Options.Help = Text.get();
    return Options;
  }
  if (Argc > 1) throw TUsageError(std::string("Unexpected argument \"") + Argv[1] + "\"");
  Options.Check = Check;
  Options.Version = Version;
  Options.NoErrorWindow = NoErrorWindow;
  const char* Display = GtkOptions ? WindowLayer("").DisplayName() : nullptr;
  if (!Display) Display = g_getenv("DISPLAY");
  if (Display) Options.Display = Display;
  if (ConfigFile) {
    // Empty, it would quietly mean the file beside the executable.
    if (!*ConfigFile) throw TUsageError("--config needs a file name, not an empty one");
    Options.ConfigFile = ConfigFile;
  }
  if (ReplyFile) {
    if (!Check) throw TUsageError("--reply is only for --check");
    if (!*ReplyFile) throw TUsageError("--reply needs a file name, not an empty one");
    Options.ReplyFile = ReplyFile;
  }
  return Options;
}
