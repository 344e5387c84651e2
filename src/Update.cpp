#include <curl/curl.h>

#include <cstdio>

#include "application.h"
#include "mainhttcptest.h"

namespace {

// libcurl's global state, set up once for the whole program.
struct TCurlGlobal {
  const bool Ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  ~TCurlGlobal() {
    if (Ready) curl_global_cleanup();
  }
};

}  // namespace

int main() {
  const TCurlGlobal Curl;
  if (!Curl.Ready) {
    std::fputs("jorvUpdate: cannot initialise libcurl\n", stderr);
    return 1;
  }
  Application.Title = "jorvUpdate";
  if (!Application.Initialize()) return 1;
  Application.CreateForm(MainForm);
  Application.ShowMainForm = false;
  Application.Run();
  return 0;
}
