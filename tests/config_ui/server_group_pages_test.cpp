// "Server Group Manager" and "Edit Server Group", offscreen, over settings
// and a shared store of the test's own.
#include "config_ui/server_group_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "config/config_test_support.h"
#include "framework/ui/ui_services.h"
#include "qt_test_application.h"
#include "security/login.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

// Drives the server group manager and the group editor with simulated clicks and typing, and
// compares the stored keys with what the widgets show. Tests seed groups and servers through the
// fixture, open a page, act on it, and read back storage, collected messages, reset marks and the
// logout count. Dialogs that a click opens are answered by a callback in a static hook or by
// RunWhenModal; it has to be installed before the click, which does not return until the dialog is
// done. The form refers to the registry, and the registry is made from the framework, so they are
// torn down in that order.
class TRecordingLogin : public TLoginPGP {
 public:
  void Logout() override { ++logouts; }
  // Only counts up within a test; a test that loops over cases compares with the value it read
  // before the action.
  int logouts = 0;
};

// Hands out one login object for its whole life. It is held by its concrete type, so tests read
// the logout count without a cast.
class TGroupFramework : public test::TSharedTestFramework {
 public:
  using TSharedTestFramework::TSharedTestFramework;
  Ref<IebLogin> GetLogin() override { return login; }
  Ref<TRecordingLogin> login = MakeRef<TRecordingLogin>();
};

// The group editor of a dialog the manager opened.
TFraServerGroup* GroupEditor(QDialog& d) {
  // Gives null for a dialog of another class, one without a current page, or a page whose frame is
  // no group editor, so callers check the result before they use it.
  auto* dialog = dynamic_cast<TConfigDialogBase*>(&d);
  return dialog && dialog->Current() ? dynamic_cast<TFraServerGroup*>(dialog->Current()->Frame()) : nullptr;
}

// Keeps the row order, so one comparison checks both the entries and their sequence.
std::vector<std::string> Texts(QListWidget* list) {
  std::vector<std::string> t;
  for (int i = 0; i < list->count(); ++i) t.push_back(list->item(i)->text().toStdString());
  return t;
}

class ServerGroupPages : public test::ConfigTest {
 protected:
  // The base set-up comes first because the framework is built on dir_. The connection hooks add
  // their marks to one shared vector, so a test can check the order of the resets as well as their
  // number.
  void SetUp() override {
    ConfigTest::SetUp();
    fw_ = MakeRef<TGroupFramework>(dir_, "alice");
    SetConnectionHooks({[this] { resets_.push_back("pool"); }, [this] { resets_.push_back("servers"); },
                        [this] { resets_.push_back("online"); }});
  }
  // Both hooks go first: they outlive a single test, while their lambdas hold the fixture or
  // locals of the test body. Then form, registry and framework are released, each before the
  // object it depends on.
  void TearDown() override {
    TConfigItemList::ExecHook() = nullptr;
    SetConnectionHooks({});
    form_.reset();
    registry_ = nullptr;
    fw_ = nullptr;
    ConfigTest::TearDown();
  }
  // A group exists once its section holds a value, which ACTIVE provides. ORU is the
  // comma-separated server list, such as "LAB,PATH,XRAY"; when it is empty the key is left out
  // altogether. Calling this twice for one name just writes the same value again.
  void Group(const std::string& name, const std::string& oru = "") {
    Ref<IebSharedStorage> s = fw_->GetSharedStorage();
    s->WriteInteger("SERVER_GROUPS\\" + name, "ACTIVE", 1);
    if (!oru.empty()) s->WriteString("SERVER_GROUPS\\" + name, "ORU", oru);
  }
  // The port only brings the server's section into being; no test reads it back.
  void Server(const std::string& name) { fw_->GetSharedStorage()->WriteString("SERVERS\\" + name, "PORT", "80"); }
  std::string Shared(const std::string& section, const std::string& key) {
    return fw_->GetSharedStorage()->ReadString(section, key, "<none>");
  }
  // The same read on the application's own storage, where SERVER may be present yet "", meaning no
  // choice of its own.
  std::string Own(const std::string& section, const std::string& key) {
    return fw_->GetGlobalStorage()->ReadString(section, key, "<none>");
  }
  // The manager in the single-page editor, as the program opens it.
  TfraAllServerGroups* OpenManager() {
    form_.reset();  // the dialog refers to its registry
    registry_ = MakeRef<TConfigItemList>(fw_);
    registry_->RegisterPage("TfraAllServerGroups", "Server Group Manager", 0, nullptr);
    // The registry is new on each call and holds just the page registered above, so index 0 is the
    // manager.
    form_ = std::make_unique<TSingleConfigEditForm>(*registry_, *registry_->Items()[0]);
    form_->Populate();
    auto* page = dynamic_cast<TfraAllServerGroups*>(form_->Current()->Frame());
    // Messages go into a vector instead of a box that would wait for an answer. A page of the
    // wrong class comes back as null, and the tests assert on that.
    if (page) page->message = [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
    EXPECT_TRUE(test::ShowWindow(form_.get()));
    return page;
  }
  // A click in the manager; a dialog the click opened gives the manager the
  // focus back once it closes, as a window manager does.
  ::testing::AssertionResult Press(QWidget* button) {
    // The result of the click is kept and returned after the focus is restored. The form is looked
    // at again afterwards, since the click may have hidden it.
    auto r = test::Click(button);
    if (form_ && form_->isVisible()) {
      form_->activateWindow();
      QApplication::setActiveWindow(form_.get());
      test::Settle();
    }
    return r;
  }

  Ref<TGroupFramework> fw_;
  Ref<TConfigItemList> registry_;
  std::unique_ptr<TSingleConfigEditForm> form_;
  std::vector<std::string> messages_;
  std::vector<std::string> resets_;
};

// GONE is no stored group, so the default SOUTH is shown at row 1 with the box clear. "north"
// finds NORTH at row 0, ticks the box and keeps the spelling of the key. With SERVER empty and the
// default GONE nothing matches: empty text, row -1.
TEST_F(ServerGroupPages, TheCurrentGroupIsTheApplicationsChoiceWhileItExistsElseTheSharedDefault) {
  Group("NORTH");
  Group("SOUTH");
  struct Case {
    const char* server;
    const char* defaultGroup;
    const char* shown;
    bool specific;
    int row;
  } cases[] = {
      {"GONE", "SOUTH", "SOUTH", false, 1},
      {"north", "SOUTH", "north", true, 0},  // group names match without regard to case
      {"", "GONE", "", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    // Both keys are written before the manager opens, because the page takes its state from them
    // while it loads.
    fw_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", c.defaultGroup);
    fw_->GetGlobalStorage()->WriteString("GENERAL", "SERVER", c.server);
    TfraAllServerGroups* page = OpenManager();
    ASSERT_TRUE(page);
    EXPECT_EQ(Texts(page->Groups()), (std::vector<std::string>{"NORTH", "SOUTH"}));
    EXPECT_EQ(page->Current()->currentText().toStdString(), c.shown);
    EXPECT_EQ(page->Specific()->isChecked(), c.specific);
    EXPECT_EQ(page->Groups()->currentRow(), c.row);
    EXPECT_TRUE(page->SelectAtLogon()->isHidden());
    EXPECT_FALSE(page->Modified());
  }
  // Loading is no change of the current group.
  EXPECT_EQ(fw_->login->logouts, 0);
  // Neither the marks nor the logouts are cleared between the passes, so these two checks cover
  // all three loads.
  EXPECT_TRUE(resets_.empty());
}

// In the first pass SERVER starts as A, the box is ticked, and choosing B changes SERVER while the
// default stays A. In the second SERVER is empty, so the same choice moves DEFAULT_GROUP from A to
// B and leaves SERVER empty.
TEST_F(ServerGroupPages, OKWritesTheChoiceWhereTheCheckBoxSays) {
  struct Case {
    bool specific;
    const char* server;
    const char* defaultGroup;
  } cases[] = {{true, "B", "A"}, {false, "", "B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specific);
    Group("A");
    Group("B");
    fw_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", "A");
    // Has to be set in each pass: the first one leaves SERVER at B, which would tick the box in
    // the second.
    fw_->GetGlobalStorage()->WriteString("GENERAL", "SERVER", c.specific ? "A" : "");
    resets_.clear();
    TfraAllServerGroups* page = OpenManager();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Specific()->isChecked(), c.specific);
    // The login lives as long as the fixture, so the second pass starts from the count the first
    // one left.
    const int before = fw_->login->logouts;
    ASSERT_TRUE(test::ChooseInCombo(page->Current(), "B"));
    // Choosing another group logs off and resets the connections at once.
    EXPECT_EQ(fw_->login->logouts, before + 1);
    // The whole sequence is compared: the pool is reset twice before the servers, and the "online"
    // hook stays silent.
    EXPECT_EQ(resets_, (std::vector<std::string>{"pool", "pool", "servers"}));
    // The list selection follows the combo box.
    EXPECT_EQ(page->Groups()->currentItem()->text().toStdString(), "B");
    EXPECT_TRUE(form_->Controller().ApplyButton->isEnabled());
    ASSERT_TRUE(test::Click(form_->Controller().OKButton));
    EXPECT_EQ(Own("GENERAL", "SERVER"), c.server);
    EXPECT_EQ(Shared("DEFAULTS", "DEFAULT_GROUP"), c.defaultGroup);
    // OK writes this key as well, although the test touches no control for it.
    EXPECT_EQ(Own("GENERAL", "SELECT_SERVER_AT_LOGON"), "0");
  }
}

// Follows the two directions of the check box, which differ in time: unticking writes to storage
// within the click, ticking waits for OK.
TEST_F(ServerGroupPages, ClearingSpecificDropsTheApplicationChoiceAtOnce) {
  Group("A");
  Group("B");
  fw_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", "A");
  fw_->GetGlobalStorage()->WriteString("GENERAL", "SERVER", "B");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->Specific()->isChecked());
  EXPECT_EQ(page->Current()->currentText().toStdString(), "B");
  ASSERT_TRUE(test::Click(page->Specific()));
  // Already empty before OK. With no choice of its own the application falls back to the shared
  // default, so the combo goes from B to A.
  EXPECT_EQ(Own("GENERAL", "SERVER"), "");
  EXPECT_EQ(page->Current()->currentText().toStdString(), "A");
  EXPECT_EQ(fw_->login->logouts, 1);
  // A different sequence from choosing in the combo box: one pool reset, then "online" in place of
  // "servers".
  EXPECT_EQ(resets_, (std::vector<std::string>{"pool", "online"}));
  EXPECT_TRUE(page->Modified());
  // Ticking takes effect only at OK.
  ASSERT_TRUE(test::Click(page->Specific()));
  EXPECT_EQ(Own("GENERAL", "SERVER"), "");
  ASSERT_TRUE(test::Click(form_->Controller().OKButton));
  // The group shown at OK is stored, which is A by now; the earlier B does not come back.
  EXPECT_EQ(Own("GENERAL", "SERVER"), "A");
}

// Asks for a new group three times: "north" clashes with NORTH, "east" is dropped by Cancel in its
// editor, and "east" again is kept by OK. Cancel of the manager then removes that one too.
TEST_F(ServerGroupPages, NewGroupsAreUniqueUpperCaseAndGoWhenTheirEditorIsCancelled) {
  Group("NORTH");
  fw_->GetGlobalStorage()->WriteString("GENERAL", "SERVER", "NORTH");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  std::string answer = "north";
  std::vector<std::string> asked;
  // Captures by reference, so assigning to answer later changes what this same callback types in.
  page->inputBox = [&](const std::string& caption, const std::string& prompt, std::string& text) {
    asked.push_back(caption + "/" + prompt);
    text = answer;
    return true;
  };
  int editors = 0;
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    ++editors;
    auto* editor = GroupEditor(d);
    EXPECT_TRUE(editor);
    if (editor) {
      // The name is upper case before the editor opens, not only once it is saved.
      EXPECT_EQ(dynamic_cast<THL7GroupSettings*>(editor->GetData())->GroupName(), "EAST");
    }
    EXPECT_TRUE(test::ShowWindow(&d));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(&d, "Cancel")));
    // The manager receives this value as the outcome of the dialog, so the callback must close the
    // dialog first for result() to tell OK from Cancel.
    return d.result();
  };
  QPushButton* add = test::FindByText<QPushButton>(page, "New...");
  ASSERT_TRUE(Press(add));
  EXPECT_EQ(messages_, std::vector<std::string>{"Group names must be unique!"});
  // The clash is found before any editor opens, and the comparison ignores case: "north" against
  // NORTH.
  EXPECT_EQ(editors, 0);
  EXPECT_EQ(asked, std::vector<std::string>{"Choose a new Group name/Group Name:"});

  answer = "east";
  ASSERT_TRUE(Press(add));
  EXPECT_EQ(editors, 1);
  // Cancel in the group's editor leaves the stored groups as they were.
  EXPECT_EQ(Texts(page->Groups()), (std::vector<std::string>{"NORTH"}));
  EXPECT_EQ(Shared("SERVER_GROUPS\\EAST", "ACTIVE"), "<none>");
  // With OK the group stays.
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    ++editors;
    EXPECT_TRUE(test::ShowWindow(&d));
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(&d, "OK")));
    return d.result();
  };
  // The answer is still "east". That it is accepted now shows that the cancelled attempt left no
  // trace that would count as a duplicate.
  ASSERT_TRUE(Press(add));
  EXPECT_EQ(editors, 2);
  // The new group is appended, not sorted in: EAST stands after NORTH, and the selection moves to
  // it.
  EXPECT_EQ(Texts(page->Groups()), (std::vector<std::string>{"NORTH", "EAST"}));
  EXPECT_EQ(page->Groups()->currentItem()->text().toStdString(), "EAST");
  EXPECT_EQ(Shared("SERVER_GROUPS\\EAST", "ACTIVE"), "1");
  // The application's own choice is kept.
  EXPECT_TRUE(page->Specific()->isChecked());
  EXPECT_EQ(page->Current()->currentText().toStdString(), "NORTH");
  // Cancel of the manager's own dialog takes back the groups made in it.
  ASSERT_TRUE(test::Click(form_->Controller().CancelButton));
  // EAST had already been stored by OK in its own editor, so this Cancel has to delete it again;
  // NORTH was there before the manager opened and stays.
  EXPECT_EQ(Shared("SERVER_GROUPS\\EAST", "ACTIVE"), "<none>");
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ACTIVE"), "1");
}

// New, OK in the group's editor, the new group chosen, Apply, then Cancel,
// as the user does them: what Apply stored stays, and the current-group key
// names a group that is there; a group made after the Apply goes with
// Cancel.
TEST_F(ServerGroupPages, CancelAfterApplyKeepsWhatApplyStored) {
  Group("NORTH");
  fw_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", "NORTH");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  ASSERT_TRUE(test::ShowWindow(form_.get()));
  // New: the name typed into the input box, then OK in "Edit Server Group".
  auto makeGroup = [&](const QString& name) {
    // Registered before the click on New, because the click blocks while the input box is open.
    test::RunWhenModal([&](QWidget*) {
      EXPECT_TRUE(test::TypeText(name));
      // Nested for the same reason: Return closes the input box and leads straight on to the group
      // editor, so the reaction to that editor must be waiting before the key is pressed.
      test::RunWhenModal([](QWidget* editor) {
        auto* dialog = qobject_cast<QDialog*>(editor);
        EXPECT_TRUE(dialog && GroupEditor(*dialog)) << editor->metaObject()->className();
        EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(editor, "OK")));
      });
      EXPECT_TRUE(test::PressKey(Qt::Key_Return));
    });
    EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(page, "New...")));
    // The manager's window is the active one again once the dialogs close.
    EXPECT_TRUE(test::ShowWindow(form_.get()));
  };
  makeGroup("east");
  ASSERT_EQ(Texts(page->Groups()), (std::vector<std::string>{"NORTH", "EAST"}));
  // The application has no choice of its own here, so Apply writes EAST to the shared default.
  ASSERT_TRUE(test::ChooseInCombo(page->Current(), "EAST"));
  ASSERT_TRUE(test::Click(form_->Controller().ApplyButton));
  EXPECT_EQ(Shared("DEFAULTS", "DEFAULT_GROUP"), "EAST");
  makeGroup("west");
  // WEST is in the store at this point, which makes its absence after Cancel a real removal and
  // not a group that was never written.
  EXPECT_EQ(Shared("SERVER_GROUPS\\WEST", "ACTIVE"), "1");
  ASSERT_TRUE(test::Click(form_->Controller().CancelButton));
  EXPECT_EQ(Shared("SERVER_GROUPS\\EAST", "ACTIVE"), "1") << "the applied group stays";
  EXPECT_EQ(Shared("DEFAULTS", "DEFAULT_GROUP"), "EAST");
  EXPECT_EQ(Shared("SERVER_GROUPS\\WEST", "ACTIVE"), "<none>") << "the group made after Apply goes";
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ACTIVE"), "1");
}

TEST_F(ServerGroupPages, ARaisingHandlerShowsItsMessageAndTheDialogStays) {
  Group("NORTH");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  // The exception must be caught inside the click handling: its text arrives as a message, the
  // click returns normally, and no group is added.
  page->inputBox = [](const std::string&, const std::string&, std::string&) -> bool {
    throw std::runtime_error("the input box failed");
  };
  ASSERT_TRUE(Press(page->findChild<QPushButton*>("btnNew")));
  EXPECT_EQ(messages_, std::vector<std::string>{"the input box failed"});
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(Texts(page->Groups()), (std::vector<std::string>{"NORTH"}));
}

// B at row 1 is deleted from A, B, C and the selection moves up to A at row 0. Deleting A leaves
// nothing above, so the row becomes -1 and Edit and Delete are disabled, even though C is still
// listed.
TEST_F(ServerGroupPages, DeleteSelectsTheEntryAboveAndLeavesTheCurrentKeys) {
  for (const char* g : {"A", "B", "C"}) Group(g);
  fw_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", "B");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  ASSERT_EQ(page->Groups()->currentRow(), 1);
  ASSERT_TRUE(Press(page->DeleteButton()));
  EXPECT_EQ(Texts(page->Groups()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(page->Groups()->currentRow(), 0);
  EXPECT_EQ(Shared("SERVER_GROUPS\\B", "ACTIVE"), "<none>");
  // The default key still names the deleted B. No group matches it any more, so the combo box
  // shows nothing.
  EXPECT_EQ(Shared("DEFAULTS", "DEFAULT_GROUP"), "B");
  EXPECT_EQ(page->Current()->currentText().toStdString(), "");
  ASSERT_TRUE(Press(page->DeleteButton()));
  EXPECT_EQ(Texts(page->Groups()), std::vector<std::string>{"C"});
  EXPECT_EQ(page->Groups()->currentRow(), -1);
  EXPECT_FALSE(page->EditButton()->isEnabled());
  EXPECT_FALSE(page->DeleteButton()->isEnabled());
}

// Opens NORTH, moves PATH above LAB and presses OK, then checks the stored order and the resets
// that editing the current group causes.
TEST_F(ServerGroupPages, EditingTheCurrentGroupMovesAServerAndSavesTheOrder) {
  for (const char* s : {"XRAY", "LAB", "PATH", "ARCHIVE"}) Server(s);
  Group("NORTH", "LAB,PATH,XRAY");
  fw_->GetSharedStorage()->WriteString("SERVER_GROUPS\\NORTH", "STF", "STAFFSRV");
  fw_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", "NORTH");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    auto* editor = GroupEditor(d);
    auto* dialog = dynamic_cast<TConfigDialogBase*>(&d);
    if (!editor || !dialog) {
      ADD_FAILURE() << "no group editor";
      // The cast is needed because the lambda's return type is deduced: d.result() is an int, and
      // a bare enumerator would make the two returns disagree.
      return int(QDialog::Rejected);
    }
    EXPECT_EQ(Texts(editor->PracticeServers()), (std::vector<std::string>{"LAB", "PATH", "XRAY"}));
    // STAFFSRV is not among the registered servers, yet the box shows the stored name.
    EXPECT_EQ(editor->Staff()->currentText().toStdString(), "STAFFSRV");
    EXPECT_EQ(editor->Backup()->count(), 4);
    // The choices are sorted: ARCHIVE was registered last and comes first of the four.
    EXPECT_EQ(editor->Backup()->itemText(0).toStdString(), "ARCHIVE");
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(test::ShowWindow(&d));
    EXPECT_TRUE(test::CheckWindow(&d));
    EXPECT_TRUE(test::ChooseInList(editor->PracticeServers(), "LAB"));
    // LAB is at row 0 and has nowhere to go up to.
    EXPECT_FALSE(editor->UpButton()->isEnabled());
    EXPECT_TRUE(test::ChooseInList(editor->PracticeServers(), "PATH"));
    EXPECT_TRUE(test::Click(editor->UpButton()));
    EXPECT_EQ(Texts(editor->PracticeServers()), (std::vector<std::string>{"PATH", "LAB", "XRAY"}));
    // The selection travels with the moved server, from row 1 to row 0, so a further click would
    // act on the same entry.
    EXPECT_EQ(editor->PracticeServers()->currentRow(), 0);
    EXPECT_TRUE(test::Click(dialog->Controller().OKButton));
    return d.result();
  };
  ASSERT_TRUE(test::ChooseInList(page->Groups(), "NORTH"));
  ASSERT_TRUE(Press(page->EditButton()));
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ORU"), "PATH,LAB,XRAY");
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "STF"), "STAFFSRV");
  // The edited group is the current one: logged off and reset first.
  EXPECT_EQ(fw_->login->logouts, 1);
  // One pool reset here, against two when another group is chosen in the combo box.
  EXPECT_EQ(resets_, (std::vector<std::string>{"pool", "servers"}));
}

TEST_F(ServerGroupPages, AGroupGoneSinceTheListWasReadIsReportedAtTheClick) {
  Group("NORTH");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  fw_->GetSharedStorage()->EraseSection("SERVER_GROUPS\\NORTH");  // another program deleted it
  // The list was read when the manager opened, so NORTH can still be selected although its section
  // is gone.
  ASSERT_TRUE(test::ChooseInList(page->Groups(), "NORTH"));
  int editors = 0;
  // The comma expression counts the call and then rejects the dialog, so an editor opened by
  // mistake would show up in the count without blocking the test.
  TConfigItemList::ExecHook() = [&](QDialog&) { return ++editors, int(QDialog::Rejected); };
  ASSERT_TRUE(Press(page->EditButton()));
  EXPECT_EQ(messages_, std::vector<std::string>{"Server group NORTH does not exist"});
  EXPECT_EQ(editors, 0);
}

// Runs the group editor alone, without manager or dialog, so the test supplies the controller,
// framework and group itself before showing it.
TEST_F(ServerGroupPages, AddOffersOnlyServersNotYetListed) {
  for (const char* s : {"PATH", "LAB", "archive"}) Server(s);
  // "lab" in the group and LAB among the servers count as the same server, so LAB is never
  // offered, and the group's own spelling is kept.
  Group("NORTH", "lab");
  TConfigController controller;
  TFraServerGroup page;
  page.SetController(&controller);
  page.SetEditedFramework(fw_);
  THL7GroupSettings group("NORTH", fw_, false);
  page.SetData(&group);
  ASSERT_TRUE(test::ShowWindow(&page));
  // By default the framework's own popup asks.
  QString caption;
  // Must run while selectFrom is still unset, since setting that replaces the popup.
  TebPopup2::ExecHook() = [&](QDialog& d) {
    caption = d.windowTitle();
    return int(QDialog::Rejected);
  };
  ASSERT_TRUE(test::Click(page.AddButton()));
  // Cleared here because the lambda refers to a local and the fixture's TearDown resets only the
  // other hook.
  TebPopup2::ExecHook() = nullptr;
  EXPECT_EQ(caption, "Select Server");
  std::vector<std::vector<std::string>> offered;
  // An index into the names offered, with -1 for a cancelled choice.
  int answer = -1;
  page.selectFrom = [&](const std::vector<std::string>& names, const std::string& caption) {
    EXPECT_EQ(caption, "Select Server");
    offered.push_back(names);
    return answer;
  };
  ASSERT_TRUE(test::Click(page.AddButton()));
  // Cancelled: nothing added, yet the page counts as changed.
  EXPECT_EQ(Texts(page.PracticeServers()), std::vector<std::string>{"lab"});
  EXPECT_TRUE(page.Modified());
  answer = 1;
  // Index 1 of {"archive", "PATH"} adds PATH; the next offer shrinks to {"archive"}, where index 0
  // takes the last one.
  ASSERT_TRUE(test::Click(page.AddButton()));
  EXPECT_EQ(Texts(page.PracticeServers()), (std::vector<std::string>{"lab", "PATH"}));
  answer = 0;
  ASSERT_TRUE(test::Click(page.AddButton()));
  // The offers are sorted without regard to case: in plain byte order "PATH" would come before
  // "archive".
  EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{{"archive", "PATH"}, {"archive", "PATH"}, {"archive"}}));
  // All three servers are listed now, so there is nothing left to offer.
  EXPECT_FALSE(page.AddButton()->isEnabled());
  page.Save();
  // The stored list follows the order in which servers were added, not the alphabet.
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ORU"), "lab,PATH,archive");

  TObject other;
  // The page accepts only group settings as its data and refuses another object by throwing.
  EXPECT_THROW(page.SetData(&other), std::runtime_error);
}


TEST_F(ServerGroupPages, ARaisingHandlerOfTheGroupEditorShowsItsMessageAndItStays) {
  Group("NORTH");
  Server("LAB");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  ASSERT_TRUE(test::ChooseInList(page->Groups(), "NORTH"));
  std::vector<std::string> shown;
  bool stayed = false;
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    TFraServerGroup* editor = GroupEditor(d);
    EXPECT_TRUE(editor);
    if (!editor) return int(QDialog::Rejected);
    // The editor has a message callback of its own; the one set on the manager page does not
    // receive its messages.
    editor->message = [&](QWidget*, TMessageKind, const std::string& t) { shown.push_back(t); };
    editor->selectFrom = [](const std::vector<std::string>&, const std::string&) -> int {
      throw std::runtime_error("the chooser failed");
    };
    EXPECT_TRUE(test::ShowWindow(&d));
    EXPECT_TRUE(test::Click(editor->AddButton()));
    // Read before Cancel, which would hide the dialog in any case.
    stayed = d.isVisible();
    EXPECT_TRUE(test::Click(dynamic_cast<TConfigDialogBase*>(&d)->Controller().CancelButton));
    return d.result();
  };
  ASSERT_TRUE(Press(page->EditButton()));
  EXPECT_EQ(shown, std::vector<std::string>{"the chooser failed"});
  EXPECT_TRUE(stayed);
}
}  // namespace
}  // namespace qv

namespace qv {
namespace {

// "Edit Server Group" as the user uses it: a server moved down, one removed,
// the role servers typed into their boxes, then OK.
TEST_F(ServerGroupPages, TheGroupEditorRemovesMovesDownAndTakesTypedRoleServers) {
  for (const char* s : {"LAB", "PATH", "XRAY"}) Server(s);
  Group("NORTH", "LAB,PATH,XRAY");
  TfraAllServerGroups* page = OpenManager();
  ASSERT_TRUE(page);
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    auto* editor = GroupEditor(d);
    auto* dialog = dynamic_cast<TConfigDialogBase*>(&d);
    if (!editor || !dialog) return int(QDialog::Rejected);
    EXPECT_TRUE(test::ShowWindow(&d));
    EXPECT_TRUE(test::ChooseInList(editor->PracticeServers(), "LAB"));
    // LAB moves from row 0 to row 1, changing places with PATH.
    EXPECT_TRUE(test::Click(editor->DownButton()));
    EXPECT_EQ(Texts(editor->PracticeServers()), (std::vector<std::string>{"PATH", "LAB", "XRAY"}));
    EXPECT_TRUE(test::ChooseInList(editor->PracticeServers(), "XRAY"));
    EXPECT_FALSE(editor->DownButton()->isEnabled()) << "the last moves no further down";
    EXPECT_TRUE(test::Click(editor->RemoveButton()));
    EXPECT_EQ(Texts(editor->PracticeServers()), (std::vector<std::string>{"PATH", "LAB"}));
    // XRAY has just been removed from the practice list but may still serve as backup; the two
    // settings are independent.
    EXPECT_TRUE(test::TypeOver(editor->Backup(), "XRAY"));
    // A typed name need not belong to a registered server: STAFFSRV has no section under SERVERS
    // and is stored as typed.
    EXPECT_TRUE(test::TypeOver(editor->Staff(), "STAFFSRV"));
    EXPECT_TRUE(test::Click(dialog->Controller().OKButton));
    return d.result();
  };
  // No default group is set, so no row is selected on opening, and Edit needs one to work on.
  ASSERT_TRUE(test::ChooseInList(page->Groups(), "NORTH"));
  ASSERT_TRUE(Press(page->EditButton()));
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ORU"), "PATH,LAB");
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "ORUBACKUP"), "XRAY");
  EXPECT_EQ(Shared("SERVER_GROUPS\\NORTH", "STF"), "STAFFSRV");
}

}  // namespace
}  // namespace qv
