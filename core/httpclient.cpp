#include "httpclient.h"

#include <glib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "charclass.h"
#include "contentcoding.h"
#include "errorreport.h"
#include "textcodec.h"
#include "textlimit.h"
#include "webaddress.h"

namespace {

// "10 s", or "0.3 s" for a limit that is not whole seconds.
std::string Seconds(long Milliseconds) {
  if (Milliseconds % 1000 == 0) return std::to_string(Milliseconds / 1000) + " s";
  char Text[32];
  std::snprintf(Text, sizeof Text, "%g s", static_cast<double>(Milliseconds) / 1000);
  return Text;
}

// Codings, of a Transfer-Encoding value added to Before, other than "chunked", joined by
// ", ".
std::string OtherTransferCodings(std::string_view Value, std::string Before) {
  while (!Value.empty()) {
    const std::size_t Comma = std::min(Value.find(','), Value.size());
    const std::string_view Coding = TrimBlanks(Value.substr(0, Comma));
    const bool Chunked =
        Coding.size() == 7 && g_ascii_strncasecmp(Coding.data(), "chunked", 7) == 0;
    if (!Coding.empty() && !Chunked) {
      Before += (Before.empty() ? "" : ", ") + std::string(Coding);
    }
    Value.remove_prefix(std::min(Comma + 1, Value.size()));
  }
  return Before;
}

std::string UnknownCodings(const std::string& Codings) {
  return "the reply uses a transfer coding (" + OneLine(Codings, 100) + ") that is not understood";
}

}  // namespace

THttpClient::THttpClient() : FHandle(curl_easy_init()) {
  if (!FHandle) throw std::runtime_error("Cannot create an HTTP client");
  SetOption(CURLOPT_ERRORBUFFER, FErrorBuffer);
  SetOption(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
  // Asks for the body as it is, yet understands one a server compressed all the same:
  // decoded here, as libcurl takes a compressed stream cut short for a whole one.
  SetOption(CURLOPT_ACCEPT_ENCODING, "identity");
  SetOption(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  SetOption(CURLOPT_FOLLOWLOCATION, 0L);
  // No proxy, not even one the environment names for other programs: the check goes to
  // the maker's server and nowhere else.
  SetOption(CURLOPT_PROXY, "");
  SetOption(CURLOPT_COOKIEFILE, "");  // cookies kept in memory only
  SetOption(CURLOPT_NOSIGNAL, 1L);
  SetOption(CURLOPT_WRITEFUNCTION, &THttpClient::WriteBody);
  SetOption(CURLOPT_WRITEDATA, this);
  SetOption(CURLOPT_HEADERFUNCTION, &THttpClient::ReadHeader);
  SetOption(CURLOPT_HEADERDATA, this);
  SetOption(CURLOPT_SOCKOPTFUNCTION, &THttpClient::SocketOpened);
  SetOption(CURLOPT_SOCKOPTDATA, this);
  SetOption(CURLOPT_CLOSESOCKETFUNCTION, &THttpClient::CloseSocket);
  SetOption(CURLOPT_CLOSESOCKETDATA, this);
}

// The handle closes a connection it kept through CloseSocket: first, while the members
// that it reaches are still there.
THttpClient::~THttpClient() {
  FHandle.reset();
}

template <typename T>
void THttpClient::SetOption(CURLoption Option, T Value) {
  const CURLcode Code = curl_easy_setopt(FHandle.get(), Option, Value);
  if (Code != CURLE_OK) {
    throw std::runtime_error(std::string("Cannot set up the HTTP client: ") +
                             curl_easy_strerror(Code));
  }
}

void THttpClient::SetRequestHeaders(std::initializer_list<const char*> Headers) {
  TCurlSlistPtr List;
  for (const char* Header : Headers) {
    curl_slist* Appended = curl_slist_append(List.get(), Header);
    if (!Appended) throw std::runtime_error("Not enough memory for the request headers");
    // Past the first append the head stays the same node; ownership simply moves on.
    static_cast<void>(List.release());
    List.reset(Appended);
  }
  SetOption(CURLOPT_HTTPHEADER, List.get());
  FHeaders = std::move(List);
}

void THttpClient::LimitTotalTime(long Milliseconds) {
  FDeadline = TClock::now() + std::chrono::milliseconds(Milliseconds);
  FTotalTimeMs = Milliseconds;
}

void THttpClient::SetAddress(const std::string& Url) {
  // Nothing but http and https is ever fetched: a configured "file:" or "ftp:" address
  // must not read local files or reach other services.
  const TAddressReading Reading = ReadWebAddress(Url);
  if (Reading.OtherScheme) {
    throw std::runtime_error("Not an http or https address: \"" + ShownAddress(Url) + "\"");
  }
  if (!Reading.Valid() || Reading.Address.Form != afAbsolute) {
    throw std::runtime_error("Not a valid address: \"" + ShownAddress(Url) + "\"");
  }
  FAddress.reset(curl_url());
  if (!FAddress) throw std::runtime_error("Not enough memory for an address");
  // The canonical form has no user name or password: written into the address, they
  // would go out as basic authentication, which this client never uses.
  if (curl_url_set(FAddress.get(), CURLUPART_URL, Reading.Address.Text().c_str(), 0) != CURLUE_OK) {
    throw std::runtime_error("Not a valid address: \"" + ShownAddress(Url) + "\"");
  }
  SetOption(CURLOPT_CURLU, FAddress.get());
}

void THttpClient::Head(const std::string& Url) {
  SetAddress(Url);
  SetOption(CURLOPT_NOBODY, 1L);
  // No body comes: what the reply announces, the GET's size, is the GET's to bound.
  SetOption(CURLOPT_MAXFILESIZE_LARGE, curl_off_t{0});
  Perform("HEAD", Url);
}

std::string THttpClient::Get(const std::string& Url) {
  SetAddress(Url);
  SetOption(CURLOPT_HTTPGET, 1L);
  SetOption(CURLOPT_MAXFILESIZE_LARGE, curl_off_t{MaxReplySize});
  Perform("GET", Url);
  // Older libcurl undoes "chunked" alone and hands any other transfer coding on as the body.
  if (!FTransferCodings.empty())
    throw std::runtime_error("GET " + ShownAddress(Url) +
                             " failed: " + UnknownCodings(FTransferCodings));
  try {
    // An empty body is empty whatever coding it names: there is nothing to undo.
    if (!FContentEncoding.empty() && !FBody.empty())
      FBody = DecodeContent(FBody, FContentEncoding, MaxReplySize);
  } catch (const TContentError& Error) {
    throw std::runtime_error("GET " + ShownAddress(Url) + " failed: " + Error.what());
  }
  const char* ContentType = nullptr;
  curl_easy_getinfo(FHandle.get(), CURLINFO_CONTENT_TYPE, &ContentType);
  return DecodeText(FBody, ContentType ? CharsetOfContentType(ContentType) : std::string());
}

void THttpClient::Perform(const char* Method, const std::string& Url) {
  FStatusLine.clear();
  FContentEncoding.clear();
  FTransferCodings.clear();
  FHeaderDone = false;
  FBody.clear();
  FTooLarge = false;
  FOutOfMemory = false;
  FResponseCode = 0;
  FErrorBuffer[0] = '\0';
  FSockets.clear();
  FPeerReached = false;
  const std::string Request = std::string(Method) + " " + ShownAddress(Url);
  const std::string OutOfTime =
      Request + " failed: timed out (all requests together may take " + Seconds(FTotalTimeMs) + ")";
  long TimeoutMs = RequestTimeoutMs;
  bool LimitedByTotal = false;
  if (FDeadline) {
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*FDeadline - TClock::now()).count();
    if (Left <= 0) throw std::runtime_error(OutOfTime);
    LimitedByTotal = TimeoutMs == 0 || Left < TimeoutMs;
    if (LimitedByTotal) TimeoutMs = static_cast<long>(Left);
  }
  SetOption(CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
  SetOption(CURLOPT_TIMEOUT_MS, TimeoutMs);

  const CURLcode Code = curl_easy_perform(FHandle.get());
  curl_easy_getinfo(FHandle.get(), CURLINFO_RESPONSE_CODE, &FResponseCode);
  if (FResponseCode != 0 && OnWorkEnd) OnWorkEnd();

  if (FOutOfMemory) throw std::runtime_error(Request + " failed: not enough memory for the reply");
  // libcurl refuses a declared length over the cap before the body comes; the body's
  // own count catches a reply that declares none, or a false one.
  if (FTooLarge || Code == CURLE_FILESIZE_EXCEEDED) {
    throw std::runtime_error(Request + " failed: reply too large (over 1 MiB)");
  }
  if (Code == CURLE_OPERATION_TIMEDOUT) {
    // A connection made sends the request at once: none sent, none was made, and the
    // limit that ran out was the one for connecting, when it was the shorter.
    long Sent = 0;
    curl_easy_getinfo(FHandle.get(), CURLINFO_REQUEST_SIZE, &Sent);
    if (Sent == 0 && ConnectTimeoutMs > 0 && (TimeoutMs == 0 || ConnectTimeoutMs < TimeoutMs)) {
      // The limit to connect covers the TLS handshake too: a server that took the
      // connection and never answered the handshake is another fault than no server.
      throw std::runtime_error(Request + " failed: " +
                               (FPeerReached ? "the TLS handshake did not finish within "
                                             : "could not connect within ") +
                               Seconds(ConnectTimeoutMs));
    }
    if (LimitedByTotal) throw std::runtime_error(OutOfTime);
  }
  // libcurl's buffer for one header line stops at 100 KiB, reported as out of memory
  // before libcurl 8.6 and as CURLE_TOO_LARGE (100, a name older headers lack) since.
  if (Code == CURLE_OUT_OF_MEMORY || Code == static_cast<CURLcode>(100)) {
    throw std::runtime_error(Request + " failed: a header line of the reply is over 100 KiB");
  }
  // The server wrote the reason phrase, and anyone on a plain-http path could have.
  const auto StatusText = [&] {
    return !FStatusLine.empty() ? OneLine(DecodeText(FStatusLine), 200)
                                : "HTTP status " + std::to_string(FResponseCode);
  };
  // A 101 Switching Protocols nobody asked for, or another interim status, as the last
  // reply: libcurl then finds the body missing.
  if (FResponseCode >= 100 && FResponseCode < 200) {
    throw std::runtime_error(Request + " failed: the server sent only an interim reply (" +
                             StatusText() + "), never a final one");
  }
  // libcurl 8 refuses a transfer coding it does not undo as it reads the header, before
  // handing it over: content decoding is off, so nothing else gives this code.
  if (Code == CURLE_BAD_CONTENT_ENCODING) {
    throw std::runtime_error(Request + " failed: " +
                             UnknownCodings(FTransferCodings.empty()
                                                ? std::string("other than chunked")
                                                : FTransferCodings));
  }
  if (Code != CURLE_OK) {
    std::string Reason = FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(Code);
    // OpenSSL's words for a reply that is not TLS at all.
    if (Code == CURLE_SSL_CONNECT_ERROR && Reason.find("wrong version number") != std::string::npos)
      Reason += "; the port may be serving plain http";
    throw std::runtime_error(Request + " failed: " + Reason);
  }
  if (FResponseCode < 200 || FResponseCode > 299) {
    std::string Status = StatusText();
    if (FResponseCode == 405 && std::string_view(Method) == "HEAD")
      Status += "; the server must answer HEAD as well as GET";
    std::string Where = Request + ": " + Status;
    const char* Location = nullptr;
    if (FResponseCode < 400 &&
        curl_easy_getinfo(FHandle.get(), CURLINFO_REDIRECT_URL, &Location) == CURLE_OK &&
        Location) {
      Where += " (Location: " + ShownAddress(Location) + ")";
    }
    throw TContextError(Status, Where);
  }
}

std::size_t THttpClient::WriteBody(char* Data, std::size_t Size, std::size_t Count,
                                   void* Self) noexcept {
  auto& Client = *static_cast<THttpClient*>(Self);
  const std::size_t Bytes = Size * Count;
  if (Bytes > MaxReplySize - Client.FBody.size()) {
    Client.FTooLarge = true;
    return 0;  // aborts the transfer
  }
  return Client.Keep([&] { Client.FBody.append(Data, Bytes); }) ? Bytes : 0;
}

std::size_t THttpClient::ReadHeader(char* Data, std::size_t Size, std::size_t Count,
                                    void* Self) noexcept {
  auto& Client = *static_cast<THttpClient*>(Self);
  const std::size_t Bytes = Size * Count;
  std::string_view Line(Data, Bytes);
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n'))
    Line.remove_suffix(1);
  const auto Named = [&](std::string_view Name) {
    return Line.size() >= Name.size() &&
           g_ascii_strncasecmp(Line.data(), Name.data(), Name.size()) == 0;
  };
  constexpr std::string_view Encoding = "content-encoding:";
  constexpr std::string_view Transfer = "transfer-encoding:";
  if (Line.substr(0, 5) == "HTTP/") {
    // A new reply begins (after an interim one): its headers replace those before.
    if (!Client.Keep([&] {
          Client.FStatusLine = Line;
          Client.FContentEncoding.clear();
          Client.FTransferCodings.clear();
          Client.FHeaderDone = false;
        })) {
      return 0;
    }
  } else if (Line.empty()) {
    // What follows a chunked body are trailers, which may not change how it is read.
    Client.FHeaderDone = true;
  } else if (Client.FHeaderDone) {
    return Bytes;
  } else if (Named(Encoding)) {
    // Several such headers list their codings in order, as one joined by commas does.
    if (!Client.Keep(
            [&] { Client.FContentEncoding.append(",").append(Line.substr(Encoding.size())); })) {
      return 0;
    }
  } else if (Named(Transfer)) {
    if (!Client.Keep([&] {
          Client.FTransferCodings =
              OtherTransferCodings(Line.substr(Transfer.size()), Client.FTransferCodings);
        })) {
      return 0;
    }
  }
  return Bytes;
}

int THttpClient::SocketOpened(void* Self, curl_socket_t Socket, curlsocktype) noexcept {
  auto& Client = *static_cast<THttpClient*>(Self);
  return Client.Keep([&] { Client.FSockets.push_back(Socket); }) ? CURL_SOCKOPT_OK
                                                                 : CURL_SOCKOPT_ERROR;
}

int THttpClient::CloseSocket(void* Self, curl_socket_t Socket) noexcept {
  auto& Client = *static_cast<THttpClient*>(Self);
  if (std::find(Client.FSockets.begin(), Client.FSockets.end(), Socket) != Client.FSockets.end()) {
    sockaddr_storage Peer{};
    socklen_t Size = sizeof Peer;
    if (getpeername(Socket, reinterpret_cast<sockaddr*>(&Peer), &Size) == 0)
      Client.FPeerReached = true;
  }
  return close(Socket);
}
