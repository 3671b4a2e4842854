// The server set-up wizard's key pages over key-ring and server fakes.
#include "config_ui/key_pages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "config/config_test_support.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "security/encryption_manager.h"

namespace qv {
namespace {

// Checks the wizard's key pages and the default key services behind them, without a real key ring
// or server. The default services are called against a recording engine registered with the
// encryption manager, while the page tests replace entries of the shared table that
// WizardKeyServices() returns. A page is first attached to a controller and a server; Enter then
// shows the server's values and Leave writes the choices back. What the fakes are told is
// collected in lists that the tests compare.
class TKeyPGPEngine : public TNullEncryptionEngine {
 public:
  std::string GetName() override { return "PGP"; }
};

// Records the key-ring calls the pages' default services forward to it.
class TRecordingEngine : public TNullEncryptionEngine {
 public:
  // Static because the manager obtains the engine from a factory and the test never holds the
  // instance. The record is shared by all instances and is not cleared.
  static inline std::vector<std::string> calls;
  void ListKeys(const std::string& filter, std::vector<std::string>& list) override {
    // The filter is made part of the key's name, so the caller can see which filter arrived: "1"
    // for secret keys gives "key1", "0" gives "key0".
    list.push_back("key" + filter);
  }
  std::string GetDefaultKeyName() override { return "own"; }
  void KeyProperties(const std::string& key, std::vector<std::string>& list) override {
    // The last entry has no "=" and is there to be dropped when the lines are split into name and
    // value.
    list = {"FINGERPRINT=" + key, "SIZE=1024", "junk"};
  }
  bool SignKey(const std::string& key) override {
    calls.push_back("sign " + key);
    return true;
  }
  void ExportPublicKey(const std::string& key, std::string& out) override { out = "armour of " + key; }
  void SetupKeys() override { calls.push_back("setup"); }
  // Asks the given source for the name and passes it on, so a name coming out proves that the
  // service handed its key source to the engine.
  bool RetrieveServerKey(const Ref<IServerKeySource>& admin, std::string& keyName) override {
    admin->GetServerKeyName(keyName);
    return true;
  }
};

class TNamedKeySource : public TebInterfacedObject, public IServerKeySource {
 public:
  void GetServerKeyName(std::string& reply) override { reply = "lab key"; }
  void GetServerKey(std::string& reply) override { reply.clear(); }
};

TEST(KeyPageServices, KeyRingCallsGoToTheEngineOfTheType) {
  GetEncryptionManager()->RegisterEngine(etLockBox, "LockBox",
                                         [] { return Ref<IEncryptionEngine>(MakeRef<TRecordingEngine>()); });
  // This is a copy of the table, so changing k leaves the shared services as they were.
  TWizardKeyServices k = WizardKeyServices();
  EXPECT_EQ(k.listKeys(etLockBox, true), std::vector<std::string>{"key1"});
  EXPECT_EQ(k.listKeys(etLockBox, false), std::vector<std::string>{"key0"});
  EXPECT_EQ(k.defaultKeyName(etLockBox), "own");
  // "SIZE=1024" becomes the pair SIZE and 1024, and "junk" is gone.
  EXPECT_EQ(k.keyProperties(etLockBox, "K"), (TKeyProperties{{"FINGERPRINT", "K"}, {"SIZE", "1024"}}));
  EXPECT_EQ(k.exportPublicKey(etLockBox, "K"), "armour of K");
  k.signKey(etLockBox, "K");
  k.setupKeys(etLockBox);
  EXPECT_EQ(TRecordingEngine::calls, (std::vector<std::string>{"sign K", "setup"}));
  k.serverKeySource = [](TWizardServer&) { return Ref<IServerKeySource>(MakeRef<TNamedKeySource>()); };
  // The source is set in the copy and in the shared table, so retrieveServerKey finds it whichever
  // of the two it reads.
  WizardKeyServices().serverKeySource = k.serverKeySource;
  TWizardServer server(TWizardServerKind::HTTP);
  std::string name;
  EXPECT_TRUE(k.retrieveServerKey(etLockBox, server, name));
  EXPECT_EQ(name, "lab key");
  // This test has no fixture to restore the table, so it empties the entry itself.
  WizardKeyServices().serverKeySource = nullptr;
}

class KeyPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static initialiser runs once per process, as the encryption manager outlives the single
    // test. A PGP engine that is already there is kept.
    static const bool pgp = [] {
      if (!GetEncryptionManager()->IsTypeAvailable(etPGP))
        GetEncryptionManager()->RegisterEngine(etPGP, "PGP", [] { return Ref<IEncryptionEngine>(MakeRef<TKeyPGPEngine>()); });
      return true;
    }();
    (void)pgp;
    // The whole table is saved before the first entry is replaced; TearDown puts it back, which
    // also drops the lambdas that capture this fixture.
    saved_ = WizardKeyServices();
    auto& k = WizardKeyServices();
    k.listKeys = [](TEncryptionType, bool secret) {
      return secret ? std::vector<std::string>{"me@practice"} : std::vector<std::string>{"server@lab"};
    };
    k.defaultKeyName = [](TEncryptionType) { return std::string("me@practice"); };
    // A key other than "server@lab" gets an empty set of properties, which the signing page takes
    // as not being on the ring.
    k.keyProperties = [](TEncryptionType, const std::string& key) {
      return key == "server@lab" ? TKeyProperties{{"FINGERPRINT", "AB CD"}, {"SIZE", "2048"}} : TKeyProperties{};
    };
    k.signKey = [this](TEncryptionType, const std::string& key) { signed_.push_back(key); };
    k.hasAdmin = [](TWizardServer&) { return true; };
    k.askContactDetails = [](std::string& n, std::string& p) {
      n = "Dr Who";
      p = "555";
    };
    k.showKeyProperties = [this](const TKeyProperties&, const std::string& reply) { replies_.push_back(reply); };
    controller_.NextButton = &next_;
    controller_.PreviousButton = &previous_;
  }
  void TearDown() override { WizardKeyServices() = saved_; }
  template <class P>
  void Attach(P& page, TWizardServer& server) {
    // The message handler goes in first, so a message raised while the server is being set is
    // collected too.
    page.message = [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
    page.SetController(&controller_);
    // Setting the server already makes the page act on its encryption type, so tests set that type
    // before attaching.
    page.SetServer(&server);
  }
  TWizardKeyServices saved_;
  // The controller keeps pointers to these buttons. They are declared before it and so are
  // destroyed after it.
  QPushButton next_, previous_;
  TWizardController controller_;
  std::vector<std::string> messages_, signed_, replies_;
};

TEST_F(KeyPages, RetrieveKeyOnlyForServersThatCanAnswer) {
  // Retrieval needs both an encryption type and a kind of server that can answer: LLP fails with
  // PGP set, and HTTP fails with no type.
  struct Case {
    TWizardServerKind kind;
    TEncryptionType type;
    bool enabled;
  } cases[] = {{TWizardServerKind::LLP, etPGP, false},
               {TWizardServerKind::HTTP, etNone, false},
               {TWizardServerKind::HTTP, etPGP, true},
               {TWizardServerKind::AS2, etPGP, true}};
  for (const auto& c : cases) {
    TWizardServer server(c.kind);
    server.SetEncryptionType(c.type);
    TfraWizardPGPSetup page;
    Attach(page, server);
    EXPECT_EQ(page.RetrieveButton()->isEnabled(), c.enabled) << int(c.kind) << " " << int(c.type);
  }
}

TEST_F(KeyPages, SetupFillsTheSigningKeyWithTheDefault) {
  TWizardServer server(TWizardServerKind::HTTP);
  server.SetEncryptionType(etPGP);
  TfraWizardPGPSetup page;
  Attach(page, server);
  page.Enter();
  EXPECT_EQ(page.SigningKey()->currentText(), "me@practice");
  // The signing key alone is not enough; Next opens once a public key has been typed as well.
  EXPECT_FALSE(next_.isEnabled());
  ASSERT_TRUE(test::TypeOver(page.PublicKey(), "server@lab"));
  EXPECT_TRUE(next_.isEnabled());
  // The server's keys are checked after Leave, the step that writes the page's choices back to it.
  page.Leave();
  EXPECT_EQ(server.GetKey(), "server@lab");
  EXPECT_EQ(server.GetSigningKey(), "me@practice");
}

TEST_F(KeyPages, SigningNeedsTheKeyOnTheRingAndAYes) {
  TWizardServer server(TWizardServerKind::HTTP);
  server.SetEncryptionType(etPGP);
  server.SetKey("unknown@lab");
  TfraWizardSignServerKey page;
  Attach(page, server);
  page.Enter();
  ASSERT_TRUE(test::ShowWindow(&page));
  EXPECT_TRUE(test::CheckWindow(&page));
  QPushButton* sign = test::FindByText<QPushButton>(&page, "Sign Key");
  ASSERT_TRUE(test::Click(sign));
  // The missing key is reported before the fingerprint question; askYesNo has not been replaced
  // yet at this point.
  EXPECT_EQ(messages_, std::vector<std::string>{"Key is not on Keyring"});
  messages_.clear();
  server.SetKey("server@lab");
  // The page is entered again after the server's key changes, so that fingerprint and size are
  // those of the new key.
  page.Enter();
  EXPECT_EQ(page.Fingerprint()->text(), "AB CD");
  EXPECT_EQ(page.KeySize()->text(), "2048");
  std::string asked;
  // The answer is swapped between clicks on the same page, first No and then Yes, so the page has
  // to look the service up at each click.
  WizardKeyServices().askYesNo = [&](const std::string& t) {
    asked = t;
    return false;
  };
  ASSERT_TRUE(test::Click(sign));
  EXPECT_EQ(asked, "Is this the Key FingerPrint from the Server Practice\r\n\"AB CD\"");
  EXPECT_TRUE(signed_.empty()) << "No leaves the key unsigned";
  ASSERT_EQ(messages_.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this checks how the
  // message begins and leaves its remaining text open.
  EXPECT_EQ(messages_[0].rfind("This key is not the one from the practice", 0), 0u);
  WizardKeyServices().askYesNo = [](const std::string&) { return true; };
  ASSERT_TRUE(test::Click(sign));
  EXPECT_EQ(signed_, std::vector<std::string>{"server@lab"});
}

TEST_F(KeyPages, UploadByEncryptionType) {
  TWizardServer none(TWizardServerKind::HTTP);
  // A signing key is set although there is no encryption type, so the refusal to upload comes from
  // the type and not from a missing key.
  none.SetSigningKey("me@practice");
  int sent = 0;
  WizardKeyServices().uploadPGPKey = [&](TWizardServer&, const std::string& key, const std::string&,
                                         const std::string& name, const std::string&) -> std::string {
    ++sent;
    EXPECT_EQ(key, "me@practice");
    EXPECT_EQ(name, "Dr Who");
    // The fake fails after counting the call, to show that the server's own text reaches the user.
    throw std::runtime_error("Key refused");
  };
  TfraWizardKeyUpload page;
  Attach(page, none);
  ASSERT_TRUE(test::ShowWindow(&page));
  ASSERT_TRUE(test::Click(page.UploadButton()));
  EXPECT_EQ(sent, 0);
  // The answer for a server without encryption comes through showKeyProperties, not as a message.
  EXPECT_EQ(replies_, std::vector<std::string>{"Not required/implemented"});

  TWizardServer pgp(TWizardServerKind::HTTP);
  pgp.SetEncryptionType(etPGP);
  pgp.SetSigningKey("me@practice");
  TfraWizardKeyUpload other;
  Attach(other, pgp);
  ASSERT_TRUE(test::ShowWindow(&other));
  ASSERT_TRUE(test::Click(other.UploadButton()));
  EXPECT_EQ(sent, 1);
  // The thrown text is appended after "Server Message: ". As the only entry, it also shows that
  // the first page raised no message.
  EXPECT_EQ(messages_, std::vector<std::string>{
                           "Key upload has failed, please contact the server administrator\r\nServer Message: Key refused"});
}

// Pages over a framework other than the process's: its encryption manager
// starts with the null engine only, and PGP must still be there for them.
TEST_F(KeyPages, PagesOverAnotherFrameworkFindThePGPEngine) {
  // The process number in the name keeps test runs going on at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("qv-keypages-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Ref<IFramework> other = MakeRef<test::TTestFramework>(dir, "alice");
  TWizardServer server(TWizardServerKind::HTTP);
  server.SetEncryptionType(etPGP);
  server.SetKey("server@lab");
  server.SetSigningKey("me@practice");
  TfraWizardPGPSetup setup;
  // The framework is set before Attach, because setting the server already needs the encryption
  // engine.
  setup.SetEditedFramework(other);
  EXPECT_NO_THROW(Attach(setup, server));
  // The one entry is "server@lab", the only key the fake lists when secret keys are not asked for.
  EXPECT_EQ(setup.PublicKey()->count(), 1);
  TfraWizardSignServerKey sign;
  sign.SetEditedFramework(other);
  Attach(sign, server);
  EXPECT_NO_THROW(sign.Enter());
  EXPECT_EQ(sign.Fingerprint()->text(), "AB CD");
  // A type no engine serves still fails, as on the process framework.
  TWizardServer gnupg(TWizardServerKind::HTTP);
  gnupg.SetEncryptionType(etGNUPG);
  TfraWizardPGPSetup refused;
  refused.SetEditedFramework(other);
  // The error is expected from Attach itself, before the page is entered.
  EXPECT_THROW(Attach(refused, gnupg), EHL7EncryptionError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
