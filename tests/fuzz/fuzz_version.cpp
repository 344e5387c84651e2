// Reading a version text: a text that reads as a version prints back to a text that
// reads as the same version, and the newer test is a strict order. A text that does not
// read has a problem named, and a version it suggests writing instead reads.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "getvers_lin.h"
#include "versionadvice.h"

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
  const std::string Problem = VersionTextProblem(V1);
  if (Problem.empty() != ExtractVersionQuad(V1, Quad)) std::abort();
  const std::size_t Write = Problem.find("; write ");
  if (Write != std::string::npos && !ExtractVersionQuad(Problem.substr(Write + 8), Quad))
    std::abort();
  return 0;
}
