/*
 * Sends SOAP requests over HTTP and offers the HL7, admin and register calls built on them. A call
 * goes from a TSOAPAdminObject or a SoapSend method to a service of TRORemoteService, whose
 * channel posts the finished envelope in Dispatch and hands back the reply text. TdmRemClient
 * holds two channels but uses one at a time, and the target URL is state of the channel, so it has
 * to be set before a call. Settings are read once, in the constructor.
 */
#include "messaging/rem_client.h"

#include "config/framework_config.h"
#include "hl7/hl7_datatypes.h"
#include "messaging/common_server.h"
#include "messaging/http_server.h"
#include "messaging/soap_message.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {

// ---- TROHTTPChannel ----

TROHTTPChannel::TROHTTPChannel(Ref<IHttpComs> client, bool winInetForm, std::string userAgent)
    : client_(std::move(client)), winInetForm_(winInetForm), userAgent_(std::move(userAgent)) {
  // Tests the members, since both parameters have been moved from by now. With an empty agent, or
  // a client not derived from TBaseComsObject, the client keeps its own identity.
  if (auto* base = dynamic_cast<TBaseComsObject*>(client_.get()); base && !userAgent_.empty())
    base->SetUserAgent(userAgent_);
}

std::string TROHTTPChannel::Dispatch(const std::string& soapAction, const std::string& envelope) {
  // Refused before Register, so this exit has nothing to undo.
  if (TargetURL.empty()) throw EROSoapError("No target URL for the SOAP request");
  TConnectionProperties p;
  const char* const contentType = "text/xml; charset=utf-8";
  // The WinInet form sends a given Content-Type itself; the Indy form only
  // sends the extra lines.
  if (winInetForm_)
    p.ContentType = contentType;
  else
    p.ExtraHeaders.push_back(std::string("Content-Type: ") + contentType);
  // The action goes in double quotes: "urn:x" is sent as SOAPAction: "urn:x", and an empty action
  // still gives a pair of quotes.
  p.ExtraHeaders.push_back("SOAPAction: \"" + soapAction + "\"");
  client_->ApplyProperties(p);
  std::string reply;
  // Each Register is matched by one Unregister, on the normal path and in the handler alike; a new
  // exit between them must keep that pairing.
  client_->Register();
  try {
    client_->Post(TargetURL, envelope, reply, 0);
    client_->Disconnect();
  } catch (...) {
    client_->Unregister();
    // Rethrown as it came, so the caller sees the client's own exception type.
    throw;
  }
  client_->Unregister();
  return reply;
}

// ---- TdmRemClient ----

TdmRemClient::TdmRemClient(const Ref<IFramework>& framework)
    : framework_(framework ? framework : MessagingFramework()) {
  indy_ = std::make_unique<TROHTTPChannel>(MakeRef<TIndyHttpComs>(), false);
  // The WinInet channel names itself "Quorvane", as the SOAP servers know it;
  // the Indy channel sends the HTTP clients' identity.
  winInet_ = std::make_unique<TROHTTPChannel>(MakeRef<TWinInetComs>(), true, "Quorvane");
  // Both arguments belong to this object, and the service starts on the Indy channel, matching
  // useWinInet_ = false. The service is declared after them in the class and so is destroyed
  // first.
  service_ = std::make_unique<TRORemoteService>(message_, *indy_);
  // The handler captures this, so the object must stay at one address; its unique_ptr members
  // already rule out copying.
  message_.OnEnvelopeComplete = [this](const std::string& envelope) { SOAPEnvelopeComplete(envelope); };
  std::string kind = "INDY";
  try {
    // Read first, so a failure in the later reads leaves the chosen kind in force, while a failure
    // here leaves "INDY".
    kind = CreateFrameworkConfig(framework_)->GetGeneralConfig()->GetHTTPClientImplementation();
    Ref<IebGlobalStorage> global = framework_->GetGlobalStorage();
    message_.NameSpace = global->ReadString("MESSAGING", "SOAP_NAMESPACE", message_.NameSpace);
    message_.SoapAction = global->ReadString("MESSAGING", "SOAP_ACTION", message_.SoapAction);
  } catch (const std::exception&) {
    // Without settings: the defaults.
  }
  // An exact match: any other text, "wininet" included, stays with Indy.
  if (kind == "WININET") SetUseWinInet(true);
}

TdmRemClient::~TdmRemClient() = default;

void TdmRemClient::SetUseWinInet(bool value) {
  if (value == useWinInet_) return;
  useWinInet_ = value;
  // useWinInet_ must change first, because Channel() picks by it. The URL is not carried over: one
  // set before the switch stays with the old channel, so set it again afterwards.
  service_->SetChannel(Channel());
}

std::string TdmRemClient::GetTargetURL() const { return useWinInet_ ? winInet_->TargetURL : indy_->TargetURL; }
void TdmRemClient::SetTargetURL(const std::string& url) { Channel().TargetURL = url; }

Ref<IHL7> TdmRemClient::HL7() { return service_->GetService<IHL7>(); }
Ref<IHL7Admin> TdmRemClient::HL7Admin() {
  // Checked here before the service is even requested; for the other two services an empty URL is
  // refused in Dispatch.
  Assert(!GetTargetURL().empty(), "The SOAP client has no target URL");
  return service_->GetService<IHL7Admin>();
}
Ref<IHL7Register> TdmRemClient::HL7Register() { return service_->GetService<IHL7Register>(); }

std::string TdmRemClient::SoapSendHL7(const std::string& url, const std::string& message) {
  // The URL stays set after the call, so a later HL7() call on this object goes to the same
  // server.
  SetTargetURL(url);
  return HL7()->SendHL7Message(message);
}
std::string TdmRemClient::SoapSendPIT(const std::string& url, const std::string& pit) {
  SetTargetURL(url);
  return HL7()->SendPITMessage(pit);
}
bool TdmRemClient::SoapServerAlive(const std::string& url) {
  SetTargetURL(url);
  return HL7()->ServerAlive();
}

void TdmRemClient::SOAPEnvelopeComplete(const std::string& envelope) {
  try {
    Ref<IebLog> log = framework_->GetLog();
    // The level is tested first, so the envelope is masked only when it will be logged.
    if (log && log->GetLevel() >= 3) log->LogMessage(3, "SOAP Message", MaskSoapPasswords(envelope));
  } catch (const std::exception&) {
    // The log never stops a request.
  }
}

// ---- TSOAPAdminObject ----

// A host written "https://host" is reached over TLS, as the HTTP kind does.
std::string SOAPTargetURL(const std::string& host, const std::string& path, uint16_t port) {
  return ServerBaseUrl(host, port) + ToUrlPath(path) + "/SOAP/";
}

TSOAPAdminObject::TSOAPAdminObject(const std::string& host, const std::string& path, uint16_t port,
                                   const Ref<IFramework>& framework)
    : client_(framework) {
  // Reaches only the channel that the client's constructor selected from the settings.
  client_.SetTargetURL(SOAPTargetURL(host, path, port));
}

void TSOAPAdminObject::UploadGnuPGKey(const std::string& keyName, const std::string& keyData,
                                      const std::string& clientName, const std::string& phoneNumber,
                                      std::string& reply) {
  // The reply is assigned only once the call has returned; if it raises, the caller's string keeps
  // its old text.
  reply = client_.HL7Register()->RegisterGNUPGKey(keyName, keyData, clientName, phoneNumber);
}
// Asks the admin service, unlike SoapServerAlive, which asks the HL7 service. An exception is not
// turned into false here.
bool TSOAPAdminObject::IsAlive() { return client_.HL7Admin()->Active(); }
void TSOAPAdminObject::GetServerGnuPGKeyName(std::string& reply) { reply = client_.HL7Admin()->PublicKeyName_GNUPG(); }
void TSOAPAdminObject::GetServerKeyName(std::string& reply) { reply = client_.HL7Admin()->PublicKeyName_PGP(); }
void TSOAPAdminObject::GetServerPKIKeyName(std::string& reply) { reply = client_.HL7Admin()->PublicKeyName_PKI(); }
void TSOAPAdminObject::GetServerGnuPGKey(std::string& reply) { reply = client_.HL7Admin()->PublicKey_GNUPG(); }
void TSOAPAdminObject::GetServerGnuPGFingerprint(std::string& reply) {
  reply = client_.HL7Admin()->PublicKey_GNUPG_FingerPrint();
}
void TSOAPAdminObject::GetServerPGPKey(std::string& reply) { reply = client_.HL7Admin()->PublicKey_PGP(); }
void TSOAPAdminObject::GetServerPGPFingerprint(std::string& reply) {
  reply = client_.HL7Admin()->PublicKey_PGP_FingerPrint();
}
void TSOAPAdminObject::UploadClientKey(const std::string& keyName, const std::string& keyData,
                                       const std::string& clientName, const std::string& phoneNumber,
                                       std::string& reply) {
  // Registers a PGP key; UploadGnuPGKey is the counterpart for GnuPG.
  reply = client_.HL7Register()->RegisterPGPKey(keyName, keyData, clientName, phoneNumber);
}
void TSOAPAdminObject::RegisterPKIKey(const std::string& keyName, const std::string& clientName,
                                      const std::string& phoneNumber, std::string& reply) {
  // Only the key's name is sent, no key data.
  reply = client_.HL7Register()->RegisterPKIKey(keyName, clientName, phoneNumber);
}
bool TSOAPAdminObject::OkToSendORU(const std::string& nameSpaceID, const std::string& universalID,
                                   const std::string& universalIDType, int32_t version, const Ref<IHL7HD>& hd) {
  HD authority;
  if (hd) {
    authority.NamespaceID = hd->GetNameSpaceID();
    authority.UniversalID = hd->GetUniversalID();
    authority.UniversalIDType = hd->GetUniversalIDType();
  }
  // Without hd the request still goes out, with an authority whose fields were never filled in.
  return client_.HL7Register()->SetupConnectionForPractice(nameSpaceID, universalID, universalIDType, version,
                                                           authority);
}

}  // namespace qv
