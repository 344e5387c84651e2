#pragma once

// One window at a time for one configuration, among the processes of one user: a start
// at log-in and a timer's can both find the same news.

#include <string>

#include "filedescriptor.h"

class TInstanceLock {
 public:
  TInstanceLock() = default;
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  // Claims Key (a configuration's resolved path) for this process, by binding an abstract
  // Unix socket named after the user and a hash of Key: it needs no file and no display,
  // and the kernel frees it when the process ends. False when a process of the same user
  // holds it; that process has then been asked to present its window. A name another
  // user holds is no claim on ours: true.
  bool Claim(const std::string& Key);

  // The listening socket once claimed (-1 before): readable when another start asks for
  // the window to be presented; AcceptRequest takes that request.
  int Fd() const { return FSocket.Get(); }
  void AcceptRequest() const;

 private:
  TFileDescriptor FSocket;
};
