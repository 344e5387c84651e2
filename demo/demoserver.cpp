// The demo's update server: publishes a newer version of a made-up application on
// 127.0.0.1, at a port the system chooses, which it prints on its first line.

#include <httplib.h>

#include <cstdio>
#include <string>

int main(int Argc, char** Argv) {
  const std::string Version = Argc > 1 ? Argv[1] : "2.1.0.0";
  httplib::Server Server;
  // The reply's headers and body go out in two writes; without this the body waits for
  // the client's delayed acknowledgement of the first, some 40 ms.
  Server.set_tcp_nodelay(true);
  Server.Get("/check", [&](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content("<AppVersAvailable>" + Version +
                          "</AppVersAvailable>\n"
                          "<AppWebPage>https://www.inkwell-editor.example/download</AppWebPage>\n",
                      "text/xml; charset=utf-8");
  });
  const int Port = Server.bind_to_any_port("127.0.0.1");
  if (Port <= 0) {
    std::fputs("jorvDemoServer: cannot listen on 127.0.0.1\n", stderr);
    return 1;
  }
  std::printf("%d\n", Port);
  std::fflush(stdout);
  return Server.listen_after_bind() ? 0 : 1;
}
