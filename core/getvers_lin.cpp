/*
 * Reads four-part versions from text or from an executable's resources, compares them and writes
 * them as text. Text goes through VersionParts and ReadVersionComponent into a TVersionQuad; a
 * file's version record is unpacked into the same type. Comparison first finds the most
 * significant component that differs, then NewerVersion compares that one alone.
 */
#include "getvers_lin.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "charclass.h"
#include "exepath.h"
#include "resreader.h"

std::vector<std::string_view> VersionParts(std::string_view Text) {
  std::vector<std::string_view> Parts;
  for (std::size_t Start = 0;;) {
    const std::size_t Dot = Text.find('.', Start);
    // Without a further dot the count is huge, and substr stops at the end of the text.
    Parts.push_back(Text.substr(Start, Dot - Start));
    if (Dot == std::string_view::npos) return Parts;
    Start = Dot + 1;
  }
}

TComponentReading ReadVersionComponent(std::string_view Part, std::uint16_t& Value) {
  Part = TrimBlanks(Part);
  if (Part.empty()) return crEmpty;
  if (Part.find_first_not_of("0123456789") != std::string_view::npos) return crNotDecimal;
  unsigned long Read = 0;
  for (const char C : Part) {
    Read = Read * 10 + static_cast<unsigned long>(C - '0');
    // Checked after each digit, so a long run of digits stops before Read can overflow, while
    // leading zeros do no harm.
    if (Read > 0xFFFF) return crOverLimit;
  }
  Value = static_cast<std::uint16_t>(Read);
  return crNumber;
}

bool ExtractVersionQuad(std::string S, TVersionQuad& Quad) {
  Quad = {0, 0, 0, 0};
  const std::vector<std::string_view> Parts = VersionParts(S);
  // At most four parts are read, each with the dot after it, until the text ends: an empty
  // last part, after a dot, is never read ("1.2.3." is 1.2.3.0).
  const std::size_t Dots = Parts.size() - 1;
  const std::size_t Read = std::min<std::size_t>(4, Parts.back().empty() ? Dots : Parts.size());
  for (std::size_t I = 0; I < Read; ++I) {
    if (ReadVersionComponent(Parts[I], Quad[I]) != crNumber) return false;
  }
  return std::min(Read, Dots) == 3;
}

TVersionCompare CompareVersionQuads(const TVersionQuad& Quad1, const TVersionQuad& Quad2) {
  for (std::size_t I = 0; I < Quad1.size(); ++I) {
    if (Quad1[I] != Quad2[I]) return EqualResults[I];
  }
  return vcEqual;
}

bool NewerVersion(const TVersionQuad& Q1, const TVersionQuad& Q2) {
  switch (CompareVersionQuads(Q1, Q2)) {
    case vcEqual:
      return false;
    case vcBuildDiffers:
      return Q1[3] > Q2[3];
    case vcMinorDiffers:
      return Q1[2] > Q2[2];
    case vcMajorDiffers:
      return Q1[1] > Q2[1];
    case vcReleaseDiffers:
      return Q1[0] > Q2[0];
  }
  return false;
}

bool NewerVersion(const std::string& V1, const std::string& V2) {
  TVersionQuad Q1{};
  TVersionQuad Q2{};
  // An unreadable text gives false in either position, so false doesn't prove that V1 is the same
  // or older.
  return ExtractVersionQuad(V1, Q1) && ExtractVersionQuad(V2, Q2) && NewerVersion(Q1, Q2);
}

std::string VersionQuadToString(const TVersionQuad& Quad) {
  char Text[sizeof "65535.65535.65535.65535"];
  std::snprintf(Text, sizeof Text, "%u.%u.%u.%u", unsigned{Quad[0]}, unsigned{Quad[1]},
                unsigned{Quad[2]}, unsigned{Quad[3]});
  return Text;
}

bool GetProgramVersion(TVersionQuad& Version, std::string& FilePath) {
  std::optional<TFileVersion> Found;
  if (FilePath.empty()) {
    // Set before the lookup, so the caller gets the path even when no version is found.
    FilePath = ExecutablePath();
    Found = FindFileVersion(LoadOwnResources());
  } else {
    Found = FindFileVersion(LoadResources(FilePath));
  }
  if (!Found) return false;
  // Each 32-bit half holds two components, the higher in its upper 16 bits: an MS of 0x00010002
  // gives 1 and 2, as the cast drops the upper bits.
  Version = {static_cast<std::uint16_t>(Found->MS >> 16), static_cast<std::uint16_t>(Found->MS),
             static_cast<std::uint16_t>(Found->LS >> 16), static_cast<std::uint16_t>(Found->LS)};
  return true;
}

bool GetProgramVersion(std::string& Version, std::string& FilePath) {
  TVersionQuad Quad{};
  if (!GetProgramVersion(Quad, FilePath)) return false;
  Version = VersionQuadToString(Quad);
  return true;
}
