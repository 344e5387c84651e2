#include "instancelock.h"

#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gobjectptr.h"

namespace {

// "\0jorvUpdate-UID-SHA256", within the 107 bytes a socket's name may have.
sockaddr_un AddressFor(const std::string& Key, socklen_t& Length) {
  const TGCharPtr Hash(g_compute_checksum_for_string(G_CHECKSUM_SHA256, Key.c_str(),
                                                     static_cast<gssize>(Key.size())));
  const std::string Name = "jorvUpdate-" + std::to_string(getuid()) + "-" + Hash.get();
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
  Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
  return Address;
}

}  // namespace

bool TInstanceLock::Claim(const std::string& Key) {
  socklen_t Length = 0;
  const sockaddr_un Address = AddressFor(Key, Length);
  const auto* Generic = reinterpret_cast<const sockaddr*>(&Address);
  TFileDescriptor Listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Without sockets there is no claim to make: the window shows, as it always did.
  if (Listener.Get() < 0) return true;
  if (bind(Listener.Get(), Generic, Length) == 0) {
    if (listen(Listener.Get(), 4) == 0) FSocket = std::move(Listener);
    return true;
  }
  if (errno != EADDRINUSE) return true;
  const TFileDescriptor Asking(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (Asking.Get() < 0 || connect(Asking.Get(), Generic, Length) != 0) return true;
  // Anyone on the machine may bind any abstract name: only our own user's holds ours.
  ucred Peer{};
  socklen_t PeerLength = sizeof Peer;
  if (getsockopt(Asking.Get(), SOL_SOCKET, SO_PEERCRED, &Peer, &PeerLength) != 0) return true;
  return Peer.uid != getuid();
}

void TInstanceLock::AcceptRequest() const {
  if (FSocket.Get() < 0) return;
  // The connection is the whole request; it is closed again at once.
  const TFileDescriptor Request(accept4(FSocket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
}
