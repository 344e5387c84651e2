// The resource-stream parser on raw bytes: it either throws std::runtime_error or
// returns resources whose data all lie within the input.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "resreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    const TResourceList Resources = ParseResourceStream(Data, Size);
    std::size_t Total = 0;
    for (const TResource& Resource : Resources)
      Total += Resource.Data.size();
    if (Total > Size) std::abort();
    FindFileVersion(Resources);
    IconFiles(Resources, u"MAINICON");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
