#pragma once

#include <functional>
#include <string>

// What a link opens: an http or https address, or nothing and why.
struct TLinkTarget {
  std::string Address;
  // Empty when Address is not: why the link opens nothing, as the end of a sentence
  // ("… opens nothing, as it names a user before the host").
  std::string Refusal;
};

// The target of a link's text, once blanks (space, tab, CR, LF) around it are trimmed:
// http and https addresses as they are, and a text without a scheme (a bare host name,
// or "//host/path") as an http address. Nothing for anything else: "file:",
// "javascript:" and other schemes, control or format characters inside, a user name or
// password before the host, a relative address ("/download", "./x", "?v=2"), an empty
// text.
TLinkTarget LinkTarget(const std::string& Text);
// LinkTarget's address, empty when it opens nothing.
std::string BrowserAddress(const std::string& Text);

// True for a relative reference that has no host of its own or takes its scheme from a
// base: text beginning with "/", "?", "#", "./" or "../".
bool IsRelativeAddress(const std::string& Text);

// As LinkTarget, but a relative address is first resolved against Base, without Base's
// user name and password, as RFC 3986 resolves references ("//host/x" takes Base's
// scheme). One with a backslash opens nothing: browsers read it unlike the RFC.
TLinkTarget LinkTargetFrom(const std::string& Base, const std::string& Text);

// The longest shortened form of the shown Address that Fits, as browsers shorten one in
// their address bars, so that the end of the host, which says where a link leads, stays in
// view: the whole address; the path, query and fragment as "/…"; then the host from its
// left ("https://…download.evil.example/…"), a label at a time. The shortest form when
// none fits.
std::string ShortenedAddress(const std::string& Address,
                             const std::function<bool(const std::string&)>& Fits);
