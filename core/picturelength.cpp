#include "picturelength.h"

#include <glib.h>

#include <cstddef>

namespace {

// Bytes of a little-endian number at At; none past the end of Start.
std::optional<std::uint64_t> LittleEndian(std::string_view Start, std::size_t At,
                                          std::size_t Size) {
  if (Start.size() < At + Size) return std::nullopt;
  std::uint64_t Value = 0;
  for (std::size_t Each = Size; Each-- > 0;)
    Value = Value << 8 | static_cast<unsigned char>(Start[At + Each]);
  return Value;
}

std::optional<std::uint64_t> BitmapLength(std::string_view Start) {
  const auto Offset = LittleEndian(Start, 10, 4);
  const auto InfoSize = LittleEndian(Start, 14, 4);
  if (!Offset || !InfoSize) return std::nullopt;
  std::optional<std::uint64_t> Width;
  std::optional<std::uint64_t> Height;
  std::optional<std::uint64_t> Bits;
  std::uint64_t Compression = 0;
  if (*InfoSize == 12) {  // OS/2's header
    Width = LittleEndian(Start, 18, 2);
    Height = LittleEndian(Start, 20, 2);
    Bits = LittleEndian(Start, 24, 2);
  } else {
    Width = LittleEndian(Start, 18, 4);
    Height = LittleEndian(Start, 22, 4);
    Bits = LittleEndian(Start, 28, 2);
    const auto Coding = LittleEndian(Start, 30, 4);
    if (!Coding) return std::nullopt;
    Compression = *Coding;
    // Top-down rows give a negative height.
    if (Height && *Height >= 0x80000000u) Height = 0x100000000u - *Height;
  }
  if (!Width || !Height || !Bits) return std::nullopt;
  // Plain rows, or rows whose colours are masked out: padded to four bytes each.
  if (Compression != 0 && Compression != 3 && Compression != 6) return std::nullopt;
  const std::uint64_t Row = (*Width * *Bits + 31) / 32 * 4;
  return *Offset + Row * *Height;
}

std::optional<std::uint64_t> TargaLength(std::string_view Start) {
  const auto Type = LittleEndian(Start, 2, 1);
  // Colour-mapped, true-colour or grey, uncoded; run-length coded ones have no length.
  if (!Type || (*Type != 1 && *Type != 2 && *Type != 3)) return std::nullopt;
  const auto Identity = LittleEndian(Start, 0, 1);
  const auto MapLength = LittleEndian(Start, 5, 2);
  const auto MapBits = LittleEndian(Start, 7, 1);
  const auto Width = LittleEndian(Start, 12, 2);
  const auto Height = LittleEndian(Start, 14, 2);
  const auto Bits = LittleEndian(Start, 16, 1);
  if (!Identity || !MapLength || !MapBits || !Width || !Height || !Bits) return std::nullopt;
  return 18 + *Identity + *MapLength * ((*MapBits + 7) / 8) + *Width * *Height * ((*Bits + 7) / 8);
}

// P4, P5 and P6: a header of numbers in text, comments among them, one blank, then the
// pixels in binary.
std::optional<std::uint64_t> PortableLength(std::string_view Start) {
  if (Start.size() < 2 || Start[0] != 'P' || Start[1] < '4' || Start[1] > '6') return std::nullopt;
  const int Kind = Start[1] - '0';
  const int Numbers = Kind == 4 ? 2 : 3;  // width, height and, but for bitmaps, the largest value
  std::uint64_t Read[3] = {};
  std::size_t At = 2;
  for (int Each = 0; Each < Numbers; ++Each) {
    for (;;) {
      if (At >= Start.size()) return std::nullopt;
      if (Start[At] == '#') {
        const std::size_t End = Start.find('\n', At);
        if (End == std::string_view::npos) return std::nullopt;
        At = End + 1;
      } else if (g_ascii_isspace(Start[At])) {
        ++At;
      } else {
        break;
      }
    }
    if (!g_ascii_isdigit(Start[At])) return std::nullopt;
    for (; At < Start.size() && g_ascii_isdigit(Start[At]); ++At) {
      Read[Each] = Read[Each] * 10 + static_cast<std::uint64_t>(Start[At] - '0');
      if (Read[Each] > 0xFFFFFFFFu) return std::nullopt;
    }
  }
  if (At >= Start.size()) return std::nullopt;
  const std::uint64_t Header = At + 1;  // the one blank after the last number
  const std::uint64_t Width = Read[0];
  const std::uint64_t Height = Read[1];
  if (Kind == 4) return Header + (Width + 7) / 8 * Height;
  const std::uint64_t Sample = Read[2] > 255 ? 2 : 1;
  return Header + Width * Height * Sample * (Kind == 6 ? 3 : 1);
}

}  // namespace

std::optional<std::uint64_t> DeclaredLength(std::string_view Format, std::string_view Start) {
  if (Format == "bmp") return BitmapLength(Start);
  if (Format == "tga") return TargaLength(Start);
  if (Format == "pnm") return PortableLength(Start);
  return std::nullopt;
}
