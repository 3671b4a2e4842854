// Three server kinds over the HTTP machinery of http_server.h: the SOAP
// kind calls the HL7 remote service (rem_client.h); the AS2 kind posts the
// encrypted message inside a signed and encrypted S/MIME document with the
// AS2 1.1 header lines; the Nexus kind is a placeholder that refuses.
#pragma once

#include <cstdint>
#include <string>

#include "messaging/http_server.h"

namespace qv {

class TSOAPServer : public TBaseHTTPServer {
 public:
  TSOAPServer(std::string name = {}, Ref<IFramework> framework = {});
  // "http://" HOSTNAME ":" PORT + PATH in URL form + "/SOAP/" (https for a
  // HOSTNAME written "https://host").
  std::string GetURL() override;
  void InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) override;
  bool IsOnline() override;
  // The HTTP administration test of the same host and port.
  bool TestConnection() override;
  // The remote service's ServerAlive.
  bool CheckOnline() override;
  void GetAdminObject(Ref<IServerAdmin>& admin);
};

class TNexusServer : public TBaseHTTPServer {
 public:
  TNexusServer(std::string name = {}, Ref<IFramework> framework = {});
  // Raises EHL7UnknownMethod "NEXUS not implemented".
  void InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) override;
  bool IsOnline() override;
  bool TestConnection() override { return false; }
  bool CheckOnline() override { return TestConnection(); }
  void GetAdminObject(Ref<IServerAdmin>& admin) { admin = nullptr; }
};

// The entry's AS2 names and the mailboxes of the request (global settings
// AS2/CLIENT_MAILBOX, AS2/RECEIPT_MAILBOX, AS2/SMIME_SENDER and
// AS2/SMIME_RECIPIENT, empty by default: the deployment's).
class TAS2HTTPServer : public THTTPServer {
 public:
  TAS2HTTPServer(std::string name = {}, Ref<IFramework> framework = {});
  void LoadSettings(IebStorage& storage) override;
  void SaveSettings(IebStorage& storage) override;
  bool IsOnline() override { return true; }
  bool TestConnection() override { return true; }
  bool CheckOnline() override { return true; }
  // The reply must acknowledge the message sent (MSA-2 its MSH-10).
  void EncryptedSend(const std::string& message, std::string& reply) override;
  // The answer must be S/MIME signed by the certificate named KEY (and is
  // decrypted when encrypted); the signed content is the reply.
  void InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) override;

  std::string GetAS2FromName() const { return as2From_; }
  void SetAS2FromName(const std::string& v) { as2From_ = v; }
  std::string GetAS2ToName() const { return as2To_; }
  void SetAS2ToName(const std::string& v) { as2To_ = v; }
  std::string GetReceiptDeliveryOption() const { return receiptDelivery_; }

  // The ten AS2 header lines of a request made now.
  std::vector<std::string> AS2HeaderLines();

 private:
  std::string as2From_, as2To_, receiptDelivery_;
  // How many extra header lines the entry had before this send's ten.
  size_t ownExtraHeaders_ = 0;
  bool as2LinesAdded_ = false;
};

}  // namespace qv
