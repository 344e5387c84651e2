#pragma once

// One window at a time for one configuration on one display, among the processes of one
// user: a start at log-in and a timer's can both find the same news. The claim is an
// abstract Unix socket: it needs no file and no display, and the kernel frees it when the
// process ends. Its holder answers each later start about the same on a thread of its
// own, whether or not its window is built yet, so that no start waits on a busy one.

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "claimrequest.h"
#include "filedescriptor.h"
#include "getvers_lin.h"

// What a start has to show, as it tells the holder of the claim.
struct TWindowOffer {
  // Otherwise an error report.
  bool News = false;
  // With News: the version available.
  TVersionQuad Version{};
};

// What the holder answers, by what it shows and what the asking start has.
enum TClaimAnswer {
  caNewsShown,    // the holder's news stays: same or older news, or a failure, asked
  caReportShown,  // both have failures: the holder's report stays
  caYours,        // newer news, or news against a report: the holder gives up the claim
};

// The claim's key: the configuration file itself (its device and inode, so that every
// spelling and link of it is one key; its resolved path while it is missing) and the
// display, normalised, on which the window is to be shown.
std::string WindowClaimKey(const std::string& ConfigPath, const std::string& Display);
// The abstract socket's name for Key, without the leading zero byte.
std::string ClaimSocketName(const std::string& Key);

class TInstanceLock {
 public:
  // What Claim finds.
  struct TOutcome {
    // True: this process shows its window. False: another of the user's does (see
    // Answer), and has been asked to present it.
    bool Show = true;
    TClaimAnswer Answer = caYours;
    // With Show: why the window shows without holding the claim (the holder did not
    // answer in time, or not as ours would), for the log; empty when it holds it.
    std::string Unclaimed;
  };

  TInstanceLock() = default;
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;
  ~TInstanceLock();

  // Claims Key for this process with Offer, or asks its holder. Never waits on a holder
  // for more than about a second: a holder that does not answer, or a process of
  // another user that holds the name, at most causes a second window.
  TOutcome Claim(const std::string& Key, const TWindowOffer& Offer);

  // Once claimed (-1 before): readable when requests have come; TakeRequest takes them
  // all at once, and gives at most a few presents a second.
  int Fd() const { return FRequests.Get(); }
  TClaimRequest TakeRequest();

 private:
  void Serve(TFileDescriptor Listener);

  TWindowOffer FOffer;
  TFileDescriptor FRequests;
  TFileDescriptor FStop;
  std::atomic<bool> FGiveUp{false};
  std::chrono::steady_clock::time_point FLastPresent{};
  std::thread FAnswering;
};
