// libcurl's functions, opened on first use (see lazy_library.h), for the
// library's HTTP and SMTP clients. Only for this library's own sources and
// the few that build requests through it; the header needs curl/curl.h.
#pragma once

#include <curl/curl.h>

namespace qv {

struct TCurlLibrary {
  CURLcode (*GlobalInit)(long);
  CURL* (*EasyInit)();
  void (*EasyCleanup)(CURL*);
  CURLcode (*EasySetopt)(CURL*, CURLoption, ...);
  CURLcode (*EasyPerform)(CURL*);
  const char* (*EasyStrerror)(CURLcode);
  CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...);
  curl_slist* (*SlistAppend)(curl_slist*, const char*);
  void (*SlistFreeAll)(curl_slist*);
};

// Null when libcurl cannot be opened; it stays loaded once it is, and its
// global initialisation has run.
const TCurlLibrary* CurlLibrary();

}  // namespace qv
