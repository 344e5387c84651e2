#pragma once

// The one reader of addresses: the check address, the download page, the maker's site and
// the footer's links are all read here, as browsers read http and https addresses (the
// WHATWG URL standard), into one canonical ASCII form. Every decision about an address is
// made on what this returns. The download link shows that form's serialisation; a link
// the maker wrote shows its text, and opens only where the text names that same address
// (see WrittenLinkTarget).

#include <string>

#include "addresspieces.h"

// How the text named its address.
enum TAddressForm {
  afAbsolute,  // with an http or https scheme
  afBareHost,  // a host name without a scheme, taken as http
  afRelative,  // a relative reference, resolved against a base ("//host" against http)
};

struct TWebAddress {
  std::string Scheme;    // "http" or "https"
  std::string User;      // percent-encoded as written; empty when none
  std::string Password;  // likewise
  std::string Host;      // ASCII, lower case ("xn--" labels); an IPv6 address in brackets
  std::string Port;      // empty for the scheme's own
  std::string Rest;      // the path, query and fragment, percent-encoded: "/" at least
  TAddressForm Form = afAbsolute;
  // The text names this host and port in these letters (case aside), after exactly
  // "scheme://" or with no scheme: a reader of the text sees where it leads.
  bool HostAsWritten = false;
  // The text as written, cut as Pieces() is; meaningful where HostAsWritten.
  TAddressPieces Written;

  // Without the user name and password: what is fetched or opened.
  std::string Text() const;
  // With the user name, and the password as "***": what messages show.
  std::string Shown() const;
  // Text(), in the pieces that shortening may cut.
  TAddressPieces Pieces() const;
};

struct TAddressReading {
  bool Valid() const { return Refusal.empty(); }
  TWebAddress Address;  // when Valid()
  // Why the text is no http or https address, as the end of a sentence ("… opens
  // nothing, as it is empty").
  std::string Refusal;
  // Refused for naming a scheme other than http and https.
  bool OtherScheme = false;
};

// Reads Text, after dropping the control characters and spaces around it. A relative
// reference ("/x", "./x", "../x", "?x", "#x", "//host/x") is resolved against Base; with
// no Base, "//host/x" is taken as http and the others are refused. Refused too: other
// schemes, control and invisible format characters inside, a backslash in text without a
// scheme, text without a scheme that does not read as a host ("name.example:8080/x"
// does), and a host that is no host name. A host that ends in a number is an IPv4
// address, in dotted decimal, as browsers read it ("0x7f.1" is 127.0.0.1), or refused
// when it is none ("1.2.3.256").
TAddressReading ReadWebAddress(const std::string& Text, const TWebAddress* Base = nullptr);

// How an address appears in messages: the canonical form of an address with a scheme,
// with the password as "***"; any other text as written, with whatever could be a
// password masked. One line of at most 200 characters.
std::string ShownAddress(const std::string& Text);
