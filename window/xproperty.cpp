/*
 * Reads 32-bit window properties into vectors and sends client messages to the root window. The
 * property readers share one helper, which gives an empty vector when a read yields nothing
 * usable, so callers test size or contents instead of an error code. Nothing is kept here between
 * calls; the caller supplies the display connection each time.
 */
#include "xproperty.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstddef>

#include "freewith.h"
#include "outptr.h"

namespace {

std::vector<long> Longs(Display* X, Window Xid, const char* Name, Atom Wanted, long Count) {
  Atom Type = None;
  int Format = 0;
  unsigned long Items = 0;
  unsigned long After = 0;
  TOwned<unsigned char, XFree> Data;
  std::vector<long> Values;
  // Data takes what the call wrote only once the statement ends.
  const int Result = XGetWindowProperty(X, Xid, XInternAtom(X, Name, False), 0, Count, False,
                                        Wanted, &Type, &Format, &Items, &After, OutPtr(Data));
  // Xlib hands format 32 items over as an array of long, even where long is 64 bits, so the cast
  // below holds for that format only. A property of another type than Wanted comes back with zero
  // items.
  if (Result == Success && Data && Format == 32) {
    const auto* Read = reinterpret_cast<const long*>(Data.get());
    Values.assign(Read, Read + Items);
  }
  return Values;
}

}  // namespace

void InternAtoms(Display* X, std::initializer_list<const char*> Names) {
  std::vector<char*> Asked;
  for (const char* Name : Names)
    Asked.push_back(const_cast<char*>(Name));
  std::vector<Atom> Atoms(Asked.size());
  XInternAtoms(X, Asked.data(), static_cast<int>(Asked.size()), False, Atoms.data());
}

std::vector<Window> Windows(Display* X, Window Xid, const char* Name, long Count) {
  const std::vector<long> Read = Longs(X, Xid, Name, XA_WINDOW, Count);
  return {Read.begin(), Read.end()};
}

std::vector<long> Cardinals(Display* X, Window Xid, const char* Name, long Count) {
  return Longs(X, Xid, Name, XA_CARDINAL, Count);
}

bool WindowManagerRuns(Display* X, Window Root) {
  const std::vector<long> Check = Longs(X, Root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  if (Check.size() != 1) return false;
  const auto Own = static_cast<Window>(Check[0]);
  // An empty second read differs from the one-element Check, so it gives false.
  return Longs(X, Own, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1) == Check;
}

bool WindowManagerSupports(Display* X, Window Root, const char* Hint) {
  // A hint listed after the first 4096 atoms counts as unsupported.
  const std::vector<long> Supported = Longs(X, Root, "_NET_SUPPORTED", XA_ATOM, 4096);
  return std::find(Supported.begin(), Supported.end(),
                   static_cast<long>(XInternAtom(X, Hint, False))) != Supported.end();
}

void SendToWindowManager(Display* X, Window Root, Window Xid, const char* Name,
                         const std::vector<long>& Data) {
  XEvent Request{};
  Request.xclient.type = ClientMessage;
  Request.xclient.window = Xid;
  Request.xclient.message_type = XInternAtom(X, Name, False);
  Request.xclient.format = 32;
  // Values past the fifth are dropped; with two, l[2] to l[4] keep the zeros from Request{}.
  std::copy_n(Data.begin(), std::min<std::size_t>(Data.size(), 5), Request.xclient.data.l);
  XSendEvent(X, Root, False, SubstructureRedirectMask | SubstructureNotifyMask, &Request);
  // XSendEvent only queues the request, so flushing sends it now without waiting for a reply.
  XFlush(X);
}
