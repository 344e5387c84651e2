#pragma once

// What the window manager publishes in X properties, and what is asked of it in client
// messages (the EWMH's way).

#include <X11/Xlib.h>

#include <initializer_list>
#include <vector>

// Interns Names in one round trip; Xlib keeps atoms, so that looking them up by name
// later costs none.
void InternAtoms(Display* X, std::initializer_list<const char*> Names);

// Up to Count longs of a CARDINAL property of an X window; fewer when it has fewer.
std::vector<long> Cardinals(Display* X, Window Xid, const char* Name, long Count);
// Up to Count windows of a WINDOW property, such as the root's _NET_CLIENT_LIST.
std::vector<Window> Windows(Display* X, Window Xid, const char* Name, long Count);

// Whether a window manager runs on the screen whose root window is Root: it names a window
// of its own on the root, and that window names itself, as the EWMH asks (a manager that
// ended leaves the first behind).
bool WindowManagerRuns(Display* X, Window Root);

// Whether the window manager that runs lists Hint among what it supports
// (_NET_SUPPORTED on Root).
bool WindowManagerSupports(Display* X, Window Root, const char* Hint);

// Sends the window manager (through Root) a request of type Name about Xid, as the EWMH
// asks: five longs of data, the unused ones zero.
void SendToWindowManager(Display* X, Window Root, Window Xid, const char* Name,
                         const std::vector<long>& Data);
