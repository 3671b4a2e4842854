// Signing with a key on a PKCS#11 token: a SoftHSM 2 token made by the test,
// Alice's key and certificate stored on it through libp11.
#include <gtest/gtest.h>
#include <libp11.h>
#include <openssl/pem.h>
#include <stdlib.h>

#include "config/identity_config.h"
#include "pki/pki_encryption_engine.h"
#include "pki/pki_test_ca.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ReadFile;
using test::WriteFile;

// Used to decide whether the test can run, to fill the token, and as the module in the engine's
// settings.
const char* const kModule = "/usr/lib/softhsm/libsofthsm2.so";

// Puts the key and certificate on the token with the label.
void StoreOnToken(const std::string& label, const std::string& pin, const std::string& keyFile,
                  const std::string& certFile) {
  // libp11 wants this order: context, module, slots, session, login. The end of the function
  // undoes it from the slots back to the context.
  PKCS11_CTX* ctx = PKCS11_CTX_new();
  ASSERT_EQ(PKCS11_CTX_load(ctx, kModule), 0);
  PKCS11_SLOT* slots = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(PKCS11_enumerate_slots(ctx, &slots, &n), 0);
  PKCS11_SLOT* slot = nullptr;
  // The token is looked up by its label, as its slot number isn't known beforehand. Slots without
  // a token or a label are passed over.
  for (unsigned int i = 0; i < n; ++i)
    if (slots[i].token && slots[i].token->label && label == slots[i].token->label) slot = &slots[i];
  ASSERT_NE(slot, nullptr);
  // The 1 asks for a read-write session, without which nothing can be stored.
  ASSERT_EQ(PKCS11_open_session(slot, 1), 0);
  // The 0 logs in as the ordinary user, not as the security officer, who has a PIN of his own.
  ASSERT_EQ(PKCS11_login(slot, 0, pin.c_str()), 0);
  FILE* f = fopen(keyFile.c_str(), "r");
  EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
  fclose(f);
  f = fopen(certFile.c_str(), "r");
  X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
  fclose(f);
  // Key and certificate get the same id and label; by PKCS#11 custom the id is what pairs them.
  unsigned char id[] = {0x01};
  char name[] = "alice";
  EXPECT_EQ(PKCS11_store_private_key(slot->token, key, name, id, 1), 0);
  EXPECT_EQ(PKCS11_store_certificate(slot->token, cert, name, id, 1, nullptr), 0);
  EVP_PKEY_free(key);
  X509_free(cert);
  PKCS11_release_all_slots(ctx, slots, n);
  PKCS11_CTX_unload(ctx);
  PKCS11_CTX_free(ctx);
}

// Each test gets a fresh CA folder with a token store inside it, so no token of the machine's user
// is touched. The pass phrase request is replaced by one that answers pin_ and notes each question
// in asked_.
class PKITokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip also leaves SetUp, so the steps below don't run without the module.
    if (!std::filesystem::exists(kModule)) GTEST_SKIP() << "SoftHSM 2 is not installed";
    const auto tokens = ca_.Dir() / "tokens";
    std::filesystem::create_directories(tokens);
    WriteFile(ca_.Dir() / "softhsm2.conf",
              "directories.tokendir = " + tokens.string() + "\nobjectstore.backend = file\nlog.level = ERROR\n");
    // SoftHSM finds its token folder through this variable, so it is set before the token is made.
    // The 1 replaces a value already there.
    setenv("SOFTHSM2_CONF", ca_.Path("softhsm2.conf").c_str(), 1);
    // --free takes a slot not yet initialised, which is why StoreOnToken can't count on a slot
    // number.
    ASSERT_EQ(ca_.Run({"softhsm2-util", "--init-token", "--free", "--label", "qvtoken", "--pin", "1234", "--so-pin",
                       "5678"}),
              0)
        << ReadFile(ca_.Dir() / "out.txt");
    StoreOnToken("qvtoken", "1234", ca_.Path("alice.key"), ca_.Path("alice.crt"));
    // The function holds a pointer to this fixture, so TearDown has to put the previous one back
    // before the fixture is gone.
    previous_ = SetPassPhraseRequest([this](const std::string& source) {
      asked_.push_back(source);
      return pin_;
    });
  }
  void TearDown() override {
    SetPassPhraseRequest(previous_);
    SetPKISettings({});
    unsetenv("SOFTHSM2_CONF");
  }
  // Alice's store: her key on the token, Bob's certificate in the folder.
  void UseToken() { SetPKISettings({ca_.Store("token", {}, {"bob"}).string(), "", kModule}); }

  test::TTestCA ca_{"token"};
  Ref<TPKIEncryptionEngine> engine_ = MakeRef<TPKIEncryptionEngine>();
  std::string pin_;
  std::vector<std::string> asked_;
  TPassPhraseRequest previous_;
};

// Walks from listing, through two refused PINs, to the right one, and then reads the message as
// Bob. The counts in asked_ build on each other, so the order of the steps matters.
TEST_F(PKITokenTest, TheTokensKeySignsWithTheRightPinOnly) {
  UseToken();
  std::vector<std::string> own;
  engine_->ListKeys("1", own);
  EXPECT_EQ(own, (std::vector<std::string>{"Alice Example"}));
  EXPECT_TRUE(asked_.empty());  // listing needs no PIN

  // A refused PIN is not remembered: each of the two attempts asks again, which makes two entries
  // in asked_. The output must stay empty when signing fails.
  for (const char* wrong : {"0000", ""}) {
    SCOPED_TRACE(wrong);
    pin_ = wrong;
    std::string cipher;
    EXPECT_THROW(engine_->EncryptAndSign("result", "Bob Example", "Alice Example", cipher), EHL7EncryptionError);
    EXPECT_EQ(cipher, "");
  }
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0], "PKCS#11 token qvtoken");

  pin_ = "1234";
  std::string cipher;
  engine_->EncryptAndSign("result", "Bob Example", "Alice Example", cipher);
  // No signer is named here, yet the message is found signed by Alice below. It overwrites the
  // first cipher, so "again" is the text that comes back.
  engine_->EncryptAndSign("again", "Bob Example", "", cipher);
  EXPECT_EQ(asked_.size(), 3u);  // the PIN is asked once

  // Decrypting needs Bob's private key, so the settings move to a store where he is the owner and
  // no token module is set.
  SetPKISettings({ca_.Store("bob", {"bob"}, {}).string(), "", ""});
  std::string signer, detail, plain;
  engine_->DecryptAndVerify(cipher, signer, detail, true, plain);
  EXPECT_EQ(plain, "again");
  EXPECT_EQ(signer, "Alice Example");
}

}  // namespace
}  // namespace qv
