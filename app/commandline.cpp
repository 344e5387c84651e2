#include "commandline.h"

#include <glib.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gobjectptr.h"
#include "logline.h"
#include "outptr.h"
#include "textlimit.h"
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

// GTK's own options, as GTK+ 2 and GTK 3 name them: known here, so that whether an
// argument is GTK's is decided the same way with or without a loadable window layer.
struct TNamedOption {
  std::string_view Name;
  bool TakesValue;
};
constexpr TNamedOption GtkOptionNames[] = {{"--display", true},
                                           {"--screen", true},
                                           {"--sync", false},
                                           {"--class", true},
                                           {"--name", true},
                                           {"--gtk-module", true},
                                           {"--gdk-debug", true},
                                           {"--gdk-no-debug", true},
                                           {"--gtk-debug", true},
                                           {"--gtk-no-debug", true},
                                           {"--g-fatal-warnings", false}};
std::optional<TNamedOption> GtkOption(std::string_view Name) {
  const auto Found = std::find_if(std::begin(GtkOptionNames), std::end(GtkOptionNames),
                                  [&](const TNamedOption& Each) { return Each.Name == Name; });
  if (Found == std::end(GtkOptionNames)) return std::nullopt;
  return *Found;
}

// Ours, as the parse's entries (ended by one without a name) declare it.
std::optional<TNamedOption> OwnOption(const GOptionEntry* Entries, std::string_view Name) {
  for (const GOptionEntry* Each = Entries; Each->long_name; ++Each) {
    const bool Long =
        Name.size() > 2 && Name.substr(0, 2) == "--" && Name.substr(2) == Each->long_name;
    const bool Short =
        Each->short_name && Name.size() == 2 && Name[0] == '-' && Name[1] == Each->short_name;
    if (Long || Short) return TNamedOption{Name, Each->arg != G_OPTION_ARG_NONE};
  }
  return std::nullopt;
}

// The arguments, as ours, GTK's or neither.
struct TArguments {
  std::vector<char*> Known;  // the program's name first, then a null
  std::vector<std::string> Strays;
  bool GtkNamed = false;        // or help on GTK's options asked for
  std::string_view Windowless;  // --check, --version or a help option, when one is named
};

TArguments SortArguments(int Argc, char** Argv, const GOptionEntry* Entries) {
  TArguments Sorted;
  Sorted.Known.push_back(Argv[0]);
  for (int I = 1; I < Argc; ++I) {
    const std::string_view Argument = Argv[I];
    if (Argument == "--") {
      for (++I; I < Argc; ++I)
        Sorted.Strays.emplace_back(Argv[I]);
      break;
    }
    const std::string_view Name = Argument.substr(0, Argument.find('='));
    const std::optional<TNamedOption> Own = OwnOption(Entries, Name);
    const std::optional<TNamedOption> Gtk = Own ? std::nullopt : GtkOption(Name);
    if (!Own && !Gtk) {
      Sorted.Strays.emplace_back(Argument);
      continue;
    }
    if (Gtk || Name == "--help-gtk" || Name == "--help-all") Sorted.GtkNamed = true;
    if (Own && !Own->TakesValue && Name != "--no-error-window" && Sorted.Windowless.empty())
      Sorted.Windowless = Name;
    Sorted.Known.push_back(Argv[I]);
    // Its value, whatever it looks like, is the option's.
    if ((Own ? Own : Gtk)->TakesValue && Name.size() == Argument.size() && I + 1 < Argc)
      Sorted.Known.push_back(Argv[++I]);
  }
  Sorted.Known.push_back(nullptr);
  return Sorted;
}

}  // namespace

TCommandLine ParseCommandLine(int Argc, char** Argv) {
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
  TArguments Arguments = SortArguments(Argc, Argv, Entries);
  // What GLib parses, and takes parsed options out of.
  int Count = Argc;
  char** Values = Argv;
  // A start that may show a window never loses the news for an argument it does not know
  // (a launcher's "%U", a mistyped option): it is named in the log and left. A maker's
  // tools (--check, --version, --help) refuse it.
  if (Arguments.Windowless.empty()) {
    for (const std::string& Stray : Arguments.Strays) {
      WriteLogLine("jorvUpdate", "",
                   "the argument \"" + OneLine(Stray, 100) +
                       "\" is ignored: it is no option of jorvUpdate's or GTK's");
    }
    Count = static_cast<int>(Arguments.Known.size()) - 1;
    Values = Arguments.Known.data();
  }
  // GTK's options matter only to a run that may open a window, and taking them in loads
  // the window layer and starts part of the toolkit (its modules among them, --gtk-module's
  // too): the group is added only when such a run names one of them, or when help on them
  // is asked for. The context owns the group; the pointer names it for --help-gtk.
  GOptionGroup* GtkOptions = nullptr;
  if (Arguments.GtkNamed && (Arguments.Windowless.empty() || Arguments.Windowless == "--help-gtk" ||
                             Arguments.Windowless == "--help-all")) {
    GtkOptions = WindowLayer("").ToolkitOptions();
    g_option_context_add_group(Context.get(), GtkOptions);
  }
  TErrorPtr Error;
  const bool Parsed = g_option_context_parse(Context.get(), &Count, &Values, OutPtr(Error));
  // GLib filled it while parsing; it is ours to free.
  const TGCharPtr ConfigHolder(ConfigFile);
  const TGCharPtr ReplyHolder(ReplyFile);
  if (!Parsed) {
    std::string Message = Error->message;
    const std::string_view Windowless = Arguments.Windowless;
    if (!GtkOptions && Arguments.GtkNamed && !Windowless.empty() &&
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
  if (Count > 1) throw TUsageError(std::string("Unexpected argument \"") + Values[1] + "\"");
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
