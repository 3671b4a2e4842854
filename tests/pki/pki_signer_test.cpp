// Result signatures: an OBR group's signature observation checked once, its
// outcome logged, the report going on either way.
#include <gtest/gtest.h>

#include "config/identity_config.h"
#include "editing/editing_model_base.h"
#include "editing/model_orx_adapter.h"
#include "framework/thread_test_support.h"
#include "pki/pki_signer.h"
#include "pki/pki_test_ca.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ReadFile;
using test::WriteFile;

class PKISignerTest : public test::ReportingTest {
 protected:
  static void SetUpTestSuite() {
    ca_ = new test::TTestCA("signer");
    WriteFile(ca_->Dir() / "content.txt", "Haemoglobin 140 g/L");
    ASSERT_EQ(ca_->Run({"openssl", "cms", "-sign", "-nodetach", "-binary", "-md", "sha256", "-outform", "DER", "-in",
                        ca_->Path("content.txt"), "-signer", ca_->Path("alice.crt"), "-inkey", ca_->Path("alice.key"),
                        "-out", ca_->Path("signature.der")}),
              0);
    SetPKISettings({ca_->Store("reader", {}, {}).string(), "", ""});
  }
  static void TearDownTestSuite() {
    SetPKISettings({});
    delete ca_;
  }

  // A result whose second observation is the signature.
  void AddSignature(const std::string& code, const std::string& der) {
    model_.GetOBXItem(0)->SetValue_Type("ST");
    model_.GetOBXItem(0)->AddObservation_Value("140");
    Ref<IOBX> sig = model_.GetOBXItem(1);
    sig->SetValue_Type("ED");
    sig->GetObservation_Identifier()->SetIdentifier(code);
    sig->AddObservation_Value(Base64Encode(der));
  }
  std::vector<std::string> Logged() {
    std::vector<std::string> texts;
    for (const auto& e : report_->Of("message"))
      if (e.name == "PKI") texts.push_back(e.text);
    return texts;
  }

  static test::TTestCA* ca_;
  THL7EditingModelBase model_;
};

test::TTestCA* PKISignerTest::ca_ = nullptr;

TEST_F(PKISignerTest, TheRegisteredSignerChecksASignatureOnce) {
  AddSignature("Qv_SIGNATURE_V1", ReadFile(ca_->Dir() / "signature.der"));
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model_.GetORXAdapter());
  orx->SetOBXIndex(0);
  GetPKISigner()->ProcessSignatures(*orx);
  EXPECT_TRUE(orx->GetOBR()->GetPKIProcessed());
  EXPECT_EQ(orx->GetOBXIndex(), 0);  // the cursor stays where it was
  EXPECT_EQ(Logged(), (std::vector<std::string>{"The result signature of Alice Example holds"}));
  GetPKISigner()->ProcessSignatures(*orx);  // marked: not processed again
  EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(PKISignerTest, AnAlteredSignatureIsLoggedAndTheResultStillShows) {
  std::string der = ReadFile(ca_->Dir() / "signature.der");
  const size_t at = der.find("140 g/L");
  ASSERT_NE(at, std::string::npos);
  der[at] = '9';
  AddSignature("AUSETAV1", der);
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model_.GetORXAdapter());
  EXPECT_NO_THROW(GetPKISigner()->ProcessSignatures(*orx));
  EXPECT_TRUE(orx->GetOBR()->GetPKIProcessed());
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0].rfind("The result signature does not hold: ", 0), 0u) << Logged()[0];
}

TEST_F(PKISignerTest, AnOBRWithoutASignatureIsOnlyMarked) {
  AddSignature("OTHER", "x");
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model_.GetORXAdapter());
  GetPKISigner()->ProcessSignatures(*orx);
  EXPECT_TRUE(orx->GetOBR()->GetPKIProcessed());
  EXPECT_TRUE(Logged().empty());
}

TEST(PKISignerRegistry, AnEmptyRegistryRaises) {
  Ref<IResultSigner> saved = GetPKISigner();
  RegisterPKISigner(nullptr);
  try {
    GetPKISigner();
    ADD_FAILURE() << "no error";
  } catch (const EHL7ConfigError& e) {
    EXPECT_STREQ(e.what(), "PKI signer is nil");
  }
  RegisterPKISigner(saved);
}

}  // namespace
}  // namespace qv
