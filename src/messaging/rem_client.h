// The SOAP side of a server entry of the SOAP kind: TdmRemClient owns the
// message setup, the two HTTP channels (the "INDY" and "WININET" client
// forms, as GENERAL/HTTP_CLIENT_IMPLEMENTATION chooses) and the remote
// service component, and makes the HL7 calls the entry needs;
// TSOAPAdminObject is the entry's administration object over the HL7Admin
// and HL7Register services.
//
// The namespace and SOAPAction of the requests are settings of the
// messaging section (SOAP_NAMESPACE, SOAP_ACTION; see TROSoapMessage for
// the defaults). At log level 3 and up every request envelope is logged,
// its password elements masked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/framework.h"
#include "messaging/hl7_connect.h"
#include "messaging/http_coms.h"
#include "messaging/remote_services.h"

namespace qv {

// Posts envelopes through one HTTP client to the target URL; a transport
// or HTTP error raises from the client, a Fault from the reply.
class TROHTTPChannel : public IROTransportChannel {
 public:
  TROHTTPChannel(Ref<IHttpComs> client, bool winInetForm, std::string userAgent = {});
  std::string Dispatch(const std::string& soapAction, const std::string& envelope) override;
  std::string TargetURL;
  const Ref<IHttpComs>& Client() const { return client_; }
  const std::string& UserAgent() const { return userAgent_; }

 private:
  Ref<IHttpComs> client_;
  bool winInetForm_;
  std::string userAgent_;
};

class TdmRemClient {
 public:
  explicit TdmRemClient(const Ref<IFramework>& framework = {});
  ~TdmRemClient();

  bool GetUseWinInet() const { return useWinInet_; }
  void SetUseWinInet(bool value);
  std::string GetTargetURL() const;
  void SetTargetURL(const std::string& url);
  TROHTTPChannel& Channel() { return useWinInet_ ? *winInet_ : *indy_; }
  TROSoapMessage& Message() { return message_; }

  Ref<IHL7> HL7();
  // Requires a target URL (assertion).
  Ref<IHL7Admin> HL7Admin();
  Ref<IHL7Register> HL7Register();

  std::string SoapSendHL7(const std::string& url, const std::string& message);
  std::string SoapSendPIT(const std::string& url, const std::string& pit);
  bool SoapServerAlive(const std::string& url);

  // Logs the envelope at level 3 when the log's level is 3 or more.
  void SOAPEnvelopeComplete(const std::string& envelope);

 private:
  Ref<IFramework> framework_;
  TROSoapMessage message_;
  std::unique_ptr<TROHTTPChannel> indy_;
  std::unique_ptr<TROHTTPChannel> winInet_;
  std::unique_ptr<TRORemoteService> service_;
  bool useWinInet_ = false;
};

// "http://" host ":" port + the path in URL form + "/SOAP/" ("https://" for
// a host written with https).
std::string SOAPTargetURL(const std::string& host, const std::string& path, uint16_t port);

class TSOAPAdminObject : public TebInterfacedObject, public IServerAdmin {
 public:
  TSOAPAdminObject(const std::string& host, const std::string& path, uint16_t port, const Ref<IFramework>& framework = {});
  TdmRemClient& Client() { return client_; }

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
  // The certificate authority's three fields, empty without one.
  bool OkToSendORU(const std::string& nameSpaceID, const std::string& universalID, const std::string& universalIDType,
                   int32_t version, const Ref<IHL7HD>& hd) override;

 private:
  TdmRemClient client_;
};

}  // namespace qv
