#include "windowlayer.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <exception>
#include <functional>

#include "application.h"
#include "logline.h"
#include "mainhttcptest.h"

namespace {

// The program has set the locale for its whole run; the toolkit, started by the parse
// of its options or by opening the display, whichever comes first, must not set it again.
void KeepLocale() {
  static bool Kept = false;
  if (!Kept) gtk_disable_setlocale();
  Kept = true;
}

GOptionGroup* ToolkitOptions() noexcept {
  KeepLocale();
  return gtk_get_option_group(FALSE);
}

const char* DisplayName() noexcept {
  return gdk_get_display_arg_name();
}

int RunWindow(const TWindowRequest& Request) noexcept {
  KeepLocale();
  TApplication Application(Request.Title, Request.Subject, Request.ErrorWindow,
                           Request.ProgramIcon);
  if (Request.LaterStarts.Take) Application.ActOnClaim(Request.LaterStarts);
  if (!Request.News) return Application.ReportFailure(Request.Failure);
  if (!Application.OpenDisplay()) {
    // As from a timer outside the graphical session: the news must not read as a failure.
    WriteLogLine(Request.Title, Request.Subject,
                 UnshownNews(*Request.News, "there is no display to show it"));
    return 1;
  }
  TMainForm* MainForm = nullptr;
  Application.CreateForm(MainForm, *Request.News);
  Application.Run();
  return Application.ExitCode;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TWindowLayer JorvWindowLayer = {
    ToolkitOptions,
    DisplayName,
    RunWindow,
};
