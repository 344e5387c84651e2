#pragma once

// The news a check found, as plain values: what the window layer is handed to show. No
// object of the check's crosses to the layer, which links none of the check.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addresspieces.h"

// A picture as 8-bit RGBA, its rows one after another.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;
};

// What a link shows, and the address it opens (see TLinkTarget).
struct TNewsLink {
  TAddressPieces Shown;
  // Empty when the link opens nothing.
  std::string Opens;
  // Its scheme ("https"), which names the browser that opens it.
  std::string Scheme;
  // When it opens nothing, why, as the end of a sentence ("… opens nothing, as it names a user
  // before the host").
  std::string Refusal;
};

struct TNews {
  std::string AppName;
  std::string AppDesc;
  std::string LocalAppVers;
  std::string RemoteAppVers;
  std::string CompanyName;
  TNewsLink CompanyWebsite;
  // The download page.
  TNewsLink WebPage;
  // The footer's: the vendor's home page, and this program's product page.
  TNewsLink HomePage;
  TNewsLink ProductPage;
  // The configured icon, read by the check; none for the program's own.
  std::optional<TPicture> Icon;
  // The window's design, a GtkBuilder document from the program's resources.
  std::string Design;
  // This program's version, for the footer; empty without a version record.
  std::string OwnVersion;
};

// The line for the log that says the news was found but not shown, and Why ("there is no
// display to show it").
std::string UnshownNews(const TNews& News, const std::string& Why);
