#include "linkaddress.h"

#include <vector>

namespace {

TLinkTarget Refused(const std::string& Text, std::string Why) {
  return {std::nullopt, std::move(Why), {"", "", Text}};
}

// Refuses what could make a link show one place and open another.
TLinkTarget Checked(const std::string& Text, TAddressReading Reading, TAddressPieces Shown) {
  if (!Reading.Valid()) return Refused(Text, std::move(Reading.Refusal));
  if (!Reading.Address.User.empty() || !Reading.Address.Password.empty()) {
    return Refused(Text,
                   "it names a user before the host, which could make it show one place and "
                   "open another");
  }
  return {std::move(Reading.Address), {}, std::move(Shown)};
}

}  // namespace

TLinkTarget LinkTarget(const std::string& Text, const TWebAddress* Base) {
  TAddressReading Reading = ReadWebAddress(Text, Base);
  TAddressPieces Shown = Reading.Address.Pieces();
  return Checked(Text, std::move(Reading), std::move(Shown));
}

TLinkTarget WrittenLinkTarget(const std::string& Text) {
  TAddressReading Reading = ReadWebAddress(Text);
  TAddressPieces Shown = Reading.Address.Written;
  TLinkTarget Link = Checked(Text, std::move(Reading), std::move(Shown));
  if (Link.Opens && !Link.Opens->HostAsWritten) {
    return Refused(Text, "it is not written as the host it opens, " + Link.Opens->Pieces().Host +
                             ", so it could show one place and open another");
  }
  return Link;
}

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
