#pragma once

#include "instancelock.h"

// From now on, each request that reaches Claim's socket (another start about the same)
// presents this process's visible windows. Claim must be held, and outlive the event loop.
void PresentOnRequest(TInstanceLock& Claim);
