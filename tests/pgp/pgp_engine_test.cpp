/*
 * Drives the PGP engine end to end against real key rings on disk: Alice's ring sits under the
 * engine, while the server's is built apart and hands over its key by export. SetUp generates both
 * key pairs for each test and installs a pass phrase callback and an information dialog that
 * record their calls; TearDown puts the earlier ones back. The server key has to reach Alice's
 * ring through a key source before anything can be encrypted to it or certified, so the tests that
 * do so start with that step.
 */
#include "pgp/pgp_encryption_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "config/identity_config.h"
#include "framework/user_dialogs.h"
#include "util/exceptions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const char* const kAlice = "Alice Example <alice@example.org>";
const char* const kServer = "Lab Server <lab@example.org>";

// Answers with the two strings it was built with, so a test can pair any claimed name with any key
// text, such as "../x" with the server's real key.
class TKeySource : public TebInterfacedObject, public IServerKeySource {
 public:
  TKeySource(std::string name, std::string key) : name_(std::move(name)), key_(std::move(key)) {}
  void GetServerKeyName(std::string& reply) override { reply = name_; }
  void GetServerKey(std::string& reply) override { reply = key_; }

 private:
  std::string name_, key_;
};

// Alice's engine over her own rings; a server with a key pair of its own.
class PGPEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qv_pgp_engine_" + std::to_string(getpid()));
    // The process ID keeps parallel runs apart, but tests in one process share the folder name, so
    // remains of an aborted run have to go first.
    fs::remove_all(root_);
    TPGPKeyRing(root_ / "alice").Generate(kAlice, 1024, "alice phrase");
    TPGPKeyRing server(root_ / "server");
    server.Generate(kServer, 1024, "server phrase");
    serverKey_ = server.Export(kServer);
    engine_ = MakeRef<TPGPEncryptionEngine>();
    engine_->SetKeyringFolder((root_ / "alice").string() + "/");
    // The handler reads phrase_ when it is called, not now, so a test can change the answer
    // halfway through.
    previous_ = SetPassPhraseRequest([this](const std::string& key) {
      asked_.push_back(key);
      return phrase_;
    });
    TUserDialogs dialogs;
    dialogs.showInformation = [this](const std::string& text) { shown_.push_back(text); };
    // Saved before the recorder goes in; the other way round TearDown would restore the recorder
    // itself.
    oldDialogs_ = GetUserDialogs();
    SetUserDialogs(dialogs);
  }
  void TearDown() override {
    // Both handlers capture this fixture, so leaving either installed would give later tests a
    // dangling pointer.
    SetPassPhraseRequest(previous_);
    SetUserDialogs(oldDialogs_);
    fs::remove_all(root_);
  }
  Ref<IServerKeySource> Source(const std::string& name, const std::string& key) {
    return Ref<IServerKeySource>(MakeRef<TKeySource>(name, key));
  }

  fs::path root_;
  std::string serverKey_;
  Ref<TPGPEncryptionEngine> engine_;
  TPassPhraseRequest previous_;
  TUserDialogs oldDialogs_;
  std::string phrase_ = "alice phrase";
  std::vector<std::string> asked_, shown_;
};

TEST_F(PGPEngineTest, IsTheRegisteredPGPEngine) {
  Ref<IEncryptionEngine> e = GetEncryptionManager()->FindEngine("pgp");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetEncryptionType(), etPGP);
  EXPECT_EQ(e->GetName(), "PGP");
  EXPECT_EQ(e->GetContentType(), "application/pgp-encrypted");
  // The armour's first line is enough for detection; no message body follows it here.
  EXPECT_EQ(GetEncryptionManager()->DetectEncryptionType("-----BEGIN PGP MESSAGE-----\r\n"), etPGP);
}

TEST_F(PGPEngineTest, KeyPropertiesAndKeyLists) {
  std::vector<std::string> keys;
  engine_->ListKeys("1", keys);
  EXPECT_EQ(keys, std::vector<std::string>{kAlice});
  EXPECT_EQ(engine_->GetDefaultKeyName(), kAlice);
  std::vector<std::string> p;
  engine_->KeyProperties(kAlice, p);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0], std::string("TITLE=") + kAlice);
  // The label "FINGERPRINT=" takes 12 characters and the 16-byte MD5 prints as 32 hex digits.
  EXPECT_EQ(p[1].size(), 12u + 32u);
  EXPECT_EQ(p[2], "SIZE=1024");
  // Held in a local because k below refers to an element inside it.
  const TPGPKeyRing ring = engine_->KeyRing();
  const TPGPKey& k = ring.SecretKeys()[0];
  char id[20];
  // The key ID is the last 8 bytes of the modulus and KEYIDA its upper 4. Without the uint8_t
  // casts a byte such as 0xC3 could be sign-extended and print as FFFFFFC3.
  snprintf(id, sizeof id, "%02X%02X%02X%02X", uint8_t(k.n[k.n.size() - 8]), uint8_t(k.n[k.n.size() - 7]),
           uint8_t(k.n[k.n.size() - 6]), uint8_t(k.n[k.n.size() - 5]));
  EXPECT_EQ(p[3], std::string("KEYIDA=0x") + id);
  EXPECT_EQ(p[4].size(), 7u + 2u + 8u);
  EXPECT_EQ(p[5], "SECRET=Y");
  p.clear();
  engine_->KeyProperties("nobody", p);
  EXPECT_TRUE(p.empty());
  // Filled beforehand to show that an unknown name resets the output instead of leaving the old
  // text.
  std::string out = "x";
  engine_->ExportPublicKey("nobody", out);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(engine_->SignKey("nobody"));
  EXPECT_TRUE(engine_->Recognises(kAlice));
  EXPECT_FALSE(engine_->Recognises("MSH|^~\\&|"));
}

TEST_F(PGPEngineTest, ServerKeyIsRetrievedOnceAndStaysInItsFolder) {
  std::string name;
  try {
    engine_->RetrieveServerKey(Source("", ""), name);
    // FAIL returns from the test and by default does not throw, so the catch sees just what the
    // engine raised.
    FAIL();
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Failed to retrieve Server Public Key");
  }
  // A name that climbs out of the folder lands inside it.
  ASSERT_TRUE(engine_->RetrieveServerKey(Source("../x", serverKey_), name));
  // The caller gets the name as the source gave it; only the file name is altered, with both dots
  // and the slash turned into underscores: "../x" becomes "___x".
  EXPECT_EQ(name, "../x");
  EXPECT_FALSE(fs::exists(root_ / "x.asc"));
  EXPECT_TRUE(fs::exists(root_ / "alice/CLIENT_PGP_KEYS/___x.asc"));
  // On the ring the key goes by the user ID inside it, not by the name the source claimed.
  EXPECT_TRUE(engine_->SelectKey(kServer));
  EXPECT_TRUE(shown_.empty());
  // Now the name matches a user ID already on the ring: the call still succeeds, but tells the
  // user so.
  ASSERT_TRUE(engine_->RetrieveServerKey(Source(kServer, ""), name));
  EXPECT_EQ(shown_, std::vector<std::string>{"Key is already on your Keyring \r\nNo need to retrieve it."});
  // Certified with Alice's key, asking for her phrase.
  EXPECT_TRUE(engine_->SignKey(kServer));
  EXPECT_EQ(asked_, std::vector<std::string>{kAlice});
  // The key's own self-signature plus Alice's new certification.
  EXPECT_EQ(engine_->KeyRing().FindPublic(kServer)->signatures.size(), 2u);
}

TEST_F(PGPEngineTest, MessagesToAServerAndBack) {
  std::string name, cipher, signer, detail, plain;
  engine_->RetrieveServerKey(Source(kServer, serverKey_), name);
  engine_->EncryptAndSign("MSH|^~\\&|", kServer, "Default", cipher);
  std::string back;
  // The server reads it, signed by Alice.
  TPGPKeyRing server(root_ / "server");
  // Without Alice's public key the server could decrypt the message but not verify who signed it.
  server.Import(engine_->KeyRing().Export(kAlice));
  EXPECT_EQ(server.DecryptAndVerify(cipher, signer, [](const std::string&) { return "server phrase"; }), "MSH|^~\\&|");
  EXPECT_EQ(signer, kAlice);
  const std::string reply = server.EncryptAndSign("MSA|AA", {kAlice}, kServer,
                                                  [](const std::string&) { return "server phrase"; });
  engine_->DecryptAndVerify(reply, signer, detail, true, plain);
  EXPECT_EQ(plain, "MSA|AA");
  EXPECT_EQ(signer, kServer);
  // Cancelled pass phrase.
  phrase_.clear();
  try {
    engine_->DecryptAndVerify(reply, signer, detail, true, plain);
    FAIL();
  } catch (const EPGP_DKError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Passphrase not set for ") + kAlice);
  }
}

}  // namespace
}  // namespace qv
