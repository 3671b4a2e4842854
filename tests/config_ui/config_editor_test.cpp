// The configuration editor and the Archetype Format page, offscreen, over a
// settings store of the test's own.
#include "config_ui/config_editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "config/archetype_config.h"
#include "config/config_test_support.h"
#include "config_ui/config_page.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "security/login.h"
#include "user_actions.h"

namespace qv {
namespace {

// A page that records what the editor asks of it.
struct TPageLog {
  // Entries have the form "page.call", such as "TfraA.Save", in the order the editor made them.
  std::vector<std::string> calls;
  bool refuseLeave = false;
  bool failSave = false;
};
// One log for all pages, because the editor creates them itself through the registered factories
// and the test has no other way to hand them one. SetUp resets it.
TPageLog& Log() {
  static TPageLog log;
  return log;
}

// Must be a QWidget and an IConfigEditor at once, as the editor shows the frame and talks to it
// through the interface. Calls are noted before an error is thrown, so a refused call is in the
// log as well.
class TFakePage : public QWidget, public IConfigEditor {
 public:
  explicit TFakePage(std::string name) : name_(std::move(name)) { resize(200, 100); }
  void Save() override {
    Note("Save");
    if (Log().failSave) throw std::runtime_error("Disk full");
  }
  void Cancel() override { Note("Cancel"); }
  void ShowHelp() override { Note("Help"); }
  // Not logged, so the call lists expected by the tests do not contain it.
  void SetController(TConfigController* c) override { controller = c; }
  void Activate() override { Note("Activate"); }
  void Deactivate() override {
    Note("Deactivate");
    if (Log().refuseLeave) throw std::runtime_error(name_ + " is not valid");
  }
  Ref<IFramework> GetEditedFramework() override { return {}; }
  TObject* GetData() override { return nullptr; }
  void SetEditedFramework(const Ref<IFramework>&) override { Note("Framework"); }
  void SetData(TObject*) override { Note("SetData"); }
  TConfigController* controller = nullptr;

 private:
  void Note(const std::string& what) { Log().calls.push_back(name_ + "." + what); }
  std::string name_;
};

// The value is of no interest; initializing it registers the page classes once, before the tests
// run. The lambda copies the pointer n, which stays valid because it points to a string literal.
const bool kPages = [] {
  for (const char* n : {"TfraA", "TfraB", "TfraC", "TfraX"})
    RegisterConfigFrameClass(n, [n] { return new TFakePage(n); });
  // A plain widget without the IConfigEditor interface, for the test of what happens when a page
  // breaks the contract.
  RegisterConfigFrameClass("TfraNotAPage", [] { return new QWidget; });
  return true;
}();

// A login whose rights the test sets; logged in while the rights are not 0.
class TFixedLogin : public TLoginPGP {
 public:
  bool IsLoggedIn() override { return Security().GetRights() != 0; }
};

// Returns the same login object each time, so rights set by a test are the ones the editor sees.
class TRightsFramework : public test::TTestFramework {
 public:
  using TTestFramework::TTestFramework;
  Ref<IebLogin> GetLogin() override { return login; }
  Ref<TFixedLogin> login = MakeRef<TFixedLogin>();
};

class ConfigEditor : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The registry is built over the framework, so the framework comes first here and is released
    // last in TearDown.
    rights_ = MakeRef<TRightsFramework>(dir_, "alice");
    registry_ = MakeRef<TConfigItemList>(rights_);
    Log() = TPageLog();
  }
  void TearDown() override {
    // The hook is shared by the whole process and may hold references to locals of the test that
    // has just ended, so it must not survive into the next.
    TConfigItemList::ExecHook() = nullptr;
    registry_ = nullptr;
    rights_ = nullptr;
    ConfigTest::TearDown();
  }
  std::vector<std::string> Captions(QListWidget* list) {
    std::vector<std::string> c;
    for (int i = 0; i < list->count(); ++i) c.push_back(list->item(i)->text().toStdString());
    return c;
  }
  Ref<TRightsFramework> rights_;
  Ref<TConfigItemList> registry_;
  std::vector<std::string> messages_;
  // Collects the text in place of a message box, which would otherwise wait for a user.
  TFormMessage Recorder() {
    return [this](QWidget*, TMessageKind, const std::string& t) { messages_.push_back(t); };
  }
};

TEST_F(ConfigEditor, FirstRegistrationOfANameWins) {
  registry_->RegisterPage("TfraX", "First", 0, nullptr);
  // Class names are compared without regard to case, so this is the same page, and neither its
  // caption nor its rights replace those of the first.
  registry_->RegisterPage("TFRAX", "Second", 4, nullptr);
  ASSERT_EQ(registry_->Items().size(), 1u);
  EXPECT_EQ(registry_->Items()[0]->Caption, "First");
  EXPECT_EQ(registry_->Items()[0]->RequiredRights, 0);
  try {
    registry_->EditPage("TfraNone");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Cannot find Config Class");
  }
}

TEST_F(ConfigEditor, ListsPagesByCaptionAndByRights) {
  // Registered out of order on purpose: the list is sorted by caption. C asks for rights of 6, so
  // it is missing at 0 and 4 and appears at 7.
  registry_->RegisterPage("TfraB", "B", 0, nullptr);
  registry_->RegisterPage("TfraA", "A", 0, nullptr);
  registry_->RegisterPage("TfraC", "C", 6, nullptr);
  for (auto [rights, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
           {0, {"A", "B"}}, {4, {"A", "B"}}, {7, {"A", "B", "C"}}}) {
    rights_->login->Security().SetRights(rights);
    // Built anew in each round, after the rights are set, so that the list is made under those
    // rights.
    TVarnConfigEditForm form(*registry_);
    form.Populate();
    EXPECT_EQ(Captions(form.List()), expected) << rights;
    EXPECT_EQ(form.Current()->Caption, "A");
  }
}

TEST_F(ConfigEditor, APageThatRefusesToLeaveStaysSelected) {
  registry_->RegisterPage("TfraA", "A", 0, nullptr);
  registry_->RegisterPage("TfraB", "B", 0, nullptr);
  TVarnConfigEditForm form(*registry_);
  form.message = Recorder();
  form.Populate();
  ASSERT_TRUE(test::ShowWindow(&form));
  // Set only after A has been opened, so it is the move to B that fails.
  Log().refuseLeave = true;
  (void)test::ChooseInList(form.List(), "B");
  EXPECT_EQ(messages_, std::vector<std::string>{"TfraA is not valid"});
  // The list had been clicked on B, so the editor has to move the selection back to row 0, or the
  // list and the shown page would disagree.
  EXPECT_EQ(form.List()->currentRow(), 0);
  EXPECT_EQ(form.Current()->FrameClassName, "TfraA");
  // The old page is asked before the new one is made, so a refusal leaves B uncreated.
  EXPECT_FALSE(registry_->Items()[1]->Created()) << "B is not created";
  Log().refuseLeave = false;
  ASSERT_TRUE(test::ChooseInList(form.List(), "B"));
  EXPECT_EQ(form.Current()->FrameClassName, "TfraB");
  EXPECT_TRUE(form.Current()->Frame()->isVisibleTo(&form));
}

TEST_F(ConfigEditor, OnlyModifiedPagesEnableApplyAndOnlyOpenedPagesSave) {
  registry_->RegisterPage("TfraA", "A", 0, nullptr);
  registry_->RegisterPage("TfraB", "B", 0, nullptr);
  TVarnConfigEditForm form(*registry_);
  form.Populate();
  ASSERT_TRUE(test::ShowWindow(&form));
  QPushButton* apply = form.Controller().ApplyButton;
  auto* page = dynamic_cast<TFakePage*>(form.Current()->Frame());
  ASSERT_TRUE(page && page->controller);
  // Stands for a user's edit: the page reports itself to the controller, which enables Apply.
  page->controller->AddModifiedFrame(page);
  EXPECT_TRUE(apply->isEnabled());
  ASSERT_TRUE(test::Click(apply));
  // The fake's Save never tells the controller that it is unmodified, so it is the editor that
  // empties the list.
  EXPECT_FALSE(apply->isEnabled()) << "Apply clears the list even if the page did not";
  // Drops the calls made by opening and applying, so that only those caused by Cancel remain.
  Log().calls.clear();
  ASSERT_TRUE(test::Click(form.Controller().CancelButton));
  EXPECT_EQ(Log().calls, std::vector<std::string>{"TfraA.Cancel"}) << "B was never opened";
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(ConfigEditor, AFailingSaveKeepsTheDialogOpen) {
  registry_->RegisterPage("TfraA", "A", 0, nullptr);
  TVarnConfigEditForm form(*registry_);
  form.message = Recorder();
  form.Populate();
  ASSERT_TRUE(test::ShowWindow(&form));
  // Save throws "Disk full" while OK is handled. The text has to reach the user and the dialog
  // must stay, so that the settings can be saved again once the cause is gone.
  Log().failSave = true;
  ASSERT_TRUE(test::Click(form.Controller().OKButton));
  EXPECT_EQ(messages_, std::vector<std::string>{"Disk full"});
  EXPECT_TRUE(form.isVisible());
  Log().failSave = false;
  ASSERT_TRUE(test::Click(form.Controller().OKButton));
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(ConfigEditor, PageCreationOrderAndContract) {
  registry_->RegisterPage("TfraA", "A", 0, nullptr);
  registry_->RegisterPage("TfraNotAPage", "N", 0, nullptr);
  TVarnConfigEditForm form(*registry_);
  form.message = Recorder();
  form.Populate();
  // The page gets its framework and data before it is activated, so Activate can rely on both.
  // Nothing is logged for the second page, which is not created until it is chosen.
  EXPECT_EQ(Log().calls, (std::vector<std::string>{"TfraA.Framework", "TfraA.SetData", "TfraA.Activate"}));
  ASSERT_TRUE(test::ShowWindow(&form));
  (void)test::ChooseInList(form.List(), "N");
  // Choosing the page creates a widget without the interface, and the user is told the name of the
  // class at fault.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "IConfigEditor interface not supported by TfraNotAPage");
}

TEST_F(ConfigEditor, CaptionNamesTheDisplayNameAndTheFrameworkKind) {
  EXPECT_EQ(ConfigEditorCaption(rights_), "Configuration Editor (Client)");
  // Once a display name is stored, it appears between the fixed title and the framework kind.
  rights_->GetGlobalStorage()->WriteString("SERVER", "DISPLAYNAME", "Lab");
  EXPECT_EQ(ConfigEditorCaption(rights_), "Configuration Editor - Lab (Client)");
  registry_->RegisterPage("TfraA", "A", 0, nullptr);
  QString title;
  // The hook runs in place of the modal loop: it receives the finished dialog and its return value
  // counts as the dialog's result.
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    title = d.windowTitle();
    return int(QDialog::Rejected);
  };
  EXPECT_FALSE(registry_->EditAllPages());
  EXPECT_EQ(title, "Configuration Editor - Lab (Client)");
  // 7 is neither Accepted nor Rejected, and such a result raises an error instead of being taken
  // as one of them.
  TConfigItemList::ExecHook() = [](QDialog&) { return 7; };
  EXPECT_THROW(registry_->EditAllPages(), std::runtime_error);
}

TEST_F(ConfigEditor, AnAnchoredEditorOpensAboveAndLeftOfTheAnchor) {
  QWidget window;
  window.move(300, 200);
  auto* anchor = new QWidget(&window);
  anchor->move(100, 100);
  window.show();
  // The platform may add a frame: move the window so the anchor's point is at (500, 400).
  window.move(window.pos() - (anchor->mapToGlobal(anchor->pos()) - QPoint(500, 400)));
  // The anchor's offset within the window enters twice, through its own corner and through pos():
  // with the window at (300, 200) and the anchor at (100, 100) the point is (500, 400).
  const QPoint at = anchor->mapToGlobal(anchor->pos());
  QPoint placed;
  QString title;
  TConfigItemList::ExecHook() = [&](QDialog& d) {
    placed = d.pos();
    title = d.windowTitle();
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(EditConfigItemAt("TfraA", "A", nullptr, rights_, anchor));
  // The editor opens 30 pixels to the left of that point and 30 above it, at (470, 370).
  EXPECT_EQ(placed, at - QPoint(30, 30));
  EXPECT_EQ(at, QPoint(500, 400));
  EXPECT_EQ(placed, QPoint(470, 370));
  EXPECT_EQ(title, "Edit Property");
}

TEST_F(ConfigEditor, ArchetypeFormatPageSavesItsSettings) {
  registry_->RegisterPage("TfArchetypeFormat", "Archetype Format", 0, nullptr);
  // Edits the one item given, without the list of pages.
  TSingleConfigEditForm form(*registry_, *registry_->Items()[0]);
  form.Populate();
  auto* page = dynamic_cast<TfArchetypeFormat*>(form.Current()->Frame());
  ASSERT_TRUE(page);
  std::vector<std::string> help;
  // Replaces the page's message box, which would block the test when F1 is pressed.
  page->message = [&](QWidget*, TMessageKind, const std::string& t) { help.push_back(t); };
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(test::PressKey(Qt::Key_F1));
  EXPECT_EQ(help, std::vector<std::string>{"No help currenly available!"});
  EXPECT_FALSE(form.Controller().HelpButton->isEnabled());
  // Asking for help must not count as a change of the settings.
  EXPECT_FALSE(page->Modified());
  ASSERT_TRUE(test::Click(page->findChild<QLineEdit*>("edLanguage")));
  // Selecting everything first makes the typed text replace the old value instead of being added
  // to it.
  ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
  // Three letters are typed into a field for two, so the last one is cut and "en" is stored.
  ASSERT_TRUE(test::TypeText("eng"));
  // SNOMED and LOINC are used by default: the click turns them off.
  auto* snomed = page->findChild<QCheckBox*>("cbxSnomedLoinc");
  EXPECT_TRUE(snomed->isChecked());
  // The box is the reverse of the stored setting: clearing it turns the use of AT codes on, as the
  // check after saving shows.
  ASSERT_TRUE(test::Click(snomed));
  ASSERT_TRUE(test::ChooseInCombo(page->findChild<QComboBox*>("edStyle"), "OpenEHR"));
  ASSERT_TRUE(test::FocusByTab(page->findChild<QSpinBox*>("edLevelOfDetail")));
  ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(test::TypeText("2"));
  EXPECT_TRUE(form.Controller().ApplyButton->isEnabled());
  ASSERT_TRUE(test::Click(form.Controller().OKButton));
  // A new configuration object is read, so the values come from the store and not from the page.
  Ref<IArchetypeConfig> c = CreateFrameworkConfig(rights_)->GetArchetypeConfig();
  EXPECT_EQ(c->GetDefaultLanguage(), "en") << "a language is two letters";
  EXPECT_TRUE(c->GetUseATCodes());
  EXPECT_EQ(c->GetHL7Style(), hsOpenEHR);
  EXPECT_EQ(c->GetLevelOfDetail(), 2);
  // The store writes Booleans as "1" and "0".
  EXPECT_EQ(rights_->GetGlobalStorage()->ReadString("ARCHETYPE_SETUP", "USE_AT_CODES", "?"), "1");
}


// Typed settings are never dropped without a word: Esc and the close box
// ask, and the answer keeps them, drops them, or stays in the editor.
TEST_F(ConfigEditor, EscAndTheCloseBoxAskBeforeTypedSettingsAreDropped) {
  registry_->RegisterPage("TfArchetypeFormat", "Archetype Format", 0, nullptr);
  // Makes a new configuration object at each call, so it gives what is stored at that moment.
  auto language = [this] { return CreateFrameworkConfig(rights_)->GetArchetypeConfig()->GetDefaultLanguage(); };
  const std::string before = language();
  struct TCase {
    const char* typed;
    bool closeBox;
    const char* answer;
    bool open;         // still open after the answer
    bool saved;        // the typed language stored
  };
  // The one case that saves comes last, because it changes the stored language that the others
  // compare with before.
  const TCase cases[] = {
      {"fr", false, "No", false, false},
      {"fr", true, "Cancel", true, false},
      {"de", false, "Yes", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.closeBox ? " at the close box" : " at Esc"));
    TConfigEditForm form(*registry_);
    form.Populate();
    ASSERT_TRUE(test::ShowWindow(&form));
    EXPECT_TRUE(test::CheckWindow(&form));
    auto* edit = form.findChild<QLineEdit*>("edLanguage");
    ASSERT_TRUE(test::Click(edit));
    ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(test::TypeText(c.typed));
    QString asked;
    // Has to be arranged before the form is closed, because the question is modal and the closing
    // call does not return until it is answered.
    test::RunWhenModal([&](QWidget* box) {
      // Qt gives the text label of its message box this object name. If the label is not found,
      // asked stays empty and the comparison below fails.
      asked = box->findChild<QLabel*>("qt_msgbox_label") ? box->findChild<QLabel*>("qt_msgbox_label")->text() : "";
      ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(box, c.answer)));
    });
    if (c.closeBox)
      ASSERT_TRUE(test::CloseByWindowManager(&form));
    else
      ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
    test::Settle();
    EXPECT_EQ(asked.toStdString(), "Keep the changes you made?");
    EXPECT_EQ(form.isVisible(), c.open);
    EXPECT_EQ(language(), c.saved ? std::string(c.typed) : before);
    // After the answer "Cancel" the form is still open with its typed text, so it is closed here
    // by its button, which drops the text.
    if (form.isVisible()) {
      ASSERT_TRUE(test::Click(form.Controller().CancelButton));
    }
  }
  // Nothing typed: Esc closes at once.
  TConfigEditForm form(*registry_);
  form.Populate();
  ASSERT_TRUE(test::ShowWindow(&form));
  // Putting the cursor in the field changes nothing, so no question may follow.
  ASSERT_TRUE(test::Click(form.findChild<QLineEdit*>("edLanguage")));
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The list editor over the configuration pages of this library, as the
// program registers them: the user chooses each page from the list, and
// each passes the window check.
TEST_F(ConfigEditor, EveryPageShownInTheListEditorPassesTheWindowCheck) {
  const std::pair<const char*, const char*> pages[] = {
      {"TfArchetypeFormat", "Archetype Format"},     {"TfraVirtualFileManager", "Utility Files"},
      {"TCOMSrv_Config", "Report Defaults"},         {"TFrareportCode", "Reports of Interest"},
      {"TfraAllServerGroups", "Server Group Manager"}, {"TMainHDSetup", "Practice Identifiers"},
      {"TFSnomedLite", "Snomed Lookup"},
  };
  for (const auto& [cls, caption] : pages) registry_->RegisterPage(cls, caption, 0, nullptr);
  TVarnConfigEditForm form(*registry_);
  form.message = Recorder();
  form.Populate();
  ASSERT_TRUE(test::ShowWindow(&form));
  for (const auto& [cls, caption] : pages) {
    SCOPED_TRACE(caption);
    // Choosing a page is what creates it, so a page that fails to build shows up here through
    // messages_.
    ASSERT_TRUE(test::ChooseInList(form.List(), caption));
    // Lets pending events run first, so the check sees the page as it finally stands.
    test::Settle();
    EXPECT_EQ(form.Current()->Caption, caption);
    EXPECT_TRUE(test::CheckWindow(&form));
  }
  // The part after << is evaluated only when the expectation fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_TRUE(test::Click(form.Controller().CancelButton));
}

}  // namespace
}  // namespace qv
