/*
 * Returns GetProgramVersion's text, left empty when it reports no version.
 */
#include "getvers.h"

#include "getvers_lin.h"

std::string GetVersion(std::string& FilePath) {
  std::string XVers;
  GetProgramVersion(XVers, FilePath);
  return XVers;
}
