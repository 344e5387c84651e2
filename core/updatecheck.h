#pragma once

// The update check, without a window: it reads the configuration and the icon, asks the
// maker's server and decides. The window shows what it found, and is built only then;
// the command line's --check reports it step by step, so a maker's dry run reads, asks
// and decides exactly as the window run does.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>
#include <memory>
#include <string>

#include "gobjectptr.h"
#include "httpclient.h"
#include "linelist.h"
#include "linkaddress.h"
#include "memo.h"

// The configuration file's lines, kept from the check until the process ends.
extern std::unique_ptr<TLineList> Conf;

// Reads the configuration from Path from now on, instead of jorvUpdateConfig.xml beside
// the executable; a relative Path is taken from the current folder.
void ChooseConfigurationFile(const std::string& Path);
// Throws when a relative path was chosen and the current folder is gone.
std::string ConfigurationPath();

// Creates Conf and loads the configuration file into it.
void LoadConfiguration();
// The value of a tag of the configuration, read afresh from Conf.
std::string ConfigurationValue(const std::string& Tag);
// The application the configuration names; empty before it is loaded.
std::string ConfiguredAppName();
// The file "AppIcon" names: its text appended unchanged to the configuration's folder,
// so "/name" is still looked for in that folder, while "../name" leads out of it.
std::string ConfiguredIconPath();
// The address "AppUrlChk" names, without blanks around it: with them it would never
// have been a working address.
std::string CheckAddress();

class TUpdateCheck {
 public:
  TUpdateCheck();
  TUpdateCheck(const TUpdateCheck&) = delete;
  TUpdateCheck& operator=(const TUpdateCheck&) = delete;

  // The check's steps, in order; each throws when it fails.
  // Loads the configuration, reads the icon it names when that file exists, and the
  // texts the window shows.
  void ReadConfiguration();
  // HEAD, then GET, of CheckAddress, both within one deadline; the reply into MemoHTML,
  // and the available version and download page read from it.
  void AskServer();

  // The decision: the available version is newer than the installed one.
  bool Newer() const;
  // Why the decision could not be made, in a sentence naming the tag, the file or the
  // address and the value: a version missing or not four dotted numbers. Empty when
  // both versions read.
  std::string Undecided() const;

  std::string LocalAppVers;
  std::string AppName;
  std::string AppDesc;
  std::string CompanyName;
  std::string CompanyWebsite;
  // The configured icon; null when its file does not exist.
  TGObjectPtr<GdkPixbuf> Icon;

  THttpClient IdHTTP1;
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
  void IdHTTP1WorkEnd();
};
