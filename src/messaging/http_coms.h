// The HTTP clients of the messaging client. Both go through libcurl and the
// socket pool; they differ in the headers they send and in how they read an
// answer, as the two clients the configuration chooses between always did:
// "INDY" sends Accept and Connection and takes Content-Type and
// Content-Encoding from the answer; "WININET" sends "Accept-Types", a given
// Content-Type and the extra header lines after a "Dummy-Header", and takes
// every answer header. Both refuse an answer of status 300 or more but 500
// with "text (code)": redirects are never followed.
//
// Addresses may be http or https; https always checks the peer's certificate
// chain and host name. A request gives up after 15 s without a connection
// or 120 s without data, and a whole request ends within the time-out given
// to Post, else within the default of 120 s (SetDefaultTimeout).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/framework.h"
#include "messaging/socket_pool.h"
#include "platform/interfaced.h"
#include "util/date_time.h"

namespace qv {

// A request's header settings; after the request, the answer's values.
class TConnectionProperties : public TObject {
 public:
  std::string Accept;
  int32_t StatusCode = 0;
  std::string AcceptEncoding;
  bool BasicAuthentication = false;
  std::string Connection;
  std::string ContentEncoding;
  std::string ContentType;
  int32_t ContentLength = 0;
  std::string Password;
  std::string Location;
  std::string Username;
  TDateTime Date = 0;
  std::string ETag;
  TDateTime Expires = 0;
  TDateTime LastModified = 0;
  std::vector<std::string> ExtraHeaders;
};

// The "WININET" request headers as name=value pairs, in order: Accept-Types,
// Accept-Encoding, Content-Encoding, Content-Type when set; "Dummy-Header" =
// "nothing\r\n" and the extra lines when there are any; Authorization with
// basic authentication.
std::vector<std::pair<std::string, std::string>> BuildHeaders(const TConnectionProperties& properties);

// An HTTP date (RFC 1123, RFC 850 or asctime) as local time; 0 when it does
// not read. Two-digit years below 80 are 20xx, others 19xx.
TDateTime ParseHttpDate(const std::string& text);

class IHttpComs : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4C42472E-6DB0-49E0-B5D3-DFB301A6D6E2}"};
  // Adds the client's connection to the pool's active list.
  virtual void Register() = 0;
  virtual void Disconnect() = 0;
  virtual void Unregister() = 0;
  virtual std::string Get(const std::string& url) = 0;
  virtual void ReadResponseHeaders() = 0;
  virtual TConnectionProperties& GetProperties() = 0;
  // A connection of the pool for the key (the server name).
  virtual void Acquire(const std::string& key) = 0;
  // Seconds for the whole request; 0: the default exchange limit.
  virtual void Post(const std::string& url, const std::string& request, std::string& reply, int32_t timeOut) = 0;
  virtual void Release(const std::string& key) = 0;
  virtual void ApplyProperties(const TConnectionProperties& properties) = 0;
};

// The transfer both clients share.
class TBaseComsObject : public TebInterfacedObject, public IHttpComs {
 public:
  ~TBaseComsObject() override;
  void Register() override;
  void Disconnect() override;
  void Unregister() override;
  std::string Get(const std::string& url) override;
  TConnectionProperties& GetProperties() override { return properties_; }
  void Acquire(const std::string& key) override;
  void Post(const std::string& url, const std::string& request, std::string& reply, int32_t timeOut) override;
  void Release(const std::string& key) override;
  void ApplyProperties(const TConnectionProperties& properties) override;

  // The answer of the last request.
  struct TAnswer {
    long Status = 0;
    std::string StatusText;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string RawHeaders;
    std::string Header(const std::string& name) const;
  };
  const TAnswer& LastAnswer() const { return answer_; }

  // The whole-exchange limit, in seconds, of a request whose Post gives
  // none (0: back to the default).
  static constexpr int32_t kDefaultExchangeSeconds = 120;
  static void SetDefaultTimeout(int32_t seconds);
  // A certificate file trusted instead of the system's authorities (tests).
  static void SetTrustedCertificates(const std::string& file);
  // The User-Agent sent unless set: the local application's universal ID
  // (the registrar's identity, "QvADLEdit:<version>"), "/", the client's
  // kind and, when MESSAGING/PRODUCT_WEB_ADDRESS is set, " (" address ")".
  void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }

 protected:
  // The request's header lines, "Name: value".
  virtual std::vector<std::string> RequestHeaders() = 0;
  // Raises for an answer this client refuses.
  virtual void CheckStatus() = 0;
  // "text (code)" for a status from lowest on, but 500.
  void RefuseStatusFrom(long lowest);
  std::string UserAgent() const;
  // "Indy" or "WinInet", for the User-Agent.
  virtual const char* ClientKind() const = 0;
  TConnectionProperties request_;
  TAnswer answer_;

 private:
  void Perform(const std::string& url, const std::string* body, std::string& reply, int32_t timeOut);
  std::shared_ptr<TPooledConnection> Connection();

  TConnectionProperties properties_;
  std::shared_ptr<TPooledConnection> connection_;
  bool registered_ = false;
  std::string userAgent_;
};

class TIndyHttpComs : public TBaseComsObject {
 public:
  void ReadResponseHeaders() override;

 protected:
  std::vector<std::string> RequestHeaders() override;
  void CheckStatus() override;
  const char* ClientKind() const override { return "Indy"; }
};

class TWinInetComs : public TBaseComsObject {
 public:
  void ReadResponseHeaders() override;
  // An Acquire does not reuse: the key is ignored.
  void Acquire(const std::string&) override { Register(); }
  void Release(const std::string&) override { Unregister(); }

 protected:
  std::vector<std::string> RequestHeaders() override;
  void CheckStatus() override;
  const char* ClientKind() const override { return "WinInet"; }
};

// GENERAL/HTTP_CLIENT_IMPLEMENTATION: exactly "WININET" gives the WinInet
// form, anything else the Indy form.
Ref<IHttpComs> CreateConfiguredHttpComs(const Ref<IFramework>& framework = {});

}  // namespace qv
