// "Practice Identifiers", offscreen, over settings of the test's own (and
// once over the process's own registrar).
#include "config_ui/practice_identifiers_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "config/config_codecs.h"
#include "config/config_test_support.h"
#include "config/identity_config.h"
#include "config/remote_registrar.h"
#include "config_ui/hd_list_editor.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "type_over.h"

namespace qv {
namespace {

// Drives the identity page in its editor window with typed text and clicks, and checks what
// reaches the store, the page's list of old IDs and the HL7 registrar. Open builds a registry
// holding this single page and a form over it; errors from saving land in shown_ and the page's
// own messages in messages_, so neither waits for a click. A page opened for the fixture's
// framework works on a remote registrar, while one opened for the process's framework edits the
// shared one, so the test that does this copies the identity first and writes it back. Identities
// are compared as text joined with bars.
std::string Text(const Ref<IHL7HD>& hd) {
  return hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType();
}

// Object names of the edits, facility first and then authority, each as namespace, universal ID
// and type. Values and Enter go by this order, so the lists in the tests have to follow it.
const char* const kEdits[] = {"edNamespaceID",    "edUniversalID",    "edUniversalIDType",
                              "edAA_NamespaceID", "edAA_UniversalID", "edAA_UniversalID_Type"};

class PracticeIdentifiers : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // Save errors are collected in the order the handler holds them and answered with OK, as if
    // the user had closed the error dialog.
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       for (const TRzError& e : h.Items()) shown_.push_back(e.Message);
                       return int32_t(mrOk);
                     },
                     nullptr});
  }
  // The dialog hook can refer to variables of the finished test, and the error callback refers to
  // this fixture, so both are replaced first. The form goes before the registry because it was
  // built on a reference to it.
  void TearDown() override {
    DataTypeDialogExecHook() = nullptr;
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
    form_.reset();
    registry_ = nullptr;
    ConfigTest::TearDown();
  }
  // Shows the page for the given framework in a new editor and returns it, or null if the frame is
  // of another class. A second call destroys the former editor, so a pointer to the earlier page
  // must not be used after it.
  TMainHDSetup* Open(const Ref<IFramework>& framework) {
    // The old form refers to the old registry, so it has to go before registry_ is replaced.
    form_.reset();
    registry_ = MakeRef<TConfigItemList>(framework);
    registry_->RegisterPage("TMainHDSetup", "Practice Identifiers", 0, nullptr);
    form_ = std::make_unique<TSingleConfigEditForm>(*registry_, *registry_->Items()[0]);
    form_->Populate();
    auto* page = dynamic_cast<TMainHDSetup*>(form_->Current()->Frame());
    if (page) page->message = [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
    EXPECT_TRUE(test::ShowWindow(form_.get()));
    return page;
  }
  static QLineEdit* Edit(TMainHDSetup* page, const char* name) { return page->findChild<QLineEdit*>(name); }
  static std::vector<std::string> Values(TMainHDSetup* page) {
    std::vector<std::string> v;
    for (const char* e : kEdits) v.push_back(Edit(page, e)->text().toStdString());
    return v;
  }
  // Types values[i] into the edit named by kEdits[i]. The list may hold at most six values; a
  // shorter one leaves the remaining edits alone.
  static void Enter(TMainHDSetup* page, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_TRUE(test::TypeOver(Edit(page, kEdits[i]), QString::fromStdString(values[i])));
  }
  // A click on the page's button; the dialog it opened gives the editor
  // the focus back, as a window manager does.
  ::testing::AssertionResult Press(TMainHDSetup* page, const char* button) {
    auto r = test::Click(page->findChild<QPushButton*>(button));
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    test::Settle();
    return r;
  }
  ::testing::AssertionResult ClickOK() { return test::Click(form_->Controller().OKButton); }

  Ref<TConfigItemList> registry_;
  std::unique_ptr<TSingleConfigEditForm> form_;
  std::vector<std::string> shown_;
  std::vector<std::string> messages_;
};

// Nothing is stored yet, so the page shows presets, and showing them must not count as an edit.
TEST_F(PracticeIdentifiers, AnotherFrameworkShowsItsRegistrarsPresets) {
  TMainHDSetup* page = Open(framework_);
  ASSERT_TRUE(page);
  EXPECT_TRUE(dynamic_cast<THL7RemoteRegistrar*>(page->Registrar().get()));
  EXPECT_EQ(Values(page), (std::vector<std::string>{"Unassigned", "8D9FE669-4710-455D-8B97-811508B616E7", "GUID",
                                                    "Quorvane", kOrganisationGUID, "GUID"}));
  EXPECT_FALSE(page->Modified());
  EXPECT_EQ(page->OldIDs()->Count(), 0);
}

// Several cases sit on an edge. CLINIC and clinic clash, so names are compared without case. A
// type of one blank counts as missing. The ID 1.2 clashes with 1.2 although the types are ISO and
// L. A blank name against an empty one gives two missing names but no clash, while two empty names
// give the clash as well.
TEST_F(PracticeIdentifiers, SaveRefusesIdentitiesThatCannotBeToldApart) {
  const std::string different = "You must define different values for Facility and Assigning Authority";
  // The values go in the order of kEdits; the errors are the messages a save must show, in that
  // order. An empty list of errors means the save succeeds.
  struct Case {
    std::vector<std::string> values;
    std::vector<std::string> errors;
  } cases[] = {
      {{"CLINIC", "", "", "clinic", "", ""}, {different}},
      {{"CLINIC", "1.2", "", "AUTH", "", ""},
       {"You must define both universal ID Type and Universal ID or neither for Facility"}},
      {{"CLINIC", "", "ISO", "AUTH", "", ""},
       {"You must define both universal ID Type and Universal ID or neither for Facility"}},
      {{"CLINIC", "", "", "AUTH", "3.4", " "},
       {"You must define both universal ID Type and Universal ID or neither for Assigning Authority"}},
      {{"CLINIC", "1.2", "ISO", "AUTH", "1.2", "L"}, {different}},
      {{" ", "", "", "", "", ""},
       {"You must define a Facility Namespace ID", "You must define a Authority Namespace ID"}},
      {{"", "", "", "", "", ""}, {"You must define a Facility Namespace ID", "You must define a Authority Namespace ID", different}},
      // Equal empty universal IDs are no clash.
      {{"CLINIC", "", "", "AUTH", "", ""}, {}},
  };
  // The accepted case has to stay last: it stores a facility, and the refused cases expect to find
  // none in the store.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values[0] + "/" + c.values[3]);
    TMainHDSetup* page = Open(framework_);
    ASSERT_TRUE(page);
    Enter(page, c.values);
    ASSERT_TRUE(page->Modified());
    // The list would otherwise still hold the messages of the case before.
    shown_.clear();
    ASSERT_TRUE(ClickOK());
    if (c.errors.empty()) {
      EXPECT_FALSE(form_->isVisible());
      EXPECT_TRUE(shown_.empty());
      EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_NAMESPACEID"), "CLINIC");
      EXPECT_EQ(Global("MASTER IDENTIFIERS", "AA_NAMESPACEID"), "AUTH");
    } else {
      EXPECT_TRUE(form_->isVisible()) << "the editor stays open";
      EXPECT_EQ(shown_, c.errors);
      // One error stops the whole save. With AUTH and 3.4 the facility is valid by itself, and
      // still it is not written.
      EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_NAMESPACEID"), "<none>");
      EXPECT_TRUE(page->Modified());
    }
  }
}

TEST_F(PracticeIdentifiers, TheStoredFacilityJoinsTheOldIDsOnce) {
  TMainHDSetup* page = Open(framework_);
  ASSERT_TRUE(page);
  ASSERT_TRUE(test::TypeOver(Edit(page, "edNamespaceID"), "EDITED"));  // unsaved: not what is added
  ASSERT_TRUE(Press(page, "btnAddFacilityToOldIDs"));
  // The second press finds the same identity in the list and reports it. The first one was silent,
  // as the single message shows.
  ASSERT_TRUE(Press(page, "btnAddFacilityToOldIDs"));
  EXPECT_EQ(messages_, std::vector<std::string>{"Already exists in old HDs"});
  ASSERT_EQ(page->OldIDs()->Count(), 1);
  EXPECT_EQ(Text(page->OldIDs()->Item(0)), "Unassigned|8D9FE669-4710-455D-8B97-811508B616E7|GUID");
  ASSERT_TRUE(test::TypeOver(Edit(page, "edNamespaceID"), "CLINIC"));
  ASSERT_TRUE(ClickOK());
  // OK stores the new facility and the old IDs together, so the former identity stays known after
  // the change to CLINIC. An entry is written as its three parts joined with carets.
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "OTHER ASSIGNING FACILITIES"),
            "Unassigned^8D9FE669-4710-455D-8B97-811508B616E7^GUID");
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_NAMESPACEID"), "CLINIC");
}

TEST_F(PracticeIdentifiers, OldServerIDsAreEditedAsAList) {
  // Stored with OLDB first; the editor shows OLDA first, so the list is sorted on its way there.
  config_->GetHL7Identity()->SetOtherAssigningFacilities(cfg::HDListFromText("OLDB~OLDA"));
  TMainHDSetup* page = Open(framework_);
  ASSERT_TRUE(page);
  std::string seen;
  bool accept = false;
  // Runs in place of the dialog's own exec. seen and accept are captured by reference, so one hook
  // serves the cancelled round and the accepted one. A dialog of another class is rejected, which
  // leaves seen empty and fails the test.
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TfrmHDListEdit*>(&d);
    if (!form) return int(QDialog::Rejected);
    seen = form->Frame()->GetText();
    EXPECT_TRUE(test::ShowWindow(form));
    EXPECT_TRUE(test::ChooseInList(form->Frame()->Rows(), "OLDA"));
    EXPECT_TRUE(test::Click(form->Frame()->Button("btnDelete")));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(form, accept ? "OK" : "Cancel")));
    // The click on OK or Cancel has set the result by now, and returning it tells the page how the
    // dialog ended.
    return d.result();
  };
  ASSERT_TRUE(Press(page, "btnOldServerIDs"));
  EXPECT_EQ(seen, "OLDA~OLDB");
  // OLDA was deleted in the dialog, yet two entries remain: after Cancel the page keeps its own
  // list.
  EXPECT_EQ(page->OldIDs()->Count(), 2);
  EXPECT_FALSE(page->Modified());
  accept = true;
  ASSERT_TRUE(Press(page, "btnOldServerIDs"));
  EXPECT_TRUE(page->Modified());
  ASSERT_EQ(page->OldIDs()->Count(), 1);
  EXPECT_EQ(page->OldIDs()->Item(0)->GetNameSpaceID(), "OLDB");
}

TEST_F(PracticeIdentifiers, CreateNewGUIDFillsTheUniversalIDLastPressed) {
  TMainHDSetup* page = Open(framework_);
  ASSERT_TRUE(page);
  QLineEdit* authority = Edit(page, "edAA_UniversalID");
  EXPECT_TRUE(authority->actions().contains(page->NewGUIDAction()));
  // Queued before the right click, since the click opens the menu.
  test::ChooseInMenu("Create New GUID");
  // The edit under the right click is the one that gets the GUID, which is why the facility's
  // universal ID is unchanged below.
  ASSERT_TRUE(test::RightClick(authority));
  const std::string guid = authority->text().toStdString();
  // 32 hex digits and 4 hyphens make 36 characters; with braces it would be 38.
  EXPECT_EQ(guid.size(), 36u) << guid;
  EXPECT_EQ(guid.find_first_of("{}"), std::string::npos);
  EXPECT_NE(guid, kOrganisationGUID);
  EXPECT_EQ(Edit(page, "edUniversalID")->text().toStdString(), "8D9FE669-4710-455D-8B97-811508B616E7");
  EXPECT_TRUE(page->Modified());
}

TEST_F(PracticeIdentifiers, AnotherFrameworksIdentityNeverReachesTheProcessRegistrar) {
  Ref<IHL7Registrar> process = GetHL7Registrar();
  std::string before;
  {
    // The registrar is shared, so it is read under its lock. The block releases the lock before
    // the page opens.
    THL7RegistrarLock lock(process);
    before = Text(process->AssigningFacility()) + "/" + Text(process->AssigningAuthority());
  }
  TMainHDSetup* page = Open(framework_);
  ASSERT_TRUE(page);
  Enter(page, {"REMOTECLINIC", "", "", "REMOTEAUTH", "", ""});
  ASSERT_TRUE(ClickOK());
  EXPECT_EQ(Global("MASTER IDENTIFIERS", "AF_NAMESPACEID"), "REMOTECLINIC");
  THL7RegistrarLock lock(process);
  // The new names went to the store of the other framework, while the shared registrar must read
  // as it did before.
  EXPECT_EQ(Text(process->AssigningFacility()) + "/" + Text(process->AssigningAuthority()), before);
}

TEST_F(PracticeIdentifiers, TheProcessFrameworkIsEditedThroughTheProcessRegistrar) {
  Ref<IHL7Registrar> process = GetHL7Registrar();
  // New objects that take copies. The registrar's own objects change when the page saves, so
  // holding on to those would lose the old values.
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>(), authority = MakeRef<TDefaultHD>();
  {
    THL7RegistrarLock lock(process);
    CopyHD(process->AssigningFacility(), facility);
    CopyHD(process->AssigningAuthority(), authority);
  }
  Ref<IHL7Identity> identity = GetFrameworkConfig()->GetHL7Identity();
  TMainHDSetup* page = Open(GetFramework());
  ASSERT_TRUE(page);
  // The same object is expected, not an equal one, so an edit here takes effect in the running
  // process.
  EXPECT_EQ(page->Registrar().get(), process.get());
  EXPECT_EQ(Values(page)[0], facility->GetNameSpaceID());
  Enter(page, {"LIVECLINIC", "", "", "LIVEAUTH", "", ""});
  ASSERT_TRUE(ClickOK());
  // Saving updates both the live registrar and the stored identity; the facility is checked in the
  // first and the authority in the second.
  EXPECT_EQ(process->AssigningFacility()->GetNameSpaceID(), "LIVECLINIC");
  EXPECT_EQ(identity->GetAssigningAuthority()->GetNameSpaceID(), "LIVEAUTH");
  // Put the process's identity back for the other tests.
  {
    THL7RegistrarLock lock(process);
    CopyHD(facility, process->AssigningFacility());
    CopyHD(authority, process->AssigningAuthority());
  }
  // Restoring the registrar does not restore the configuration, so the identity is set there as
  // well.
  identity->SetAssigningFacility(facility);
  identity->SetAssigningAuthority(authority);
}


TEST_F(PracticeIdentifiers, ARaisingHandlerShowsItsMessageAndTheDialogStays) {
  TMainHDSetup* page = Open(framework_);
  ASSERT_TRUE(page);
  // The return type is spelled out because a body that just throws would be deduced as void, and
  // the hook has to return an int.
  DataTypeDialogExecHook() = [](QDialog&) -> int { throw std::runtime_error("the list editor failed"); };
  ASSERT_TRUE(Press(page, "btnOldServerIDs"));
  // The exception ends as a message of the page and does not travel on through the click that
  // caused it.
  EXPECT_EQ(messages_, std::vector<std::string>{"the list editor failed"});
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(page->Modified());
}
}  // namespace
}  // namespace qv
