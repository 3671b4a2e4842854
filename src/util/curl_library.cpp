/*
 * Loads libcurl at run time and hands out one shared table of its functions. The static local
 * makes the first call do the work under the language's initialisation guard; later calls get the
 * same result, including a null one, so a failed load is not retried.
 */
#include "util/curl_library.h"

#include "util/lazy_library.h"

namespace qv {

const TCurlLibrary* CurlLibrary() {
  static const TCurlLibrary* const curl = []() -> const TCurlLibrary* {
    void* lib = OpenLazyLibrary(QV_CURL_LIBRARY);
    if (!lib) return nullptr;
    static TCurlLibrary c;
    // All or nothing: the first name that fails to bind ends the chain, so callers never see a
    // partly filled table.
    if (!BindLazyFunction(lib, "curl_global_init", c.GlobalInit) ||
        !BindLazyFunction(lib, "curl_easy_init", c.EasyInit) ||
        !BindLazyFunction(lib, "curl_easy_cleanup", c.EasyCleanup) ||
        !BindLazyFunction(lib, "curl_easy_reset", c.EasyReset) ||
        !BindLazyFunction(lib, "curl_easy_setopt", c.EasySetopt) ||
        !BindLazyFunction(lib, "curl_easy_perform", c.EasyPerform) ||
        !BindLazyFunction(lib, "curl_easy_strerror", c.EasyStrerror) ||
        !BindLazyFunction(lib, "curl_easy_getinfo", c.EasyGetinfo) ||
        !BindLazyFunction(lib, "curl_slist_append", c.SlistAppend) ||
        !BindLazyFunction(lib, "curl_slist_free_all", c.SlistFreeAll) || !BindLazyFunction(lib, "curl_url", c.Url) ||
        !BindLazyFunction(lib, "curl_url_cleanup", c.UrlCleanup) ||
        !BindLazyFunction(lib, "curl_url_set", c.UrlSet) || !BindLazyFunction(lib, "curl_url_get", c.UrlGet) ||
        !BindLazyFunction(lib, "curl_free", c.Free))
      return nullptr;
    c.GlobalInit(CURL_GLOBAL_DEFAULT);
    return &c;
  }();
  return curl;
}

}  // namespace qv
