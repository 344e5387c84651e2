/*
 * Asks GIO for the desktop's handler of an address or scheme, and turns a failed launch into an
 * exception carrying a readable reason.
 */
#include "browser.h"

#include <gtk/gtk.h>

#include <memory>

#include "gobjectptr.h"
#include "outptr.h"
#include "textlimit.h"

void OpenURL(const std::string& Address) {
  TErrorPtr Error;
  // g_error_matches is false for a null error, so the first branch may read Error->message before
  // the null check.
  if (!gtk_show_uri(nullptr, Address.c_str(), GDK_CURRENT_TIME, OutPtr(Error))) {
    // GIO's words for a desktop without a default browser say nothing of browsers.
    const std::string Reason =
        g_error_matches(Error.get(), G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)
            ? "no default browser is registered for it (" + std::string(Error->message) + ")"
        : Error ? Error->message
                : "the desktop gave no reason";
    throw TBrowserError("Cannot open " + OneLine(Address, 200) + " in a browser: " + Reason);
  }
}

bool HasBrowserFor(const std::string& Scheme) {
  // The lookup gives a reference the caller must release, or null without a handler.
  const TGObjectPtr<GAppInfo> Browser(g_app_info_get_default_for_uri_scheme(Scheme.c_str()));
  return Browser != nullptr;
}
