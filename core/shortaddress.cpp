#include "shortaddress.h"

#include <glib.h>
#include <libpsl.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {

// Where in Host (a name, or an address in brackets, with any port after it) the part
// starts that is never cut: the registrable domain, the public suffix and the label
// before it. A host without one (an address, "localhost", a public suffix itself) is kept
// whole.
std::size_t KeptFrom(const std::string& Host) {
  static const std::unique_ptr<psl_ctx_t, void (*)(psl_ctx_t*)> Suffixes(psl_latest(nullptr),
                                                                         psl_free);
  if (!Suffixes || Host.empty() || Host.front() == '[') return 0;
  const std::string Name = Host.substr(0, Host.find(':'));
  const char* Registrable = psl_registrable_domain(Suffixes.get(), Name.c_str());
  return Registrable ? static_cast<std::size_t>(Registrable - Name.c_str()) : 0;
}

}  // namespace

std::string ShortenedAddress(const TAddressPieces& Address,
                             const std::function<bool(const std::string&)>& Fits) {
  const std::string Whole = Address.Text();
  if (Address.Host.empty() || Fits(Whole)) return Whole;
  const std::string Rest = Address.Rest.empty() || Address.Rest == "/" ? Address.Rest : "/\u2026";
  const std::string WithHost = Address.Front + Address.Host + Rest;
  if (Fits(WithHost)) return WithHost;
  const std::size_t Kept = KeptFrom(Address.Host);
  if (Kept == 0) return WithHost;
  // Where a cut may start: each character left of what is kept, and at last all of them.
  std::vector<std::size_t> Cuts;
  for (const char* At = Address.Host.c_str() + 1; At < Address.Host.c_str() + Kept;
       At = g_utf8_next_char(At)) {
    Cuts.push_back(static_cast<std::size_t>(At - Address.Host.c_str()));
  }
  Cuts.push_back(Kept);
  const auto From = [&](std::size_t Index) {
    return Address.Front + "\u2026" + Address.Host.substr(Cuts[Index]) + Rest;
  };
  // Each cut further right is shorter: the first that fits is found by halves, so that a
  // long host costs a few layouts, not one a character.
  std::size_t Low = 0;
  std::size_t High = Cuts.size() - 1;
  while (Low < High) {
    const std::size_t Middle = Low + (High - Low) / 2;
    if (Fits(From(Middle))) {
      High = Middle;
    } else {
      Low = Middle + 1;
    }
  }
  return From(Low);
}
