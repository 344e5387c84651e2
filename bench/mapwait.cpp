// Starts a program and prints how many milliseconds pass until it maps a window on the
// display (one without a window manager), then ends it.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int Argc, char** Argv) {
  Display* Screen = Argc > 1 ? XOpenDisplay(nullptr) : nullptr;
  if (!Screen) return 2;
  XSelectInput(Screen, DefaultRootWindow(Screen), SubstructureNotifyMask);
  XSync(Screen, False);
  const auto Start = std::chrono::steady_clock::now();
  const pid_t Child = fork();
  if (Child == 0) {
    execv(Argv[1], Argv + 1);
    _exit(127);
  }
  for (;;) {
    XEvent Event;
    XNextEvent(Screen, &Event);
    if (Event.type == MapNotify) break;
  }
  const std::chrono::duration<double, std::milli> Elapsed = std::chrono::steady_clock::now() - Start;
  std::printf("%.1f\n", Elapsed.count());
  kill(Child, SIGTERM);
  waitpid(Child, nullptr, 0);
  return 0;
}
