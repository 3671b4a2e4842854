// The Report Defaults page, offscreen, over a framework of its own with the
// editor's local login, and with the table, title and doctor sources the
// messaging and directory subsystems would install.
#include "config_ui/report_defaults_page.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QToolButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <filesystem>

#include "config/config_codecs.h"
#include "config/config_test_support.h"
#include "config/general_config.h"
#include "config_ui/md5_security.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/staff_cache.h"
#include "platform/sys_exceptions.h"
#include "qt_test_application.h"
#include "type_over.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Checks how the report settings page logs in, loads, edits and saves the settings of a framework
// other than the process's own. The fixture supplies what the page reads from outside: a login
// with one user, lookup tables, a doctor list and report titles, the last three through
// process-wide setters that TearDown resets. Tests write settings through c_, open the page, work
// its controls and read the results back through c_ or straight from the store. The framework and
// its login hold each other, so TearDown has to part them by hand.
class TLoginFramework : public test::TTestFramework {
 public:
  using TTestFramework::TTestFramework;
  // The page reaches the login through this override. The member is filled after construction,
  // because the login itself needs the framework first; until then this returns null.
  Ref<IebLogin> GetLogin() override { return login; }
  Ref<TMD5Security> login;
};

// Table 74 supplies the clinical areas and table 4 the patient classes. Other numbers add no rows,
// so a list built from them would stay empty.
class TTables : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    if (number == 74) {
      table.AddRow("CA", "Cardiology", "HL70074");
      table.AddRow("GP", "General practice", "HL70074");
    } else if (number == 4) {
      table.AddRow("I", "Inpatient", "HL70004");
      table.AddRow("O", "Outpatient", "HL70004");
    }
  }
};

class TDoctors : public TebInterfacedObject, public ISTFCache {
 public:
  // Finds nobody, so a stored doctor who is missing from the list has to be shown from the stored
  // text itself.
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return {}; }
  // Smith comes before Brown here, so a combo that starts with Ann Brown shows that the page sorts
  // the names.
  std::vector<std::string> PracticeDoctors() override { return {"0512345A^Smith^John", "0499999B^Brown^Ann"}; }
};

class ReportDefaults : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    fs::create_directories(dir_ / "edited");
    edited_ = MakeRef<TLoginFramework>(dir_ / "edited", "alice");
    edited_->login = MakeRef<TMD5Security>(edited_);
    // With a user present, Login goes straight to the login dialog and does not ask for a first
    // password. Name and password must match what the callback below fills in.
    edited_->login->AddUser("alice", "secret", 4);
    savedDialogs_ = GetUserDialogs();
    TUserDialogs dialogs;
    dialogs.showError = [this](const std::string& t) { errors_.push_back(t); };
    // cancelLogin_ is read at the time of the call, so a test can switch it before a login or
    // between two. Returning false stands for Cancel.
    dialogs.login = [this](int, std::string& user, std::string& password, const TLoginCheck& check) {
      if (cancelLogin_) return false;
      user = "alice";
      password = "secret";
      return check(user, password);
    };
    SetUserDialogs(dialogs);
    oldFetcher_ = SetHL7LookupFetcher(MakeRef<TTables>());
    SetSTFCache(MakeRef<TDoctors>());
    // Notes the areas the page asks for and answers with the same two titles whatever they are. A
    // tilde parts the titles; the last part of each, Consultation or Discharge, is the alternate
    // name that the page displays.
    oldTitles_ = SetAreaReportTitles([this](TReportAreas areas, const Ref<IHL7CEList>& titles) {
      askedAreas_ = areas;
      Ref<IHL7CEList> known =
          cfg::CEListFromText("11488-4^Consult note^LN^^Consultation~18842-5^Discharge summary^LN^^Discharge");
      for (int i = 0; i < 2; ++i) titles->Add(known->Item(i));
    });
    // The test's own access to the edited framework's settings, used to set values before the page
    // opens and to read them after it saves.
    c_ = CreateFrameworkConfig(edited_)->GetHL7EditingConfig();
  }
  // The page goes first because it uses the rest. The title and dialog callbacks capture this
  // fixture, so they are withdrawn while it still exists.
  void TearDown() override {
    page_.reset();
    c_ = nullptr;
    SetAreaReportTitles(oldTitles_);
    SetSTFCache({});
    SetHL7LookupFetcher(oldFetcher_);
    SetUserDialogs(savedDialogs_);
    edited_->login = nullptr;  // the login holds its framework
    edited_ = nullptr;
    ConfigTest::TearDown();
  }
  // Builds a page, loads it and shows it. The controller and the edited framework must be set
  // before SetData, which logs in and reads the settings. Another call replaces page_, so a
  // reference from an earlier call is no longer valid.
  TCOMSrv_Config& Open() {
    page_ = std::make_unique<TCOMSrv_Config>();
    page_->SetController(&controller_);
    page_->SetEditedFramework(edited_);
    page_->SetData(nullptr);
    EXPECT_TRUE(test::ShowWindow(page_.get()));
    return *page_;
  }
  // "SECTION|KEY" of the edited framework's global settings in the order
  // they were first written.
  std::vector<std::string> KeysInWriteOrder() {
    std::vector<std::string> keys;
    sqlite3* h = nullptr;
    // A separate read-only connection to the database file, so looking at the keys cannot change
    // them.
    sqlite3_open_v2((dir_ / "edited" / "QvADLEdit.db3").c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // Ordering by KeyID relies on keys being numbered as they are inserted. USERS is left out
    // because SetUp has already stored a user there.
    sqlite3_prepare_v2(h,
                       "SELECT s.SectionName, k.KeyName FROM Keys k JOIN Sections s ON k.SectionID = s.SectionID "
                       "WHERE s.SectionName <> 'USERS' ORDER BY k.KeyID",
                       -1, &s, nullptr);
    // If opening or preparing fails, s stays null and the list comes back empty, which a
    // comparison with the expected keys then reports. SQLite's column text is valid only until the
    // next step, so it is copied into a string here.
    while (s && sqlite3_step(s) == SQLITE_ROW)
      keys.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "|" +
                     reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    // The statement has to be finalized before the close, because sqlite3_close refuses a
    // connection that still has one.
    sqlite3_finalize(s);
    sqlite3_close(h);
    return keys;
  }
  // The default marks a key that is not in the store, so a stored empty value can be told apart
  // from a missing one.
  std::string Stored(const std::string& section, const std::string& key) {
    return edited_->GetGlobalStorage()->ReadString(section, key, "<none>");
  }

  Ref<TLoginFramework> edited_;
  Ref<IHL7EditingConfig> c_;
  // The page is given a pointer to this object, so it must outlive page_.
  TConfigController controller_;
  std::unique_ptr<TCOMSrv_Config> page_;
  TUserDialogs savedDialogs_;
  Ref<IHL7LookupFetcher> oldFetcher_;
  TAreaReportTitles oldTitles_;
  TReportAreas askedAreas_;
  std::vector<std::string> errors_;
  bool cancelLogin_ = false;
};

TEST_F(ReportDefaults, ACancelledLoginSaysAccessDeniedAndLeavesThePageAsDesigned) {
  // These values differ from an untouched page, so the empty fields below show that nothing was
  // loaded.
  c_->SetSentMessageDir("/reports/sent/");
  c_->SetMedicationHeader("Meds");
  cancelLogin_ = true;
  // Built by hand and not with Open, since SetData is expected to throw and the window is not
  // shown.
  auto page = std::make_unique<TCOMSrv_Config>();
  page->SetController(&controller_);
  page->SetEditedFramework(edited_);
  // The login comes before the controls are filled. On Cancel the error is shown and EAbort leaves
  // SetData, so even the lists stay empty.
  EXPECT_THROW(page->SetData(nullptr), EAbort);
  EXPECT_EQ(errors_, std::vector<std::string>{"Access denied!"});
  EXPECT_EQ(page->SentMessageFolder()->text(), "");
  EXPECT_EQ(page->Medication()->text(), "");
  EXPECT_EQ(page->ReportName()->count(), 0);
  EXPECT_EQ(page->ClinicalArea()->count(), 0);
  EXPECT_EQ(page->DefaultSendingXCN()->count(), 0);
  for (QCheckBox* box : page->findChildren<QCheckBox*>()) EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  // isHidden gives the label's own state. isVisible would be false here in any case, because the
  // page was not shown.
  EXPECT_TRUE(page->NotFoundLabel()->isHidden());
  EXPECT_FALSE(edited_->login->IsLoggedIn());
}

TEST_F(ReportDefaults, ALoggedInUserIsNotAskedAgain) {
  Open();
  EXPECT_TRUE(edited_->login->IsLoggedIn());
  // Another login dialog would now be cancelled and report an error, so an empty errors_ shows
  // that the existing login was used.
  cancelLogin_ = true;
  page_->SetData(nullptr);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ReportDefaults, LoadsEverySettingAndSavesThemBack) {
  // This folder exists, which keeps the not-found label hidden.
  c_->SetSentMessageDir(dir_.string() + "/");
  c_->SetPreview(false);
  c_->SetUsePracticeName(true);
  c_->SetClinicalArea("GP");
  c_->SetReportName("18842-5");
  c_->SetPatientClass("I");
  c_->SetDefaultSendingXCN("0512345A^Smith^John");
  c_->SetMSWordPromptNewMessageOnFilenameChange(true);
  c_->SetAllowEHREdit(true);
  c_->SetMedicationHeader("Meds");
  c_->SetPastHistoryHeader("PHx");
  CreateFrameworkConfig(edited_)->GetGeneralConfig()->SetDefaultSTFLookupsToMaster(true);
  TReportAreas areas;
  // The titles callback must receive this same set, so the page passes on the stored areas and not
  // a default.
  areas.set(5);
  c_->SetAreasOfInterest(areas);

  TCOMSrv_Config& page = Open();
  EXPECT_EQ(askedAreas_, areas) << "the titles of the user's areas";
  EXPECT_TRUE(page.NotFoundLabel()->isHidden());
  EXPECT_FALSE(page.Box("cbxPreview")->isChecked());
  EXPECT_TRUE(page.Box("cbxPracticeName")->isChecked());
  EXPECT_EQ(page.ClinicalArea()->currentText(), "General practice");
  EXPECT_EQ(page.PatientClass()->currentText(), "I - Inpatient");
  EXPECT_EQ(page.ClinicalArea()->itemText(0), "") << "a blank item comes first";
  // Two items for two titles: unlike the clinical area, this list has no blank item.
  ASSERT_EQ(page.ReportName()->count(), 2);
  EXPECT_EQ(page.ReportName()->itemText(0), "Consultation") << "alternate names, sorted";
  EXPECT_EQ(page.ReportName()->currentText(), "Discharge");
  // 0499999B^Brown^Ann is shown as given name, family name and the identifier in brackets.
  EXPECT_EQ(page.DefaultSendingXCN()->itemText(0), "Ann Brown (0499999B)");
  EXPECT_EQ(page.DefaultSendingXCN()->currentText(), "John Smith (0512345A)");
  EXPECT_TRUE(page.Box("cbSendNewIfFilenameChanged")->isChecked());
  // The box is out of sight but still loaded, which lets Save write back the value it found.
  EXPECT_TRUE(page.Box("cbSendNewIfFilenameChanged")->isHidden());
  EXPECT_TRUE(page.Box("cbAllowEHR")->isChecked());
  EXPECT_TRUE(page.Box("cbUseMasterSTFServer")->isChecked());
  EXPECT_EQ(page.Medication()->text(), "Meds");
  // Filling the controls must not mark the page as edited.
  EXPECT_FALSE(page.Modified());

  EXPECT_TRUE(test::CheckWindow(&page));
  ASSERT_TRUE(test::Click(page.Box("cbxPreview")));
  EXPECT_TRUE(page.Modified());
  page.Save();
  EXPECT_FALSE(page.Modified());
  EXPECT_TRUE(c_->GetPreview());
  // The lists show readable texts, but the code or the full caret text goes back to the store.
  EXPECT_EQ(c_->GetClinicalArea(), "GP");
  EXPECT_EQ(c_->GetReportName(), "18842-5");
  EXPECT_EQ(c_->GetPatientClass(), "I");
  EXPECT_EQ(c_->GetDefaultSendingXCN(), "0512345A^Smith^John");
  EXPECT_TRUE(c_->GetMSWordPromptNewMessageOnFilenameChange()) << "the hidden box keeps its value";
  EXPECT_EQ(c_->GetPastHistoryHeader(), "PHx");

  // No doctor and no code selected save empty values.
  c_->SetDefaultSendingXCN("");
  // page refers to a destroyed object from here on, since Open replaced it; work with blank.
  TCOMSrv_Config& blank = Open();
  EXPECT_EQ(blank.DefaultSendingXCN()->currentIndex(), -1);
  ASSERT_TRUE(test::ChooseInCombo(blank.ClinicalArea(), ""));
  blank.Save();
  // The result is empty and not the marker, so Save writes these keys even when they have no
  // value.
  EXPECT_EQ(Stored("COMSERVER", "DEFAULT_SENDING_XCN"), "");
  EXPECT_EQ(Stored("COMSERVER", "CLINICAL AREA"), "");
}

TEST_F(ReportDefaults, StoredValuesMissingFromTheListsAreKeptButAnUnknownTitleIsNot) {
  // None of the three values occurs in the lists the fixture supplies.
  c_->SetClinicalArea("ZZ");
  c_->SetDefaultSendingXCN("0600000C^Jones^Mary");
  c_->SetReportName("99999-9");
  TCOMSrv_Config& page = Open();
  EXPECT_EQ(page.ClinicalArea()->currentText(), "ZZ");
  EXPECT_EQ(page.DefaultSendingXCN()->currentText(), "Mary Jones (0600000C)");
  // An unknown title gets no entry, so nothing is selected and Save replaces 99999-9 with an empty
  // value. The clinical area and the doctor do get an entry, which is how they survive the save.
  EXPECT_EQ(page.ReportName()->currentIndex(), -1);
  ASSERT_TRUE(test::Click(page.Box("cbxPreview")));
  page.Save();
  EXPECT_EQ(c_->GetClinicalArea(), "ZZ");
  EXPECT_EQ(c_->GetDefaultSendingXCN(), "0600000C^Jones^Mary");
  EXPECT_EQ(Stored("COMSERVER", "REPORTNAME"), "");
}

TEST_F(ReportDefaults, BlankSectionTitlesSaveTheirDefaults) {
  // The first two texts are typed into the page; the last two are what must be stored.
  struct Case {
    const char* medication;
    const char* pastHistory;
    const char* savedMedication;
    const char* savedPastHistory;
  };
  // Blanks and tabs alone count as empty and give the default title. A title with text keeps its
  // outer blanks, so Drugs is saved with the blank on either side.
  for (const Case& t : std::vector<Case>{{"   ", "", "Current Medications", "Past History"},
                                         {"", " \t ", "Current Medications", "Past History"},
                                         {" Drugs ", "History", " Drugs ", "History"}}) {
    // Each round loads what the round before saved. TypeOver replaces the whole text, so the
    // earlier titles do not matter.
    TCOMSrv_Config& page = Open();
    ASSERT_TRUE(test::TypeOver(page.Medication(), t.medication));
    ASSERT_TRUE(test::TypeOver(page.PastHistory(), t.pastHistory));
    page.Save();
    EXPECT_EQ(c_->GetMedicationHeader(), t.savedMedication) << "'" << t.medication << "'";
    EXPECT_EQ(c_->GetPastHistoryHeader(), t.savedPastHistory) << "'" << t.pastHistory << "'";
  }
}

TEST_F(ReportDefaults, SavesInItsOrder) {
  TCOMSrv_Config& page = Open();
  // The store holds no report settings yet, so each key gets its place from the one Save below.
  ASSERT_TRUE(test::Click(page.Box("cbNotForRelease")));
  page.Save();
  // One box was clicked, yet twenty keys appear: Save writes the untouched settings too. The
  // sequence is part of the check, so moving a write within Save means changing this list.
  EXPECT_EQ(KeysInWriteOrder(), (std::vector<std::string>{
                                    "COMSERVER|SentMessageDir",
                                    "COMSERVER|PREVIEW",
                                    "COMSERVER|USE_PRACTICE_NAME",
                                    "COMSERVER|CLINICAL AREA",
                                    "COMSERVER|REPORTNAME",
                                    "COMSERVER|PATIENT CLASS",
                                    "COMSERVER|SAVE_DEMOGRAPHICS",
                                    "COMSERVER|MSWORD_PROMPT_NEW_MESSAGE_ON_FILENAME_CHANGE",
                                    "COMSERVER|USE_LOGGED_IN_USER",
                                    "EHR|ALLOW_EHR_EDIT",
                                    "COMSERVER|MSWORD_SAVE_HL7_HEADERS_IN_RTF",
                                    "COMSERVER|MSWORD_DISABLE_MERGING_FIELD_DATA",
                                    "COMSERVER|CAPTURE_AS_REF",
                                    "COMSERVER|APPEND_SENDER_ADDRESS",
                                    "COMSERVER|NOT_FOR_RELEASE",
                                    "COMSERVER|DEFAULT_SENDING_XCN",
                                    "COMSERVER|MEDICATION HEADER",
                                    "COMSERVER|PAST HISTORY HEADER",
                                    "GENERAL|SHOW_PROVIDER_ID_IN_XCN_IN_ORU_SETUP",
                                    "GENERAL|DEFAULT_STF_LOOKUPS_TO_MASTER",
                                }));
}

TEST_F(ReportDefaults, TheFolderLabelFollowsTheTypedFolder) {
  TCOMSrv_Config& page = Open();
  // Nothing creates this folder, so the path stays missing throughout the test.
  const std::string missing = (dir_ / "no such folder").string();
  struct Step {
    std::string text;
    bool labelShown;
  };
  // The order of the steps matters. An empty text leaves the label as it was: hidden after the
  // existing folder, shown after the missing one. The last step shows that a closing slash does
  // not make an existing folder count as missing.
  for (const Step& s : std::vector<Step>{{missing, true},
                                         {dir_.string(), false},
                                         {"", false},
                                         {missing, true},
                                         {"", true},
                                         {dir_.string() + "/", false}}) {
    ASSERT_TRUE(test::TypeOver(page.SentMessageFolder(), QString::fromStdString(s.text)));
    EXPECT_EQ(!page.NotFoundLabel()->isHidden(), s.labelShown) << "'" << s.text << "'";
  }
  // A missing folder is saved all the same.
  ASSERT_TRUE(test::TypeOver(page.SentMessageFolder(), QString::fromStdString(missing)));
  page.Save();
  EXPECT_EQ(c_->GetSentMessageDir(), missing);

  std::string asked;
  // Takes the place of the folder dialog. It is given the text now in the field as its start, even
  // though that folder is missing, and returns a path without a closing slash, which the page then
  // adds.
  page.chooseFolder = [&](const std::string& start) {
    asked = start;
    return dir_.string();
  };
  auto* browse = page.findChild<QToolButton*>("SentMessageFolderButton");
  ASSERT_TRUE(test::Click(browse));
  EXPECT_EQ(asked, missing);
  EXPECT_EQ(page.SentMessageFolder()->text().toStdString(), dir_.string() + "/");
  // An empty result stands for Cancel.
  page.chooseFolder = [](const std::string&) { return std::string(); };
  ASSERT_TRUE(test::Click(browse));
  EXPECT_EQ(page.SentMessageFolder()->text().toStdString(), dir_.string() + "/") << "Cancel changes nothing";
}

TEST_F(ReportDefaults, HelpIsOnAndABackgroundClickIsAnEdit) {
  // Help and Apply belong to the editor form, so the page is opened inside one here. The registry
  // is declared before the form that refers to it and so outlives it.
  auto registry = MakeRef<TConfigItemList>(edited_);
  registry->RegisterPage("TCOMSrv_Config", "Report Defaults", 0, nullptr);
  TSingleConfigEditForm form(*registry, *registry->Items()[0]);
  form.Populate();
  auto* page = dynamic_cast<TCOMSrv_Config*>(form.Current()->Frame());
  ASSERT_TRUE(page);
  std::vector<std::string> shown;
  page->message = [&](QWidget*, TMessageKind, const std::string& t) { shown.push_back(t); };
  // Page and form can both show messages; sending them to one list lets a single check cover the
  // two.
  form.message = page->message;
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  EXPECT_TRUE(form.Controller().HelpButton->isEnabled());
  ASSERT_TRUE(test::Click(form.Controller().HelpButton));
  EXPECT_TRUE(shown.empty());
  // Help neither raises a message nor counts as an edit.
  EXPECT_FALSE(page->Modified());
  // The page's margin, beside its controls.
  ASSERT_TRUE(test::Click(page, QPoint(page->width() - 3, test::ShownRegion(page).boundingRect().center().y())));
  // Three pixels from the right edge the click meets the page itself and no control. That is
  // enough to mark the page as edited and to enable Apply.
  EXPECT_TRUE(page->Modified());
  EXPECT_TRUE(form.Controller().ApplyButton->isEnabled());
}


TEST_F(ReportDefaults, ARaisingHandlerShowsItsMessageAndThePageStays) {
  TCOMSrv_Config& page = Open();
  std::vector<std::string> shown;
  page.message = [&](QWidget*, TMessageKind, const std::string& t) { shown.push_back(t); };
  // The return type has to be written out, because a body that just throws would be deduced as
  // void and would not fit a callback that returns a string.
  page.chooseFolder = [](const std::string&) -> std::string { throw std::runtime_error("no folder dialog here"); };
  auto* browse = page.findChild<QToolButton*>("SentMessageFolderButton");
  ASSERT_TRUE(test::Click(browse));
  // The page turns the exception into one message with the exception's own text, so a failing
  // folder dialog does not end the program.
  EXPECT_EQ(shown, std::vector<std::string>{"no folder dialog here"});
}
}  // namespace
}  // namespace qv
