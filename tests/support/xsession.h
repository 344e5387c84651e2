#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "process.h"

// A private X server (Xvfb) with a light window manager (openbox), and a client that
// reads what a user would see on it and acts as a user would.
class TXSession {
 public:
  // What manages the windows.
  enum TManager {
    wmOpenbox,
    wmNone,
    // One that says it answers requests for a window's frame extents, and never does:
    // nothing but its properties on the root window.
    wmSilent,
  };
  struct TGeometry {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
  };

  // Dpi sets the screen's resolution, as a monitor's size does; 0 leaves Xvfb's own.
  explicit TXSession(const std::string& WorkDir, int Dpi = 0, TManager Manager = wmOpenbox);
  TXSession(const TXSession&) = delete;
  TXSession& operator=(const TXSession&) = delete;
  ~TXSession();

  // The DISPLAY value for programs that should show on this server.
  const std::string& DisplayName() const { return FDisplayName; }

  // Adds X resources ("Name: value" lines), as xrdb -merge does; programs started
  // afterwards read them.
  void MergeResources(const std::string& Lines);

  // Sets the desktop's settings (lines of "Name value", as xsettingsd reads them:
  // "Xft/DPI 196608"), as a desktop's settings daemon does: the first call starts one, a
  // later one changes them. Returns once the daemon publishes them.
  void SetDesktopSettings(const std::string& Lines);

  // Returns once the window manager has handled every request that reached the server
  // before: it answers a request for a window's frame extents in turn.
  void SyncWithWindowManager();

  // The root window, where the window manager publishes the desktop's state.
  Window Root() const { return DefaultRootWindow(FDisplay); }
  // Asks the window manager to show desktop Number (from 0), as a pager does, and waits
  // until it has.
  void SwitchDesktop(long Number);

  // Asks the window manager to show the client on desktop Number (0xFFFFFFFF: on every
  // one), or to minimise it, as a taskbar does, and waits until it has.
  void MoveToDesktop(Window Client, long Number);
  void Minimise(Window Client);
  // Moves the client's frame to X, Y, as a person dragging its title bar does, and waits
  // until the window manager has.
  void Move(Window Client, int X, int Y);

  // Records every window mapped from now on, forgetting those mapped before.
  void WatchMaps();
  bool AnyWindowMapped();

  // A mapped client window of the process, once the window manager has taken it in; 0
  // when none appears before the deadline.
  Window WaitForWindow(int Pid);
  // Gives the client the keyboard focus as a person clicking it, or its taskbar entry,
  // does, and waits until it has it.
  void Focus(Window Client);
  // A window of the session's own, with the keyboard focus, as a terminal a person is
  // typing in; KeyPresses counts the keys that reached it.
  Window OpenTypingWindow();
  int KeyPresses();
  // The window the window manager names active; 0 for none.
  Window ActiveWindow();
  std::string Title(Window Client);
  std::vector<std::string> AtomList(Window Client, const char* Property);
  std::vector<long> Cardinals(Window Client, const char* Property);
  XSizeHints SizeHints(Window Client);
  TGeometry Geometry(Window Client);
  TGeometry ScreenSize();

  // How many rows of the rectangle (in the client window's coordinates) hold a pixel
  // darker than mid grey: the height of dark text drawn there.
  int DarkRows(Window Client, int X, int Y, int Width, int Height);

  // Left click at a position in the client window's coordinates.
  void Click(Window Client, int X, int Y);
  // Presses the keys in order and releases them in reverse, like a chord.
  void PressKeys(const std::vector<const char*>& KeySyms);
  // Asks the client to close, as the frame's close control does.
  void Close(Window Client);
  // Destroys the client's window without asking, as `xdotool windowclose` does.
  void Destroy(Window Client);

 private:
  std::unique_ptr<TProcess> FServer;
  std::unique_ptr<TProcess> FWindowManager;
  std::unique_ptr<TProcess> FSettingsDaemon;
  TManager FManager;
  std::string FWorkDir;
  std::string FDisplayName;
  // Whether the keyboard's focus is in Client.
  bool HasFocus(Window Client);
  // Sends the window manager the client message Message about the window About.
  void SendToWindowManager(Window About, const char* Message, std::initializer_list<long> Data);
  // Asks the window manager for the frame extents of Probe, a window it does not manage.
  void RequestFrameExtents(Window Probe);
  // The serial number of the settings the settings daemon publishes; -1 for none.
  long SettingsSerial();
  // Takes the events that have come in, noting maps and key presses.
  void TakeEvents();

  Display* FDisplay = nullptr;
  bool FMapped = false;
  int FKeyPresses = 0;
};
