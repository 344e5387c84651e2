#pragma once

#include <functional>
#include <string>

#include "addresspieces.h"

// The longest shortened form of the shown Address that Fits, as browsers shorten one in
// their address bars, so that a person can tell where a link leads: the whole address; the
// path, query and fragment as "/…"; then the host cut from its left, a character at a time,
// but never into its registrable domain (the public suffix and the label before it,
// "…inkwell.example/…"), so that no look-alike host shortens to the same text. The
// shortest form when none fits, for the caller to make room for. An address without a
// host is not shortened, nor a host without a registrable domain.
std::string ShortenedAddress(const TAddressPieces& Address,
                             const std::function<bool(const std::string&)>& Fits);
