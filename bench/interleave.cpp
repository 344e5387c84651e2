// Runs several commands in rounds, each round in a fresh random order, so that a drift of
// the machine's load touches all of them alike. For each command it prints the median
// wall time and the median peak resident memory:
//
//   interleave ROUNDS -- NAME MODE PROGRAM [ARG...] -- NAME MODE PROGRAM [ARG...] ...
//
// MODE "exit" times the command until it exits; "map" times it until a window of any
// client is mapped on the display, then ends it. "exit-cold" and "map-cold" do the same
// after dropping the files that COLD_FILES lists (separated by ":") from the page cache,
// as after a reboot or on a desktop that has not used them; pages that a running process
// maps stay. Output: one line per command, "NAME<TAB>MILLISECONDS<TAB>KIB".
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct TCommand {
  std::string Name;
  bool UntilMapped = false;
  bool Cold = false;
  std::vector<char*> Argv;
  std::vector<double> Milliseconds;
  std::vector<double> Kib;
};

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t N = Values.size();
  return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

// Waits for the next window to be mapped anywhere on the display.
void WaitForMap(Display* Screen) {
  for (;;) {
    XEvent Event;
    XNextEvent(Screen, &Event);
    if (Event.type == MapNotify) return;
  }
}

void DropFromCache(const char* Files) {
  std::string List = Files ? Files : "";
  for (std::size_t Start = 0; Start < List.size();) {
    std::size_t End = List.find(':', Start);
    if (End == std::string::npos) End = List.size();
    const std::string Path = List.substr(Start, End - Start);
    const int File = open(Path.c_str(), O_RDONLY);
    if (File >= 0) {
      posix_fadvise(File, 0, 0, POSIX_FADV_DONTNEED);
      close(File);
    }
    Start = End + 1;
  }
}

bool RunOnce(TCommand& Command, Display* Screen) {
  if (Command.Cold) DropFromCache(std::getenv("COLD_FILES"));
  if (Screen) {
    XSync(Screen, False);
    while (XPending(Screen)) {
      XEvent Stale;
      XNextEvent(Screen, &Stale);
    }
  }
  const auto Start = std::chrono::steady_clock::now();
  const pid_t Child = fork();
  if (Child == 0) {
    // What the commands print is not measured; an error report's log line would only
    // scroll the results away.
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    execvp(Command.Argv[0], Command.Argv.data());
    _exit(127);
  }
  int ExitStatus = 0;
  rusage Usage{};
  if (Command.UntilMapped) WaitForMap(Screen);
  if (!Command.UntilMapped) wait4(Child, &ExitStatus, 0, &Usage);
  const std::chrono::duration<double, std::milli> Elapsed =
      std::chrono::steady_clock::now() - Start;
  if (Command.UntilMapped) {
    kill(Child, SIGTERM);
    wait4(Child, &ExitStatus, 0, &Usage);
  }
  if (!Command.UntilMapped && !(WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0)) {
    std::fprintf(stderr, "interleave: %s failed\n", Command.Name.c_str());
    return false;
  }
  Command.Milliseconds.push_back(Elapsed.count());
  Command.Kib.push_back(static_cast<double>(Usage.ru_maxrss));
  return true;
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 3 || std::strcmp(Argv[2], "--") != 0) {
    std::fputs("usage: interleave ROUNDS -- NAME exit|map[-cold] PROGRAM [ARG...] [-- ...]\n",
               stderr);
    return 2;
  }
  const int Rounds = std::atoi(Argv[1]);
  std::vector<TCommand> Commands;
  for (int I = 3; I < Argc;) {
    if (I + 2 >= Argc) return 2;
    TCommand Command;
    Command.Name = Argv[I];
    const std::string Mode = Argv[I + 1];
    Command.UntilMapped = Mode.rfind("map", 0) == 0;
    Command.Cold = Mode.size() > 5 && Mode.substr(Mode.size() - 5) == "-cold";
    for (I += 2; I < Argc && std::strcmp(Argv[I], "--") != 0; ++I)
      Command.Argv.push_back(Argv[I]);
    Command.Argv.push_back(nullptr);
    ++I;
    Commands.push_back(std::move(Command));
  }
  Display* Screen = nullptr;
  if (std::any_of(Commands.begin(), Commands.end(), [](auto& C) { return C.UntilMapped; })) {
    Screen = XOpenDisplay(nullptr);
    if (!Screen) return 2;
    XSelectInput(Screen, DefaultRootWindow(Screen), SubstructureNotifyMask);
  }
  std::mt19937 Random{std::random_device{}()};
  std::vector<std::size_t> Order(Commands.size());
  for (std::size_t I = 0; I < Order.size(); ++I)
    Order[I] = I;
  for (int Round = 0; Round < Rounds; ++Round) {
    std::shuffle(Order.begin(), Order.end(), Random);
    for (std::size_t I : Order) {
      if (!RunOnce(Commands[I], Screen)) return 1;
    }
  }
  for (const TCommand& Command : Commands) {
    std::printf("%s\t%.1f\t%.0f\n", Command.Name.c_str(), Median(Command.Milliseconds),
                Median(Command.Kib));
  }
  return 0;
}
