/*
 * Sends HL7 messages to remote servers in two ways, by remote call or as AS2 posts, while a third
 * server kind refuses to send. In the AS2 kind, EncryptedSend notes the message's control ID and
 * hands the message to the base class, then checks that the reply acknowledges it. Its
 * InternalSendMessage wraps the request in a signed and encrypted document, puts the AS2 header
 * lines into the shared properties_, posts through the base class and unwraps the signed answer.
 * The S/MIME work at both ends runs under one lock, which is free during the exchange itself.
 */
#include "messaging/soap_server.h"

#include <ctime>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "messaging/rem_client.h"
#include "messaging/smime_service.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// "ddd, dd mmm yyyy hh:nn:ss " in local time, no zone.
std::string AS2Date() {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The tm fields count from zero or from 1900, so tm_mon 0 picks "Jan" and tm_year 124 prints as
  // 2024. localtime_r fills the local t, so concurrent sends do not share a result buffer.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d ", days[t.tm_wday], t.tm_mday, months[t.tm_mon],
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

// A setting that cannot be read counts as empty: a storage error leaves a header or mail field
// blank instead of ending the send.
std::string GlobalSetting(const Ref<IFramework>& framework, const char* key) {
  try {
    return framework->GetGlobalStorage()->ReadString("AS2", key, "");
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// ---- TSOAPServer ----

TSOAPServer::TSOAPServer(std::string name, Ref<IFramework> framework)
    : TBaseHTTPServer(std::move(name), std::move(framework)) {
  summaryFrame_ = "TfraSOAPServerSummary";
}

std::string TSOAPServer::GetURL() { return SOAPTargetURL(Host(), path_, static_cast<uint16_t>(port_)); }

void TSOAPServer::InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) {
  TdmRemClient client(framework_);
  // pit_ picks the remote call, and the client lives for this one message only.
  reply = pit_ ? client.SoapSendPIT(url, request) : client.SoapSendHL7(url, request);
}

// An inactive entry is off line at once, without IsServerOnline being asked.
bool TSOAPServer::IsOnline() { return active_ && IsServerOnline(name_); }

// Unlike CheckOnline, this has no handler of its own: an exception from the test reaches the
// caller.
bool TSOAPServer::TestConnection() { return THL7HTTPAdminClient::HTTPServerAlive(name_, Host(), port_, path_); }

// A server that cannot be reached is off line: the failure goes to the log.
bool TSOAPServer::CheckOnline() {
  try {
    TdmRemClient client(framework_);
    return client.SoapServerAlive(GetURL());
  } catch (const std::exception& e) {
    // The log may itself fail. That error is dropped, so the caller still gets false instead of an
    // exception.
    try {
      framework_->GetLog()->LogException(e);
    } catch (...) {
    }
    return false;
  }
}

void TSOAPServer::GetAdminObject(Ref<IServerAdmin>& admin) {
  admin = MakeRef<TSOAPAdminObject>(Host(), path_, static_cast<uint16_t>(port_), framework_);
}

// ---- TNexusServer ----

TNexusServer::TNexusServer(std::string name, Ref<IFramework> framework)
    : TBaseHTTPServer(std::move(name), std::move(framework)) {
  summaryFrame_ = "TfraNexusServerSummary";
}

void TNexusServer::InternalSendMessage(const std::string&, const std::string&, std::string&) {
  ExceptionFactory().RaiseError<EHL7UnknownMethod>(this, "NEXUS not implemented");
}

bool TNexusServer::IsOnline() { return active_ && IsServerOnline(name_); }

// ---- TAS2HTTPServer ----

TAS2HTTPServer::TAS2HTTPServer(std::string name, Ref<IFramework> framework)
    : THTTPServer(std::move(name), std::move(framework)) {
  summaryFrame_ = "TfraAS2ServerSummary";
}

// The AS2 names live in the same section as the settings of the base class, found through name_.
// SaveSettings must write the same two keys, or the names are lost on the next load.
void TAS2HTTPServer::LoadSettings(IebStorage& storage) {
  THTTPServer::LoadSettings(storage);
  as2From_ = storage.ReadString(SectionName(name_), "AS2FROMNAME", "");
  as2To_ = storage.ReadString(SectionName(name_), "AS2TONAME", "");
}

void TAS2HTTPServer::SaveSettings(IebStorage& storage) {
  THTTPServer::SaveSettings(storage);
  storage.WriteString(SectionName(name_), "AS2FROMNAME", as2From_);
  storage.WriteString(SectionName(name_), "AS2TONAME", as2To_);
}

// AS2-To carries the from name and AS2-From the to name, as the peers
// that read these entries expect.
std::vector<std::string> TAS2HTTPServer::AS2HeaderLines() {
  const std::string from = FilterPrintableChars(as2From_);
  const std::string to = FilterPrintableChars(as2To_);
  // With from name A and to name B this gives an ID ending in "@A_B", "AS2-To: A" and "AS2-From:
  // B", while the subject reads "from A to B". Each call makes a new GUID, so call this once per
  // send.
  return {"Message-ID: <" + NewGuidText() + "@" + from + "_" + to + ">",
          "AS2-Version: 1.1",
          "AS2-To: " + from,
          "AS2-From: " + to,
          "Subject: AS2 Message from " + from + " to " + to,
          "Date: " + AS2Date(),
          "From: " + FilterPrintableChars(GlobalSetting(framework_, "CLIENT_MAILBOX")),
          "Disposition-Notification-To: " + FilterPrintableChars(GlobalSetting(framework_, "RECEIPT_MAILBOX")),
          "Receipt-Delivery-Option: " + receiptDelivery_,
          "Disposition-notification-options: signed-receipt-protocol=optional,pkcs7-signature; "
          "signed-receipt-micalg=optional,sha-256"};
}

// The certificates are looked for before a connection is taken: without
// them nothing is sent.
void TAS2HTTPServer::EncryptedSend(const std::string& message, std::string& reply) {
  std::string controlID, fileControlID, trigger, type, date;
  try {
    // The control ID is read from the plain message before the send, for the comparison with the
    // reply afterwards. A PIT message skips both steps.
    if (!pit_) THL7ComboBase::GetMessageSummary(message, controlID, fileControlID, trigger, type, date);
  } catch (const EHL7Exception&) {
    // No control ID: no answer acknowledges it.
  }
  THTTPServer::EncryptedSend(message, reply);
  if (pit_ || message.empty()) return;
  // Delivered means acknowledged: an answer for another message is none.
  THL7ComboBase combo;
  combo.SetMessageText(reply);
  combo.CheckAcknowledges(controlID);
}

void TAS2HTTPServer::InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) {
  std::string document, partner, own;
  {
    // The lock covers only the building of the document. Holding it through the HTTP exchange
    // would make other S/MIME work wait for this peer.
    TSMimeLock lock(SMimeLock());
    Ref<ISMimeService> pki = GetSMimeService();
    TSMimeMessage m;
    // key_ names the partner's certificate and signingKey_ our own. If either is missing the send
    // ends here, before client_ and properties_ are touched.
    if (!pki->FindCertificate(key_, kCertForEncryption, m.EncryptionCertificate))
      ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "No Encryption Certificate");
    if (!pki->FindCertificate(signingKey_, kCertForSigning, m.SigningCertificate))
      ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "No Signing Certificate");
    m.Subject = std::string("Quorvane PKI Secured ") + "HL7";
    m.Sender = GlobalSetting(framework_, "SMIME_SENDER");
    m.Recipient = GlobalSetting(framework_, "SMIME_RECIPIENT");
    m.AddText(std::string("Quorvane ") + "HL7" + " attached");
    m.AddAttachment(request, "query.hl7");
    document = pki->BuildSignedAndEncrypted(m);
    // Both certificates are copied out because m ends with this block, and the answer is read with
    // them later.
    partner = m.EncryptionCertificate;
    own = m.SigningCertificate;
  }
  // Made on the first send and then kept. It must exist before the header lines are put together,
  // since its type decides whether a Content-Type line is added.
  if (!client_) client_ = CreateConfiguredHttpComs(framework_);
  properties_.BasicAuthentication = false;
  properties_.ContentType = "application/PKCS7-signature";
  // One set of the AS2 lines per send: the previous send's go first.
  std::vector<std::string>& extra = properties_.ExtraHeaders;
  // The entry's own lines are counted on the first send only. With 2 of its own, the list grows to
  // 12, or 13 with the Content-Type line; the next send cuts it back to 2 and adds a new set.
  // Counting again later would take the old AS2 lines for the entry's own.
  if (!as2LinesAdded_) ownExtraHeaders_ = extra.size();
  if (extra.size() > ownExtraHeaders_) extra.resize(ownExtraHeaders_);
  for (std::string& line : AS2HeaderLines()) extra.push_back(std::move(line));
  // The Indy form sends no Content-Type of its own.
  if (dynamic_cast<TIndyHttpComs*>(client_.get())) extra.push_back("Content-Type: " + properties_.ContentType);
  as2LinesAdded_ = true;
  std::string answer;
  THTTPServer::InternalSendMessage(url, document, answer);
  // Tested after the exchange. An error reply goes back as received, because ReadSignedReply
  // accepts nothing but a signed document.
  if (IsErrorReply(properties_.ContentType)) {
    reply = answer;
    return;
  }
  // The answer counts only signed by the partner (and decrypted when it is
  // encrypted for us).
  TSMimeLock lock(SMimeLock());
  reply = GetSMimeService()->ReadSignedReply(answer, partner, own);
}

}  // namespace qv
