/*
 * Joins both versions and the reason into one log sentence.
 */
#include "news.h"

std::string UnshownNews(const TNews& News, const std::string& Why) {
  return News.RemoteAppVers + " is available (" + News.LocalAppVers + " installed), but " + Why;
}
