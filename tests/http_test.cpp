/*
 * Runs THttpClient against local servers and checks both what it sends and what it makes of the
 * answer. Handlers play the remote side, and the recorded requests or a flag set in a handler show
 * what reached it. Failures arrive as std::runtime_error, whose text ErrorOf hands back for
 * comparison. A counter on OnWorkEnd separates two kinds of failure: a request answered with an
 * error status still counts as ended work, one that got no answer does not.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "httpclient.h"
#include "testserver.h"
#include "testutil.h"

namespace {

// Returns the message of the std::runtime_error that Request throws. If nothing is thrown, the
// test is marked failed but goes on with an empty text; an exception of another type passes
// through to the caller.
std::string ErrorOf(const std::function<void()>& Request) {
  try {
    Request();
  } catch (const std::runtime_error& Error) {
    return Error.what();
  }
  ADD_FAILURE() << "no exception";
  return {};
}

TEST(HttpClient, SendsTheFixedHeadersOverOneConnectionWithCookies) {
  TTestServer Server;
  Server.Server.Get("/check", [](const httplib::Request& Request, httplib::Response& Reply) {
    // The cookie is set on HEAD alone, so finding it in the GET shows that the client kept it
    // between requests.
    if (Request.method == "HEAD") Reply.set_header("Set-Cookie", "session=abc; Path=/");
    Reply.set_content("<AppVersAvailable>1.0.0.11</AppVersAvailable>", "text/plain");
  });
  THttpClient Client;
  int WorkEnds = 0;
  Client.OnWorkEnd = [&] { ++WorkEnds; };

  Client.Head(Server.Url("/check"));
  EXPECT_EQ(Client.Get(Server.Url("/check")), "<AppVersAvailable>1.0.0.11</AppVersAvailable>");
  EXPECT_EQ(Client.ResponseCode(), 200);
  EXPECT_EQ(WorkEnds, 2);

  const auto Requests = Server.Requests();
  // Stops the test here on a wrong count, because the lines below index both entries.
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].Method, "HEAD");
  EXPECT_EQ(Requests[1].Method, "GET");
  // The same remote port on both requests means that the client reused its socket.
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
  // Atomic because the handler runs on a server thread while the test reads the flag on its own.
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
  // Refuses HEAD but answers GET, so the same path fails in the table and succeeds at the end of
  // the test.
  Server.Server.Get("/nohead", [](const httplib::Request& Request, httplib::Response& Reply) {
    Reply.status = Request.method == "HEAD" ? 405 : 200;
  });

  // StatusLine is the whole error message, compared exactly; Head picks the method.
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
      {"/nohead", true, "HTTP/1.1 405 Method Not Allowed", 405},
  };
  for (const auto& Case : Cases) {
    // A new client for each row keeps the response code and the count from carrying over.
    THttpClient Client;
    int WorkEnds = 0;
    Client.OnWorkEnd = [&] { ++WorkEnds; };
    const std::string Url = Server.Url(Case.Path);
    // The cast gives both branches of the conditional the type void, since Get returns the body
    // and Head does not.
    EXPECT_EQ(ErrorOf([&] { Case.Head ? Client.Head(Url) : (void)Client.Get(Url); }),
              Case.StatusLine)
        << Case.Path;
    EXPECT_EQ(Client.ResponseCode(), Case.Code);
    EXPECT_EQ(WorkEnds, 1);
  }
  // A 301 ends the request as an error, so its target must never have been asked for.
  EXPECT_FALSE(RedirectFollowed);
  THttpClient Client;
  EXPECT_NO_THROW(Client.Get(Server.Url("/nohead")));
}

TEST(HttpClient, TransportFailuresNameTheAddress) {
  TSilentListener Silent;
  THttpClient Client;
  int WorkEnds = 0;
  Client.OnWorkEnd = [&] { ++WorkEnds; };
  // The listener sends no reply, so this limit is what ends the HEAD below.
  Client.RequestTimeoutMs = 300;
  const std::string SilentUrl = "http://127.0.0.1:" + std::to_string(Silent.Port()) + "/check";
  const std::string TimedOut = ErrorOf([&] { Client.Head(SilentUrl); });
  EXPECT_NE(TimedOut.find(SilentUrl), std::string::npos) << TimedOut;
  EXPECT_NE(TimedOut.find("timed out"), std::string::npos) << TimedOut;

  // With the port closed, the same URL now fails at connecting instead of waiting for a reply.
  Silent.Close();
  const std::string Refused = ErrorOf([&] { Client.Get(SilentUrl); });
  EXPECT_NE(Refused.find(SilentUrl), std::string::npos) << Refused;
  // Leaving out the first letter lets both "Connect" and "connect" match.
  EXPECT_NE(Refused.find("onnect"), std::string::npos) << Refused;
  EXPECT_EQ(WorkEnds, 0);
}

TEST(HttpClient, RepliesOverOneMebibyteAreRefused) {
  TTestServer Server;
  // One byte over the limit. The "/limit" handler drops that byte, so its reply has exactly
  // MaxReplySize bytes and must still be accepted.
  const std::string Big(THttpClient::MaxReplySize + 1, 'x');
  Server.Server.Get("/sized", [&](const httplib::Request&, httplib::Response& Reply) {
    Reply.set_content(Big, "text/plain");
  });
  Server.Server.Get("/chunked", [&](const httplib::Request&, httplib::Response& Reply) {
    // A chunked reply declares no length up front, so its size shows only as the data arrives;
    // "/sized" covers the case where the length is declared.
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
}

TEST(HttpClient, ConvertsTheDeclaredCharsetToUtf8) {
  TTestServer Server;
  Server.Server.Get("/latin1", [](const httplib::Request&, httplib::Response& Reply) {
    // Byte E8 is "è" in ISO-8859-1 and becomes the two bytes C3 A8 in UTF-8. The "<" after it ends
    // the hexadecimal escape.
    Reply.set_content("<AppName>Caff\xE8</AppName>", "text/plain; charset=ISO-8859-1");
  });
  THttpClient Client;
  EXPECT_EQ(Client.Get(Server.Url("/latin1")), "<AppName>Caff\xC3\xA8</AppName>");
}

TEST(HttpClient, HttpsChecksTheServersCertificate) {
  TTempDir Dir;
  // Makes a self-signed certificate, which no authority vouches for. Both files must exist before
  // the server below is built from them, and -nodes leaves the key without a passphrase.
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
  // The handshake fails before any HTTP request is sent, so the handler must not have run.
  EXPECT_FALSE(Served);
}

TEST(HttpClient, OnlyHttpAndHttpsAddressesAreFetched) {
  TSilentListener Listener;
  const std::string Port = std::to_string(Listener.Port());
  THttpClient Client;
  // Where a row has a port, it is the listener's, so an attempt to connect would be noticed. A
  // host and port without a scheme is refused as well, not taken for http.
  for (const std::string& Url : std::vector<std::string>{
           "file:///etc/passwd", "ftp://127.0.0.1:" + Port + "/x",
           "gopher://127.0.0.1:" + Port + "/", "127.0.0.1:" + Port, std::string()}) {
    const std::string Error = ErrorOf([&] { Client.Get(Url); });
    // The message quotes the address as given, so an empty one appears as a bare pair of quotes.
    EXPECT_NE(Error.find("\"" + Url + "\""), std::string::npos) << Error;
    EXPECT_THROW(Client.Head(Url), std::runtime_error) << Url;
  }
  EXPECT_FALSE(Listener.WasConnected());
  // The code stays 0 because no request got as far as a reply.
  EXPECT_EQ(Client.ResponseCode(), 0);
}

}  // namespace
