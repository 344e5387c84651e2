#pragma once

// The content codings a server may apply to a reply's body (gzip, deflate, br, zstd),
// undone here rather than in libcurl, which takes a compressed stream cut short for a
// whole one.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A body that cannot be decoded; its message says why, for "… failed: <message>".
class TContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Body with the codings a Content-Encoding value lists ("gzip", "x-gzip", "deflate",
// "br", "zstd", "identity", comma-separated, in the order they were applied) undone.
// Throws TContentError when a coding is unknown, when a compressed stream is damaged,
// does not end, or has bytes after its end, and when the result would exceed MaxSize.
std::string DecodeContent(std::string_view Body, std::string_view Encodings, std::size_t MaxSize);
