#pragma once

// Owning pointers for what libcurl hands out.

#include <curl/curl.h>

#include <memory>

struct TCurlUrlCleanup {
  void operator()(CURLU* Url) const noexcept { curl_url_cleanup(Url); }
};
using TCurlUrlPtr = std::unique_ptr<CURLU, TCurlUrlCleanup>;

struct TCurlFree {
  void operator()(char* Text) const noexcept { curl_free(Text); }
};
using TCurlTextPtr = std::unique_ptr<char, TCurlFree>;
