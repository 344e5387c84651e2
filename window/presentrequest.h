#pragma once

#include <glib.h>

#include <functional>

#include "claimrequest.h"

// From now on, the requests of later starts about the same (see TInstanceLock) are acted
// on: this process's visible windows are brought to the desktop the person is on and
// raised, without the keyboard's focus; or, when the claim went to a start with newer news, OnGiveUp runs. The watch's
// source, for g_source_remove.
guint ActOnRequests(const TClaimRequests& Requests, std::function<void()> OnGiveUp);
