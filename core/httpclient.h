#pragma once

// A blocking HTTP/1.1 client over libcurl. One handle serves every request, so a HEAD
// and the GET after it share a connection when the server keeps it open.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "curlptr.h"

class THttpClient {
 public:
  THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;
  ~THttpClient();

  // Both throw std::runtime_error when the address is not a valid http or https
  // address, when the transfer fails or runs out of time, or when the reply is not a
  // success; for a reply outside 2xx the message is its status line, as one line of at
  // most 200 characters, and the log message (see TContextError) adds the request, the
  // address, and where a redirect points. A user name and password in the address are
  // never sent, and messages show the password as "***".
  void Head(const std::string& Url);
  // The reply body as valid UTF-8 text, decoded as the server compressed it.
  std::string Get(const std::string& Url);

  // Status code of the most recent reply, 0 before any.
  long ResponseCode() const { return FResponseCode; }

  // From now on, all requests together must finish within Milliseconds; a request
  // that would begin after that fails at once.
  void LimitTotalTime(long Milliseconds);

  // Sent with every request, as "Name: value"; they replace those given before.
  void SetRequestHeaders(std::initializer_list<const char*> Headers);

  // 0 for libcurl's own: 300 s to connect, and no limit for a request.
  long ConnectTimeoutMs = 0;
  // For each request, unless the total time left is shorter.
  long RequestTimeoutMs = 0;
  // Runs once after each request that received a reply, success or not.
  std::function<void()> OnWorkEnd;

  static constexpr std::size_t MaxReplySize = 1 << 20;

 private:
  template <typename T>
  void SetOption(CURLoption Option, T Value);
  // Parses Url for the next request; throws when it is not a valid http or https address.
  void SetAddress(const std::string& Url);
  void Perform(const char* Method, const std::string& Url);
  // libcurl calls these; nothing may unwind through it, so a failure there ends the
  // transfer and Perform reports it.
  static std::size_t WriteBody(char* Data, std::size_t Size, std::size_t Count,
                               void* Self) noexcept;
  static std::size_t ReadHeader(char* Data, std::size_t Size, std::size_t Count,
                                void* Self) noexcept;
  // Note the sockets of the request, and whether one reached its peer before it closed:
  // libcurl's own record of that varies with its version.
  static int SocketOpened(void* Self, curl_socket_t Socket, curlsocktype Purpose) noexcept;
  static int CloseSocket(void* Self, curl_socket_t Socket) noexcept;
  // Runs Store, which keeps what libcurl handed over; false when memory ran out.
  template <typename F>
  bool Keep(F&& Store) noexcept {
    try {
      Store();
      return true;
    } catch (const std::bad_alloc&) {
      FOutOfMemory = true;
      return false;
    }
  }

  using TClock = std::chrono::steady_clock;

  TCurlPtr FHandle;
  TCurlUrlPtr FAddress;
  std::optional<TClock::time_point> FDeadline;
  long FTotalTimeMs = 0;
  TCurlSlistPtr FHeaders;
  char FErrorBuffer[CURL_ERROR_SIZE] = {};
  std::string FStatusLine;
  std::string FContentEncoding;
  // Those of the reply's transfer codings that libcurl does not undo.
  std::string FTransferCodings;
  // The reply's header section has ended: later lines are trailers.
  bool FHeaderDone = false;
  std::string FBody;
  bool FTooLarge = false;
  bool FOutOfMemory = false;
  long FResponseCode = 0;
  std::vector<curl_socket_t> FSockets;  // opened for the request under way
  bool FPeerReached = false;
};
