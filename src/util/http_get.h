// Plain HTTP(S) GET through libcurl, for fetching documents by address.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

class EHttpError : public std::runtime_error {
 public:
  EHttpError(const std::string& message, long status) : std::runtime_error(message), Status(status) {}
  // The HTTP status of a refused request; 0 when no answer came.
  long Status;
};

struct THttpOptions {
  long ConnectTimeoutSeconds = 10;
  // The whole transfer, connection included.
  long TimeoutSeconds = 60;
  // A larger body is refused rather than held in memory.
  int64_t MaxBodyBytes = 64 * 1024 * 1024;
  // Only https, redirects included, with the peer's certificate and host
  // name checked (downloads of programs).
  bool HttpsOnly = false;
  // Asked while the transfer runs; true ends it with an EHttpError.
  std::function<bool()> Cancelled;
};

// The body of a successful (2xx) answer. Raises EHttpError for a transport
// failure, a time-out, an oversized body, a cancel or any other status. Only
// http and https addresses are fetched; a redirect is followed (at most
// five) only to the same scheme, host and port, and refused otherwise. The
// time-out holds for the whole fetch, redirects included.
std::string HttpGet(const std::string& url, const THttpOptions& options = {});

// While it lives, every HttpGet on the thread that made it also ends when
// the check answers true (a background job's Cancel). Scopes nest; the
// innermost is asked.
class THttpCancelScope {
 public:
  explicit THttpCancelScope(std::function<bool()> cancelled);
  ~THttpCancelScope();
  THttpCancelScope(const THttpCancelScope&) = delete;
  THttpCancelScope& operator=(const THttpCancelScope&) = delete;

 private:
  std::function<bool()> cancelled_;
  const std::function<bool()>* outer_;
};

// Percent-encodes every byte but the unreserved characters of RFC 3986, so
// a value can be put into a query string.
std::string UrlEncode(std::string_view text);

// The form encoding of a value in an administration query or a report's
// address: letters, digits and ! $ ' ( ) * - . @ _ stay, a blank becomes
// "+", every other byte "%" and two lower-case hexadecimal digits.
std::string FormEncode(std::string_view text);

}  // namespace qv
