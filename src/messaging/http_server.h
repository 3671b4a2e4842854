// The HTTP server kind: HL7 and PIT text posted to HOSTNAME:PORT + PATH +
// "/hl7/" (or "/hl7/pit/"), signed and encrypted by the entry's engine, and
// the administration calls to "/hl7/admin?METHOD=...". A reply of content
// type "application/error" carries the server's exception and is raised
// here through the exception factory.
//
// A HOSTNAME written "https://host" is reached over TLS with the peer's
// certificate chain and host name checked. Passwords and the Authorization
// header never reach the log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "messaging/common_server.h"
#include "messaging/http_coms.h"

namespace qv {

// "http://host:port", or "https://host:port" for a host written with https.
std::string ServerBaseUrl(const std::string& host, int32_t port);
// True for an answer of media type "application/error": the server's
// exception, serialised.
bool IsErrorReply(const std::string& contentType);

class TBaseHTTPServer : public TCommonServer {
 public:
  TBaseHTTPServer(std::string name, Ref<IFramework> framework);

  void AdminQuery(const std::string& query, const std::string& clientName, THL7MessageType msgType,
                  std::string& reply) override;
  void SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) override;
  void SendPIT(const std::string& message, std::string& reply) override;
  virtual void EncryptedSend(const std::string& message, std::string& reply);
  virtual std::string GetURL();
  virtual void InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) = 0;

  TConnectionProperties& Properties() { return properties_; }

 protected:
  // Raises the exception an "application/error" reply carries.
  void CheckErrorReply(const std::string& reply);
  void LogSecurity(const std::string& text);
  void MonitoredSend(const std::string& message, std::string& reply);

  TConnectionProperties properties_;
  THL7MessageType msgType_ = daDOZ_A;
  Ref<IHttpComs> client_;
  bool pit_ = false;
};

class THTTPServer : public TBaseHTTPServer {
 public:
  THTTPServer(std::string name = {}, Ref<IFramework> framework = {});

  bool IsOnline() override;
  bool TestConnection() override;
  bool CheckOnline() override;
  virtual void GetAdminObject(Ref<IServerAdmin>& admin);
  void InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) override;
  virtual void AcquireClient();
  virtual void ReleaseClient();
};

// The administration calls; no instances.
class THL7HTTPAdminClient {
 public:
  // POST "ALL" to .../hl7/admin?METHOD=ALIVE within the ping time-out: true
  // only for the reply "OK". Every failure is logged and answers false.
  static bool HTTPServerAlive(const std::string& name, const std::string& host, int32_t port, const std::string& path);
  static void GetServerGnuPGKey(const std::string& host, int32_t port, const std::string& path, std::string& reply);
  static void GetServerGnuPGKeyName(const std::string& host, int32_t port, const std::string& path, std::string& reply);
  static void GetServerPGPKey(const std::string& host, int32_t port, const std::string& path, std::string& reply);
  static void GetServerKeyName(const std::string& host, int32_t port, const std::string& path, std::string& reply);
  static void GetServerPKIKeyName(const std::string& host, int32_t port, const std::string& path, std::string& reply);
  // An empty body is sent as "DUMMY"; always the Indy form.
  static void GeneralCall(const std::string& host, int32_t port, const std::string& path, const std::string& query,
                          const std::string& body, std::string& reply);
  static void CallWithBody(const std::string& host, int32_t port, const std::string& path, const std::string& query,
                           const std::string& body, std::string& reply);
};

class THttpAdminObject : public TebInterfacedObject, public IServerAdmin {
 public:
  THttpAdminObject(std::string host, std::string path, uint16_t port, std::string serverName)
      : host_(std::move(host)), port_(port), path_(std::move(path)), serverName_(std::move(serverName)) {}

  void UploadGnuPGKey(const std::string& keyName, const std::string& keyData, const std::string& clientName,
                      const std::string& phoneNumber, std::string& reply) override;
  bool IsAlive() override;
  void GetServerGnuPGKeyName(std::string& reply) override;
  void GetServerKeyName(std::string& reply) override;
  void GetServerPKIKeyName(std::string& reply) override;
  void GetServerGnuPGKey(std::string& reply) override;
  void GetServerGnuPGFingerprint(std::string& reply) override;
  void GetServerPGPKey(std::string& reply) override;
  void GetServerPGPFingerprint(std::string& reply) override;
  void UploadClientKey(const std::string& keyName, const std::string& keyData, const std::string& clientName,
                       const std::string& phoneNumber, std::string& reply) override;
  void RegisterPKIKey(const std::string& keyName, const std::string& clientName, const std::string& phoneNumber,
                      std::string& reply) override;
  bool OkToSendORU(const std::string& nameSpaceID, const std::string& universalID, const std::string& universalIDType,
                   int32_t version, const Ref<IHL7HD>& hd) override;

 private:
  std::string host_;
  uint16_t port_;
  std::string path_;
  std::string serverName_;
};

// "&KEYNAME=" k "&CLIENTNAME=" c "&PHONENUMBER=" p, the values form-encoded.
std::string KeyUploadQuery(const std::string& method, const std::string& keyName, const std::string& clientName,
                           const std::string& phoneNumber);

}  // namespace qv
