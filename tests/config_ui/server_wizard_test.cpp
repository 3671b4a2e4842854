// The server set-up wizard's connection pages and sequences, offscreen.
#include "config_ui/server_wizard.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "security/encryption_manager.h"

namespace qv {
namespace {

// Pages are shown alone, with a controller with buttons and recorded
// messages; Leave() is the wizard's Next (the whole wizard is driven by
// the server set-up page's tests).
class ServerPages : public ::testing::Test {
 protected:
  // The services are shared by the whole program, so a copy is kept here and put back in TearDown;
  // tests may then replace single callbacks freely.
  void SetUp() override {
    controller_.NextButton = &next_;
    controller_.PreviousButton = &previous_;
    saved_ = ServerWizardServices();
  }
  void TearDown() override { ServerWizardServices() = saved_; }
  // Puts a page into the state the wizard would give it. Controller and server are set before
  // Enter, because Enter reads the server and sets the buttons. The page works on the caller's own
  // server object, so tests see its changes there directly.
  template <class P>
  void Attach(P& page, TWizardServer& server) {
    page.message = [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
    page.SetController(&controller_);
    page.SetServer(&server);
    page.Enter();
    EXPECT_TRUE(test::ShowWindow(&page));
  }
  QPushButton next_, previous_;
  TWizardController controller_;
  TServerWizardServices saved_;
  std::vector<std::string> messages_;
};

TEST_F(ServerPages, NameIsUpperCasedAndMustBeNew) {
  // Mixed case on purpose: the typed name becomes LAB1 and must still clash with Lab1.
  ServerWizardServices().listServerNames = [] { return std::vector<std::string>{"Lab1"}; };
  TWizardServer server(TWizardServerKind::HTTP);
  TFWizardServerName page;
  Attach(page, server);
  EXPECT_FALSE(next_.isEnabled());
  EXPECT_FALSE(previous_.isEnabled());
  ASSERT_TRUE(test::TypeOver(page.NameEdit(), "lab1"));
  EXPECT_EQ(page.NameEdit()->text(), "LAB1");
  // Next depends only on the box not being empty; the clash is not looked for until Leave.
  EXPECT_TRUE(next_.isEnabled());
  EXPECT_THROW(page.Leave(), EAbort);
  EXPECT_EQ(messages_, std::vector<std::string>{"Server already exists - choose another name"});
  // A refused Leave stores nothing, so the server still has no name.
  EXPECT_EQ(server.GetServerName(), "");
  // Takes the 1 off LAB1 and types 2 in its place, which gives the free name LAB2.
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
  ASSERT_TRUE(test::TypeText("2"));
  page.Leave();
  EXPECT_EQ(server.GetServerName(), "LAB2");
  ASSERT_TRUE(test::TypeOver(page.NameEdit(), ""));
  EXPECT_FALSE(next_.isEnabled());
}

TEST_F(ServerPages, PathIsEmptyOrStartsButDoesNotEndWithASlash) {
  TWizardServer server(TWizardServerKind::HTTP);
  TFWizardServerAddress page;
  Attach(page, server);
  EXPECT_TRUE(test::CheckWindow(&page));
  // A valid address is entered first, so that only the path can make Leave fail.
  ASSERT_TRUE(test::TypeOver(page.AddressEdit(), "10.0.0.1"));
  for (const char* good : {"", "/hl7"}) {
    ASSERT_TRUE(test::TypeOver(page.PathEdit(), good));
    EXPECT_NO_THROW(page.Leave()) << good;
    EXPECT_EQ(server.GetPath(), good);
  }
  // The lone "/" starts correctly but also ends with a slash, so it is refused like the other two.
  // Each refusal gives the same message, hence three copies.
  for (const char* bad : {"hl7", "/hl7/", "/"}) {
    ASSERT_TRUE(test::TypeOver(page.PathEdit(), bad));
    EXPECT_THROW(page.Leave(), EAbort) << bad;
  }
  EXPECT_EQ(messages_, std::vector<std::string>(3, "Path must be blank or start with \"/\" and not end with \"/\""));
  ASSERT_TRUE(test::TypeOver(page.AddressEdit(), ""));
  EXPECT_THROW(page.Leave(), EAbort);
  // The path box still holds the bad "/", yet the message is about the address.
  EXPECT_EQ(messages_.back(), "You must supply a server address");
}

// "/hl7/" gives 80, while a path under /Nexus and an empty path both give 2000. The port is
// written to the server on entry, before the user touches the box.
TEST_F(ServerPages, PortDefaultsTo80ForAPathOutsideNexus) {
  struct Case {
    const char* path;
    int port;
  } cases[] = {{"/hl7/", 80}, {"/Nexus/x", 2000}, {"", 2000}};
  for (const auto& c : cases) {
    TWizardServer server(TWizardServerKind::HTTP);
    server.SetPath(c.path);
    TfraWizardPort page;
    Attach(page, server);
    // A new server without a port starts at the designed one, and the box
    // shows what the server holds.
    EXPECT_EQ(server.GetPort(), c.port) << c.path;
    EXPECT_EQ(page.PortEdit()->value(), c.port) << c.path;
  }
  TWizardServer server(TWizardServerKind::LLP);
  TfraWizardPort page;
  Attach(page, server);
  ASSERT_TRUE(test::TypeOver(page.PortEdit(), "2575"));
  EXPECT_EQ(server.GetPort(), 2575) << "each change is stored at once";
  // Answers only for 2575, so a positive reply shows that the probe was given the port just typed.
  ServerWizardServices().serverAlive = [](const TWizardServer& s) { return s.GetPort() == 2575; };
  QPushButton* probe = test::FindByText<QPushButton>(&page, "Test connection");
  ASSERT_TRUE(test::Click(probe));
  EXPECT_EQ(messages_.back(), "Server Responded");
  // Without a callback the probe reports no response; it does not fail.
  ServerWizardServices().serverAlive = nullptr;
  ASSERT_TRUE(test::Click(probe));
  EXPECT_EQ(messages_.back(), "Server did not respond - do you have an Internet Connection available?");
}

// Poses as a PGP engine by name and type alone and inherits the rest from the null engine, which
// is enough for the page to list it.
class TFakePGPEngine : public TNullEncryptionEngine {
 public:
  std::string GetName() override { return "PGP"; }
  TEncryptionType GetEncryptionType() override { return etPGP; }
};

TEST_F(ServerPages, EncryptionChoosesTheNextPage) {
  // A static initializer runs once per process, so repeating the test does not register the engine
  // a second time. The registration is not undone afterwards.
  static const bool pgp = [] {
    GetEncryptionManager()->RegisterEngine(etPGP, "PGP", [] { return Ref<IEncryptionEngine>(MakeRef<TFakePGPEngine>()); });
    return true;
  }();
  (void)pgp;
  TWizardServer server(TWizardServerKind::HTTP);
  server.SetEncryptionType(etPGP);
  server.SetKey("X");
  server.SetSigningKey("Y");
  TfraWizardEncryption page;
  Attach(page, server);
  EXPECT_EQ(page.SelectedType(), etPGP);
  page.Leave();
  EXPECT_EQ(controller_.NextPageKey, "PGP_SETUP");
  // The entry is found by the encryption type stored as its data, so the test does not depend on
  // its caption or position.
  ASSERT_TRUE(test::ChooseInCombo(page.List(), page.List()->itemText(page.List()->findData(int(etNone)))));
  page.Leave();
  EXPECT_EQ(controller_.NextPageKey, "ACTIVATE SERVER");
  // Leaving with no encryption wipes both keys, X and Y, and skips the key set-up by naming the
  // activation page as next.
  EXPECT_EQ(server.GetKey(), "");
  EXPECT_EQ(server.GetSigningKey(), "");
  EXPECT_EQ(server.GetEncryptionType(), etNone);
  // A kind no engine of this program offers chooses nothing: none.
  TWizardServer pki(TWizardServerKind::HTTP);
  pki.SetEncryptionType(etPKI);
  TfraWizardEncryption unknown;
  Attach(unknown, pki);
  EXPECT_EQ(unknown.List()->currentIndex(), -1);
  EXPECT_EQ(unknown.SelectedType(), etNone);
}

// The sender's name comes from the signing key Y and the receiver's from the encryption key X.
// Both are only defaults and can be typed over.
TEST_F(ServerPages, AS2NamesDefaultToTheKeys) {
  TWizardServer server(TWizardServerKind::AS2);
  server.SetKey("X");
  server.SetSigningKey("Y");
  TFWizardAS2Config page;
  Attach(page, server);
  EXPECT_EQ(page.FromEdit()->text(), "Y");
  EXPECT_EQ(page.ToEdit()->text(), "X");
  EXPECT_TRUE(next_.isEnabled());
  ASSERT_TRUE(test::TypeOver(page.ToEdit(), ""));
  // An empty name in one box is enough to block Next.
  EXPECT_FALSE(next_.isEnabled());
  TWizardServer http(TWizardServerKind::HTTP);
  TFWizardAS2Config other;
  // The page refuses a server of another kind as soon as it is set, before Enter.
  EXPECT_THROW(other.SetServer(&http), EAssertionFailed);
}

TEST(ServerWizardSequences, PagesPerRun) {
  // Reduces a run to its page class names in order and drops the keys.
  auto classes = [](TServerWizardRun run, TWizardServerKind kind) {
    std::vector<std::string> c;
    for (const auto& [cls, key] : ServerWizardPages(run, kind)) c.push_back(cls);
    return c;
  };
  auto has = [](const std::vector<std::string>& v, const char* c) { return std::find(v.begin(), v.end(), c) != v.end(); };
  const auto llp = classes(TServerWizardRun::AddLLP, TWizardServerKind::LLP);
  // Adding an LLP server offers no choice of encryption and goes from the port directly to the PGP
  // set-up.
  EXPECT_EQ(llp, (std::vector<std::string>{"TFWizardServerName", "TFWizardServerAddress", "TfraWizardPort",
                                           "TfraWizardPGPSetup", "TfraWizardServerActive", "TFFinalPage"}));
  EXPECT_FALSE(has(classes(TServerWizardRun::AddAS2, TWizardServerKind::AS2), "TfraWizardEncryption"));
  EXPECT_EQ(classes(TServerWizardRun::AddHTTP, TWizardServerKind::HTTP).size(), 9u);
  const auto edit = classes(TServerWizardRun::Edit, TWizardServerKind::HTTP);
  // An existing server keeps its name, so editing has no name page. The other pages still depend
  // on the kind: AS2 gets its names page but no encryption choice.
  EXPECT_FALSE(has(edit, "TFWizardServerName"));
  EXPECT_TRUE(has(edit, "TfraWizardEncryption"));
  const auto editAS2 = classes(TServerWizardRun::Edit, TWizardServerKind::AS2);
  EXPECT_FALSE(has(editAS2, "TfraWizardEncryption"));
  EXPECT_TRUE(has(editAS2, "TFWizardAS2Config"));
  const auto editLLP = classes(TServerWizardRun::Edit, TWizardServerKind::LLP);
  EXPECT_FALSE(has(editLLP, "TfraWizardSignServerKey"));
  EXPECT_EQ(ServerWizardCaption(TServerWizardRun::AddAS2), "Add AS2 Server");
}


TEST_F(ServerPages, ARaisingHandlerShowsItsMessageAndThePageStays) {
  TWizardServer server(TWizardServerKind::HTTP);
  TFWizardServerAddress page;
  Attach(page, server);
  // Set in the shared services, not on the page; TearDown puts the former callback back.
  ServerWizardServices().inputBox = [](const std::string&, const std::string&, std::string&) -> bool {
    throw std::runtime_error("the input box failed");
  };
  ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(&page, "Lookup")));
  EXPECT_EQ(messages_, std::vector<std::string>{"the input box failed"});
  EXPECT_TRUE(page.isVisible());
}
}  // namespace
}  // namespace qv
