#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "httpclient.h"
#include "testserver.h"
#include "testutil.h"
#include "updatecheck.h"

namespace {

TEST(HttpClient, SendsTheFixedHeadersOverOneConnectionWithCookies) {
  TTestServer Server;
  Server.Server.Get("/check", [](const httplib::Request& Request, httplib::Response& Reply) {
    if (Request.method == "HEAD") Reply.set_header("Set-Cookie", "session=abc; Path=/");
    Reply.set_content("<AppVersAvailable>1.0.0.11</AppVersAvailable>", "text/plain");
  });
  TUpdateCheck Check;
  THttpClient& Client = Check.IdHTTP1;
  int WorkEnds = 0;
  Check.OnReply = [&](long) { ++WorkEnds; };

  Client.Head(Server.Url("/check"));
  EXPECT_EQ(Client.Get(Server.Url("/check")), "<AppVersAvailable>1.0.0.11</AppVersAvailable>");
  EXPECT_EQ(Client.ResponseCode(), 200);
  EXPECT_EQ(WorkEnds, 2);

  const auto Requests = Server.Requests();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].Method, "HEAD");
  EXPECT_EQ(Requests[1].Method, "GET");
  EXPECT_EQ(Requests[0].RemotePort, Requests[1].RemotePort) << "not one connection";
  for (const auto& Request : Requests) {
    EXPECT_EQ(Request.Version, "HTTP/1.1");
    EXPECT_EQ(Request.Header("Accept"),
              "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(Request.Header("User-Agent"), "Mozilla/5.0");
    EXPECT_EQ(Request.Header("Cache-Control"), "no-cache");
    EXPECT_FALSE(Request.Headers.count("Authorization"));
    EXPECT_FALSE(Request.Headers.count("Range"));
  }
  EXPECT_FALSE(Requests[0].Headers.count("Cookie"));
  EXPECT_EQ(Requests[1].Header("Cookie"), "session=abc");
}

TEST(HttpClient, RepliesOutside2xxFailWithTheirStatusLine) {
  TTestServer Server;
  std::atomic<bool> RedirectFollowed = false;
  Server.Server.Get("/missing",
                    [](const httplib::Request&, httplib::Response& Reply) { Reply.status = 404; });
  Server.Server.Get("/moved", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_redirect("/target", 301);
  });
  Server.Server.Get("/target", [&](const httplib::Request&, httplib::Response& Reply) {
    RedirectFollowed = true;
    Reply.set_content("<AppVersAvailable>9.9.9.9</AppVersAvailable>", "text/plain");
  });
  Server.Server.Get("/nohead", [](const httplib::Request& Request, httplib::Response& Reply) {
    Reply.status = Request.method == "HEAD" ? 405 : 200;
  });

  const struct {
    const char* Path;
    bool Head;
    const char* StatusLine;
    long Code;
  } Cases[] = {
      {"/missing", true, "HTTP/1.1 404 Not Found", 404},
      {"/missing", false, "HTTP/1.1 404 Not Found", 404},
      {"/moved", true, "HTTP/1.1 301 Moved Permanently", 301},
      {"/moved", false, "HTTP/1.1 301 Moved Permanently", 301},
      {"/nohead", true,
       "HTTP/1.1 405 Method Not Allowed; the server must answer HEAD as well as GET", 405},
  };
  for (const auto& Case : Cases) {
    THttpClient Client;
    int WorkEnds = 0;
    Client.OnWorkEnd = [&] { ++WorkEnds; };
    const std::string Url = Server.Url(Case.Path);
    EXPECT_EQ(ErrorOf([&] { Case.Head ? Client.Head(Url) : (void)Client.Get(Url); }),
              Case.StatusLine)
        << Case.Path;
    EXPECT_EQ(Client.ResponseCode(), Case.Code);
    EXPECT_EQ(WorkEnds, 1);
  }
  EXPECT_FALSE(RedirectFollowed);
  THttpClient Client;
  EXPECT_NO_THROW(Client.Get(Server.Url("/nohead")));
}

TEST(HttpClient, TransportFailuresNameTheAddress) {
  TSilentListener Silent;
  THttpClient Client;
  int WorkEnds = 0;
  Client.OnWorkEnd = [&] { ++WorkEnds; };
  Client.RequestTimeoutMs = 300;
  const std::string SilentUrl = "http://127.0.0.1:" + std::to_string(Silent.Port()) + "/check";
  const std::string TimedOut = ErrorOf([&] { Client.Head(SilentUrl); });
  EXPECT_NE(TimedOut.find(SilentUrl), std::string::npos) << TimedOut;
  EXPECT_NE(TimedOut.find("timed out"), std::string::npos) << TimedOut;

  Silent.Close();
  Client.RequestTimeoutMs = 5000;
  const std::string Refused = ErrorOf([&] { Client.Get(SilentUrl); });
  EXPECT_NE(Refused.find(SilentUrl), std::string::npos) << Refused;
  EXPECT_NE(Refused.find("onnect"), std::string::npos) << Refused;

  // A host that never completes the handshake: the limit to connect ran out, not the
  // one for the whole request.
  const TFullListener Full;
  Client.ConnectTimeoutMs = 300;
  const std::string Unanswered =
      ErrorOf([&] { Client.Head("http://127.0.0.1:" + std::to_string(Full.Port()) + "/check"); });
  EXPECT_NE(Unanswered.find("failed: could not connect within 0.3 s"), std::string::npos)
      << Unanswered;
  // A host that takes the connection and never answers the TLS handshake.
  TSilentListener Mute;
  const std::string Handshake =
      ErrorOf([&] { Client.Head("https://127.0.0.1:" + std::to_string(Mute.Port()) + "/check"); });
  EXPECT_NE(Handshake.find("failed: the TLS handshake did not finish within 0.3 s"),
            std::string::npos)
      << Handshake;
  EXPECT_EQ(WorkEnds, 0);

  // https spoken to a plain http port: the reason says what the maker most likely mixed up.
  // The plain server answers at once, but a loaded machine must not turn that into a timeout.
  Client.ConnectTimeoutMs = 5000;
  TRawServer Plain("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const std::string Mixed = ErrorOf([&] { Client.Head("https" + Plain.Url("/check").substr(4)); });
  EXPECT_NE(Mixed.find("wrong version number; the port may be serving plain http"),
            std::string::npos)
      << Mixed;
}

TEST(HttpClient, RepliesOverOneMebibyteAreRefused) {
  TTestServer Server;
  const std::string Big(THttpClient::MaxReplySize + 1, 'x');
  Server.Server.Get("/sized", [&](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content(Big, "text/plain");
  });
  Server.Server.Get("/chunked", [&](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& Sink) {
      Sink.write(Big.data(), Big.size());
      Sink.done();
      return true;
    });
  });
  Server.Server.Get("/limit", [&](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content(Big.substr(1), "text/plain");
  });
  THttpClient Client;
  for (const char* Path : {"/sized", "/chunked"}) {
    const std::string Error = ErrorOf([&] { Client.Get(Server.Url(Path)); });
    EXPECT_NE(Error.find("reply too large"), std::string::npos) << Path << ": " << Error;
  }
  EXPECT_EQ(Client.Get(Server.Url("/limit")).size(), THttpClient::MaxReplySize);
  // A HEAD carries no body, whatever size it announces; the GET after it is bounded still.
  EXPECT_NO_THROW(Client.Head(Server.Url("/sized")));
  EXPECT_NE(ErrorOf([&] { Client.Get(Server.Url("/sized")); }).find("reply too large"),
            std::string::npos);
}

TEST(HttpClient, ConvertsTheDeclaredCharsetToUtf8) {
  TTestServer Server;
  Server.Server.Get("/latin1", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content("<AppName>Caff\xE8</AppName>", "text/plain; charset=ISO-8859-1");
  });
  THttpClient Client;
  EXPECT_EQ(Client.Get(Server.Url("/latin1")), "<AppName>Caff\xC3\xA8</AppName>");
}

TEST(HttpClient, HttpsChecksTheServersCertificate) {
  TTempDir Dir;
  RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
           "-days", "1", "-keyout", Dir / "key.pem", "-out", Dir / "cert.pem"});
  TTestServer Server(Dir / "cert.pem", Dir / "key.pem");
  std::atomic<bool> Served = false;
  Server.Server.Get("/check", [&](const httplib::Request&, httplib::Response& Reply) {
    Served = true;
    Reply.set_content("<AppVersAvailable>9.9.9.9</AppVersAvailable>", "text/plain");
  });
  THttpClient Client;
  const std::string Url = Server.Url("/check");
  const std::string Error = ErrorOf([&] { Client.Get(Url); });
  EXPECT_NE(Error.find(Url), std::string::npos) << Error;
  EXPECT_NE(Error.find("certificate"), std::string::npos) << Error;
  EXPECT_FALSE(Served);
}

TEST(HttpClient, CredentialsInTheAddressAreNeverSentNorShown) {
  TTestServer Server;
  Server.Server.Get("/check", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content("<AppVersAvailable>1.0.0.11</AppVersAvailable>", "text/plain");
  });
  const std::string Port = Server.Url("").substr(std::string("http://127.0.0.1:").size());
  THttpClient Client;
  Client.Head("http://user:s3cret@127.0.0.1:" + Port + "/check");
  Client.Get("http://user@127.0.0.1:" + Port + "/check");
  for (const auto& Request : Server.Requests())
    EXPECT_FALSE(Request.Headers.count("Authorization")) << Request.Method;

  TSilentListener Closed;
  Closed.Close();
  const std::string Error = ErrorOf(
      [&] { Client.Get("http://user:s3cret@127.0.0.1:" + std::to_string(Closed.Port()) + "/x"); });
  EXPECT_NE(Error.find("http://user:***@127.0.0.1:"), std::string::npos) << Error;
  EXPECT_EQ(Error.find("s3cret"), std::string::npos) << Error;
  const std::string Invalid = ErrorOf([&] { Client.Get("http://user:s3cret@bad host/"); });
  EXPECT_EQ(Invalid.find("s3cret"), std::string::npos) << Invalid;
}

TEST(ShownAddress, HidesThePasswordWhetherTheAddressParsesOrNot) {
  const struct {
    const char* Url;
    const char* Shown;
  } Cases[] = {
      {"http://user:s3cret@127.0.0.1:1/x", "http://user:***@127.0.0.1:1/x"},
      {"http://user:p@ss@127.0.0.1:1/x", "http://user:***@127.0.0.1:1/x"},
      // Not parsing, the password may hold what would otherwise end the host part.
      {"http://alice:se#cret@host.example/x", "http://alice:***@host.example/x"},
      {"http://alice:se?cret@host.example/x", "http://alice:***@host.example/x"},
      {"http://alice:se/cret@host.example/x", "http://alice:***@host.example/x"},
      {"http://host.example:8080/p?mail=a@b.example",
       "http://host.example:8080/p?mail=a@b.example"},
      {"http://user@host.example/", "http://user@host.example/"},
      // Browsers, and so this client, read any run of slashes after the scheme.
      {"http:/alice:s3cret@host.example/check", "http://alice:***@host.example/check"},
      {"http:///alice:s3cret@host.example/check", "http://alice:***@host.example/check"},
      {"HTTP:\\\\alice:s3cret@Host.Example/check", "http://alice:***@host.example/check"},
      {"http:/alice:s3cret@bad host/", "http:/alice:***@bad host/"},
      // Without a scheme, what reads as one may be the user's name.
      {"user:secret@updates.example/x", "user:***@updates.example/x"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ShownAddress(Case.Url), Case.Shown) << Case.Url;
}

// Each row is a reply that once gave a wrong result or a misleading message.
TEST(HttpClient, HostileRepliesGiveHonestResults) {
  const std::string Gzip(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\x71\x2c\x28\x08\x4b\x2d\x2a\x76\x2c"
      "\x4b\xcc\xcc\x49\x4c\xca\x49\xb5\x33\xd4\x33\x00\x42\x43\x43\x1b\x7d\x0c\x29\x00"
      "\x9c\x8f\xbb\x9b\x2d\x00\x00\x00",
      48);
  const std::string Shown = "HTTP/1.1 404 Not Found [2J";
  const struct {
    const char* Fault;
    std::string Reply;
    std::string Body;   // for a success
    std::string Error;  // otherwise, all of it or a part
  } Cases[] = {
      {"compressed although not asked for, read as bytes",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 48\r\n\r\n" + Gzip,
       "<AppVersAvailable>1.0.0.11</AppVersAvailable>", ""},
      {"compressed, cut in half with honest framing, taken for whole",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 24\r\n\r\n" +
           Gzip.substr(0, 24),
       "", "the reply's compressed body is incomplete or damaged"},
      {"UTF-16 without a mark or a charset, tags missed",
       "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + std::string("<\0A\0>\0\xE8\0\n\0", 10),
       "<A>\xC3\xA8\n", ""},
      {"UTF-16 without a charset, tags missed",
       "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n" +
           std::string("\xFF\xFE<\0A\0>\0\xE8\0\n\0", 12),
       "<A>\xC3\xA8\n", ""},
      {"a reason phrase shown with its control characters and at any length",
       "HTTP/1.1 404 Not Found \x1b[2J\x07\x7f\t" + std::string(300, 'z') +
           "\r\nContent-Length: 0\r\n\r\n",
       "", Shown + std::string(200 - Shown.size(), 'z') + "\xE2\x80\xA6"},
      {"an empty body naming a coding, taken for damage",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 0\r\n\r\n", "", ""},
      {"a coding in a trailer applied to the plain body before it",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: Content-Encoding\r\n\r\n"
       "5\r\n<A/>\n\r\n0\r\nContent-Encoding: gzip\r\n\r\n",
       "<A/>\n", ""},
      {"gzip as a transfer coding, handed on compressed",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n30\r\n" + Gzip + "\r\n0\r\n\r\n",
       "", "failed: the reply uses a transfer coding ("},
      {"switching protocols as the last reply, called an empty reply",
       "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\nConnection: Upgrade\r\n\r\n", "",
       "the server sent only an interim reply (HTTP/1.1 101 Switching Protocols), never a final "
       "one"},
      {"a header line over libcurl's limit reported as out of memory",
       "HTTP/1.1 200 OK\r\nX-Big: " + std::string(150'000, 'a') + "\r\n\r\n", "",
       "a header line of the reply is over 100 KiB"},
  };
  for (const auto& Case : Cases) {
    TRawServer Server(Case.Reply);
    THttpClient Client;
    if (Case.Error.empty()) {
      EXPECT_EQ(Client.Get(Server.Url("/check")), Case.Body) << Case.Fault;
    } else {
      const std::string Error = ErrorOf([&] { Client.Get(Server.Url("/check")); });
      EXPECT_NE(Error.find(Case.Error), std::string::npos) << Case.Fault << ": " << Error;
    }
  }
}

TEST(HttpClient, AllRequestsShareOneDeadline) {
  TTestServer Server;
  Server.Server.Get("/slow", [](const httplib::Request&, httplib::Response& Reply) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    Reply.set_content("<AppVersAvailable>1.0.0.11</AppVersAvailable>", "text/plain");
  });
  // Each reply alone is well in time, so a loaded machine cannot fail the first one.
  THttpClient Client;
  Client.LimitTotalTime(3000);
  Client.Head(Server.Url("/slow"));
  const std::string Error = ErrorOf([&] { Client.Get(Server.Url("/slow")); });
  EXPECT_NE(Error.find("timed out (all requests together may take 3 s)"), std::string::npos)
      << Error;
  const std::string Late = ErrorOf([&] { Client.Head(Server.Url("/slow")); });
  EXPECT_NE(Late.find("timed out"), std::string::npos) << Late;
  EXPECT_EQ(Server.Requests().size(), 1u) << "no request once the time is up";
}

// Sets an environment variable for the life of the object, then puts back what was.
class TEnvironmentVariable {
 public:
  TEnvironmentVariable(const char* Name, const std::string& Value) : FName(Name) {
    if (const char* Was = g_getenv(Name)) FWas = Was;
    g_setenv(Name, Value.c_str(), TRUE);
  }
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;
  ~TEnvironmentVariable() {
    if (FWas) {
      g_setenv(FName, FWas->c_str(), TRUE);
    } else {
      g_unsetenv(FName);
    }
  }

 private:
  const char* FName;
  std::optional<std::string> FWas;
};

// The check goes to the maker's server and nowhere else, whatever proxy the environment
// names for other programs.
TEST(HttpClient, UsesNoProxyFromTheEnvironment) {
  TTestServer Server;
  Server.Server.Get("/check", [](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content("<AppVersAvailable>1.0.0.11</AppVersAvailable>", "text/plain");
  });
  TSilentListener Proxy;
  const std::string ProxyUrl = "http://127.0.0.1:" + std::to_string(Proxy.Port());
  const TEnvironmentVariable Http("http_proxy", ProxyUrl);
  const TEnvironmentVariable All("ALL_PROXY", ProxyUrl);
  THttpClient Client;
  Client.RequestTimeoutMs = 5000;
  EXPECT_EQ(Client.Get(Server.Url("/check")), "<AppVersAvailable>1.0.0.11</AppVersAvailable>");
  EXPECT_FALSE(Proxy.WasConnected());
}

TEST(HttpClient, OnlyHttpAndHttpsAddressesAreFetched) {
  TSilentListener Listener;
  const std::string Port = std::to_string(Listener.Port());
  THttpClient Client;
  for (const std::string& Url : std::vector<std::string>{
           "file:///etc/passwd", "ftp://127.0.0.1:" + Port + "/x",
           "gopher://127.0.0.1:" + Port + "/", "127.0.0.1:" + Port, std::string()}) {
    const std::string Error = ErrorOf([&] { Client.Get(Url); });
    EXPECT_NE(Error.find("\"" + Url + "\""), std::string::npos) << Error;
    EXPECT_THROW(Client.Head(Url), std::runtime_error) << Url;
  }
  EXPECT_FALSE(Listener.WasConnected());
  EXPECT_EQ(Client.ResponseCode(), 0);
}

}  // namespace
