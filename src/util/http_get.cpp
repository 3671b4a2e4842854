#include "util/http_get.h"

#include <curl/curl.h>

#include <memory>

#include "util/curl_library.h"

namespace qv {

namespace {

struct TBody {
  std::string Text;
  int64_t Limit = 0;
  bool TooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<TBody*>(user);
  const size_t bytes = size * count;
  if (static_cast<int64_t>(body->Text.size() + bytes) > body->Limit) {
    body->TooLarge = true;
    return 0;  // ends the transfer
  }
  body->Text.append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::function<bool()>*>(user);
  return (*cancelled)() ? 1 : 0;  // non-zero aborts the transfer
}

}  // namespace

std::string HttpGet(const std::string& url, const THttpOptions& options) {
  const TCurlLibrary* api = CurlLibrary();
  if (!api) throw EHttpError("HTTP client could not be created", 0);
  std::unique_ptr<CURL, void (*)(CURL*)> curl(api->EasyInit(), api->EasyCleanup);
  if (!curl) throw EHttpError("HTTP client could not be created", 0);
  const auto set = api->EasySetopt;
  TBody body;
  body.Limit = options.MaxBodyBytes;
  char error[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  set(c, CURLOPT_URL, url.c_str());
  const char* protocols = options.HttpsOnly ? "https" : "http,https";
  set(c, CURLOPT_PROTOCOLS_STR, protocols);
  set(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  set(c, CURLOPT_SSL_VERIFYPEER, 1L);
  set(c, CURLOPT_SSL_VERIFYHOST, 2L);
  set(c, CURLOPT_FOLLOWLOCATION, 1L);
  set(c, CURLOPT_MAXREDIRS, 5L);
  set(c, CURLOPT_CONNECTTIMEOUT, options.ConnectTimeoutSeconds);
  set(c, CURLOPT_TIMEOUT, options.TimeoutSeconds);
  set(c, CURLOPT_NOSIGNAL, 1L);
  set(c, CURLOPT_WRITEFUNCTION, &Collect);
  set(c, CURLOPT_WRITEDATA, &body);
  set(c, CURLOPT_ERRORBUFFER, error);
  if (options.Cancelled) {
    set(c, CURLOPT_NOPROGRESS, 0L);
    set(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    set(c, CURLOPT_XFERINFODATA, &options.Cancelled);
  }
  const CURLcode result = api->EasyPerform(c);
  if (body.TooLarge) throw EHttpError("HTTP answer of " + url + " is larger than the limit", 0);
  if (result != CURLE_OK)
    throw EHttpError("HTTP request to " + url + " failed: " + (error[0] ? error : api->EasyStrerror(result)), 0);
  long status = 0;
  api->EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299)
    throw EHttpError("HTTP request to " + url + " answered " + std::to_string(status), status);
  return std::move(body.Text);
}

std::string UrlEncode(std::string_view text) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace qv
