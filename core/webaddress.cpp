#include "webaddress.h"

#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "charclass.h"
#include "curlptr.h"
#include "gobjectptr.h"
#include "ipv4host.h"
#include "outptr.h"
#include "textcodec.h"
#include "textlimit.h"

namespace {

const char* const Disguise =
    "it holds a control or invisible character, which could make it show one place and "
    "open another";

TAddressReading Refused(std::string Why) {
  TAddressReading Reading;
  Reading.Refusal = std::move(Why);
  return Reading;
}

// Browsers drop the C0 controls and spaces around an address.
std::string_view TrimControlsAndSpaces(std::string_view Text) {
  const auto Dropped = [](char Char) { return static_cast<unsigned char>(Char) <= 0x20; };
  while (!Text.empty() && Dropped(Text.front()))
    Text.remove_prefix(1);
  while (!Text.empty() && Dropped(Text.back()))
    Text.remove_suffix(1);
  return Text;
}

// Valid UTF-8 Text with a character that breaks the line or changes how what follows is
// shown: such an address could show one thing and open another.
bool HasHiddenChar(std::string_view Text) {
  for (const char* P = Text.data(); P < Text.data() + Text.size(); P = g_utf8_next_char(P)) {
    const gunichar Char = g_utf8_get_char(P);
    if (IsControlChar(Char) || IsFormatChar(Char)) return true;
  }
  return false;
}

// The scheme Text begins with ("https" of "https:…"); empty when it has none.
std::string_view SchemeOf(std::string_view Text) {
  if (Text.empty() || !g_ascii_isalpha(Text.front())) return {};
  for (std::size_t I = 1; I < Text.size(); ++I) {
    if (Text[I] == ':') return Text.substr(0, I);
    if (!g_ascii_isalnum(Text[I]) && Text[I] != '+' && Text[I] != '-' && Text[I] != '.') break;
  }
  return {};
}

bool EqualsNoCase(std::string_view A, std::string_view B) {
  return A.size() == B.size() && g_ascii_strncasecmp(A.data(), B.data(), A.size()) == 0;
}

std::size_t AuthorityEnd(std::string_view Text) {
  return std::min(Text.find_first_of("/?#"), Text.size());
}

// A host written without a scheme: letters of any script, digits, dots and hyphens, and
// then perhaps a port.
bool ReadsAsHost(std::string_view Authority) {
  const char* P = Authority.data();
  const char* const End = P + Authority.size();
  for (; P < End && *P != ':'; P = g_utf8_next_char(P)) {
    const gunichar Char = g_utf8_get_char(P);
    if (!g_unichar_isalnum(Char) && Char != '.' && Char != '-') return false;
  }
  if (P == Authority.data()) return false;
  if (P == End) return true;
  const std::string_view Port(P + 1, static_cast<std::size_t>(End - P - 1));
  return !Port.empty() && Port.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsRelativeReference(std::string_view Text) {
  return Text.front() == '/' || Text.front() == '?' || Text.front() == '#' ||
         Text.substr(0, 2) == "./" || Text.substr(0, 3) == "../";
}

// "%2e" in a path segment that is otherwise dots is a dot to browsers, so that the segment
// goes as "." and ".." go.
std::string DotSegments(std::string_view Path) {
  std::string Result;
  for (std::size_t Start = 0; Start <= Path.size();) {
    const std::size_t End = std::min(Path.find('/', Start), Path.size());
    std::string_view Segment = Path.substr(Start, End - Start);
    const auto Is = [&](const char* Spelling) { return EqualsNoCase(Segment, Spelling); };
    if (Is("%2e")) {
      Segment = ".";
    } else if (Is(".%2e") || Is("%2e.") || Is("%2e%2e")) {
      Segment = "..";
    }
    Result += Segment;
    if (End < Path.size()) Result += '/';
    Start = End + 1;
  }
  return Result;
}

void PercentEncode(std::string& Out, std::string_view Part, std::string_view Encoded) {
  for (const char Char : Part) {
    const auto Byte = static_cast<unsigned char>(Char);
    if (Byte >= 0x80 || Encoded.find(Char) != std::string_view::npos) {
      static const char Hex[] = "0123456789ABCDEF";
      Out += '%';
      Out += Hex[Byte >> 4];
      Out += Hex[Byte & 0xF];
    } else {
      Out += Char;
    }
  }
}

// The path, query and fragment as browsers send them: dot segments spelt "%2e" read as
// dots, and each part percent-encoded as browsers encode it, bytes outside ASCII included.
std::string BrowserTail(std::string_view Tail) {
  const std::size_t Hash = std::min(Tail.find('#'), Tail.size());
  const std::size_t Question = std::min(Tail.substr(0, Hash).find('?'), Hash);
  std::string Result;
  PercentEncode(Result, DotSegments(Tail.substr(0, Question)), " \"<>`{}");
  PercentEncode(Result, Tail.substr(Question, Hash - Question), " \"<>'");
  PercentEncode(Result, Tail.substr(Hash), " \"<>`");
  return Result;
}

std::string UrlPart(CURLU* Url, CURLUPart Part, unsigned Flags = 0) {
  TCurlTextPtr Value;
  const CURLUcode Code = curl_url_get(Url, Part, OutPtr(Value), Flags);
  return Code == CURLUE_OK && Value ? Value.get() : std::string();
}

// Host in ASCII, label by label, as browsers map it: the ideographic and fullwidth full
// stops separate labels, and empty labels stay (GLib's conversion of the whole host drops
// them, and "\uFF11\u30027\uFF0E\uFF0E" would end in a number, where a browser reads
// the name "1.7.."). Punycode that decodes to nothing valid, as "xn--a", is refused, as
// browsers refuse it. Empty when a label has no ASCII form.
std::string AsciiHost(std::string_view Host) {
  std::string Separated;
  for (std::size_t At = 0; At < Host.size();) {
    bool Stop = false;
    for (const std::string_view FullStop : {"\u3002", "\uFF0E", "\uFF61"}) {
      if (Host.substr(At, FullStop.size()) == FullStop) {
        Separated += '.';
        At += FullStop.size();
        Stop = true;
        break;
      }
    }
    if (!Stop) Separated += Host[At++];
  }
  std::string Ascii;
  for (std::size_t Start = 0;;) {
    const std::size_t Dot = std::min(Separated.find('.', Start), Separated.size());
    const std::string Label = Separated.substr(Start, Dot - Start);
    if (!Label.empty()) {
      const TGCharPtr Part(g_hostname_to_ascii(Label.c_str()));
      if (!Part || !*Part) return {};
      if (g_ascii_strncasecmp(Part.get(), "xn--", 4) == 0) {
        const TGCharPtr Decoded(g_hostname_to_unicode(Part.get()));
        const TGCharPtr Again(Decoded && *Decoded ? g_hostname_to_ascii(Decoded.get()) : nullptr);
        if (!Again || g_ascii_strcasecmp(Again.get(), Part.get()) != 0) return {};
      }
      Ascii += Part.get();
    }
    if (Dot == Separated.size()) return Ascii;
    Ascii += '.';
    Start = Dot + 1;
  }
}

bool HasUrlPart(CURLU* Url, CURLUPart Part) {
  TCurlTextPtr Value;
  return curl_url_get(Url, Part, OutPtr(Value), 0) == CURLUE_OK;
}

// Reads "scheme://authority/tail" once the scheme and the slashes are settled: libcurl
// parses it and removes dot segments; the host goes to ASCII here.
TAddressReading Canonical(const std::string& Absolute, TAddressForm Form) {
  const TCurlUrlPtr Url(curl_url());
  if (!Url) throw std::bad_alloc();
  const CURLUcode Code = curl_url_set(Url.get(), CURLUPART_URL, Absolute.c_str(), 0);
  if (Code == CURLUE_OUT_OF_MEMORY) throw std::bad_alloc();
  if (Code != CURLUE_OK) {
    return Refused(std::string("it is not a valid address (") + curl_url_strerror(Code) + ")");
  }
  TWebAddress Address;
  Address.Form = Form;
  Address.Scheme = UrlPart(Url.get(), CURLUPART_SCHEME);
  for (char& Char : Address.Scheme)
    Char = g_ascii_tolower(Char);
  Address.User = UrlPart(Url.get(), CURLUPART_USER);
  Address.Password = UrlPart(Url.get(), CURLUPART_PASSWORD);
  Address.Port = UrlPart(Url.get(), CURLUPART_PORT, CURLU_NO_DEFAULT_PORT);
  const std::string Host = UrlPart(Url.get(), CURLUPART_HOST);
  if (Host.empty()) return Refused("it names no host");
  if (Host.front() == '[') {
    const TGCharPtr Lower(g_ascii_strdown(Host.c_str(), -1));
    Address.Host = Lower.get();
  } else {
    // GLib's conversion lower-cases and does not depend on the locale; libcurl's needs a
    // UTF-8 one.
    const std::string Ascii = AsciiHost(Host);
    // Some characters become punctuation in ASCII ("\u3242" is "(\uC2DC)"), which no
    // host name holds.
    const std::string_view Name = Ascii;
    if (Name.empty() || Name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._") !=
                            std::string_view::npos) {
      return Refused("its host \"" + OneLine(Host, 100) + "\" is no host name");
    }
    // Read once more in ASCII, as browsers read a host that only now spells a number
    // ("\u2077" is "7", the address 0.0.0.7).
    if (Name != Host) {
      if (curl_url_set(Url.get(), CURLUPART_HOST, Ascii.c_str(), 0) != CURLUE_OK) {
        return Refused("its host \"" + OneLine(Host, 100) + "\" is no host name");
      }
      return Canonical(UrlPart(Url.get(), CURLUPART_URL), Form);
    }
    // libcurl reads a number only as written, before it decodes the host ("%30x7f.1");
    // browsers read the host they end up with.
    std::string Dotted;
    switch (ReadIpv4Host(Name, Dotted)) {
      case ihName:
        Address.Host = Name;
        break;
      case ihAddress:
        Address.Host = Dotted;
        break;
      case ihInvalid:
        return Refused("its host \"" + OneLine(Host, 100) +
                       "\" ends in a number but is no IPv4 address");
    }
  }
  Address.Rest = UrlPart(Url.get(), CURLUPART_PATH);
  if (HasUrlPart(Url.get(), CURLUPART_QUERY))
    Address.Rest += "?" + UrlPart(Url.get(), CURLUPART_QUERY);
  if (HasUrlPart(Url.get(), CURLUPART_FRAGMENT)) {
    Address.Rest += "#" + UrlPart(Url.get(), CURLUPART_FRAGMENT);
  }
  TAddressReading Reading;
  Reading.Address = std::move(Address);
  return Reading;
}

// Whether Written, the host and port as the text gives them, is Address's (case aside).
bool SameHost(std::string_view Written, const TWebAddress& Address) {
  const std::string Host = Address.Pieces().Host;
  const char* const Default = Address.Scheme == "https" ? ":443" : ":80";
  return EqualsNoCase(Written, Host) ||
         (Address.Port.empty() && EqualsNoCase(Written, Host + Default));
}

// Notes, on an address read from Text, where Text itself names its host: From is where
// the host begins, or npos where the text does not name it plainly, and the address ends
// at ValueEnd, before the blanks around it.
TAddressReading WithWritten(TAddressReading Reading, std::string_view Text, std::size_t From,
                            std::size_t ValueEnd) {
  if (!Reading.Valid() || From == std::string_view::npos) return Reading;
  TWebAddress& Address = Reading.Address;
  const std::size_t End = From + AuthorityEnd(Text.substr(From, ValueEnd - From));
  Address.HostAsWritten = SameHost(Text.substr(From, End - From), Address);
  Address.Written = {std::string(Text.substr(0, From)), std::string(Text.substr(From, End - From)),
                     std::string(Text.substr(End))};
  return Reading;
}

TAddressReading Resolved(std::string_view Reference, const TWebAddress& Base) {
  const TCurlUrlPtr Url(curl_url());
  if (!Url) throw std::bad_alloc();
  // A network-path reference ("//host/x") names its host before the path.
  const std::size_t HostEnd =
      Reference.substr(0, 2) == "//" ? 2 + AuthorityEnd(Reference.substr(2)) : 0;
  const std::string Encoded =
      std::string(Reference.substr(0, HostEnd)) + BrowserTail(Reference.substr(HostEnd));
  // libcurl puts a fragment alone after the base's folder; it belongs after the base's
  // path and query.
  const CURLUcode Code = curl_url_set(Url.get(), CURLUPART_URL, Base.Text().c_str(), 0) != CURLUE_OK
                             ? CURLUE_MALFORMED_INPUT
                         : Encoded.front() == '#'
                             ? curl_url_set(Url.get(), CURLUPART_FRAGMENT, Encoded.c_str() + 1, 0)
                             : curl_url_set(Url.get(), CURLUPART_URL, Encoded.c_str(), 0);
  const std::string Absolute = Code == CURLUE_OK ? UrlPart(Url.get(), CURLUPART_URL) : "";
  if (Absolute.empty()) {
    return Refused("it is a relative address that cannot be resolved against " + Base.Text());
  }
  TAddressReading Reading = ReadWebAddress(Absolute);
  Reading.Address.Form = afRelative;
  Reading.Address.HostAsWritten = false;
  Reading.Address.Written = {};
  return Reading;
}

// In text that is no address, what stands between the scheme's slashes and the last "@"
// may be a name and a password, holding any character. Without slashes after it, what
// reads as a scheme may be the name ("user:secret@host").
std::string Masked(std::string Text) {
  const std::size_t Scheme = SchemeOf(Text).size();
  const bool Slashes = Scheme > 0 && Text.find_first_of("/\\", Scheme + 1) == Scheme + 1;
  const std::size_t Start = Slashes ? Text.find_first_not_of("/\\", Scheme + 1) : 0;
  const std::size_t At = Text.rfind('@');
  if (Start == std::string::npos || At == std::string::npos || At < Start) return Text;
  const std::size_t Colon = Text.find(':', Start);
  if (Colon < At) Text.replace(Colon + 1, At - Colon - 1, "***");
  return Text;
}

}  // namespace

std::string TWebAddress::Text() const {
  return Pieces().Text();
}

std::string TWebAddress::Shown() const {
  const TAddressPieces Parts = Pieces();
  std::string UserInfo = User;
  if (!Password.empty()) UserInfo += ":***";
  return Parts.Front + (UserInfo.empty() ? "" : UserInfo + "@") + Parts.Host + Parts.Rest;
}

TAddressPieces TWebAddress::Pieces() const {
  return {Scheme + "://", Port.empty() ? Host : Host + ":" + Port, Rest};
}

TAddressReading ReadWebAddress(const std::string& Text, const TWebAddress* Base) {
  const std::string_view Value = TrimControlsAndSpaces(Text);
  if (Value.empty()) return Refused("it is empty");
  if (!g_utf8_validate_len(Value.data(), Value.size(), nullptr) || HasHiddenChar(Value)) {
    return Refused(Disguise);
  }
  const auto Offset = static_cast<std::size_t>(Value.data() - Text.data());
  const std::size_t ValueEnd = Offset + Value.size();
  const std::string_view Scheme = SchemeOf(Value);
  const std::string_view AfterScheme = Value.substr(Scheme.empty() ? 0 : Scheme.size() + 1);
  if (EqualsNoCase(Scheme, "http") || EqualsNoCase(Scheme, "https")) {
    // Browsers read a backslash before the query as a slash, and any run of slashes after
    // the scheme as the start of the host.
    std::string Rest(AfterScheme);
    const std::size_t Query = std::min(Rest.find_first_of("?#"), Rest.size());
    const bool Plain =
        Rest.substr(0, 2) == "//" && Rest.find('\\') >= Query && Rest.find('/', 2) != 2;
    for (std::size_t I = 0; I < Query; ++I) {
      if (Rest[I] == '\\') Rest[I] = '/';
    }
    const std::string_view Authority =
        std::string_view(Rest).substr(std::min(Rest.find_first_not_of('/'), Rest.size()));
    const std::size_t End = AuthorityEnd(Authority);
    std::string Absolute = std::string(Scheme) + "://" + std::string(Authority.substr(0, End)) +
                           BrowserTail(Authority.substr(End));
    return WithWritten(Canonical(Absolute, afAbsolute), Text,
                       Plain ? Offset + Scheme.size() + 3 : std::string_view::npos, ValueEnd);
  }
  // "host:8080/path" begins like a scheme, but a port follows its colon.
  if (!Scheme.empty() && !ReadsAsHost(Value.substr(0, AuthorityEnd(Value)))) {
    TAddressReading Reading = Refused("only http and https addresses are opened");
    Reading.OtherScheme = true;
    return Reading;
  }
  if (IsRelativeReference(Value)) {
    if (Value.find('\\') != std::string_view::npos) {
      return Refused(
          "it is a relative address with a backslash, which browsers read otherwise than the "
          "standard");
    }
    if (Base) return Resolved(Value, *Base);
    if (Value.substr(0, 2) != "//") {
      return Refused("it is a relative address, and there is nothing to resolve it against");
    }
    const std::string_view Authority = Value.substr(2);
    const std::size_t End = AuthorityEnd(Authority);
    return WithWritten(Canonical("http://" + std::string(Authority.substr(0, End)) +
                                     BrowserTail(Authority.substr(End)),
                                 afRelative),
                       Text, Offset + 2, ValueEnd);
  }
  const std::size_t End = AuthorityEnd(Value);
  if (Value.find('\\') != std::string_view::npos || !ReadsAsHost(Value.substr(0, End))) {
    return Refused("it has no scheme and does not read as a host name");
  }
  return WithWritten(
      Canonical("http://" + std::string(Value.substr(0, End)) + BrowserTail(Value.substr(End)),
                afBareHost),
      Text, Offset, ValueEnd);
}

std::string ShownAddress(const std::string& Text) {
  const TAddressReading Reading = ReadWebAddress(Text);
  const bool Absolute = Reading.Valid() && Reading.Address.Form == afAbsolute;
  return OneLine(Absolute ? Reading.Address.Shown() : Masked(DecodeText(Text)), 200);
}
