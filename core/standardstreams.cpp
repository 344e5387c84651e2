#include "standardstreams.h"

#include <fcntl.h>

#include <cerrno>

bool OpenClosedStandardStreams() {
  for (int Fd = 0; Fd <= 2; ++Fd) {
    if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one just found closed.
    if (open("/dev/null", Fd == 0 ? O_WRONLY : O_RDONLY) != Fd) return false;
  }
  return true;
}
