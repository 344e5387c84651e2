#include "xsession.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

// Reads the display number Xvfb writes to the pipe once it accepts connections.
std::string ReadDisplayNumber(int Fd) {
  std::string Number;
  pollfd Poll{Fd, POLLIN, 0};
  char C = 0;
  // The 30 seconds bound the wait for each byte, not for the whole number. If the server dies,
  // poll reports the hangup and read returns 0, which ends the loop early. "99\n" gives ":99".
  while (poll(&Poll, 1, 30'000) == 1 && read(Fd, &C, 1) == 1 && C != '\n')
    Number += C;
  if (Number.empty()) throw std::runtime_error("Xvfb did not start");
  return ":" + Number;
}

// Windows come and go while the session polls them; a request about one that has just
// gone fails, and the caller simply sees no data.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

TXSession::TXSession(const std::string& WorkDir, int Dpi, TManager Manager)
    : FManager(Manager), FWorkDir(WorkDir) {
  int Pipe[2];
  if (pipe(Pipe) != 0) throw std::runtime_error("pipe failed");
  // The value after -displayfd is the descriptor number the server writes to, so the pipe's write
  // end has to reach it as 3. -noreset keeps the server from resetting, and so dropping its
  // properties, when its last client leaves. Depth 24 gives the 8 bits per colour that DarkRows
  // takes apart.
  std::vector<std::string> Server = {"Xvfb",        "-displayfd", "3",   "-screen", "0",
                                     "1024x768x24", "-nolisten",  "tcp", "-noreset"};
  if (Dpi > 0) Server.insert(Server.end(), {"-dpi", std::to_string(Dpi)});
  FServer =
      std::make_unique<TProcess>(Server, std::vector<std::string>{}, WorkDir + "/xvfb", Pipe[1]);
  // While this process held its own copy of the write end, the read end would see no end of file
  // when Xvfb dies, and ReadDisplayNumber would wait out its timeout.
  close(Pipe[1]);
  FDisplayName = ReadDisplayNumber(Pipe[0]);
  close(Pipe[0]);
  FDisplay = XOpenDisplay(FDisplayName.c_str());
  if (!FDisplay) throw std::runtime_error("cannot open " + FDisplayName);
  // The handler holds for the whole process, not just this connection. Xlib's default one ends the
  // program at the first failed request.
  XSetErrorHandler(IgnoreXError);

  if (Manager == wmNone) return;
  if (Manager == wmSilent) {
    const Window Root = DefaultRootWindow(FDisplay);
    // This window is not mapped and stays until the connection closes, since clients look it up to
    // confirm that a manager is present. They follow the root's property to it and expect the same
    // property there, naming the window itself, so the loop writes Check's number on both.
    const Window Check = XCreateSimpleWindow(FDisplay, Root, 0, 0, 1, 1, 0, 0, 0);
    const Atom CheckName = XInternAtom(FDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Window On : {Root, Check}) {
      XChangeProperty(FDisplay, On, CheckName, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&Check), 1);
    }
    // Xlib takes items of format 32 as an array of longs, which is what Atom values are, so the
    // array is passed as it stands; the count of 2 is in items, not bytes.
    const Atom Supported[] = {CheckName,
                              XInternAtom(FDisplay, "_NET_REQUEST_FRAME_EXTENTS", False)};
    XChangeProperty(FDisplay, Root, XInternAtom(FDisplay, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(Supported), 2);
    // Puts the properties on the server before the constructor returns, so that a program started
    // next finds them.
    XSync(FDisplay, False);
    return;
  }
  // HOME and XDG_CONFIG_HOME point into the work directory so that openbox does not pick up the
  // configuration of the person running the tests.
  FWindowManager = std::make_unique<TProcess>(
      std::vector<std::string>{"openbox"},
      std::vector<std::string>{"DISPLAY=" + FDisplayName, "HOME=" + WorkDir,
                               "XDG_CONFIG_HOME=" + WorkDir + "/config"},
      WorkDir + "/openbox");
  const bool Started = WaitUntil(
      [&] { return !Cardinals(DefaultRootWindow(FDisplay), "_NET_SUPPORTING_WM_CHECK").empty(); });
  if (!Started) throw std::runtime_error("openbox did not start");
  // Openbox names itself before it handles requests, and drops those that reach it while
  // it starts up: it is ready once it has answered one, asked again until it does.
  const Window Probe = XCreateSimpleWindow(FDisplay, Root(), 0, 0, 1, 1, 0, 0, 0);
  // Each request gets 25 looks 20 ms apart, about half a second, before false lets WaitUntil send
  // another. An answer is four values: left, right, top and bottom.
  const auto Answers = [&] {
    RequestFrameExtents(Probe);
    for (int Look = 0; Look < 25; ++Look) {
      if (Cardinals(Probe, "_NET_FRAME_EXTENTS").size() == 4) return true;
      g_usleep(20'000);
    }
    return false;
  };
  const bool Ready = WaitUntil(Answers);
  // The probe goes before the result is checked, so that it is removed on failure too.
  XDestroyWindow(FDisplay, Probe);
  XSync(FDisplay, False);
  if (!Ready) throw std::runtime_error("openbox started but does not answer");
}

// The event goes to the root window with the substructure masks, which is where a window manager
// listens, while the window field names the window it is about. Data may hold at most five values,
// the room in the message; those not given stay zero. On return the server has the message, but
// the manager may not have handled it yet.
void TXSession::SendToWindowManager(Window About, const char* Message,
                                    std::initializer_list<long> Data) {
  XEvent Request{};
  Request.xclient.type = ClientMessage;
  Request.xclient.window = About;
  Request.xclient.message_type = XInternAtom(FDisplay, Message, False);
  Request.xclient.format = 32;
  std::copy(Data.begin(), Data.end(), Request.xclient.data.l);
  XSendEvent(FDisplay, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &Request);
  XSync(FDisplay, False);
}

// The answer comes later, as the property _NET_FRAME_EXTENTS on Probe, so callers have to poll for
// it.
void TXSession::RequestFrameExtents(Window Probe) {
  SendToWindowManager(Probe, "_NET_REQUEST_FRAME_EXTENTS", {});
}

// The body runs before the members are destroyed, so the connection closes while FServer still
// exists. The processes then go in reverse order of declaration: settings daemon, window manager
// and last the server they use.
TXSession::~TXSession() {
  if (FDisplay) XCloseDisplay(FDisplay);
}

// Lines has to end with a line feed: the bytes are appended with nothing between, so "A: 1"
// followed by "B: 2" would become the single line "A: 1B: 2".
void TXSession::MergeResources(const std::string& Lines) {
  // Where a name comes twice, the later line wins.
  XChangeProperty(FDisplay, DefaultRootWindow(FDisplay),
                  XInternAtom(FDisplay, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(Lines.data()),
                  static_cast<int>(Lines.size()));
  XSync(FDisplay, False);
}

// Finds the daemon through the selection that the settings manager of screen 0 owns, then reads
// the start of the settings from a property on the owner's window.
long TXSession::SettingsSerial() {
  const Window Owner = XGetSelectionOwner(FDisplay, XInternAtom(FDisplay, "_XSETTINGS_S0", False));
  if (Owner == None) return -1;
  const Atom Settings = XInternAtom(FDisplay, "_XSETTINGS_SETTINGS", False);
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0;
  unsigned long After = 0;
  unsigned char* Data = nullptr;
  // The length is counted in units of 32 bits, so 2 asks for the 8 bytes up to the end of the
  // serial number. A property of another type comes back with no items and is turned down by the
  // count below.
  if (XGetWindowProperty(FDisplay, Owner, Settings, 0, 2, False, Settings, &Type, &Format, &Count,
                         &After, &Data) != Success) {
    return -1;
  }
  const std::unique_ptr<unsigned char, int (*)(void*)> Owned(Data, XFree);
  if (Format != 8 || Count < 8) return -1;
  // A byte order, three bytes of padding, then the serial number in that order.
  std::uint32_t Serial = 0;
  for (int Byte = 0; Byte < 4; ++Byte) {
    // Serial 1 is stored as 1 0 0 0 with the low byte first, where the first byte is shifted by 0,
    // and as 0 0 0 1 otherwise, where the last one is.
    const int Shift = Data[0] == LSBFirst ? 8 * Byte : 8 * (3 - Byte);
    Serial |= std::uint32_t{Data[4 + Byte]} << Shift;
  }
  // The braces compile only where long holds every 32-bit value, so no serial number can be
  // mistaken for the -1 that means none.
  return long{Serial};
}

void TXSession::SetDesktopSettings(const std::string& Lines) {
  const std::string Config = FWorkDir + "/xsettingsd.conf";
  // Has to be read before the file is written and the daemon told, or a quick change would already
  // be in it and the wait below would see no difference. On the first call it is normally -1, so
  // any published serial number ends the wait.
  const long Before = SettingsSerial();
  WriteFile(Config, Lines);
  if (FSettingsDaemon) {
    // SIGHUP makes the running xsettingsd read its configuration file again, so the file has to be
    // written first.
    kill(FSettingsDaemon->Pid(), SIGHUP);
  } else {
    FSettingsDaemon = std::make_unique<TProcess>(
        std::vector<std::string>{"xsettingsd", "--config", Config},
        std::vector<std::string>{"DISPLAY=" + FDisplayName}, FWorkDir + "/xsettingsd");
  }
  if (!WaitUntil([&] { return SettingsSerial() != Before; }))
    throw std::runtime_error("xsettingsd did not publish the settings");
}

// Uses a new probe window each time, so that an answer to an earlier request cannot be taken for
// this one. When no answer comes it returns after WaitUntil gives up, without an error.
void TXSession::SyncWithWindowManager() {
  const Window Root = DefaultRootWindow(FDisplay);
  const Window Probe = XCreateSimpleWindow(FDisplay, Root, 0, 0, 1, 1, 0, 0, 0);
  RequestFrameExtents(Probe);
  WaitUntil([&] { return Cardinals(Probe, "_NET_FRAME_EXTENTS").size() == 4; });
  XDestroyWindow(FDisplay, Probe);
  XSync(FDisplay, False);
}

void TXSession::SwitchDesktop(long Number) {
  SendToWindowManager(Root(), "_NET_CURRENT_DESKTOP", {Number});
  // The whole list is compared, so a property that is missing, and thus read as an empty list,
  // does not count as desktop 0.
  if (!WaitUntil([&] { return Cardinals(Root(), "_NET_CURRENT_DESKTOP") == std::vector{Number}; }))
    throw std::runtime_error("the window manager did not switch to desktop " +
                             std::to_string(Number));
}

void TXSession::MoveToDesktop(Window Client, long Number) {
  SendToWindowManager(Client, "_NET_WM_DESKTOP", {Number, 2 /* from a pager */});
  // Xlib widens each 32-bit value to a long with its sign.
  const bool Moved = WaitUntil([&] {
    const std::vector<long> On = Cardinals(Client, "_NET_WM_DESKTOP");
    // For every desktop, Number is 4294967295 while the property reads back as -1; masked to 32
    // bits, both are 0xFFFFFFFF.
    return On.size() == 1 && (On[0] & 0xFFFFFFFFL) == (Number & 0xFFFFFFFFL);
  });
  if (!Moved) throw std::runtime_error("the window manager did not move the window");
}

void TXSession::Minimise(Window Client) {
  XIconifyWindow(FDisplay, Client, DefaultScreen(FDisplay));
  XSync(FDisplay, False);
  // XIconifyWindow only sends a message to the root window, so the outcome is read from the states
  // the manager sets on the client.
  const bool Hidden = WaitUntil([&] {
    const std::vector<std::string> States = AtomList(Client, "_NET_WM_STATE");
    return std::find(States.begin(), States.end(), "_NET_WM_STATE_HIDDEN") != States.end();
  });
  if (!Hidden) throw std::runtime_error("the window manager did not minimise the window");
}

// The flags add up to 1 + 256 + 512 + 8192 = 8961. The bits for width and height stay unset, so
// the two zeros at the end do not resize the window.
void TXSession::Move(Window Client, int X, int Y) {
  // North-west gravity, x and y given, from a pager: a person's own request.
  SendToWindowManager(Client, "_NET_MOVERESIZE_WINDOW",
                      {1 | 1 << 8 | 1 << 9 | 2 << 12, X, Y, 0, 0});
  const bool Moved = WaitUntil([&] {
    const TGeometry Now = Geometry(Client);
    const std::vector<long> Frame = Cardinals(Client, "_NET_FRAME_EXTENTS");
    // Geometry gives the client's own corner, inside the frame, so the left and top extents are
    // taken off. With extents of 1 on the left and 24 on top, a move to 100, 50 is done once the
    // client is at 101, 74.
    return Frame.size() == 4 && Now.X - Frame[0] == X && Now.Y - Frame[2] == Y;
  });
  if (!Moved) throw std::runtime_error("the window manager did not move the window");
}

void TXSession::WatchMaps() {
  XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
  // What was mapped before, since an earlier call, does not count.
  TakeEvents();
  // Cleared only after the queue is emptied, as TakeEvents may itself set it from older events.
  FMapped = false;
}

bool TXSession::AnyWindowMapped() {
  TakeEvents();
  return FMapped;
}

// XSync waits until the server has handled all requests sent so far, which brings in the events
// they caused; False keeps those in the queue for the loop. Events of other types are dropped.
// Both results add up over calls: one map keeps FMapped set until WatchMaps clears it, and
// FKeyPresses is never reset.
void TXSession::TakeEvents() {
  XSync(FDisplay, False);
  while (XPending(FDisplay)) {
    XEvent Event;
    XNextEvent(FDisplay, &Event);
    FMapped |= Event.type == MapNotify;
    FKeyPresses += Event.type == KeyPress;
  }
}

Window TXSession::ActiveWindow() {
  const std::vector<long> Active = Cardinals(Root(), "_NET_ACTIVE_WINDOW");
  return Active.empty() ? 0 : static_cast<Window>(Active[0]);
}

void TXSession::Focus(Window Client) {
  // Without openbox nobody acts on a request to activate a window, so the focus is set directly.
  // The client has to be viewable then: the server refuses others, and IgnoreXError hides the
  // refusal.
  if (FManager != wmOpenbox) {
    XSetInputFocus(FDisplay, Client, RevertToParent, CurrentTime);
    XSync(FDisplay, False);
    return;
  }
  SendToWindowManager(Client, "_NET_ACTIVE_WINDOW", {2 /* from a pager: a person's request */});
  // A window of a process that has ended may have had the same number, and still be named
  // active: the keyboard's focus itself tells.
  if (!WaitUntil([&] { return ActiveWindow() == Client && HasFocus(Client); }))
    throw std::runtime_error("the window manager did not give the window the focus");
}

bool TXSession::HasFocus(Window Client) {
  Window Focused = None;
  int Revert = 0;
  XGetInputFocus(FDisplay, &Focused, &Revert);
  // A toolkit may hand the focus on to a window inside its own.
  while (Focused != None && Focused != PointerRoot) {
    if (Focused == Client) return true;
    Window Root = 0;
    Window Parent = 0;
    Window* Children = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(FDisplay, Focused, &Root, &Parent, &Children, &Count)) return false;
    // Only the parent is wanted, but Xlib allocates the list of children as well.
    if (Children) XFree(Children);
    if (Parent == Root) return false;
    Focused = Parent;
  }
  return false;
}

Window TXSession::OpenTypingWindow() {
  const Window Typing = XCreateSimpleWindow(FDisplay, Root(), 0, 0, 300, 200, 0, 0, 0xFFFFFF);
  // Selected before the window is mapped and focused, so that no key that reaches it goes
  // uncounted.
  XSelectInput(FDisplay, Typing, KeyPressMask);
  XMapWindow(FDisplay, Typing);
  XSync(FDisplay, False);
  // Openbox can activate only a window it manages, so its client list has to name this one before
  // Focus asks. Without a manager the window is viewable as soon as the server has handled the map
  // request.
  if (FManager == wmOpenbox) {
    const bool Managed = WaitUntil([&] {
      const std::vector<long> Clients = Cardinals(Root(), "_NET_CLIENT_LIST");
      return std::find(Clients.begin(), Clients.end(), static_cast<long>(Typing)) != Clients.end();
    });
    if (!Managed) throw std::runtime_error("the window manager did not take the window in");
  }
  Focus(Typing);
  return Typing;
}

int TXSession::KeyPresses() {
  TakeEvents();
  return FKeyPresses;
}

Window TXSession::WaitForWindow(int Pid) {
  Window Found = 0;
  // A match needs both the process number the program put on its window and a viewable state, so
  // windows made but not yet shown are passed over. A window that has gone in the meantime has no
  // such property and is no match.
  const auto IsOwn = [&](Window Id) {
    const std::vector<long> Owner = Cardinals(Id, "_NET_WM_PID");
    XWindowAttributes Attributes;
    return !Owner.empty() && Owner[0] == Pid && XGetWindowAttributes(FDisplay, Id, &Attributes) &&
           Attributes.map_state == IsViewable;
  };
  if (FManager != wmOpenbox) {
    // Nothing lists the clients: they are the root's own children.
    WaitUntil([&] {
      Window Root = 0;
      Window Parent = 0;
      Window* Children = nullptr;
      unsigned Count = 0;
      if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &Root, &Parent, &Children, &Count))
        return false;
      // Stops at the first match without leaving the function, so that the list is still freed
      // below.
      for (unsigned I = 0; I < Count && !Found; ++I) {
        if (IsOwn(Children[I])) Found = Children[I];
      }
      if (Children) XFree(Children);
      return Found != 0;
    });
    return Found;
  }
  WaitUntil([&] {
    for (long Client : Cardinals(DefaultRootWindow(FDisplay), "_NET_CLIENT_LIST")) {
      if (IsOwn(static_cast<Window>(Client))) {
        Found = static_cast<Window>(Client);
        return true;
      }
    }
    return false;
  });
  // What the manager does on taking a window in (placing, stacking, its states) is done
  // once it has answered a later request.
  if (Found) SyncWithWindowManager();
  return Found;
}

namespace {

struct TXFree {
  void operator()(void* Data) const { XFree(Data); }
};

// A window property as libX11 hands it over: Count items of Format bits (longs for 32).
struct TProperty {
  int Format = 0;
  unsigned long Count = 0;
  std::unique_ptr<unsigned char, TXFree> Data;
};

// Length is in units of 32 bits whatever the format, and anything beyond it is left out without
// notice. For a property that is missing or of another type than asked for, Count is 0.
TProperty ReadProperty(Display* Screen, Window Client, const char* Name, Atom Type, long Length) {
  TProperty Read;
  Atom ActualType = 0;
  unsigned long After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(Screen, Client, XInternAtom(Screen, Name, False), 0, Length, False, Type,
                         &ActualType, &Read.Format, &Read.Count, &After, &Data) == Success) {
    Read.Data.reset(Data);
  }
  return Read;
}

}  // namespace

// Reads at most 1024 units, or 4096 bytes, of the title. The string is built from the item count,
// not up to a zero byte; a title stored under another type than UTF8_STRING reads as empty.
std::string TXSession::Title(Window Client) {
  const TProperty Name = ReadProperty(FDisplay, Client, "_NET_WM_NAME",
                                      XInternAtom(FDisplay, "UTF8_STRING", False), 1024);
  return Name.Data ? std::string(reinterpret_cast<const char*>(Name.Data.get()), Name.Count)
                   : std::string();
}

// Accepts any property type, so it also serves for windows and atoms; only the format has to be
// 32. Xlib hands such items over as longs, 8 bytes each where long is that wide, hence the cast to
// long and not to a 32-bit type.
std::vector<long> TXSession::Cardinals(Window Client, const char* Property) {
  const TProperty Values = ReadProperty(FDisplay, Client, Property, AnyPropertyType, 1 << 20);
  if (!Values.Data || Values.Format != 32) return {};
  const long* Longs = reinterpret_cast<const long*>(Values.Data.get());
  return std::vector<long>(Longs, Longs + Values.Count);
}

std::vector<std::string> TXSession::AtomList(Window Client, const char* Property) {
  std::vector<std::string> Names;
  for (long Value : Cardinals(Client, Property)) {
    char* Name = XGetAtomName(FDisplay, static_cast<Atom>(Value));
    // An atom without a name becomes an empty string, which keeps the result in step with the
    // property's values.
    Names.emplace_back(Name ? Name : "");
    if (Name) XFree(Name);
  }
  return Names;
}

XSizeHints TXSession::SizeHints(Window Client) {
  XSizeHints Hints{};
  long Supplied = 0;
  XGetWMNormalHints(FDisplay, Client, &Hints, &Supplied);
  return Hints;
}

TXSession::TGeometry TXSession::Geometry(Window Client) {
  XWindowAttributes Attributes{};
  XGetWindowAttributes(FDisplay, Client, &Attributes);
  TGeometry Result{0, 0, Attributes.width, Attributes.height};
  Window Child = 0;
  // The position in the attributes is relative to the parent, which is the frame once a manager
  // has put the window in one. Translating the client's corner 0, 0 to the root gives its place on
  // the screen.
  XTranslateCoordinates(FDisplay, Client, DefaultRootWindow(FDisplay), 0, 0, &Result.X, &Result.Y,
                        &Child);
  return Result;
}

TXSession::TGeometry TXSession::ScreenSize() {
  return Geometry(DefaultRootWindow(FDisplay));
}

int TXSession::DarkRows(Window Client, int X, int Y, int Width, int Height) {
  XImage* Image = XGetImage(FDisplay, Client, X, Y, static_cast<unsigned>(Width),
                            static_cast<unsigned>(Height), AllPlanes, ZPixmap);
  // The server refuses a rectangle that reaches outside the window or the screen, and the result
  // is then 0 rows, the same as for no dark pixel.
  if (!Image) return 0;
  int Rows = 0;
  for (int Row = 0; Row < Height; ++Row) {
    for (int Column = 0; Column < Width; ++Column) {
      const unsigned long Pixel = XGetPixel(Image, Column, Row);
      const unsigned long Sum = (Pixel >> 16 & 0xFF) + (Pixel >> 8 & 0xFF) + (Pixel & 0xFF);
      // The three colours are summed and compared with 3 * 128 = 384. 0x2E3436 gives 46 + 52 + 54
      // = 152 and is dark; 0x808080 gives exactly 384 and is not. The first dark pixel settles the
      // row, so each row counts once.
      if (Sum < 3 * 0x80) {
        ++Rows;
        break;
      }
    }
  }
  XDestroyImage(Image);
  return Rows;
}

void TXSession::Click(Window Client, int X, int Y) {
  const TGeometry Origin = Geometry(Client);
  // Test events take screen coordinates, so the client's origin is added; -1 means the screen the
  // pointer is on. The pointer has to move first, as the button events carry no position.
  XTestFakeMotionEvent(FDisplay, -1, Origin.X + X, Origin.Y + Y, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
  XSync(FDisplay, False);
}

// Names are X keysym names such as "Control_L". Only the key is looked up, not its shift state, so
// an upper-case letter needs "Shift_L" listed before it. {"Control_L", "Tab"} goes Control down,
// Tab down, Tab up, Control up.
void TXSession::PressKeys(const std::vector<const char*>& KeySyms) {
  for (const char* Name : KeySyms) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, XStringToKeysym(Name)), True,
                      CurrentTime);
  }
  for (auto Name = KeySyms.rbegin(); Name != KeySyms.rend(); ++Name) {
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, XStringToKeysym(*Name)), False,
                      CurrentTime);
  }
  XSync(FDisplay, False);
}

// Sent to the client itself, not to the root: with an empty mask the event goes to the program
// that created the window. That program decides what to do, so the window may still be there on
// return.
void TXSession::Close(Window Client) {
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = Client;
  Event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  Event.xclient.data.l[1] = CurrentTime;
  XSendEvent(FDisplay, Client, False, NoEventMask, &Event);
  XSync(FDisplay, False);
}

void TXSession::Destroy(Window Client) {
  XDestroyWindow(FDisplay, Client);
  XSync(FDisplay, False);
}
