/*
 * Starts a child process through GLib with its output going to two files, and follows it with
 * waitpid. Running and Wait share FReaped and FStatus: whichever sees the child end records it
 * there, and from then on the pid is neither signalled nor waited for, since the system may reuse
 * it. The destructor ends a child that still runs and then deletes both files, so output has to be
 * read before that.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "gobjectptr.h"
#include "outptr.h"
#include "testutil.h"

TProcess::TProcess(const std::vector<std::string>& Argv, const std::vector<std::string>& Changes,
                   const std::string& OutputPrefix, int ExtraFd)
    : FOutPath(OutputPrefix + ".out"), FErrPath(OutputPrefix + ".err") {
  gchar** Environment = g_get_environ();
  for (const std::string& Change : Changes) {
    // Only the first '=' splits, so "A=b=c" sets A to "b=c".
    const std::size_t Equals = Change.find('=');
    Environment = Equals == std::string::npos
                      ? g_environ_unsetenv(Environment, Change.c_str())
                      : g_environ_setenv(Environment, Change.substr(0, Equals).c_str(),
                                         Change.c_str() + Equals + 1, TRUE);
  }
  std::vector<const gchar*> Args;
  for (const std::string& Arg : Argv)
    Args.push_back(Arg.c_str());
  Args.push_back(nullptr);
  const int Out = open(FOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int Err = open(FErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // In the child, ExtraFd appears as descriptor 3; when it is negative, the count passed below is
  // 0 and both arrays go unused.
  const int Source[] = {ExtraFd};
  const int Target[] = {3};
  TErrorPtr Error;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the child for waitpid here; without it the exit status could
  // not be collected.
  const bool Started = g_spawn_async_with_pipes_and_fds(
      nullptr, Args.data(), Environment,
      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL),
      nullptr, nullptr, -1, Out, Err, Source, Target, ExtraFd >= 0 ? 1 : 0, &FPid, nullptr, nullptr,
      nullptr, OutPtr(Error));
  g_strfreev(Environment);
  close(Out);
  close(Err);
  if (!Started) throw std::runtime_error(Argv[0] + ": " + Error->message);
}

TProcess::~TProcess() {
  if (Running()) {
    kill(FPid, SIGTERM);
    // Gives the child five seconds to act on SIGTERM, after which Wait kills it.
    Wait(std::chrono::seconds(5));
  }
  unlink(FOutPath.c_str());
  unlink(FErrPath.c_str());
}

bool TProcess::Running() {
  if (FReaped) return false;
  int Status = 0;
  if (waitpid(FPid, &Status, WNOHANG) != FPid) return true;
  FReaped = true;
  FStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return false;
}

int TProcess::Wait(std::chrono::seconds Deadline) {
  if (!WaitUntil([&] { return !Running(); }, Deadline)) {
    kill(FPid, SIGKILL);
    // Reaps without storing the status, so FStatus keeps its initial -1.
    waitpid(FPid, nullptr, 0);
    FReaped = true;
  }
  return FStatus;
}

std::string TProcess::Output() const {
  return ReadFile(FOutPath);
}
std::string TProcess::Errors() const {
  return ReadFile(FErrPath);
}
