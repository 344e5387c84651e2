#pragma once

#include <glib.h>

#include <chrono>
#include <string>
#include <vector>

// A child process with its output sent to files, for tests that run real programs.
class TProcess {
 public:
  // Environment entries in Changes ("NAME=value", or "NAME" to unset) apply on top of
  // this process's environment.
  TProcess(const std::vector<std::string>& Argv, const std::vector<std::string>& Changes,
           const std::string& OutputPrefix, int ExtraFd = -1);
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;
  ~TProcess();

  GPid Pid() const { return FPid; }
  // The exit status, or -1 when the process was still running at the deadline (it is
  // then killed) or ended by a signal. The deadline only ends a hung run: on a loaded
  // machine a sanitized start and its leak check at exit take many seconds.
  int Wait(std::chrono::seconds Deadline = std::chrono::seconds(120));
  bool Running();
  std::string Output() const;
  std::string Errors() const;

 private:
  GPid FPid = 0;
  bool FReaped = false;
  int FStatus = -1;
  std::string FOutPath;
  std::string FErrPath;
};

// Waits until Condition holds; false if it still does not at the deadline, which, as
// Wait's, only ends a hung run.
template <typename F>
bool WaitUntil(F&& Condition, std::chrono::seconds Deadline = std::chrono::seconds(120)) {
  const auto End = std::chrono::steady_clock::now() + Deadline;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > End) return false;
    g_usleep(20'000);
  }
  return true;
}
