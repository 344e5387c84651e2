#include "getvers_lin.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "exepath.h"
#include "resreader.h"

namespace {

bool IsBlank(char C) {
  return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Decimal digits with optional surrounding blanks, at most 65535. Anything else (a
// sign, a radix prefix, an empty part, a larger value) is not a component.
std::optional<std::uint16_t> ReadComponent(std::string_view Part) {
  while (!Part.empty() && IsBlank(Part.front()))
    Part.remove_prefix(1);
  while (!Part.empty() && IsBlank(Part.back()))
    Part.remove_suffix(1);
  if (Part.empty()) return std::nullopt;
  unsigned long Value = 0;
  for (char C : Part) {
    if (C < '0' || C > '9') return std::nullopt;
    Value = Value * 10 + static_cast<unsigned long>(C - '0');
    if (Value > 0xFFFF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(Value);
}

}  // namespace

bool ExtractVersionQuad(std::string S, TVersionQuad& Quad) {
  Quad = {0, 0, 0, 0};
  int Dots = 0;
  std::size_t I = 0;
  std::string_view Rest = S;
  while (!Rest.empty() && I < Quad.size()) {
    const std::size_t P = Rest.find('.');
    if (P != std::string_view::npos) ++Dots;
    const std::optional<std::uint16_t> Q = ReadComponent(Rest.substr(0, P));
    Rest.remove_prefix(P == std::string_view::npos ? Rest.size() : P + 1);
    if (!Q) return false;
    Quad[I++] = *Q;
  }
  return Dots == 3;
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
    FilePath = ExecutablePath();
    Found = FindFileVersion(LoadOwnResources());
  } else {
    Found = FindFileVersion(LoadResources(FilePath));
  }
  if (!Found) return false;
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
