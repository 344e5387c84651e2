// The one-window claim: which spellings are one claim, what a later start about the same
// is told, and that a holder which does not answer as ours would never stops a window.

#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "claimsquatter.h"
#include "instancelock.h"
#include "process.h"
#include "testutil.h"

namespace {

TWindowOffer News(const char* Version) {
  TWindowOffer Offer{true};
  ExtractVersionQuad(Version, Offer.Version);
  return Offer;
}
const TWindowOffer Failure{};

// What the holder's window layer would be woken for, once its answering thread has come
// to it.
TClaimRequest NextRequest(TInstanceLock& Holder) {
  pollfd Ready{Holder.Fd(), POLLIN, 0};
  poll(&Ready, 1, 30'000);
  return Holder.TakeRequest();
}

}  // namespace

TEST(WindowClaim, EverySpellingOfOneFileOnOneDisplayIsOneKey) {
  TTempDir Dir;
  std::filesystem::create_directories(Dir / "a");
  WriteFile(Dir / "a/x.xml", "");
  WriteFile(Dir / "a/other.xml", "");
  std::filesystem::create_symlink(Dir / "a/x.xml", Dir / "link.xml");
  std::filesystem::create_hard_link(Dir / "a/x.xml", Dir / "hard.xml");
  std::filesystem::create_directory_symlink(Dir / "a", Dir / "folder");

  const std::string Key = WindowClaimKey(Dir / "a/x.xml", ":0");
  for (const char* Spelling :
       {"a/../a/x.xml", "a//x.xml", "./a/x.xml", "link.xml", "hard.xml", "folder/x.xml"}) {
    EXPECT_EQ(WindowClaimKey(Dir / Spelling, ":0"), Key) << Spelling;
  }
  for (const char* Display : {":0.0", "unix:0", "unix:0.1"})
    EXPECT_EQ(WindowClaimKey(Dir / "a/x.xml", Display), Key) << Display;
  EXPECT_NE(WindowClaimKey(Dir / "a/x.xml", ":1"), Key);
  EXPECT_NE(WindowClaimKey(Dir / "a/other.xml", ":0"), Key);
  // And two keys are two claims.
  TInstanceLock First;
  TInstanceLock Second;
  EXPECT_TRUE(First.Claim(Key, News("2.1.0.0")).Show);
  const TInstanceLock::TOutcome Other =
      Second.Claim(WindowClaimKey(Dir / "a/other.xml", ":0"), News("2.1.0.0"));
  EXPECT_TRUE(Other.Show && Other.Unclaimed.empty()) << Other.Unclaimed;

  // A missing configuration is reported by one window too, however it was spelled.
  const std::string Missing = WindowClaimKey(Dir / "a/missing.xml", ":0");
  EXPECT_EQ(WindowClaimKey(Dir / "folder/../a/missing.xml", ":0"), Missing);
  EXPECT_EQ(WindowClaimKey(Dir / "folder/missing.xml", ":0"), Missing);
  EXPECT_NE(WindowClaimKey(Dir / "a/gone.xml", ":0"), Missing);
}

// Two file systems number their files alike (the roots of /proc, /sys and any tmpfs are
// all 1): found among this machine's mounts, as a chroot may have /proc alone.
TEST(WindowClaim, FilesOfTwoFileSystemsAreTwoKeys) {
  std::map<ino_t, std::pair<dev_t, std::string>> Roots;
  std::ifstream Mounts("/proc/self/mountinfo");
  std::string Line;
  while (std::getline(Mounts, Line)) {
    std::istringstream Fields(Line);
    std::string Skipped;
    std::string Point;
    Fields >> Skipped >> Skipped >> Skipped >> Skipped >> Point;
    if (Point.find('\\') != std::string::npos) continue;  // an escaped blank: not worth it
    struct stat Root {};
    if (stat(Point.c_str(), &Root) != 0) continue;
    const auto [Seen, Fresh] = Roots.try_emplace(Root.st_ino, Root.st_dev, Point);
    if (!Fresh && Seen->second.first != Root.st_dev) {
      EXPECT_NE(WindowClaimKey(Seen->second.second, ":0"), WindowClaimKey(Point, ":0"))
          << Seen->second.second << " and " << Point;
      return;
    }
  }
  GTEST_SKIP() << "no two mounted file systems here give their roots the same number";
}

TEST(WindowClaim, ALaterStartIsToldWhatStays) {
  struct TCase {
    const char* Name;
    TWindowOffer Holder;
    TWindowOffer Later;
    // False: the holder's window stays, and the later start is told Answer.
    bool LaterShows;
    TClaimAnswer Answer;
  };
  const TCase Cases[] = {
      {"the same news", News("2.1.0.0"), News("2.1.0.0"), false, caNewsShown},
      {"older news", News("2.1.0.0"), News("2.0.9.9"), false, caNewsShown},
      {"a failure, news shown", News("2.1.0.0"), Failure, false, caNewsShown},
      {"two failures", Failure, Failure, false, caReportShown},
      {"newer news", News("2.1.0.0"), News("2.2.0.0"), true, caYours},
      {"news, a report shown", Failure, News("2.1.0.0"), true, caYours},
  };
  TTempDir Dir;
  for (const TCase& Case : Cases) {
    const std::string Key = Dir.Path() + Case.Name;
    TInstanceLock Holder;
    ASSERT_TRUE(Holder.Claim(Key, Case.Holder).Show) << Case.Name;
    TInstanceLock Later;
    const TInstanceLock::TOutcome Outcome = Later.Claim(Key, Case.Later);
    EXPECT_EQ(Outcome.Show, Case.LaterShows) << Case.Name;
    EXPECT_EQ(Outcome.Unclaimed, "") << Case.Name;
    if (!Case.LaterShows) {
      EXPECT_EQ(Outcome.Answer, Case.Answer) << Case.Name;
      EXPECT_EQ(NextRequest(Holder), rqPresent) << Case.Name;
      continue;
    }
    EXPECT_EQ(NextRequest(Holder), rqGiveUp) << Case.Name;
    // The claim is the later start's now: the next one about the same hears from it.
    TInstanceLock Third;
    EXPECT_FALSE(Third.Claim(Key, Case.Later).Show) << Case.Name;
    EXPECT_EQ(NextRequest(Later), rqPresent) << Case.Name;
  }
}

TEST(WindowClaim, AHolderThatDoesNotAnswerAsOursStopsNoWindow) {
  TTempDir Dir;
  {
    // Its queue full: connecting would wait for ever without a limit.
    const std::string Key = Dir.Path() + "full";
    const TClaimSquatter Squatter(Key, true);
    TInstanceLock Start;
    const TInstanceLock::TOutcome Outcome = Start.Claim(Key, News("2.1.0.0"));
    EXPECT_TRUE(Outcome.Show);
    EXPECT_NE(Outcome.Unclaimed.find("did not answer"), std::string::npos) << Outcome.Unclaimed;
  }
  // Accepting, then answering what no holder of ours says, or nothing at all; or keeping
  // its report against news, which ours gives way to.
  const struct {
    std::string Answer;
    TWindowOffer Offer;
  } Strange[] = {
      {"jorvUpdate/1 maybe\n", Failure},
      {"HTTP/1.1 200 OK\r\n\r\n", Failure},
      {"", Failure},
      {"jorvUpdate/1 report shown\n", News("2.1.0.0")},
  };
  for (const auto& Case : Strange) {
    const std::string Key = Dir.Path() + "strange";
    const TClaimSquatter Squatter(Key, false);
    std::thread Holder([&] {
      const TFileDescriptor Asked(accept(Squatter.Fd(), nullptr, nullptr));
      char Request[64];
      if (recv(Asked.Get(), Request, sizeof Request, 0) > 0)
        send(Asked.Get(), Case.Answer.data(), Case.Answer.size(), MSG_NOSIGNAL);
    });
    TInstanceLock Start;
    const TInstanceLock::TOutcome Outcome = Start.Claim(Key, Case.Offer);
    Holder.join();
    EXPECT_TRUE(Outcome.Show) << Case.Answer;
    EXPECT_NE(Outcome.Unclaimed, "") << Case.Answer;
  }
  {
    // Hearing the request and keeping the connection open, answering nothing, for as long
    // as the start waits: the start does not wait for it.
    const std::string Key = Dir.Path() + "hung";
    const TClaimSquatter Squatter(Key, false);
    std::atomic<bool> Done = false;
    bool HeldOpen = false;
    std::thread Holder([&] {
      const TFileDescriptor Asked(accept(Squatter.Fd(), nullptr, nullptr));
      char Request[64];
      recv(Asked.Get(), Request, sizeof Request, 0);
      HeldOpen = WaitUntil([&] { return Done.load(); });
    });
    TInstanceLock Start;
    const TInstanceLock::TOutcome Outcome = Start.Claim(Key, News("2.1.0.0"));
    Done = true;
    Holder.join();
    EXPECT_TRUE(HeldOpen) << "the start waited until the holder closed";
    EXPECT_TRUE(Outcome.Show);
    EXPECT_NE(Outcome.Unclaimed.find("did not answer"), std::string::npos) << Outcome.Unclaimed;
  }
}

// A holder of the same user that answers "yours" late, again and again, and keeps the name:
// the claim has one deadline for all its asks, so the start stops listening before the
// last late answer comes.
TEST(WindowClaim, AHolderThatAnswersLateHoldsAStartNoLongerThanTheClaimMay) {
  TTempDir Dir;
  const std::string Key = Dir.Path() + "late";
  const TClaimSquatter Squatter(Key, false);
  std::atomic<bool> Done = false;
  int Answered = 0;
  int Unheard = 0;
  std::thread Holder([&] {
    while (!Done) {
      pollfd Waiting{Squatter.Fd(), POLLIN, 0};
      if (poll(&Waiting, 1, 50) <= 0) continue;
      const TFileDescriptor Asked(accept(Squatter.Fd(), nullptr, nullptr));
      char Request[64];
      if (recv(Asked.Get(), Request, sizeof Request, 0) <= 0) continue;
      std::this_thread::sleep_for(std::chrono::milliseconds(950));
      const std::string Answer = "jorvUpdate/1 yours\n";
      pollfd Gone{Asked.Get(), POLLRDHUP, 0};
      const bool HungUp = poll(&Gone, 1, 0) == 1;
      if (!HungUp && send(Asked.Get(), Answer.data(), Answer.size(), MSG_NOSIGNAL) ==
                         static_cast<ssize_t>(Answer.size())) {
        ++Answered;
      } else {
        ++Unheard;
      }
    }
  });
  TInstanceLock Start;
  const TInstanceLock::TOutcome Outcome = Start.Claim(Key, News("2.1.0.0"));
  Done = true;
  Holder.join();
  EXPECT_TRUE(Outcome.Show);
  EXPECT_NE(Outcome.Unclaimed, "");
  EXPECT_GE(Unheard, 1) << Answered << " answers heard: the start waited past its deadline";
}

// Any user may connect to any abstract name: a request from another user is closed
// unheard, so it can neither make the holder give up nor wake its window. Needs root, to
// be another user.
TEST(WindowClaim, AHolderHearsNoOtherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can ask as another user here";
  TTempDir Dir;
  const std::string Key = Dir.Path() + "claim";
  TInstanceLock Holder;
  ASSERT_TRUE(Holder.Claim(Key, News("2.1.0.0")).Show);
  const std::string Name = ClaimSocketName(Key);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
  const auto Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
  const char Request[] = "jorvUpdate/1 news 9.9.9.9\n";
  // The child does only what is safe after fork: its exit status says what it heard.
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int Asking = socket(AF_UNIX, SOCK_STREAM, 0);
    if (Asking < 0 || connect(Asking, reinterpret_cast<const sockaddr*>(&Address), Length) != 0)
      _exit(3);
    // Closed unread, the request may not even go out; either way, no answer comes.
    send(Asking, Request, sizeof Request - 1, MSG_NOSIGNAL);
    char Answer[64];
    _exit(recv(Asking, Answer, sizeof Answer, 0) > 0 ? 1 : 0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "1: the holder answered another user";
  // The holder still holds its window: a later start of this user with older news is told so.
  TInstanceLock Later;
  const TInstanceLock::TOutcome Outcome = Later.Claim(Key, News("2.0.0.0"));
  EXPECT_FALSE(Outcome.Show) << Outcome.Unclaimed;
  EXPECT_EQ(Outcome.Answer, caNewsShown);
}

// A peer of the same user that drips its bytes, each well within a second of the last,
// for far longer than any start may wait: the exchange as a whole is bounded, on both sides.
TEST(WindowClaim, ADrippingPeerHoldsNoOneUp) {
  TTempDir Dir;
  std::atomic<bool> Dripping = true;
  std::atomic<int> Sent = 0;
  const auto Drip = [&](int Socket, const std::string& Text) {
    for (const char Byte : Text) {
      if (!Dripping || send(Socket, &Byte, 1, MSG_NOSIGNAL) != 1) break;
      ++Sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  };
  {
    // A holder that would say its news stays, were it heard out.
    const std::string Key = Dir.Path() + "answer";
    const TClaimSquatter Squatter(Key, false);
    const std::string Answer = "jorvUpdate/1 news shown\n";
    std::thread Holder([&] {
      const TFileDescriptor Asked(accept(Squatter.Fd(), nullptr, nullptr));
      char Request[64];
      if (recv(Asked.Get(), Request, sizeof Request, 0) > 0) Drip(Asked.Get(), Answer);
    });
    TInstanceLock Start;
    const TInstanceLock::TOutcome Outcome = Start.Claim(Key, News("2.1.0.0"));
    const int SentThen = Sent;
    Dripping = false;
    Holder.join();
    EXPECT_LT(SentThen, int(Answer.size())) << "the start waited for the whole answer";
    EXPECT_TRUE(Outcome.Show);
    EXPECT_NE(Outcome.Unclaimed.find("did not answer"), std::string::npos) << Outcome.Unclaimed;
  }
  {
    // A holder asked by such a peer ends as soon as it is done.
    Dripping = true;
    Sent = 0;
    const std::string Key = Dir.Path() + "request";
    auto Holder = std::make_unique<TInstanceLock>();
    ASSERT_TRUE(Holder->Claim(Key, News("2.1.0.0")).Show);
    const TFileDescriptor Asking(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const std::string Name = ClaimSocketName(Key);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
    ASSERT_EQ(connect(Asking.Get(), reinterpret_cast<const sockaddr*>(&Address),
                      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size())),
              0);
    const std::string Request = "jorvUpdate/1 news 2.2.0.0\n";
    std::thread Peer([&] { Drip(Asking.Get(), Request); });
    // Once the holder has taken the first byte, it is reading the request.
    const auto Unread = [&] {
      int Bytes = -1;
      ioctl(Asking.Get(), SIOCOUTQ, &Bytes);
      return Bytes;
    };
    ASSERT_TRUE(WaitUntil([&] { return Sent > 0 && Unread() == 0; }));
    Holder.reset();
    const int SentThen = Sent;
    Dripping = false;
    Peer.join();
    EXPECT_LT(SentThen, int(Request.size())) << "the holder waited for the whole request";
  }
}
