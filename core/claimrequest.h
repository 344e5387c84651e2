#pragma once

// What the holder of a window's claim (see TInstanceLock) is to do about the requests of
// later starts that came, and how its window layer hears of them.

#include <functional>

enum TClaimRequest {
  rqNone,
  rqPresent,  // bring its windows to the person
  rqGiveUp,   // the claim went to a start with something newer to show: end
};

struct TClaimRequests {
  // Readable when requests have come.
  int Fd = -1;
  // Takes them all at once; null when this start holds no claim.
  std::function<TClaimRequest()> Take;
};
