// The directory look-up form against slapd started by the test, and the
// wizard's key page for a PKI server over the certificate store.
#include "pki/ui/ldap_lookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "config/identity_config.h"
#include "config_ui/key_pages.h"
#include "pki/ldap_peer.h"
#include "pki/pki_test_ca.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// The directory server lives as long as the fixture. Its settings are in place before a test body
// creates a form, and are cleared before the server goes.
class LdapLookupForm : public ::testing::Test {
 protected:
  void SetUp() override { SetLdapSettings(peer_.Settings()); }
  void TearDown() override { SetLdapSettings({}); }
  test::TLdapPeer peer_;
};

// Types into the search box, replacing what it held, and presses Search.
::testing::AssertionResult Search(TfrmLdapLookup& form, const QString& text) {
  // The click gives the box the focus and Ctrl+A selects its text, so that typing replaces it. The
  // first step that fails is returned, and the later ones are not tried.
  if (auto r = test::Click(form.SearchBox()); !r) return r;
  if (auto r = test::PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  if (auto r = test::TypeText(text); !r) return r;
  return test::Click(form.SearchButton());
}

TEST_F(LdapLookupForm, SearchingListsTheEntriesAndOKGivesTheChosenOne) {
  TfrmLdapLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(Search(form, "smith"));
  // Two entries match "smith". Their order is not relied on: the names are collected first and the
  // wanted one is then chosen by its text.
  ASSERT_EQ(form.List()->count(), 2);
  QStringList names{form.List()->item(0)->text(), form.List()->item(1)->text()};
  EXPECT_TRUE(names.contains("John Smith"));
  ASSERT_TRUE(test::ChooseInList(form.List(), "John Smith"));
  EXPECT_TRUE(form.OKButton()->isEnabled());
  ASSERT_TRUE(form.Chosen());
  EXPECT_EQ(form.Chosen()->FindAttribute("CN")->GetValue(0), "John Smith");

  // A filter typed in is a value searched for, not more of the query.
  ASSERT_TRUE(Search(form, "*)(cn=*"));
  // Put into an LDAP filter as it stands, this text would close the term and add one matching any
  // cn. No hits show that it was compared as plain characters.
  EXPECT_EQ(form.List()->count(), 0);
  EXPECT_EQ(form.Status()->text(), "No entries found");
  // The entry chosen before the second search must not remain available once the list is empty.
  EXPECT_FALSE(form.OKButton()->isEnabled());
}

TEST_F(LdapLookupForm, ExecuteAnswersTheChoiceOrFalseOnCancel) {
  // Execute() doesn't return until the form closes, so the user's actions are queued first and run
  // inside the form's own event loop.
  auto answer = [](bool ok) {
    // ok is copied because the timer fires after answer() has returned. An ASSERT in here leaves
    // only this function.
    QTimer::singleShot(0, [ok] {
      auto* form = dynamic_cast<TfrmLdapLookup*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      ASSERT_TRUE(test::ShowWindow(form));
      if (!ok) {
        ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
        return;
      }
      ASSERT_TRUE(Search(*form, "John"));
      ASSERT_TRUE(test::ChooseInList(form->List(), "John Smith"));
      ASSERT_TRUE(test::Click(form->OKButton()));
    });
  };
  TLdapLookup lookup;
  answer(false);
  EXPECT_FALSE(lookup.Execute());
  // A cancelled look-up leaves no entry, so callers can test GetEntry() as well as the result.
  EXPECT_FALSE(lookup.GetEntry());
  answer(true);
  ASSERT_TRUE(lookup.Execute());
  EXPECT_EQ(lookup.GetEntry()->FindAttribute("CN")->GetValue(0), "John Smith");
}

TEST(LdapLookupFormDown, AStoppedServerShowsTheErrorOnTheForm) {
  TLdapSettings s;
  {
    // The peer stops at the end of this block, while s keeps its address: the form then has a
    // well-formed address where nothing answers.
    test::TLdapPeer peer;
    s = peer.Settings();
  }
  SetLdapSettings(s);
  TfrmLdapLookup form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(Search(form, "smith"));
  EXPECT_EQ(form.List()->count(), 0);
  // Only the start is compared, because the port and the reason after it differ between runs.
  EXPECT_TRUE(form.Status()->text().startsWith("The directory at 127.0.0.1:")) << FromQString(form.Status()->text());
  SetLdapSettings({});
}

TEST(PKIWizardPages, TheKeyPageOfAPKIServerListsTheStoresCertificates) {
  test::TTestCA ca("wizard");
  SetPKISettings({ca.Store("me", {"alice"}, {"bob"}).string(), "", ""});
  TWizardController controller;
  // The controller holds plain pointers to these buttons, so they are local objects that live
  // through the whole test.
  QPushButton next, previous;
  controller.NextButton = &next;
  controller.PreviousButton = &previous;
  TWizardServer server(TWizardServerKind::AS2);
  // The encryption type is set before Enter(), which fills the lists from the store.
  server.SetEncryptionType(etPKI);
  TfraWizardPGPSetup setup;
  setup.SetController(&controller);
  setup.SetServer(&server);
  setup.Enter();
  QStringList names;
  for (int i = 0; i < setup.PublicKey()->count(); ++i) names << setup.PublicKey()->itemText(i);
  EXPECT_TRUE(names.contains("Alice Example"));
  EXPECT_TRUE(names.contains("Bob Example"));
  // Alice is the only one whose key is in the store, so hers is the signing key offered; Bob can
  // only be a recipient.
  EXPECT_EQ(setup.SigningKey()->currentText(), "Alice Example");
  SetPKISettings({});
}

}  // namespace
}  // namespace qv
