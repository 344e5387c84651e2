#include "instancelock.h"

#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "freewith.h"
#include "gobjectptr.h"

namespace {

using namespace std::chrono_literals;

// How long one exchange between a start and the holder may take, connecting, sending and
// reading together, on either side; and how long a start retries the name that a holder
// gave up (the holder frees it before it answers, so the first retry normally takes it).
constexpr auto AnswerTime = 1s;
constexpr auto RebindTime = 2s;
constexpr auto RebindStep = 10ms;
// Later starts may come many at once (every autostart entry at log-in).
constexpr int Backlog = 64;
constexpr auto PresentInterval = 250ms;
// Every request and answer fits in this, with its newline.
constexpr std::size_t MessageLimit = 64;

const std::string Protocol = "jorvUpdate/1 ";

// Adds one to an eventfd's count. That fails only at the count's maximum, when the
// reader has been woken anyway.
void Signal(int EventFd) {
  const std::uint64_t One = 1;
  [[maybe_unused]] const ssize_t Written = write(EventFd, &One, sizeof One);
}

std::string RequestText(const TWindowOffer& Offer) {
  return Protocol + (Offer.News ? "news " + VersionQuadToString(Offer.Version) : "failure") + "\n";
}

bool ReadRequest(const std::string& Text, TWindowOffer& Offer) {
  if (Text.compare(0, Protocol.size(), Protocol) != 0) return false;
  const std::string Rest = Text.substr(Protocol.size());
  if (Rest == "failure") {
    Offer = TWindowOffer{};
    return true;
  }
  if (Rest.compare(0, 5, "news ") != 0) return false;
  Offer.News = true;
  return ExtractVersionQuad(Rest.substr(5), Offer.Version) &&
         VersionQuadToString(Offer.Version) == Rest.substr(5);
}

const char* AnswerText(TClaimAnswer Answer) {
  switch (Answer) {
    case caNewsShown:
      return "news shown";
    case caReportShown:
      return "report shown";
    case caYours:
      break;
  }
  return "yours";
}

using TClock = std::chrono::steady_clock;

// Whether an eventfd, which is never read, has been signalled.
bool Signalled(int EventFd) {
  pollfd Watched{EventFd, POLLIN, 0};
  return poll(&Watched, 1, 0) == 1;
}

// Whether Socket becomes readable before Deadline, and before Stop (when there is one) is
// signalled.
bool ReadableBefore(int Socket, TClock::time_point Deadline, int Stop) {
  for (;;) {
    const auto Left = std::chrono::ceil<std::chrono::milliseconds>(Deadline - TClock::now());
    if (Left.count() <= 0) return false;
    pollfd Watched[] = {{Socket, POLLIN, 0}, {Stop, POLLIN, 0}};
    const int Ready = poll(Watched, Stop >= 0 ? 2 : 1, static_cast<int>(Left.count()));
    if (Ready < 0 && errno == EINTR) continue;
    if (Ready < 0 || (Stop >= 0 && Watched[1].revents)) return false;
    if (Ready > 0) return true;
  }
}

// Connecting waits when the holder's queue is full: until Deadline, as the exchange may.
void LimitConnecting(int Socket, TClock::time_point Deadline) {
  const auto Left = std::max(std::chrono::ceil<std::chrono::microseconds>(Deadline - TClock::now()),
                             std::chrono::microseconds(1));
  const timeval Limit{static_cast<time_t>(Left.count() / 1'000'000),
                      static_cast<suseconds_t>(Left.count() % 1'000'000)};
  setsockopt(Socket, SOL_SOCKET, SO_SNDTIMEO, &Limit, sizeof Limit);
}

bool SameUser(int Socket) {
  ucred Peer{};
  socklen_t Length = sizeof Peer;
  return getsockopt(Socket, SOL_SOCKET, SO_PEERCRED, &Peer, &Length) == 0 && Peer.uid == getuid();
}

// A line fits an empty socket's buffer: it goes at once, or not at all.
bool SendLine(int Socket, const std::string& Line) {
  return send(Socket, Line.data(), Line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
         static_cast<ssize_t>(Line.size());
}

// One line, without its newline; empty when none came whole within the limit before
// Deadline, or Stop was signalled.
std::string ReadLine(int Socket, TClock::time_point Deadline, int Stop = -1) {
  std::string Line;
  char Buffer[MessageLimit];
  while (Line.size() < MessageLimit) {
    if (!ReadableBefore(Socket, Deadline, Stop)) return {};
    const ssize_t Count = recv(Socket, Buffer, MessageLimit - Line.size(), MSG_DONTWAIT);
    if (Count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (Count <= 0) return {};
    Line.append(Buffer, static_cast<std::size_t>(Count));
    const auto End = Line.find('\n');
    if (End == std::string::npos) continue;
    // Nothing may follow: the other side sends one line and waits.
    if (End + 1 != Line.size()) return {};
    Line.pop_back();
    return Line;
  }
  return {};
}

struct TAddress {
  sockaddr_un Socket{};
  socklen_t Length = 0;
  const sockaddr* Generic() const { return reinterpret_cast<const sockaddr*>(&Socket); }
};

// Within the 107 bytes a socket's name may have.
TAddress AddressFor(const std::string& Key) {
  const std::string Name = ClaimSocketName(Key);
  TAddress Address;
  Address.Socket.sun_family = AF_UNIX;
  std::memcpy(Address.Socket.sun_path + 1, Name.data(), Name.size());
  Address.Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
  return Address;
}

// What asking the name's holder gave.
enum TAsking { akAnswered, akGone, akOtherUser, akSilent, akStrange };

// Asks within AnswerTime, and never past ClaimEnd.
TAsking Ask(const TAddress& Address, const TWindowOffer& Offer, TClaimAnswer& Answer,
            TClock::time_point ClaimEnd) {
  const auto Deadline = std::min(TClock::now() + AnswerTime, ClaimEnd);
  const TFileDescriptor Asking(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (Asking.Get() < 0) return akSilent;
  // A full queue makes connect wait for the send timeout, then fail with EAGAIN.
  LimitConnecting(Asking.Get(), Deadline);
  int Connected;
  do {
    Connected = connect(Asking.Get(), Address.Generic(), Address.Length);
  } while (Connected != 0 && errno == EINTR);
  // Refused: the name is bound but no one listens on it, as while a holder gives it up.
  if (Connected != 0) return errno == ECONNREFUSED ? akGone : akSilent;
  // Anyone on the machine may bind any abstract name: only our own user's holds ours.
  if (!SameUser(Asking.Get())) return akOtherUser;
  if (!SendLine(Asking.Get(), RequestText(Offer))) return akSilent;
  const std::string Line = ReadLine(Asking.Get(), Deadline);
  if (Line.empty()) return akSilent;
  for (const TClaimAnswer Each : {caNewsShown, caReportShown, caYours}) {
    if (Line == Protocol + AnswerText(Each)) {
      // A holder of ours keeps its report only against another failure.
      if (Each == caReportShown && Offer.News) return akStrange;
      Answer = Each;
      return akAnswered;
    }
  }
  return akStrange;
}

// "host:display.screen" to "host:display"; the local socket's "unix:" prefix dropped.
std::string NormalDisplay(const std::string& Display) {
  const auto Colon = Display.rfind(':');
  if (Colon == std::string::npos) return Display;
  std::string Host = Display.substr(0, Colon);
  if (Host == "unix") Host.clear();
  std::string Number = Display.substr(Colon + 1);
  const auto Dot = Number.find('.');
  if (Dot != std::string::npos) Number.erase(Dot);
  return Host + ":" + Number;
}

// The path with its folder's links resolved, for a file that does not exist (yet).
std::string ResolvedPath(const std::string& Path) {
  const TGCharPtr Absolute(g_canonicalize_filename(Path.c_str(), nullptr));
  const TGCharPtr Folder(g_path_get_dirname(Absolute.get()));
  const TGCharPtr Name(g_path_get_basename(Absolute.get()));
  const TOwned<char, std::free> Real(realpath(Folder.get(), nullptr));
  if (!Real) return Absolute.get();
  const TGCharPtr Joined(g_build_filename(Real.get(), Name.get(), nullptr));
  return Joined.get();
}

// The holder's answer, when it shows Holder, to a start that has Asking.
TClaimAnswer AnswerTo(const TWindowOffer& Holder, const TWindowOffer& Asking) {
  if (!Asking.News) return Holder.News ? caNewsShown : caReportShown;
  if (!Holder.News) return caYours;
  return NewerVersion(Asking.Version, Holder.Version) ? caYours : caNewsShown;
}

}  // namespace

std::string WindowClaimKey(const std::string& ConfigPath, const std::string& Display) {
  struct stat Status {};
  const std::string File =
      stat(ConfigPath.c_str(), &Status) == 0
          ? "file " + std::to_string(Status.st_dev) + " " + std::to_string(Status.st_ino)
          : "path " + ResolvedPath(ConfigPath);
  return File + "\ndisplay " + NormalDisplay(Display);
}

std::string ClaimSocketName(const std::string& Key) {
  const TGCharPtr Hash(g_compute_checksum_for_string(G_CHECKSUM_SHA256, Key.c_str(),
                                                     static_cast<gssize>(Key.size())));
  return "jorvUpdate-" + std::to_string(getuid()) + "-" + Hash.get();
}

TInstanceLock::~TInstanceLock() {
  if (!FAnswering.joinable()) return;
  Signal(FStop.Get());
  FAnswering.join();
}

TInstanceLock::TOutcome TInstanceLock::Claim(const std::string& Key, const TWindowOffer& Offer) {
  const TAddress Address = AddressFor(Key);
  // One deadline for every ask and wait: a holder that answers late, again and again,
  // holds a start no longer than this.
  const auto ClaimEnd = TClock::now() + RebindTime;
  for (;;) {
    TFileDescriptor Listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // Without sockets there is no claim to make: the window shows, as it always did.
    if (Listener.Get() < 0) return {};
    if (bind(Listener.Get(), Address.Generic(), Address.Length) == 0) {
      TFileDescriptor Requests(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
      TFileDescriptor Stop(eventfd(0, EFD_CLOEXEC));
      if (listen(Listener.Get(), Backlog) != 0 || Requests.Get() < 0 || Stop.Get() < 0) return {};
      FOffer = Offer;
      FRequests = std::move(Requests);
      FStop = std::move(Stop);
      try {
        FAnswering = std::thread(&TInstanceLock::Serve, this, std::move(Listener));
      } catch (const std::system_error& Error) {
        // The name goes with the listener: later starts show their own windows.
        FRequests = TFileDescriptor();
        return {true, caYours, std::string("cannot answer later starts: ") + Error.what()};
      }
      return {};
    }
    if (errno != EADDRINUSE) return {};
    TClaimAnswer Answer = caYours;
    switch (Ask(Address, Offer, Answer, ClaimEnd)) {
      case akAnswered:
        if (Answer != caYours) return {false, Answer, ""};
        break;
      case akGone:
        break;
      case akOtherUser:
        return {true, caYours, "another user's process holds this window's claim"};
      case akSilent:
        return {true, caYours, "the process showing this configuration's window did not answer"};
      case akStrange:
        return {true, caYours, "an unknown answer came from the holder of this window's claim"};
    }
    if (TClock::now() + RebindStep >= ClaimEnd)
      return {true, caYours, "this window's claim stayed taken, but no one answers on it"};
    std::this_thread::sleep_for(RebindStep);
  }
}

TClaimRequest TInstanceLock::TakeRequest() {
  std::uint64_t Count = 0;
  if (read(FRequests.Get(), &Count, sizeof Count) != sizeof Count) return rqNone;
  if (FGiveUp) return rqGiveUp;
  // Requests closer together than this are one: the window has just been presented.
  const auto Now = std::chrono::steady_clock::now();
  if (Now - FLastPresent < PresentInterval) return rqNone;
  FLastPresent = Now;
  return rqPresent;
}

void TInstanceLock::Serve(TFileDescriptor Listener) {
  for (;;) {
    pollfd Watched[] = {{Listener.Get(), POLLIN, 0}, {FStop.Get(), POLLIN, 0}};
    if (poll(Watched, 2, -1) < 0) continue;
    if (Watched[1].revents) return;
    const TFileDescriptor Request(
        accept4(Listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (Request.Get() < 0) {
      // Out of descriptors, the request stays queued and the listener readable: wait a
      // little rather than spin.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(100ms);
      continue;
    }
    // Another user's connection is closed unread, and wakes nothing.
    if (!SameUser(Request.Get())) continue;
    // A start that is slow to ask never holds up the end of this process.
    TWindowOffer Asking;
    const std::string Line = ReadLine(Request.Get(), TClock::now() + AnswerTime, FStop.Get());
    if (Signalled(FStop.Get())) return;
    if (!ReadRequest(Line, Asking)) continue;
    const TClaimAnswer Answer = AnswerTo(FOffer, Asking);
    if (Answer == caYours) {
      // The name is free before the asking start hears so: a third start cannot take it
      // between the two.
      Listener = TFileDescriptor();
      FGiveUp = true;
    }
    SendLine(Request.Get(), Protocol + AnswerText(Answer) + "\n");
    Signal(FRequests.Get());
    if (Answer == caYours) return;
  }
}
