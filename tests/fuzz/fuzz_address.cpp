// Reading an address: whatever the text, an address that opens is printable ASCII, is
// shown exactly as it opens, and reads again as itself, so a browser handed it goes where
// the link shows; a message shows no password before the host.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "linkaddress.h"
#include "webaddress.h"

namespace {

void Require(bool Holds) {
  if (!Holds) std::abort();
}

bool IsPrintableAscii(const std::string& Text) {
  for (const char Char : Text) {
    if (Char <= ' ' || Char > '~') return false;
  }
  return true;
}

void CheckLink(const TLinkTarget& Link) {
  if (!Link.Opens) return;
  const std::string Address = Link.Address();
  Require(IsPrintableAscii(Address));
  Require(Link.Opens->User.empty() && Link.Opens->Password.empty());
  const TLinkTarget Again = LinkTarget(Address);
  Require(Again.Opens && Again.Address() == Address && Again.Opens->HostAsWritten);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  const TAddressReading Base = ReadWebAddress("https://user:pw@dl.example:8443/a/b/check.xml?q#f");
  const TLinkTarget Download = LinkTarget(Text, &Base.Address);
  CheckLink(Download);
  if (Download.Opens) Require(Download.Shown.Text() == Download.Address());
  CheckLink(LinkTarget(Text));
  CheckLink(WrittenLinkTarget(Text));

  // What stands before the host in a message is the user name and "***", never the
  // password.
  const TAddressReading Reading = ReadWebAddress(Text);
  const TWebAddress& Address = Reading.Address;
  if (Reading.Valid() && Address.Form == afAbsolute && !Address.Password.empty()) {
    const std::string Front = Address.Scheme + "://" + Address.User + ":***@";
    if (Front.size() < 150) Require(ShownAddress(Text).rfind(Front, 0) == 0);
  }
  return 0;
}
