/*
 * Flattens a check's result into plain values for the window, turning each link into strings, and
 * adds the design and version from the program's own resources. The design is looked up first, so
 * a missing one throws before anything is copied. The program's icon is read separately, by its
 * own function.
 */
#include "newsof.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "buildsettings.h"
#include "getvers.h"
#include "linkaddress.h"
#include "resreader.h"

namespace {

TNewsLink NewsLinkOf(const TLinkTarget& Link) {
  // A refused link gets an empty address and an empty scheme, and keeps its Refusal.
  return {Link.Shown, Link.Address(), Link.Opens ? Link.Opens->Scheme : std::string(),
          Link.Refusal};
}

}  // namespace

TNews NewsOf(const TUpdateCheck& Check) {
  const TResource* Design = FindResource(LoadOwnResources(), std::uint16_t{rtRcData}, u"MAINFORM");
  if (!Design) throw std::runtime_error("The window's design is missing from the resources");
  TNews News;
  News.AppName = Check.AppName;
  News.AppDesc = Check.AppDesc;
  News.LocalAppVers = Check.LocalAppVers;
  News.RemoteAppVers = Check.RemoteAppVers;
  News.CompanyName = Check.CompanyName;
  News.CompanyWebsite = NewsLinkOf(WrittenLinkTarget(Check.CompanyWebsite));
  News.WebPage = NewsLinkOf(Check.WebPageLink());
  News.HomePage = NewsLinkOf(WrittenLinkTarget(JORV_VENDOR_HOME_PAGE));
  News.ProductPage = NewsLinkOf(WrittenLinkTarget(JORV_PRODUCT_PAGE));
  News.Icon = Check.Icon;
  News.Design.assign(Design->Data.begin(), Design->Data.end());
  std::string OwnPath;
  // GetVersion takes a string by name; what it holds afterwards is not used here.
  News.OwnVersion = GetVersion(OwnPath);
  return News;
}

std::vector<TIconImageFile> ProgramIconFiles() {
  std::vector<TIconImageFile> Files = IconFiles(LoadOwnResources(), u"MAINICON");
  if (Files.empty()) throw std::runtime_error("The program's icon is missing from its resources");
  return Files;
}
