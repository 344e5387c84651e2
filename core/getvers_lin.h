#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Four components, most significant first: release, major, minor, build.
using TVersionQuad = std::array<std::uint16_t, 4>;

// Which component makes two quads differ (not which quad is larger).
enum TVersionCompare : int {
  vcEqual = 0,
  vcBuildDiffers = 1,
  vcMinorDiffers = 2,
  vcMajorDiffers = 3,
  vcReleaseDiffers = 4,
};

// Index of the first differing component (0 = release) to its TVersionCompare.
inline constexpr std::array<TVersionCompare, 4> EqualResults = {vcReleaseDiffers, vcMajorDiffers,
                                                                vcMinorDiffers, vcBuildDiffers};

// The parts of a version text between its dots, as written: "1.2." has three, the last
// empty.
std::vector<std::string_view> VersionParts(std::string_view Text);

// What one part of a version text is: a component (decimal digits, blanks around them
// allowed, 0 to 65535), or why not.
enum TComponentReading {
  crNumber,
  crEmpty,
  crNotDecimal,  // a sign, a radix prefix, a letter, a blank inside...
  crOverLimit,   // decimal digits, but over 65535
};
// Reads Part; Value is set only for crNumber.
TComponentReading ReadVersionComponent(std::string_view Part, std::uint16_t& Value);

// True when S reads as a dotted four-part version. On false, the components read so
// far stay in Quad and the rest are 0.
bool ExtractVersionQuad(std::string S, TVersionQuad& Quad);
TVersionCompare CompareVersionQuads(const TVersionQuad& Quad1, const TVersionQuad& Quad2);
bool NewerVersion(const TVersionQuad& Q1, const TVersionQuad& Q2);
// False unless both texts read as versions and V1 is strictly newer than V2.
bool NewerVersion(const std::string& V1, const std::string& V2);
std::string VersionQuadToString(const TVersionQuad& Quad);

// The file version of the executable's version record. An empty FilePath means the
// running program: its version comes from the image it was started from, and its path
// is written back. False when the file carries no version record (Version is then
// untouched); throws when the file cannot be read or its resources are malformed.
bool GetProgramVersion(TVersionQuad& Version, std::string& FilePath);
bool GetProgramVersion(std::string& Version, std::string& FilePath);
