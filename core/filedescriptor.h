#pragma once

// An owned POSIX file descriptor, and the reason an errno value stands for.

#include <string.h>
#include <unistd.h>

#include <string>

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() {
    if (FFd >= 0) close(FFd);
  }
  int Get() const { return FFd; }

 private:
  int FFd;
};

// In English whatever the locale, like the sentences around it.
inline std::string ErrnoText(int Error) {
  const char* Text = strerrordesc_np(Error);
  return Text ? Text : "error " + std::to_string(Error);
}
