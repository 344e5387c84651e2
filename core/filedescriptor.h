#pragma once

// An owned POSIX file descriptor, and the reason an errno value stands for.

#include <string.h>
#include <unistd.h>

#include <string>
#include <utility>

// Closed when its owner goes; -1 owns nothing.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int Fd = -1) : FFd(Fd) {}
  TFileDescriptor(TFileDescriptor&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept {
    std::swap(FFd, Other.FFd);
    return *this;
  }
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
