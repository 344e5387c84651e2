/*
 * Cuts a PNG file, fed in pieces of any size, into its chunks and inflates the image data just to
 * count it, which tells a whole picture from a damaged or cut one. Feed keeps its place between
 * calls in FSkip, FDataLeft and FHeader, tried in that order; a chunk's data goes through Chunk,
 * and ChunkEnd closes the chunk. IHDR has to come before IDAT for Inflate to have a size to hold
 * the data against.
 */
#include "pngcheck.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr std::size_t ChunkHeaderSize = 8;  // length, then type
constexpr std::size_t ChecksumSize = 4;
constexpr std::size_t ImageHeaderSize = 13;

std::uint64_t BigEndian(std::string_view Bytes) {
  std::uint64_t Value = 0;
  for (const char Byte : Bytes)
    Value = Value << 8 | static_cast<unsigned char>(Byte);
  return Value;
}

// The size of the image data the header describes, decompressed: each row of each pass
// with its filter byte. Zero when the header is no PNG header.
std::uint64_t ImageDataSize(std::string_view Header) {
  const std::uint64_t Width = BigEndian(Header.substr(0, 4));
  const std::uint64_t Height = BigEndian(Header.substr(4, 4));
  const auto Depth = static_cast<unsigned char>(Header[8]);
  const auto Colour = static_cast<unsigned char>(Header[9]);
  const bool Interlaced = Header[12] != 0;
  const int Channels = Colour == 0 || Colour == 3 ? 1 : Colour == 2 ? 3 : Colour == 4 ? 2 : 4;
  // Bits of one pixel. A plain 10 by 4 picture of three 8-bit channels has 24, so a row takes 1 +
  // 30 bytes and the picture 124.
  const std::uint64_t Bits = std::uint64_t(Channels) * Depth;
  const auto Pass = [&](std::uint64_t Left, std::uint64_t Top, std::uint64_t Across,
                        std::uint64_t Down) -> std::uint64_t {
    // Rounded up, since a pass takes its first pixel at Left: width 5 gives the pass at 4, step 8,
    // one column. The comparison keeps the unsigned subtraction from wrapping.
    const std::uint64_t Columns = Width > Left ? (Width - Left + Across - 1) / Across : 0;
    const std::uint64_t Rows = Height > Top ? (Height - Top + Down - 1) / Down : 0;
    // A pass without columns has no filter bytes either, even if it would have rows.
    if (Columns == 0 || Rows == 0) return 0;
    return Rows * (1 + (Columns * Bits + 7) / 8);
  };
  if (!Interlaced) return Pass(0, 0, 1, 1);
  // Adam7's seven passes.
  return Pass(0, 0, 8, 8) + Pass(4, 0, 8, 8) + Pass(0, 4, 4, 8) + Pass(2, 0, 4, 4) +
         Pass(0, 2, 2, 4) + Pass(1, 0, 2, 2) + Pass(0, 1, 1, 2);
}

}  // namespace

TPngCheck::TPngCheck() {
  // A failure counts as damage, so Inflate never touches a stream that was not set up.
  if (inflateInit(&FStream) != Z_OK) FDamage = "no memory to check it";
}

TPngCheck::~TPngCheck() {
  inflateEnd(&FStream);
}

void TPngCheck::Feed(std::string_view Bytes) {
  while (!Bytes.empty() && !FEnded) {
    if (FSkip > 0) {
      const auto Skipped = static_cast<std::size_t>(std::min<std::uint64_t>(FSkip, Bytes.size()));
      FSkip -= Skipped;
      Bytes.remove_prefix(Skipped);
      // Set after the checksum of IEND, so a file cut within those last four bytes is not taken
      // for ended.
      if (FSkip == 0 && FType == "IEND") FEnded = true;
      continue;
    }
    if (FDataLeft > 0) {
      const auto Taken = static_cast<std::size_t>(std::min<std::uint64_t>(FDataLeft, Bytes.size()));
      Chunk(FType, Bytes.substr(0, Taken));
      FDataLeft -= Taken;
      Bytes.remove_prefix(Taken);
      if (FDataLeft == 0) ChunkEnd();
      continue;
    }
    const std::size_t Taken = std::min(ChunkHeaderSize - FHeader.size(), Bytes.size());
    FHeader.append(Bytes.substr(0, Taken));
    Bytes.remove_prefix(Taken);
    if (FHeader.size() < ChunkHeaderSize) continue;
    FDataLeft = BigEndian(std::string_view(FHeader).substr(0, 4));
    FType = FHeader.substr(4);
    FHeader.clear();
    // A chunk without data, as IEND is, never reaches the branch above that ends chunks.
    if (FDataLeft == 0) ChunkEnd();
  }
}

void TPngCheck::Chunk(std::string_view Type, std::string_view Data) {
  if (Type == "IHDR") {
    FData.append(Data.substr(0, ImageHeaderSize - std::min(FData.size(), ImageHeaderSize)));
  } else if (Type == "IDAT") {
    Inflate(Data);
  }
}

void TPngCheck::ChunkEnd() {
  // With a short header FExpected stays 0, which turns off both size comparisons.
  if (FType == "IHDR" && FData.size() == ImageHeaderSize) FExpected = ImageDataSize(FData);
  FSkip = ChecksumSize;
}

void TPngCheck::Inflate(std::string_view Data) {
  if (!FDamage.empty() || FStreamEnded) return;
  // Only checked and counted: what it decompresses to is the decoder's.
  Bytef Discarded[16384];
  FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  FStream.avail_in = static_cast<uInt>(Data.size());
  while (FStream.avail_in > 0) {
    FStream.next_out = Discarded;
    FStream.avail_out = sizeof Discarded;
    const int Result = inflate(&FStream, Z_NO_FLUSH);
    if (Result == Z_STREAM_END) {
      FStreamEnded = true;
      return;
    }
    // Z_BUF_ERROR means that no progress was possible for now, not that the data is bad.
    if (Result != Z_OK && Result != Z_BUF_ERROR) {
      FDamage = FStream.msg ? FStream.msg : "its image data cannot be decompressed";
      return;
    }
    // More than the header's rows: a few bytes that inflate without end.
    if (FExpected > 0 && FStream.total_out > FExpected) {
      FDamage = "it inflates past the " + std::to_string(FExpected) + " bytes of its rows";
      return;
    }
  }
}

std::string TPngCheck::Fault() const {
  if (!FDamage.empty()) return "its image data is damaged (" + FDamage + ")";
  if (!FEnded || !FStreamEnded || FStream.total_out < FExpected) {
    return "the file ends before the picture does";
  }
  return {};
}
