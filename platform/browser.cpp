/*
 * Passes the desktop the address BrowserAddress returns, not the raw text.
 */
#include "browser.h"

#include <gtk/gtk.h>

#include "gobjectptr.h"
#include "linkaddress.h"
#include "outptr.h"
#include "textlimit.h"

bool OpenURL(const std::string& Text) {
  const std::string Address = BrowserAddress(Text);
  // An empty address means refusal and returns false; a failed launch throws instead.
  if (Address.empty()) return false;
  TErrorPtr Error;
  if (!gtk_show_uri(nullptr, Address.c_str(), GDK_CURRENT_TIME, OutPtr(Error))) {
    throw TBrowserError("Cannot open " + OneLine(Address, 200) + " in a browser: " +
                        (Error ? Error->message : "the desktop gave no reason"));
  }
  return true;
}
