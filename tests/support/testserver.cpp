/*
 * Provides loopback servers and listeners, each on a port that the system picks and the object
 * then reports. TTestServer runs httplib on a thread of its own and TRawServer a small accept
 * loop; their destructors stop and join that thread before anything it uses goes. The two
 * listeners have no thread, so what a client meets there comes from the kernel's connection queue.
 */
#include "testserver.h"

#include <arpa/inet.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

TTestServer::TTestServer() : TTestServer(std::make_unique<httplib::Server>(), "http") {}

TTestServer::TTestServer(const std::string& CertificatePath, const std::string& KeyPath)
    : TTestServer(std::make_unique<httplib::SSLServer>(CertificatePath.c_str(), KeyPath.c_str()),
                  "https") {}

// Server is declared before FServer, so it binds to the object while Http still owns it. The move
// hands over the pointer only, and the reference stays valid.
TTestServer::TTestServer(std::unique_ptr<httplib::Server> Http, const char* Scheme)
    : Server(*Http), FServer(std::move(Http)), FScheme(Scheme) {
  Server.set_logger([this](const httplib::Request& Request, const httplib::Response&) {
    // httplib calls the logger on its own threads while a test may be in Requests, which therefore
    // takes the same lock and returns a copy.
    const std::lock_guard<std::mutex> Guard(FLock);
    FRequests.push_back({Request.method, Request.version, Request.headers, Request.remote_port});
  });
  // Binding here rather than on the thread makes the port known, and lets a failure be thrown,
  // before the constructor returns.
  FPort = Server.bind_to_any_port("127.0.0.1");
  if (FPort <= 0) throw std::runtime_error("cannot bind the test server");
  FThread = std::thread([this] { Server.listen_after_bind(); });
}

TTestServer::~TTestServer() {
  // httplib's stop has no effect on a server that is not running yet; without this wait, an object
  // destroyed at once could hang in join.
  while (!Server.is_running())
    std::this_thread::yield();
  Server.stop();
  FThread.join();
}

std::string TTestServer::Url(const std::string& Path) const {
  return std::string(FScheme) + "://127.0.0.1:" + std::to_string(FPort) + Path;
}

std::vector<TTestServer::TRequest> TTestServer::Requests() {
  const std::lock_guard<std::mutex> Guard(FLock);
  return FRequests;
}

namespace {

// A non-blocking socket listening on 127.0.0.1 at a port chosen by the system.
int ListenOnLoopback(int& Port, int Backlog = 8) {
  const int Socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t Length = sizeof Address;
  // Port 0 in Address asks the system for a free port, and getsockname then overwrites Address
  // with the one chosen.
  if (Socket < 0 || bind(Socket, reinterpret_cast<sockaddr*>(&Address), Length) != 0 ||
      listen(Socket, Backlog) != 0 ||
      getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) != 0) {
    throw std::runtime_error("cannot open a listening socket");
  }
  Port = ntohs(Address.sin_port);
  return Socket;
}

}  // namespace

TSilentListener::TSilentListener() {
  FSocket = ListenOnLoopback(FPort);
}

TFullListener::TFullListener() {
  FSocket = ListenOnLoopback(FPort, 0);
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_port = htons(static_cast<std::uint16_t>(FPort));
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A queue of length 0 takes one connection; a few more make sure it is full.
  for (int I = 0; I < 3; ++I) {
    const int Queued = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Being non-blocking, connect returns before the handshake ends. Its result is not looked at,
    // since some of these attempts are meant to stay incomplete.
    connect(Queued, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
    // Kept open until the destructor, because the open connections are what holds the queue full.
    FQueued.push_back(Queued);
  }
  usleep(100'000);  // until the handshakes that can complete have
}

TFullListener::~TFullListener() {
  for (int Queued : FQueued)
    close(Queued);
  close(FSocket);
}

bool TSilentListener::WasConnected() {
  // The listening socket is non-blocking, so accept fails at once when nothing waits. Each call
  // takes one connection off the queue, so a second call reports on the next one.
  const int Connection = accept(FSocket, nullptr, nullptr);
  if (Connection < 0) return false;
  close(Connection);
  return true;
}

void TSilentListener::Close() {
  if (FSocket >= 0) close(FSocket);
  // Lets the destructor call Close again after a test has done so.
  FSocket = -1;
}

TRawServer::TRawServer(std::string Reply) : FReply(std::move(Reply)) {
  FSocket = ListenOnLoopback(FPort);
  FThread = std::thread([this] { Serve(); });
}

TRawServer::~TRawServer() {
  // An idle Serve sees the flag within its 50 ms poll. The socket is closed only after the join,
  // so the loop never polls a closed descriptor.
  FStopping = true;
  FThread.join();
  close(FSocket);
}

std::string TRawServer::Url(const std::string& Path) const {
  return "http://127.0.0.1:" + std::to_string(FPort) + Path;
}

void TRawServer::Serve() {
  while (!FStopping) {
    pollfd Waiting{FSocket, POLLIN, 0};
    if (poll(&Waiting, 1, 50) <= 0) continue;
    const int Connection = accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (Connection < 0) continue;
    std::string Request;
    char Buffer[4096];
    ssize_t Read = 0;
    // Bytes that begin no request (a TLS hello) are answered at once, as plain servers do.
    const auto Whole = [&Request] {
      return Request.find("\r\n\r\n") != std::string::npos ||
             (!Request.empty() && !g_ascii_isupper(Request[0]));
    };
    // Reads up to the blank line that ends the headers, without waiting for a body. It also stops
    // when the client closes or recv fails, and the reply is still sent then.
    while (!Whole() && (Read = recv(Connection, Buffer, sizeof Buffer, 0)) > 0) {
      Request.append(Buffer, static_cast<std::size_t>(Read));
    }
    // MSG_NOSIGNAL turns a client that has already gone into an error return; a SIGPIPE would end
    // the whole test program.
    send(Connection, FReply.data(), FReply.size(), MSG_NOSIGNAL);
    close(Connection);
  }
}
