#include "windowlayer.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include "application.h"
#include "instancelock.h"
#include "logline.h"
#include "mainhttcptest.h"
#include "updatecheck.h"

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

int RunWindow(TWindowRequest& Request) noexcept {
  Application.Title = Request.Title;
  Application.Subject = Request.Subject;
  Application.ErrorWindow = Request.ErrorWindow;
  KeepLocale();
  if (Request.Claim) Application.ActOnClaim(*Request.Claim);
  if (!Request.News) return Application.ReportFailure(Request.Failure);
  if (!Application.OpenDisplay()) {
    // As from a timer outside the graphical session: the news must not read as a failure.
    const TUpdateCheck& Check = *Request.News;
    WriteLogLine(Request.Title, Request.Subject,
                 Check.RemoteAppVers + " is available (" + Check.LocalAppVers +
                     " installed), but there is no display to show it");
    return 1;
  }
  Application.CreateForm(MainForm, std::move(Request.News));
  // The window has shown itself when it could; the event loop must not show it after a
  // failed creation.
  Application.ShowMainForm = false;
  Application.Run();
  return Application.ExitCode;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TWindowLayer JorvWindowLayer = {
    WindowLayerMagic, WindowLayerInterface, ToolkitOptions, DisplayName, RunWindow,
};
