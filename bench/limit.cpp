// The least work the update check needs: HEAD and GET of the check address with libcurl
// over one connection, and exit. Built with LIMIT_DISPLAY, it first opens the display with
// GTK+ 2, as a program that may show a window does; without, it links no GTK at all. Built
// with LIMIT_ICON, it also decodes the picture its second argument names with gdk-pixbuf,
// as a check with an icon configured does.
#include <curl/curl.h>
#ifdef LIMIT_DISPLAY
#include <gtk/gtk.h>
#endif
#ifdef LIMIT_ICON
#include <gdk-pixbuf/gdk-pixbuf.h>
#endif

#include <cstdio>
#include <string>

static std::size_t Keep(char* Data, std::size_t Size, std::size_t Count, void* Body) {
  static_cast<std::string*>(Body)->append(Data, Size * Count);
  return Size * Count;
}

int main(int Argc, char** Argv) {
#ifdef LIMIT_ICON
  if (Argc != 3) return 2;
  GdkPixbuf* Icon = gdk_pixbuf_new_from_file(Argv[2], nullptr);
  if (!Icon) return 1;
  g_object_unref(Icon);
#else
  if (Argc != 2) return 2;
#endif
#ifdef LIMIT_DISPLAY
  if (!gtk_init_check(nullptr, nullptr)) return 1;
#endif
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* Handle = curl_easy_init();
  std::string Body;
  curl_easy_setopt(Handle, CURLOPT_URL, Argv[1]);
  curl_easy_setopt(Handle, CURLOPT_WRITEFUNCTION, Keep);
  curl_easy_setopt(Handle, CURLOPT_WRITEDATA, &Body);
  curl_easy_setopt(Handle, CURLOPT_NOBODY, 1L);
  CURLcode Code = curl_easy_perform(Handle);
  curl_easy_setopt(Handle, CURLOPT_HTTPGET, 1L);
  if (Code == CURLE_OK) Code = curl_easy_perform(Handle);
  curl_easy_cleanup(Handle);
  curl_global_cleanup();
  return Code == CURLE_OK && !Body.empty() ? 0 : 1;
}
