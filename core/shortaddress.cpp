#include "shortaddress.h"

#include <vector>

std::string ShortenedAddress(const TAddressPieces& Address,
                             const std::function<bool(const std::string&)>& Fits) {
  const std::string Whole = Address.Text();
  if (Address.Host.empty() || Fits(Whole)) return Whole;
  const std::string Rest = Address.Rest.empty() || Address.Rest == "/" ? Address.Rest : "/\u2026";
  const std::string WithHost = Address.Front + Address.Host + Rest;
  if (Fits(WithHost)) return WithHost;
  std::vector<std::size_t> Dots;
  for (std::size_t Dot = Address.Host.find('.'); Dot != std::string::npos;
       Dot = Address.Host.find('.', Dot + 1)) {
    Dots.push_back(Dot);
  }
  if (Dots.empty()) return WithHost;
  const auto From = [&](std::size_t Index) {
    return Address.Front + "\u2026" + Address.Host.substr(Dots[Index] + 1) + Rest;
  };
  // Each cut further right is shorter: the first that fits is found by halves, so that a
  // host of many labels costs a few layouts, not one a label.
  std::size_t Low = 0;
  std::size_t High = Dots.size() - 1;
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
