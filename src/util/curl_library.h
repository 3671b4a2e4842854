// libcurl's functions, bound when the library is first needed (see
// lazy_library.h). Every HTTP client of the program goes through these.
#pragma once

#include <curl/curl.h>

namespace qv {

struct TCurlApi {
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
};

// Null when the library cannot be opened; it stays loaded once it is.
const TCurlApi* CurlLibrary();

}  // namespace qv
