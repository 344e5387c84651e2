/*
 * Takes the abstract Unix socket name that ClaimSocketName gives for a key and, on request, uses
 * up its queue with a connection of its own.
 */
#include "claimsquatter.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <stdexcept>

#include "instancelock.h"

TClaimSquatter::TClaimSquatter(const std::string& Key, bool FullQueue)
    : FListener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  const std::string Name = ClaimSocketName(Key);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  // Byte 0 of sun_path stays zero, which on Linux makes the name abstract: no file appears on
  // disk.
  std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
  // Ends right after the name, because the kernel counts each byte within the length, zeros too,
  // as part of an abstract name.
  const auto Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
  const auto* Generic = reinterpret_cast<const sockaddr*>(&Address);
  if (bind(FListener.Get(), Generic, Length) != 0 ||
      listen(FListener.Get(), FullQueue ? 0 : 4) != 0)
    throw std::runtime_error("cannot take the claim's name " + Name);
  if (!FullQueue) return;
  FQueued = TFileDescriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  // This connect succeeds without an accept: a backlog of 0 still has one place on Linux.
  if (connect(FQueued.Get(), Generic, Length) != 0)
    throw std::runtime_error("cannot fill the claim's queue");
}
