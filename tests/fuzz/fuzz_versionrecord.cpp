// The version-record parser on raw bytes: never reads outside them, and finds a
// version only in a block that carries the key and the signature.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "resreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::optional<TFileVersion> Version = ParseVersionRecord(Data, Size);
  const std::uint8_t Signature[] = {0xBD, 0x04, 0xEF, 0xFE};
  if (Version && (Size < 92 || std::memcmp(Data + 40, Signature, 4) != 0)) std::abort();
  return 0;
}
