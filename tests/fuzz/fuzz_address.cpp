// Reading an address: whatever the text, an address that opens is printable ASCII, is
// shown exactly as it opens, and reads again as itself, so a browser handed it goes where
// the link shows; a host that ends in a number is in dotted decimal, as a browser would
// read it; a message shows no password before the host.
#include <algorithm>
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

// Four decimal numbers from 0 to 255, without leading zeros.
bool IsDottedDecimal(const std::string& Host) {
  int Parts = 0;
  for (std::size_t Start = 0; Start <= Host.size(); ++Parts) {
    const std::size_t Dot = std::min(Host.find('.', Start), Host.size());
    const std::string Part = Host.substr(Start, Dot - Start);
    if (Part.empty() || Part.size() > 3 ||
        Part.find_first_not_of("0123456789") != std::string::npos ||
        (Part.size() > 1 && Part[0] == '0') || std::stoi(Part) > 255) {
      return false;
    }
    Start = Dot + 1;
  }
  return Parts == 4;
}

// The host's last label, but for one trailing dot, is a number: digits, or 0x and
// hexadecimal digits.
bool EndsInNumber(std::string Host) {
  if (!Host.empty() && Host.back() == '.') Host.pop_back();
  const std::string Last =
      Host.substr(Host.rfind('.') == std::string::npos ? 0 : Host.rfind('.') + 1);
  if (!Last.empty() && Last.find_first_not_of("0123456789") == std::string::npos) return true;
  return Last.size() >= 2 && Last[0] == '0' && (Last[1] == 'x' || Last[1] == 'X') &&
         Last.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

void CheckLink(const TLinkTarget& Link) {
  if (!Link.Opens) return;
  const std::string& Host = Link.Opens->Host;
  if (Host.front() != '[' && EndsInNumber(Host)) Require(IsDottedDecimal(Host));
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
