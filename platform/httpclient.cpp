#include "httpclient.h"

#include <glib.h>

#include <stdexcept>

#include "textcodec.h"

namespace {

struct TUrlCleanup {
  void operator()(CURLU* Url) const { curl_url_cleanup(Url); }
};
struct TCurlFree {
  void operator()(char* Text) const { curl_free(Text); }
};

// Nothing but http and https is ever fetched: a configured "file:" or "ftp:" address
// must not read local files or reach other services.
void CheckScheme(const std::string& Url) {
  const std::unique_ptr<CURLU, TUrlCleanup> Parsed(curl_url());
  char* Scheme = nullptr;
  const bool Valid = Parsed &&
                     curl_url_set(Parsed.get(), CURLUPART_URL, Url.c_str(), 0) == CURLUE_OK &&
                     curl_url_get(Parsed.get(), CURLUPART_SCHEME, &Scheme, 0) == CURLUE_OK;
  const std::unique_ptr<char, TCurlFree> SchemeHolder(Scheme);
  if (!Valid ||
      (g_ascii_strcasecmp(Scheme, "http") != 0 && g_ascii_strcasecmp(Scheme, "https") != 0)) {
    throw std::runtime_error("Not an http or https address: \"" + Url + "\"");
  }
}

}  // namespace

THttpClient::THttpClient() : FHandle(curl_easy_init()) {
  if (!FHandle) throw std::runtime_error("Cannot create an HTTP client");
  for (const char* Header :
       {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
        "User-Agent: Mozilla/5.0", "Cache-Control: no-cache"}) {
    curl_slist* Appended = curl_slist_append(FHeaders.get(), Header);
    if (!Appended) throw std::runtime_error("Cannot create an HTTP client");
    // Past the first append the head stays the same node; ownership simply moves on.
    static_cast<void>(FHeaders.release());
    FHeaders.reset(Appended);
  }
  SetOption(CURLOPT_ERRORBUFFER, FErrorBuffer);
  SetOption(CURLOPT_HTTPHEADER, FHeaders.get());
  SetOption(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
  SetOption(CURLOPT_FOLLOWLOCATION, 0L);
  SetOption(CURLOPT_PROXY, "");       // also ignores proxy variables in the environment
  SetOption(CURLOPT_COOKIEFILE, "");  // cookies kept in memory only
  SetOption(CURLOPT_NOSIGNAL, 1L);
  SetOption(CURLOPT_MAXFILESIZE_LARGE, curl_off_t{MaxReplySize});
  SetOption(CURLOPT_WRITEFUNCTION, &THttpClient::WriteBody);
  SetOption(CURLOPT_WRITEDATA, this);
  SetOption(CURLOPT_HEADERFUNCTION, &THttpClient::ReadHeader);
  SetOption(CURLOPT_HEADERDATA, this);
}

template <typename T>
void THttpClient::SetOption(CURLoption Option, T Value) {
  const CURLcode Code = curl_easy_setopt(FHandle.get(), Option, Value);
  if (Code != CURLE_OK) {
    throw std::runtime_error(std::string("Cannot set up the HTTP client: ") +
                             curl_easy_strerror(Code));
  }
}

void THttpClient::Head(const std::string& Url) {
  CheckScheme(Url);
  SetOption(CURLOPT_NOBODY, 1L);
  Perform("HEAD", Url);
}

std::string THttpClient::Get(const std::string& Url) {
  CheckScheme(Url);
  SetOption(CURLOPT_HTTPGET, 1L);
  Perform("GET", Url);
  const char* ContentType = nullptr;
  curl_easy_getinfo(FHandle.get(), CURLINFO_CONTENT_TYPE, &ContentType);
  return DecodeText(FBody, ContentType ? CharsetOfContentType(ContentType) : std::string());
}

void THttpClient::Perform(const char* Method, const std::string& Url) {
  FStatusLine.clear();
  FBody.clear();
  FTooLarge = false;
  FResponseCode = 0;
  FErrorBuffer[0] = '\0';
  SetOption(CURLOPT_URL, Url.c_str());
  SetOption(CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
  SetOption(CURLOPT_TIMEOUT_MS, RequestTimeoutMs);

  const CURLcode Code = curl_easy_perform(FHandle.get());
  curl_easy_getinfo(FHandle.get(), CURLINFO_RESPONSE_CODE, &FResponseCode);
  if (FResponseCode != 0 && OnWorkEnd) OnWorkEnd();

  const std::string Request = std::string(Method) + " " + Url;
  if (FTooLarge || Code == CURLE_FILESIZE_EXCEEDED) {
    throw std::runtime_error(Request + " failed: reply too large (over 1 MiB)");
  }
  if (Code != CURLE_OK) {
    throw std::runtime_error(
        Request + " failed: " + (FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(Code)));
  }
  if (FResponseCode < 200 || FResponseCode > 299) {
    throw std::runtime_error(!FStatusLine.empty() ? FStatusLine
                                                  : "HTTP status " + std::to_string(FResponseCode));
  }
}

std::size_t THttpClient::WriteBody(char* Data, std::size_t Size, std::size_t Count, void* Self) {
  auto& Client = *static_cast<THttpClient*>(Self);
  const std::size_t Bytes = Size * Count;
  if (Bytes > MaxReplySize - Client.FBody.size()) {
    Client.FTooLarge = true;
    return 0;  // aborts the transfer
  }
  Client.FBody.append(Data, Bytes);
  return Bytes;
}

std::size_t THttpClient::ReadHeader(char* Data, std::size_t Size, std::size_t Count, void* Self) {
  auto& Client = *static_cast<THttpClient*>(Self);
  const std::size_t Bytes = Size * Count;
  std::string_view Line(Data, Bytes);
  if (Line.substr(0, 5) == "HTTP/") {
    while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n'))
      Line.remove_suffix(1);
    Client.FStatusLine = Line;
  }
  return Bytes;
}
