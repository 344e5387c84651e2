#include "application.h"

#include <X11/Xlib.h>
#include <X11/extensions/render.h>
#include <gdk/gdkx.h>
#include <pango/pangocairo.h>

#include <clocale>
#include <cstdlib>

#include "errordialog.h"
#include "errorreport.h"
#include "gobjectptr.h"
#include "logline.h"
#include "presentrequest.h"
#include "programicon.h"

namespace {

int (*GdkXErrorHandler)(Display*, XErrorEvent*) = nullptr;
// The error number of the RENDER extension's BadPicture; -1 without the extension.
int RenderBadPictureCode = -1;

// Another program may destroy a window of ours at any time, as `xdotool windowclose`
// does; requests about it, or about what is drawn in it, still on their way then fail
// with BadWindow, BadDrawable, BadPixmap or RENDER's BadPicture, which GDK's handler
// would turn into an exit with status 1. Such an error is no fault of ours; every other
// one still goes to GDK.
int IgnoreVanishedWindows(Display* Screen, XErrorEvent* Error) noexcept {
  const int Code = Error->error_code;
  const bool Vanished = Code == BadWindow || Code == BadDrawable || Code == BadPixmap ||
                        (RenderBadPictureCode >= 0 && Code == RenderBadPictureCode);
  return Vanished ? 0 : GdkXErrorHandler(Screen, Error);
}

}  // namespace

TApplication::TApplication(std::string ATitle, std::string ASubject, bool AErrorWindow,
                           const std::vector<TIconImageFile>& Icon)
    : Title(std::move(ATitle)),
      Subject(std::move(ASubject)),
      ErrorWindow(AErrorWindow),
      FIcon(Icon) {}

TApplication::~TApplication() {
  // The watch ends by itself once the claim is given up.
  if (GSource* Watch =
          FClaimWatch ? g_main_context_find_source_by_id(nullptr, FClaimWatch) : nullptr) {
    g_source_destroy(Watch);
  }
}

bool TApplication::OpenDisplay() {
  if (FDisplayOpen) return true;
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // The toolkit's font map reads fontconfig's setup in a thread of its own, and the first
  // text measured waits for it: made now, it reads while the window is built. (Made
  // before the display opens, it slows that more than it gains.)
  pango_cairo_font_map_get_default();
  // The report's sentences are English, so the libraries' reasons inside them must be
  // too; nothing else this program shows comes from their translations.
  setlocale(LC_MESSAGES, "C");
  g_set_application_name(Title.c_str());
  int Opcode = 0;
  int FirstEvent = 0;
  int FirstError = 0;
  // An extension's errors are numbered from its first.
  if (XQueryExtension(gdk_x11_get_default_xdisplay(), "RENDER", &Opcode, &FirstEvent,
                      &FirstError)) {
    RenderBadPictureCode = FirstError + BadPicture;
  }
  GdkXErrorHandler = XSetErrorHandler(IgnoreVanishedWindows);
  FDisplayOpen = true;
  return true;
}

void TApplication::Run() {
  do {
    gtk_main_iteration_do(!FTerminated);
  } while (!FTerminated);
  // The window and what it owns go now, while the libraries under them are still set up.
  FMainForm.reset();
}

void TApplication::ActOnClaim(const TClaimRequests& Requests) {
  FClaimWatch = ActOnRequests(Requests, [this] {
    WriteLogLine(Title, Subject, "a later start has newer news to show; this window gives way");
    // A report waiting for its answer ends as after OK.
    const TGListPtr Windows(gtk_window_list_toplevels());
    for (GList* Each = Windows.get(); Each; Each = Each->next) {
      if (GTK_IS_DIALOG(Each->data)) gtk_dialog_response(GTK_DIALOG(Each->data), GTK_RESPONSE_OK);
    }
    ExitCode = 0;
    Terminate();
  });
}

const TPictureSizes& TApplication::IconsIfReadable() noexcept {
  try {
    return Icons();
  } catch (const std::exception&) {
    // The report may be telling this very failure; it shows without the icon.
    return FIcon.Read();
  }
}

int TApplication::ReportFailure(const std::string& Message) {
  ShowReport(Message);
  return ExitCode;
}

void TApplication::ShowException(const std::exception& Error) {
  // For the desktop session's log, which keeps what the user's report said.
  WriteLogLine(Title, Subject, LogMessageOf(Error));
  ShowReport(Error.what());
}

void TApplication::ShowReport(const std::string& Message) {
  if (!ErrorWindow || !OpenDisplay()) {
    if (ErrorWindow) {
      WriteLogLine(Title, Subject, "cannot open the X display; a graphical session is needed");
    }
    ExitCode = 1;
    Terminate();
    return;
  }
  // Cancel kills the program, as the report says.
  if (!RunErrorReport(Title, Subject, Message, IconsIfReadable())) std::_Exit(0);
  if (!FMainForm || !FMainForm->Visible()) Terminate();
}
