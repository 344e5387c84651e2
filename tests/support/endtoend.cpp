/*
 * Derives the expected link addresses by passing the build's settings through WrittenLinkTarget,
 * and composes check replies by joining text without escaping it.
 */
#include "endtoend.h"

#include "buildsettings.h"
#include "linkaddress.h"

const std::string VendorHomePage = WrittenLinkTarget(JORV_VENDOR_HOME_PAGE).Address();
const std::string ProductPage = WrittenLinkTarget(JORV_PRODUCT_PAGE).Address();

std::string Reply(const std::string& Version, const std::string& WebPage) {
  return "<html><AppVersAvailable>" + Version + "</AppVersAvailable>\n<AppWebPage>" + WebPage +
         "</AppWebPage></html>\n";
}
