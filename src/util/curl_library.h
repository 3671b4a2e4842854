// libcurl's functions, opened on first use (see lazy_library.h), for the
// program's HTTP and SMTP clients; the header needs curl/curl.h.
#pragma once

#include <curl/curl.h>

namespace qv {

struct TCurlLibrary {
  CURLcode (*GlobalInit)(long);
  CURL* (*EasyInit)();
  void (*EasyCleanup)(CURL*);
  void (*EasyReset)(CURL*);
  CURLcode (*EasySetopt)(CURL*, CURLoption, ...);
  CURLcode (*EasyPerform)(CURL*);
  const char* (*EasyStrerror)(CURLcode);
  CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...);
  curl_slist* (*SlistAppend)(curl_slist*, const char*);
  void (*SlistFreeAll)(curl_slist*);
  CURLU* (*Url)();
  void (*UrlCleanup)(CURLU*);
  CURLUcode (*UrlSet)(CURLU*, CURLUPart, const char*, unsigned int);
  CURLUcode (*UrlGet)(const CURLU*, CURLUPart, char**, unsigned int);
  void (*Free)(void*);
};

// Null when libcurl cannot be opened; it stays loaded once it is, and its
// global initialisation has run.
const TCurlLibrary* CurlLibrary();

}  // namespace qv
