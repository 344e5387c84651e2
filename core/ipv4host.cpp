/*
 * Decides whether a host reads as an IPv4 address and packs its parts into one 32-bit number,
 * first part highest, before printing the four bytes. The host is split at its dots, the last part
 * settles whether it is a name, and only then are the parts parsed in order and checked for range.
 */
#include "ipv4host.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Larger than any part of an address may be, and no larger.
constexpr std::uint64_t TooLarge = std::uint64_t{1} << 33;

// A part's number, or none when it is not one; numbers of TooLarge and more are
// TooLarge.
std::optional<std::uint64_t> PartNumber(std::string_view Part) {
  if (Part.empty()) return std::nullopt;
  unsigned Radix = 10;
  // A bare "0x" has no digits left and counts as 0; a lone "0" stays decimal.
  if (Part.size() >= 2 && Part[0] == '0' && (Part[1] == 'x' || Part[1] == 'X')) {
    Radix = 16;
    Part.remove_prefix(2);
  } else if (Part.size() >= 2 && Part[0] == '0') {
    Radix = 8;
    Part.remove_prefix(1);
  }
  std::uint64_t Number = 0;
  for (const char Char : Part) {
    // Radix here means no digit: other characters leave it so and fail the test below, as does a
    // digit too high for the base, such as the 8 in "08".
    unsigned Digit = Radix;
    if (Char >= '0' && Char <= '9') {
      Digit = static_cast<unsigned>(Char - '0');
    } else if (Char >= 'a' && Char <= 'f') {
      Digit = static_cast<unsigned>(Char - 'a' + 10);
    } else if (Char >= 'A' && Char <= 'F') {
      Digit = static_cast<unsigned>(Char - 'A' + 10);
    }
    if (Digit >= Radix) return std::nullopt;
    // Capping at every step keeps a long run of digits from wrapping round to a small number that
    // would pass.
    Number = std::min(Number * Radix + Digit, TooLarge);
  }
  return Number;
}

// An empty host still gives one empty part, so the result is never empty.
std::vector<std::string_view> Parts(std::string_view Host) {
  std::vector<std::string_view> Split;
  for (std::size_t Start = 0;;) {
    const std::size_t Dot = Host.find('.', Start);
    Split.push_back(Host.substr(Start, Dot == std::string_view::npos ? Dot : Dot - Start));
    if (Dot == std::string_view::npos) return Split;
    Start = Dot + 1;
  }
}

}  // namespace

TIpv4Host ReadIpv4Host(std::string_view Host, std::string& Dotted) {
  std::vector<std::string_view> Split = Parts(Host);
  // One trailing dot is dropped.
  if (Split.back().empty()) {
    if (Split.size() == 1) return ihName;
    Split.pop_back();
  }
  const std::string_view Last = Split.back();
  // The digit test catches "08", which PartNumber refuses as octal: the host is then invalid, not
  // a name.
  const bool EndsInNumber =
      (!Last.empty() && Last.find_first_not_of("0123456789") == std::string_view::npos) ||
      PartNumber(Last);
  if (!EndsInNumber) return ihName;
  if (Split.size() > 4) return ihInvalid;
  std::uint64_t Address = 0;
  for (std::size_t I = 0; I < Split.size(); ++I) {
    const std::optional<std::uint64_t> Number = PartNumber(Split[I]);
    if (!Number) return ihInvalid;
    if (I + 1 < Split.size()) {
      if (*Number > 255) return ihInvalid;
      Address += *Number << (8 * (3 - I));
    } else {
      // The last part fills the bytes the others left.
      if (*Number >= std::uint64_t{1} << (8 * (5 - Split.size()))) return ihInvalid;
      Address += *Number;
    }
  }
  Dotted = std::to_string(Address >> 24) + "." + std::to_string(Address >> 16 & 255) + "." +
           std::to_string(Address >> 8 & 255) + "." + std::to_string(Address & 255);
  return ihAddress;
}
