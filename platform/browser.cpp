#include "browser.h"

#include <gtk/gtk.h>

#include "gobjectptr.h"
#include "linkaddress.h"

void OpenURL(const std::string& Text) {
  const std::string Address = BrowserAddress(Text);
  if (Address.empty()) return;
  GError* Error = nullptr;
  gtk_show_uri(nullptr, Address.c_str(), GDK_CURRENT_TIME, &Error);
  const TErrorPtr Ignored(Error);
}
