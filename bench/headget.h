#pragma once

// The requests the update check makes: HEAD and then GET of Url with libcurl, over one
// connection. True when both succeed and the reply has a body.

#include <curl/curl.h>

#include <string>

inline std::size_t KeepBody(char* Data, std::size_t Size, std::size_t Count, void* Body) {
  static_cast<std::string*>(Body)->append(Data, Size * Count);
  return Size * Count;
}

inline bool HeadAndGet(const char* Url) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* Handle = curl_easy_init();
  std::string Body;
  curl_easy_setopt(Handle, CURLOPT_URL, Url);
  curl_easy_setopt(Handle, CURLOPT_WRITEFUNCTION, KeepBody);
  curl_easy_setopt(Handle, CURLOPT_WRITEDATA, &Body);
  curl_easy_setopt(Handle, CURLOPT_NOBODY, 1L);
  CURLcode Code = curl_easy_perform(Handle);
  curl_easy_setopt(Handle, CURLOPT_HTTPGET, 1L);
  if (Code == CURLE_OK) Code = curl_easy_perform(Handle);
  curl_easy_cleanup(Handle);
  curl_global_cleanup();
  return Code == CURLE_OK && !Body.empty();
}
