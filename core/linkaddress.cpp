/*
 * Both kinds of link read the address, pick the pieces to show and pass through Checked, which
 * either moves the address into the link or refuses with a reason and the raw text. They differ in
 * the pieces shown and in one further test of the host.
 */
#include "linkaddress.h"

#include <type_traits>
#include <utility>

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
  // Taken before the call, as the order in which arguments are evaluated is not fixed and Reading
  // is moved from there.
  TAddressPieces Shown = Reading.Address.Pieces();
  return Checked(Text, std::move(Reading), std::move(Shown));
}

TLinkTarget WrittenLinkTarget(const std::string& Text) {
  TAddressReading Reading = ReadWebAddress(Text);
  TAddressPieces Shown = Reading.Address.Written;
  TLinkTarget Link = Checked(Text, std::move(Reading), std::move(Shown));
  // When Checked has refused, Opens is empty and its reason is kept.
  if (Link.Opens && !Link.Opens->HostAsWritten) {
    return Refused(Text, "it is not written as the host it opens, " + Link.Opens->Pieces().Host +
                             ", so it could show one place and open another");
  }
  return Link;
}
