/*
 * Fetches a body over HTTP or HTTPS through a table of libcurl functions. HttpGet sets up one
 * handle, then runs one transfer per address in a loop, following a redirect itself once its
 * origin equals that of the first address. During a transfer libcurl calls back into Collect,
 * which gathers the body, and into Progress, which asks the cancel checks. THttpCancelScope hands
 * its check over through a per-thread pointer, so code between it and HttpGet need not pass it on.
 * The two encoders stand apart from this.
 */
#include "util/http_get.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>

#include "util/curl_library.h"

namespace qv {

namespace {

struct TBody {
  std::string Text;
  int64_t Limit = 0;
  bool TooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl stop with a write error; TooLarge tells
// HttpGet the real reason. With a limit of 10 and 8 bytes held, a piece of 2 is taken and a piece
// of 3 ends the transfer.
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

// The cancel checks a transfer asks: the request's own and the thread's.
struct TCancelChecks {
  const std::function<bool()>* Own = nullptr;
  const std::function<bool()>* Thread = nullptr;
  // An empty std::function throws when called, so both the pointer and the function behind it are
  // tested first.
  bool operator()() const { return (Own && *Own && (*Own)()) || (Thread && *Thread && (*Thread)()); }
};

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return (*static_cast<const TCancelChecks*>(user))() ? 1 : 0;  // non-zero aborts the transfer
}

// The check of the innermost live scope on this thread, null outside any scope.
thread_local const std::function<bool()>* gThreadCancel = nullptr;

constexpr long kMaxRedirects = 5;

// Scheme, host and port (the scheme's default when none is written), in
// lower case, as libcurl reads the address; empty when it cannot.
std::string Origin(const TCurlLibrary& api, const std::string& url) {
  std::unique_ptr<CURLU, void (*)(CURLU*)> u(api.Url(), api.UrlCleanup);
  if (!u || api.UrlSet(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  std::string origin;
  for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
    char* text = nullptr;
    if (api.UrlGet(u.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text) return {};
    for (const char* c = text; *c; ++c) origin += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
    origin += '|';
    // The text belongs to libcurl's allocator, so it goes back through its own free function once
    // copied.
    api.Free(text);
  }
  return origin;
}

}  // namespace

THttpCancelScope::THttpCancelScope(std::function<bool()> cancelled)
    : cancelled_(std::move(cancelled)), outer_(gThreadCancel) {
  // Points into this object, which is therefore not copyable. Scopes must end in the reverse order
  // of their making, on the same thread, or the restored pointer is the wrong one.
  gThreadCancel = &cancelled_;
}

THttpCancelScope::~THttpCancelScope() { gThreadCancel = outer_; }

std::string HttpGet(const std::string& url, const THttpOptions& options) {
  const TCurlLibrary* api = CurlLibrary();
  if (!api) throw EHttpError("HTTP client could not be created", 0);
  std::unique_ptr<CURL, void (*)(CURL*)> curl(api->EasyInit(), api->EasyCleanup);
  if (!curl) throw EHttpError("HTTP client could not be created", 0);
  const auto set = api->EasySetopt;
  // The handle keeps the addresses of body, error and the cancel checks, so these live outside the
  // loop and serve each transfer.
  TBody body;
  body.Limit = options.MaxBodyBytes;
  char error[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  const char* protocols = options.HttpsOnly ? "https" : "http,https";
  set(c, CURLOPT_PROTOCOLS_STR, protocols);
  set(c, CURLOPT_SSL_VERIFYPEER, 1L);
  set(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Redirects are followed here, each checked: only to the same scheme,
  // host and port, so that another host's answer is never taken for this
  // one's.
  set(c, CURLOPT_FOLLOWLOCATION, 0L);
  set(c, CURLOPT_CONNECTTIMEOUT, options.ConnectTimeoutSeconds);
  set(c, CURLOPT_NOSIGNAL, 1L);
  set(c, CURLOPT_WRITEFUNCTION, &Collect);
  set(c, CURLOPT_WRITEDATA, &body);
  set(c, CURLOPT_ERRORBUFFER, error);
  const TCancelChecks cancelled{&options.Cancelled, gThreadCancel};
  // libcurl leaves progress calls off by default; they are switched on when there is a check to
  // ask.
  if (options.Cancelled || gThreadCancel) {
    set(c, CURLOPT_NOPROGRESS, 0L);
    set(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    set(c, CURLOPT_XFERINFODATA, &cancelled);
  }
  // Taken from the caller's address and not renewed, so later redirects are measured against the
  // first host too.
  const std::string origin = Origin(*api, url);
  // The time limit holds for the whole fetch, redirects included.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.TimeoutSeconds);
  std::string address = url;
  for (long redirects = 0;; ++redirects) {
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // Zero would mean "no limit" to libcurl, so a used-up budget has to end here. With 60 seconds
    // allowed and 2 spent on a redirect, the next transfer gets about 58000 ms.
    if (left <= 0) throw EHttpError("HTTP request to " + url + " failed: timed out", 0);
    // The answer to a redirect may have had a body of its own, which must not precede the final
    // one.
    body.Text.clear();
    error[0] = 0;
    set(c, CURLOPT_URL, address.c_str());
    set(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    const CURLcode result = api->EasyPerform(c);
    // Asked before the result, which for an oversized body is just a general write error.
    if (body.TooLarge) throw EHttpError("HTTP answer of " + url + " is larger than the limit", 0);
    if (result == CURLE_ABORTED_BY_CALLBACK) throw EHttpError("HTTP request to " + url + " was cancelled", 0);
    if (result != CURLE_OK)
      throw EHttpError("HTTP request to " + url + " failed: " + (error[0] ? error : api->EasyStrerror(result)), 0);
    long status = 0;
    api->EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    api->EasyGetinfo(c, CURLINFO_REDIRECT_URL, &location);
    // A 3xx answer without a target falls through to the status check and raises there.
    if (status >= 300 && status <= 399 && location && *location) {
      // Copied because the pointer belongs to the handle and does not outlast its next use.
      const std::string next = location;
      // Two unreadable addresses both give an empty origin and would compare equal, hence the
      // separate test.
      if (origin.empty() || Origin(*api, next) != origin)
        throw EHttpError("HTTP request to " + url + " was redirected to another host, which is not followed: " + next,
                         status);
      // The counter holds the redirects already followed: five pass, and the sixth raises.
      if (redirects >= kMaxRedirects) throw EHttpError("HTTP request to " + url + " was redirected too often", status);
      address = next;
      continue;
    }
    if (status < 200 || status > 299)
      throw EHttpError("HTTP request to " + url + " answered " + std::to_string(status), status);
    return std::move(body.Text);
  }
}

// "a b/c" becomes "a+b%2fc". Bytes are taken as unsigned, so that one above 127 still gives a
// valid index into the digits.
std::string FormEncode(std::string_view text) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::string_view("!$'()*-.@_").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Differs from FormEncode in the blank and the digits: "a b/c" becomes "a%20b%2Fc". Text beyond
// ASCII is encoded byte by byte, so a UTF-8 "é" gives "%C3%A9".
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
