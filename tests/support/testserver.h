#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP server on 127.0.0.1 at a port chosen at run time, serving from its own thread.
// Every request it receives is recorded.
class TTestServer {
 public:
  struct TRequest {
    std::string Method;
    std::string Version;
    httplib::Headers Headers;
    int RemotePort = 0;

    std::string Header(const std::string& Name) const {
      const auto Found = Headers.find(Name);
      return Found == Headers.end() ? std::string() : Found->second;
    }
  };

  TTestServer();
  // Serves HTTPS with the given certificate and key (PEM files).
  TTestServer(const std::string& CertificatePath, const std::string& KeyPath);
  TTestServer(const TTestServer&) = delete;
  TTestServer& operator=(const TTestServer&) = delete;
  ~TTestServer();

  std::string Url(const std::string& Path) const;
  std::vector<TRequest> Requests();

  httplib::Server& Server;

 private:
  TTestServer(std::unique_ptr<httplib::Server> Server, const char* Scheme);

  std::unique_ptr<httplib::Server> FServer;
  const char* FScheme;
  std::mutex FLock;
  std::vector<TRequest> FRequests;
  int FPort = 0;
  std::thread FThread;
};

// A socket on 127.0.0.1 that listens but never accepts, so connections open and stay
// silent. Closing it leaves a port that refuses connections.
class TSilentListener {
 public:
  TSilentListener();
  TSilentListener(const TSilentListener&) = delete;
  TSilentListener& operator=(const TSilentListener&) = delete;
  ~TSilentListener() { Close(); }

  int Port() const { return FPort; }
  // Whether any connection has arrived (accepts it without waiting).
  bool WasConnected();
  void Close();

 private:
  int FSocket = -1;
  int FPort = 0;
};

// A socket on 127.0.0.1 whose queue of connections is full, so that the handshake of a
// new one never completes: a host that does not answer.
class TFullListener {
 public:
  TFullListener();
  TFullListener(const TFullListener&) = delete;
  TFullListener& operator=(const TFullListener&) = delete;
  ~TFullListener();

  int Port() const { return FPort; }

 private:
  int FSocket = -1;
  int FPort = 0;
  std::vector<int> FQueued;
};

// A server on 127.0.0.1 that answers every request with the same bytes, sent as they
// are (status line and headers included), then closes the connection: for replies no
// well-behaved server library would write. What is no HTTP request is answered at once.
class TRawServer {
 public:
  explicit TRawServer(std::string Reply);
  TRawServer(const TRawServer&) = delete;
  TRawServer& operator=(const TRawServer&) = delete;
  ~TRawServer();

  std::string Url(const std::string& Path) const;

 private:
  void Serve();

  const std::string FReply;
  int FSocket = -1;
  int FPort = 0;
  std::atomic<bool> FStopping = false;
  std::thread FThread;
};
