// Reading a version text: a text that reads as a version prints back to a text that
// reads as the same version, and the newer test is a strict order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "getvers_lin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  const std::size_t Split = Input.find('|');
  const std::string V1 = Input.substr(0, Split);
  const std::string V2 = Split == std::string::npos ? "" : Input.substr(Split + 1);

  TVersionQuad Quad{};
  if (ExtractVersionQuad(V1, Quad)) {
    TVersionQuad Again{};
    if (!ExtractVersionQuad(VersionQuadToString(Quad), Again) || Again != Quad) std::abort();
    if (NewerVersion(V1, V1)) std::abort();
  }
  if (NewerVersion(V1, V2) && NewerVersion(V2, V1)) std::abort();
  return 0;
}
