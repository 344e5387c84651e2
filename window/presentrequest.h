#pragma once

#include <functional>

#include "instancelock.h"

// From now on, the requests of later starts about the same (see TInstanceLock) are acted
// on: this process's visible windows are brought to the desktop the person is on and
// raised; or, when the claim went to a start with newer news, OnGiveUp runs. Claim must
// be held, and outlive the event loop.
void ActOnRequests(TInstanceLock& Claim, std::function<void()> OnGiveUp);
