#pragma once

#include <functional>
#include <string>

#include "addresspieces.h"

// The longest shortened form of the shown Address that Fits, as browsers shorten one in
// their address bars, so that the end of the host, which says where a link leads, stays in
// view: the whole address; the path, query and fragment as "/…"; then the host from its
// left ("https://…download.evil.example/…"), a label at a time. The shortest form when
// none fits. Address without a host is not shortened.
std::string ShortenedAddress(const TAddressPieces& Address,
                             const std::function<bool(const std::string&)>& Fits);
