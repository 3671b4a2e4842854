// The messaging client's S/MIME service as this library installs it: the
// AS2 kind's certificates by CN from the store, and its document read back
// by the partner it was made for.
#include <gtest/gtest.h>

#include "messaging/smime_service.h"
#include "pki/pki_test_ca.h"
#include "config/identity_config.h"
#include "util/exceptions.h"

namespace qv {
namespace {

TEST(PKISMimeService, TheAs2DocumentIsSignedByOurCertificateAndOpenedByThePartner) {
  test::TTestCA ca("as2");
  auto previous = SetPassPhraseRequest([](const std::string&) { return std::string(); });
  SetPKISettings({ca.Store("alice", {"alice"}, {"bob"}).string(), "", ""});
  Ref<ISMimeService> service = GetSMimeService();
  EXPECT_EQ(dynamic_cast<TOpenSSLSMimeService*>(service.get()), nullptr) << "the store's service is installed";
  TSMimeMessage m;
  EXPECT_TRUE(service->FindCertificate("Bob Example", kCertForEncryption, m.EncryptionCertificate));
  EXPECT_TRUE(service->FindCertificate("Alice Example", kCertForSigning, m.SigningCertificate));
  std::string none;
  EXPECT_FALSE(service->FindCertificate("Bob Example", kCertForSigning, none)) << "not our key";
  EXPECT_FALSE(service->FindCertificate("", kCertForEncryption, none));
  EXPECT_FALSE(service->FindCertificate("Nobody", kCertForEncryption, none));
  m.Subject = "Quorvane PKI Secured HL7";
  m.AddText("Quorvane HL7 attached");
  m.AddAttachment("MSH|^~\\&|LAB", "query.hl7");
  const std::string document = service->BuildSignedAndEncrypted(m);
  EXPECT_NE(document.find("Subject: Quorvane PKI Secured HL7"), std::string::npos);

  SetPKISettings({ca.Store("bob", {"bob"}, {"alice"}).string(), "", ""});
  GetPKIInterface()->Reload();
  const TPKIReadMessage read = GetPKIInterface()->ReadSMime(document, true);
  EXPECT_EQ(read.signer, "Alice Example");
  EXPECT_EQ(read.text, "Quorvane HL7 attached");
  EXPECT_NE(read.mime.find("query.hl7"), std::string::npos);
  // As an answer it is the attachment, and only from the partner named.
  EXPECT_EQ(service->ReadSignedReply(document, "Alice Example", ""), "MSH|^~\\&|LAB");
  EXPECT_THROW(service->ReadSignedReply(document, "Bob Example", ""), EHL7EncryptionError);
  EXPECT_THROW(service->ReadSignedReply("MSH|^~\\&|LAB", "Alice Example", ""), EHL7EncryptionError);
  SetPKISettings({});
  GetPKIInterface()->Reload();
  SetPassPhraseRequest(previous);
}

}  // namespace
}  // namespace qv
