#pragma once

// Hosts that browsers read as IPv4 addresses, as the WHATWG URL standard does: a host that
// ends in a number is one, written in one to four parts, each decimal, octal with a
// leading 0 or hexadecimal with 0x.

#include <string>
#include <string_view>

enum TIpv4Host {
  ihName,     // a host name: it does not end in a number
  ihAddress,  // an IPv4 address
  ihInvalid,  // it ends in a number but is no IPv4 address: browsers refuse it
};

// What Host, an ASCII host name in lower case, is to a browser; Dotted is set to its
// dotted decimal form when it is an address.
TIpv4Host ReadIpv4Host(std::string_view Host, std::string& Dotted);
