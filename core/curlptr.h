#pragma once

// Owning pointers for what libcurl hands out.

#include <curl/curl.h>

#include "freewith.h"

using TCurlPtr = TOwned<CURL, curl_easy_cleanup>;
using TCurlSlistPtr = TOwned<curl_slist, curl_slist_free_all>;
using TCurlUrlPtr = TOwned<CURLU, curl_url_cleanup>;
using TCurlTextPtr = TOwned<char, curl_free>;
