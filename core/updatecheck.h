#pragma once

// The update check, without a window: it reads the configuration, asks the
// maker's server and decides. The window shows what it found, and is built only then;
// the command line's --check reports it step by step, so a maker's dry run reads, asks
// and decides exactly as the window run does.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "configuration.h"
#include "httpclient.h"
#include "linkaddress.h"
#include "memo.h"
#include "news.h"

class TUpdateCheck {
 public:
  // Will read ConfigurationFile (see TConfiguration).
  explicit TUpdateCheck(std::string ConfigurationFile = {});
  TUpdateCheck(const TUpdateCheck&) = delete;
  TUpdateCheck& operator=(const TUpdateCheck&) = delete;

  // The check's steps, in order; each throws when it fails.
  // Loads the configuration, reads the icon it names when that file exists, and reads the
  // texts the window shows.
  void ReadConfiguration();
  // HEAD, then GET, of the check address, both within one deadline; the reply into
  // MemoHTML, and the available version and download page read from it.
  void AskServer();
  // In place of AskServer, for a reply not yet published: the file at Path as the reply,
  // decoded as a reply without a charset is (see DecodeText), with no request made.
  void ReadReply(const std::string& Path);

  // The decision: the available version is newer than the installed one.
  bool Newer() const;
  // Why the decision could not be made, in a sentence naming the tag, the file or the
  // address and the value: a version missing or not four dotted numbers. Empty when
  // both versions read.
  std::string Undecided() const;

  TConfiguration Conf;
  std::string LocalAppVers;
  std::string AppName;
  std::string AppDesc;
  std::string CompanyName;
  std::string CompanyWebsite;
  // The configured icon; none when its file does not exist, and the window shows the
  // program's own.
  std::optional<TPicture> Icon;

  THttpClient IdHTTP1;
  // One deadline for HEAD and GET together, in milliseconds: a server that trickles its
  // replies cannot hold the start-up longer than that.
  long TimeLimitMs = 30'000;
  // Runs after each request that received a reply, with its status code.
  std::function<void(long)> OnReply;
  // The reply, and a line "ultima risposta: " + status code for each reply.
  TMemo MemoHTML;
  TMemo MemoStatus;
  std::string RemoteAppVers;
  // The reply's text, as written.
  std::string AppWebPage;
  // What the download page's link shows and opens: a relative address resolved against
  // the check address.
  TLinkTarget WebPageLink() const;

 private:
  // The file ReadReply read, as messages name it; empty for the server's reply.
  std::string FReplyFile;

  void IdHTTP1WorkEnd();
  // The reply's text into MemoHTML, and the available version and download page.
  void KeepReply(std::string Reply);
};
