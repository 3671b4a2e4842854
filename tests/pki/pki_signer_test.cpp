// Result signatures: an OBR group's signature observation checked against
// the observations shown, its outcome logged once and answered every time.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/identity_config.h"
#include "editing/editing_model_base.h"
#include "editing/model_orx_adapter.h"
#include "hl7types/hl7_message_base.h"
#include "framework/thread_test_support.h"
#include "pki/pki_signer.h"
#include "pki/pki_test_ca.h"
#include "processing/orx_handler.h"
#include "report/orx_report.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ReadFile;
using test::WriteFile;

// The certificate authority is made once and shared by the suite, while each test gets its own
// model. The helpers build a group whose observation 1 is the signature, and sign text that the
// test chooses separately from what the group shows.
class PKISignerTest : public test::ReportingTest {
 protected:
  static void SetUpTestSuite() {
    ca_ = new test::TTestCA("signer");
    SetPKISettings({ca_->Store("reader", {}, {}).string(), "", ""});
  }

  // Alice's CMS SignedData (DER) holding the content.
  static std::string Signed(const std::string& content) {
    WriteFile(ca_->Dir() / "content.txt", content);
    // With -nodetach the content travels inside the signature, so it can later be compared with
    // the observations shown. With -binary openssl leaves the bytes as they are: the segments end
    // in a bare CR, which line-end conversion must not touch.
    EXPECT_EQ(ca_->Run({"openssl", "cms", "-sign", "-nodetach", "-binary", "-md", "sha256", "-outform", "DER", "-in",
                        ca_->Path("content.txt"), "-signer", ca_->Path("alice.crt"), "-inkey", ca_->Path("alice.key"),
                        "-out", ca_->Path("signature.der")}),
              0);
    // The file names are the same on each call, so the signature is returned as a string and a
    // later call may overwrite the files.
    return ReadFile(ca_->Dir() / "signature.der");
  }

  // What a signature of the group must hold: every observation but the
  // signature, as the message writes it.
  static std::string Observations(THL7EditingModelBase& model, const std::vector<int32_t>& indexes) {
    // The segments are joined in the order of the indexes and each is closed by a CR, the last one
    // too. For {0, 2} that is segment 0, CR, segment 2, CR, which leaves out the signature at
    // index 1.
    std::string out;
    for (int32_t i : indexes) out += Supports<IHL7SegmentObject>(model.GetOBXItem(i))->GetSegmentText() + "\r";
    return out;
  }
  static void TearDownTestSuite() {
    // The settings name a store made by the authority, so they are reset before it is deleted.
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
    // DER is binary, so it goes into the message's text field as Base64.
    sig->AddObservation_Value(Base64Encode(der));
  }
  // Potassium, the signature observation (its value as given) and, with
  // `sodium`, a third observation.
  static void Fill(THL7EditingModelBase& model, const std::string& potassium, const std::string& signature,
                   bool sodium) {
    model.GetOBXItem(0)->SetValue_Type("NM");
    model.GetOBXItem(0)->GetObservation_Identifier()->SetIdentifier("K");
    model.GetOBXItem(0)->AddObservation_Value(potassium);
    model.GetOBXItem(1)->SetValue_Type("ED");
    model.GetOBXItem(1)->GetObservation_Identifier()->SetIdentifier("Qv_SIGNATURE_V1");
    // An empty signature leaves the observation in place without a value. A test can then sign the
    // other observations first and add the value afterwards.
    if (!signature.empty()) model.GetOBXItem(1)->AddObservation_Value(signature);
    if (!sodium) return;
    model.GetOBXItem(2)->SetValue_Type("NM");
    model.GetOBXItem(2)->GetObservation_Identifier()->SetIdentifier("NA");
    model.GetOBXItem(2)->AddObservation_Value("120");
  }
  std::vector<std::string> Logged() {
    std::vector<std::string> texts;
    // The report is shared with other sources, so only messages logged under the name "PKI" count.
    for (const auto& e : report_->Of("message"))
      if (e.name == "PKI") texts.push_back(e.text);
    return texts;
  }

  static test::TTestCA* ca_;
  THL7EditingModelBase model_;
};

test::TTestCA* PKISignerTest::ca_ = nullptr;

TEST_F(PKISignerTest, TheRegisteredSignerChecksASignatureOnce) {
  Fill(model_, "140", "", false);
  // Only observation 0 is signed, so adding the signature to observation 1 does not change the
  // text it covers.
  model_.GetOBXItem(1)->AddObservation_Value(Base64Encode(Signed(Observations(model_, {0}))));
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model_.GetORXAdapter());
  orx->SetOBXIndex(0);
  EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), TResultSignatureState::Holds);
  EXPECT_TRUE(orx->GetOBR()->GetPKIProcessed());
  EXPECT_EQ(orx->GetOBXIndex(), 0);  // the cursor stays where it was
  EXPECT_EQ(Logged(), (std::vector<std::string>{"The result signature of Alice Example holds"}));
  // Marked: logged once, still answered.
  EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), TResultSignatureState::Holds);
  EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(PKISignerTest, AnAlteredSignatureIsLoggedAndTheResultStillShows) {
  std::string der = Signed("Haemoglobin 140 g/L");
  // The content stands in the DER as plain text because it was signed with -nodetach. Overwriting
  // one digit turns "140 g/L" into "940 g/L" at the same length: the structure still parses, but
  // the digest no longer matches. That is Fails, where an intact signature over other text would
  // be DoesNotCover.
  const size_t at = der.find("140 g/L");
  ASSERT_NE(at, std::string::npos);
  der[at] = '9';
  // This code is recognised as a signature just as "Qv_SIGNATURE_V1" is; with "OTHER" the outcome
  // is None.
  AddSignature("AUSETAV1", der);
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model_.GetORXAdapter());
  EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), TResultSignatureState::Fails);
  EXPECT_TRUE(orx->GetOBR()->GetPKIProcessed());
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_EQ(Logged()[0].rfind("The result signature does not hold: ", 0), 0u) << Logged()[0];
}

TEST_F(PKISignerTest, AValidSignatureOverOtherContentThanShownIsNoSignatureOfTheResult) {
  // The group shows K 9.9 (observation 0) and, after the signature, what
  // each case adds; Alice signed what the case names.
  struct TCase {
    const char* what;
    // Compared with the value shown, which is 9.9 in every case, so "4.1" stands for a result
    // changed after signing.
    const char* signedValue;  // the potassium she signed
    bool signedExtra;         // she signed the observation after hers too
    bool shownExtra;
    bool senderMarked;        // the sender set the processed flag itself
    TResultSignatureState expected;
  } cases[] = {
      {"as shown", "9.9", false, false, false, TResultSignatureState::Holds},
      {"with a later observation", "9.9", true, true, false, TResultSignatureState::Holds},
      {"value changed", "4.1", false, false, false, TResultSignatureState::DoesNotCover},
      {"value changed, flag forged", "4.1", false, false, true, TResultSignatureState::DoesNotCover},
      {"observation added", "9.9", false, true, false, TResultSignatureState::DoesNotCover},
      {"observation dropped", "9.9", true, false, false, TResultSignatureState::DoesNotCover},
  };
  for (const TCase& c : cases) {
    THL7EditingModelBase seen;  // what Alice signed
    // The signed model has the third observation in every case; the indexes below decide whether
    // it is part of the signed text.
    Fill(seen, c.signedValue, "", true);
    const std::string der =
        Signed(Observations(seen, c.signedExtra ? std::vector<int32_t>{0, 2} : std::vector<int32_t>{0}));
    THL7EditingModelBase shown;
    Fill(shown, "9.9", Base64Encode(der), c.shownExtra);
    Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(shown.GetORXAdapter());
    // The flag comes from the message here, so it must not stand in for a check: the outcome has
    // to be the same as without it. It only keeps the outcome out of the log.
    if (c.senderMarked) orx->GetOBR()->SetPKIProcessed(true);
    EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), c.expected) << c.what;
    EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), c.expected) << c.what << ", again";
  }
  const std::vector<std::string> logged = Logged();
  // Six groups are checked twice each. Five log one line and the one with the forged flag logs
  // none. Of the four that are not covered, three are therefore logged.
  EXPECT_EQ(logged.size(), 5u);  // once per group, none for the forged flag
  EXPECT_EQ(std::count(logged.begin(), logged.end(),
                       "The result signature of Alice Example does not cover the observations shown"),
            3);
}

TEST_F(PKISignerTest, TheResultPageMarksASignatureThatDoesNotCoverWhatItShows) {
  struct TCase {
    const char* signedValue;
    const char* mark;
  } cases[] = {
      {"9.9", nullptr},
      {"4.1", "does&nbsp;not&nbsp;cover&nbsp;what&nbsp;is&nbsp;shown"},
  };
  for (const TCase& c : cases) {
    THL7EditingModelBase seen;
    Fill(seen, c.signedValue, "", false);
    THL7EditingModelBase shown;
    Fill(shown, "9.9", Base64Encode(Signed(Observations(seen, {0}))), false);
    TdmHTMLORXReport& report = AcquireHTMLORXReport(As<IMESSAGE_ORX>(shown.GetORXAdapter()));
    std::string html;
    report.RenderHTML(nullptr, 0, html, false, 1);
    // Released before the checks, because a failing ASSERT returns from the test and would skip
    // it. The page text is the test's own string and stays usable.
    ReleaseHTMLORXReport(report);
    const size_t mark = html.find("class=\"signatureWarning\"");
    if (!c.mark) {
      EXPECT_EQ(mark, std::string::npos) << html;
      continue;
    }
    ASSERT_NE(mark, std::string::npos) << html;
    // The search starts at the warning's class, so the words have to follow it and cannot be
    // matched earlier in the page.
    EXPECT_NE(html.find(c.mark, mark), std::string::npos);
    // The warning has to come before the value, so that a reader meets it first.
    EXPECT_LT(mark, html.find("9.9"));
  }
}

TEST_F(PKISignerTest, AnOBRWithoutASignatureIsOnlyMarked) {
  AddSignature("OTHER", "x");
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model_.GetORXAdapter());
  // The identifier decides what is a signature. The value "x" under another code is therefore None
  // and not a failed signature, and nothing is logged.
  EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), TResultSignatureState::None);
  EXPECT_TRUE(orx->GetOBR()->GetPKIProcessed());
  EXPECT_TRUE(Logged().empty());
}

TEST(PKISignerRegistry, AnEmptyRegistryRaises) {
  // The registry is shared by the whole program, so the signer is kept here and put back at the
  // end for the tests that run later.
  Ref<IResultSigner> saved = GetPKISigner();
  RegisterPKISigner(nullptr);
  try {
    // An empty registry raises and does not return null, which is why callers can use the result
    // directly.
    GetPKISigner();
    ADD_FAILURE() << "no error";
  } catch (const EHL7ConfigError& e) {
    EXPECT_STREQ(e.what(), "PKI signer is nil");
  }
  RegisterPKISigner(saved);
}

// The result page shows the observations under the order's specimens too,
// so a signature of the order's own observations alone does not cover it.
TEST_F(PKISignerTest, ASignatureMustCoverTheSpecimensObservations) {
  const std::string potassium = "OBX|1|NM|K^Potassium^L||9.9|mmol/L|||||F";
  const std::string specimen = "OBX|3|ST|SQ^Specimen condition^L||HAEMOLYSED||||||F";
  // The signature stands between the two observations, and the specimen's observation follows the
  // SPM segment. The text to be covered is the observations in message order without the
  // signature, each closed by a CR, as the second case spells out.
  const auto result = [&](const std::string& der) {
    return "MSH|^~\\&|LAB|FAC|||20240101||ORU^R01|1|P|2.5.1\rPID|1||1||A^B\rOBR|1||F1|K^K^L\r" + potassium +
           "\rOBX|2|ED|Qv_SIGNATURE_V1^Signature^L||" + Base64Encode(der) + "\rSPM|1|S1||SER^Serum^HL70487\r" +
           specimen + "\r";
  };
  struct TCase {
    const char* what;
    std::string signedText;
    TResultSignatureState expected;
  } cases[] = {
      {"the order's observations alone", potassium + "\r", TResultSignatureState::DoesNotCover},
      {"with the specimen's", potassium + "\r" + specimen + "\r", TResultSignatureState::Holds},
  };
  for (const TCase& c : cases) {
    Ref<IORXHandler> handler = CreateORXHandler(result(Signed(c.signedText)));
    Ref<IMESSAGE_ORX> orx = handler->SelectResult(0, 0, 0);
    EXPECT_EQ(GetPKISigner()->ProcessSignatures(*orx), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qv
