#pragma once

// Whether a PNG file holds its picture whole. Read a piece at a time, as the picture
// library reads it to bound its work, the PNG decoder only warns of damaged image data,
// and fills what a file cut short lacks with grey, without a word.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

class TPngCheck {
 public:
  TPngCheck();
  TPngCheck(const TPngCheck&) = delete;
  TPngCheck& operator=(const TPngCheck&) = delete;
  ~TPngCheck();

  // The file's next bytes.
  void Feed(std::string_view Bytes);
  // Damage seen so far: the decoder need be fed no more.
  bool Damaged() const { return !FDamage.empty(); }
  // Once the whole file was fed: why its picture is not whole, or empty when it is.
  std::string Fault() const;

 private:
  void Chunk(std::string_view Type, std::string_view Data);
  void ChunkEnd();
  void Inflate(std::string_view Data);

  std::uint64_t FSkip = 8;  // the signature
  std::string FHeader;      // a chunk's length and type, as they come
  std::string FType;        // the type of the chunk being read
  std::string FData;        // the data of a header chunk (IHDR), as it comes
  std::uint64_t FDataLeft = 0;
  std::uint64_t FExpected = 0;  // the image data's size, decompressed, by IHDR
  z_stream FStream{};
  bool FStreamEnded = false;
  std::string FDamage;
  bool FEnded = false;
};
