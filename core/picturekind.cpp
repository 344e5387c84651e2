#include "picturekind.h"

#include <string>

namespace {

struct TSignature {
  const char* Format;
  std::string_view Start;
};

// The formats' own marks at the start of the file; each is told apart by them as the
// picture libraries tell it.
constexpr TSignature Signatures[] = {
    {"png", {"\x89PNG\r\n\x1a\n", 8}},
    {"jpeg", {"\xff\xd8\xff", 3}},
    {"gif", "GIF87a"},
    {"gif", "GIF89a"},
    {"bmp", "BM"},
    {"tiff", {"II*\0", 4}},
    {"tiff", {"MM\0*", 4}},
    {"xpm", "/* XPM */"},
    {"xbm", "#define "},
};

bool StartsWith(std::string_view Text, std::string_view Start) {
  return Text.substr(0, Start.size()) == Start;
}

}  // namespace

const char* RasterFormatOf(std::string_view Head) {
  for (const TSignature& Signature : Signatures) {
    if (StartsWith(Head, Signature.Start)) return Signature.Format;
  }
  // An icon or cursor file names at least one image; a true-colour TGA without an ID
  // starts as a cursor would, with a count of none.
  if (Head.size() >= 6 &&
      (StartsWith(Head, {"\0\0\1\0", 4}) || StartsWith(Head, {"\0\0\2\0", 4})) &&
      (Head[4] != 0 || Head[5] != 0)) {
    return "ico";
  }
  if (Head.size() >= 12 && StartsWith(Head, "RIFF") && Head.substr(8, 4) == "WEBP") return "webp";
  // P1 to P6: bitmaps, grey maps and pixel maps, as text or binary.
  if (Head.size() >= 2 && Head[0] == 'P' && Head[1] >= '1' && Head[1] <= '6') return "pnm";
  // A TGA file has no mark: its colour map flag is 0 or 1, and its image type one of
  // colour-mapped, true-colour or grey, plain or run-length coded.
  if (Head.size() >= 3 && (Head[1] == 0 || Head[1] == 1) &&
      std::string_view("\x01\x02\x03\x09\x0a\x0b").find(Head[2]) != std::string_view::npos) {
    return "tga";
  }
  return nullptr;
}
