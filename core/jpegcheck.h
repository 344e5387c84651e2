#pragma once

// How many scans a JPEG file holds, counted as its bytes come, before the decoder sees
// them: each scan of a progressive JPEG is decoded over the whole picture, and a file of a
// few hundred kilobytes can repeat one thousands of times.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TJpegCheck {
 public:
  // More scans than this are refused: a progressive JPEG has about ten.
  static constexpr int MaxScans = 100;

  // The file's next bytes.
  void Feed(std::string_view Bytes);
  // Why the file is refused so far, or empty.
  std::string Fault() const;

 private:
  enum TState {
    jsPrefix,
    jsCode,
    jsLengthHigh,
    jsLengthLow,
    jsSegment,
    jsScanData,
    jsScanFF,
    jsEnded
  };

  TState FState = jsPrefix;
  unsigned char FMarker = 0;
  std::uint32_t FLength = 0;
  std::uint32_t FLeft = 0;
  int FScans = 0;
};
