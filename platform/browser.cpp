#include "browser.h"

#include <gtk/gtk.h>

#include "gobjectptr.h"
#include "linkaddress.h"
#include "outptr.h"

bool OpenURL(const std::string& Text) {
  const std::string Address = BrowserAddress(Text);
  if (Address.empty()) return false;
  TErrorPtr Ignored;
  return gtk_show_uri(nullptr, Address.c_str(), GDK_CURRENT_TIME, OutPtr(Ignored));
}
