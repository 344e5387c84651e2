#pragma once

#include <string>

#include "filedescriptor.h"

// A listening socket on the name of the one-window claim for Key, as any program on the
// machine may set one up. With FullQueue it never makes room: its backlog is 0 and its
// one place is taken by a connection of its own.
class TClaimSquatter {
 public:
  TClaimSquatter(const std::string& Key, bool FullQueue);
  int Fd() const { return FListener.Get(); }

 private:
  TFileDescriptor FListener;
  TFileDescriptor FQueued;
};
