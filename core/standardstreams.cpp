/*
 * Prepares the process's standard descriptors and its handling of the file size limit, and at the
 * end turns a failed write to standard output into a failing exit code.
 */
#include "standardstreams.h"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "filedescriptor.h"
#include "logline.h"

bool OpenClosedStandardStreams() {
  for (int Fd = 0; Fd <= 2; ++Fd) {
    // Going upwards means the lower numbers are already taken when one is filled.
    if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one just found closed.
    if (open("/dev/null", Fd == 0 ? O_WRONLY : O_RDONLY) != Fd) return false;
  }
  return true;
}

void IgnoreFileSizeSignal() {
  struct sigaction Ignore {};
  Ignore.sa_handler = SIG_IGN;
  sigemptyset(&Ignore.sa_mask);
  sigaction(SIGXFSZ, &Ignore, nullptr);
}

int FinishOutput(int ExitCode) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return ExitCode;
  // Kept before logging, which may change errno.
  const int Error = errno;
  WriteLogLine("jorvUpdate", "", "cannot write to standard output: " + ErrnoText(Error));
  return 1;
}
