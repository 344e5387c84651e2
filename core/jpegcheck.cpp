#include "jpegcheck.h"

#include <algorithm>

namespace {

constexpr unsigned char StartOfScan = 0xDA;
constexpr unsigned char EndOfImage = 0xD9;

// Markers without a length: the start of the image, restarts, and TEM.
bool StandsAlone(unsigned char Marker) {
  return Marker == 0xD8 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD7);
}

}  // namespace

void TJpegCheck::Feed(std::string_view Bytes) {
  for (std::size_t At = 0; At < Bytes.size() && FState != jsEnded && FScans <= MaxScans;) {
    const auto Byte = static_cast<unsigned char>(Bytes[At]);
    switch (FState) {
      case jsPrefix:
        // Anything but a marker between segments is the decoder's to refuse.
        if (Byte == 0xFF) FState = jsCode;
        ++At;
        break;
      case jsCode:
        ++At;
        if (Byte == 0xFF) break;  // fill bytes
        if (Byte == EndOfImage) {
          FState = jsEnded;
        } else if (StandsAlone(Byte)) {
          FState = jsPrefix;
        } else {
          FMarker = Byte;
          FState = jsLengthHigh;
        }
        break;
      case jsLengthHigh:
        FLength = std::uint32_t{Byte} << 8;
        FState = jsLengthLow;
        ++At;
        break;
      case jsLengthLow:
        FLength |= Byte;
        FLeft = FLength >= 2 ? FLength - 2 : 0;
        if (FMarker == StartOfScan) ++FScans;
        FState = jsSegment;
        ++At;
        break;
      case jsSegment: {
        const auto Taken = std::min<std::size_t>(FLeft, Bytes.size() - At);
        FLeft -= static_cast<std::uint32_t>(Taken);
        At += Taken;
        // A scan's header is followed by its coded data, up to the next marker.
        if (FLeft == 0) FState = FMarker == StartOfScan ? jsScanData : jsPrefix;
        break;
      }
      case jsScanData: {
        const std::size_t Mark = Bytes.find('\xFF', At);
        At = Mark == std::string_view::npos ? Bytes.size() : Mark + 1;
        if (Mark != std::string_view::npos) FState = jsScanFF;
        break;
      }
      case jsScanFF:
        // A stuffed zero or a restart belongs to the scan's data; fill bytes wait.
        if (Byte == 0x00 || (Byte >= 0xD0 && Byte <= 0xD7)) {
          FState = jsScanData;
          ++At;
        } else if (Byte == 0xFF) {
          ++At;
        } else {
          FState = jsCode;  // the byte is the next marker's code
        }
        break;
      case jsEnded:
        break;
    }
  }
}

std::string TJpegCheck::Fault() const {
  if (FScans <= MaxScans) return {};
  return "it has more than " + std::to_string(MaxScans) +
         " scans, each decoded over the whole picture (a progressive JPEG has about ten)";
}
