// The patient search against the tests' MLLP directory peer: the query the
// match choice sends, the rows of a reply, an ERR in it, the background
// "Advanced Search", and what THL7PatientLookup and the editors' hook hand
// back.
#include "directory/ui/patient_lookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "directory/directory_peer.h"
#include "directory/ui/pid_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/person_lookup_hooks.h"
#include "framework/user_dialogs.h"
#include "messaging/messaging_test_support.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "user_actions.h"
#include "util/exceptions.h"

namespace qv {
namespace {

const std::string kHead = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||ADR^A19|{ID}|P|2.3.1\rMSA|AA|{ID}";
// PID-3 repeats: the list shows the number from the second identifier, 2123456701 with type MC,
// and not the first, 5521.
const std::string kSmith =
    "PID|1||5521^^^QV^PI~2123456701^^^AUSHIC^MC||SMITH^JOHN||19700315|M|||12 High St^^Melbourne^VIC^3000";
// The one identifier here has type PI, so the number column takes PID-19, eleven separators after
// the F in PID-8. There is no address, which leaves the city cell empty.
const std::string kJones = "PID|2||5522^^^QV^PI||JONES^AMY||19850102|F|||||||||||49 123 456";
// Only the second subcomponent, "Too many patients", is expected in the error box, without the
// code before it or the table name after it.
const std::string kErr = "ERR|^^^207&Too many patients&HL70357";

std::vector<std::string> Fields(const std::string& request, const char* segment) {
  return SegmentFields(request, segment);
}
// A missing segment and a field past the end both give "", so a comparison with "" cannot tell an
// absent field from an empty one.
std::string Field(const std::string& request, const char* segment, size_t n) {
  const auto f = Fields(request, segment);
  return n < f.size() ? f[n] : "";
}

// The messaging client's default server is the MLLP directory peer; error
// boxes are kept instead of shown.
class PatientLookup : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    OnLan();
    // The peer must exist before the server entry is added, because the entry needs its port.
    peer_ = std::make_unique<TDirectoryPeer>();
    // An MLLP entry without encryption; the client sends nothing without a key.
    AddServer("DIRECTORY", "127.0.0.1", peer_->Port(), "etNone", "", "TIdHL7Server");
    shared_->GetSharedStorage()->WriteString("SERVERS\\DIRECTORY", "KEY", "directory key");
    shared_->GetSharedStorage()->UpdateFile();
    SetGlobalValue("GENERAL", "SERVER", "DIRECTORY");
    // Only showError is replaced in the copy; the other dialogs stay as they were. The new
    // function captures this fixture, so TearDown has to put the saved set back before the fixture
    // goes away.
    saved_ = GetUserDialogs();
    TUserDialogs d = saved_;
    d.showError = [this](const std::string& text) { errors_.push_back(text); };
    SetUserDialogs(d);
    savedRule_ = TfrmPatLKU::IsOstrel();
    // With false the form offers just Partial and Exact. A test that needs all five choices sets
    // the rule to true before it creates the form, as the choices are already there after
    // construction.
    TfrmPatLKU::IsOstrel() = [] { return false; };
  }
  void TearDown() override {
    TfrmPatLKU::IsOstrel() = savedRule_;
    SetUserDialogs(saved_);
    peer_.reset();
    MessagingTest::TearDown();
  }
  // The patient queries the peer received.
  std::vector<std::string> Queries() {
    std::vector<std::string> out;
    for (const std::string& r : peer_->ReceivedRequests())
      if (r.find("QRY^A19") != std::string::npos) out.push_back(r);
    return out;
  }
  // topLevelItem gives null for a row that does not exist, so the tests assert the row count
  // before they read a cell.
  static std::string Cell(TfrmPatLKU& form, int row, int column) {
    return FromQString(form.lvPatients->topLevelItem(row)->text(column));
  }
  static std::vector<std::string> Matches(TfrmPatLKU& form) {
    std::vector<std::string> out;
    for (int i = 0; i < form.cbxMatch->count(); ++i) out.push_back(FromQString(form.cbxMatch->itemText(i)));
    return out;
  }

  std::unique_ptr<TDirectoryPeer> peer_;
  TUserDialogs saved_;
  std::function<bool()> savedRule_;
  std::vector<std::string> errors_;
};

// Clicks into the shown form's edit and types the text over what it held.
::testing::AssertionResult TypeInto(QLineEdit* edit, const QString& text) {
  // Ctrl+A selects the old text so that typing replaces it. Typing an empty text would leave the
  // selection standing, hence Delete in that case. The first step that fails ends the function and
  // is returned.
  if (auto r = test::Click(edit); !r) return r;
  if (auto r = test::PressKey(Qt::Key_A, Qt::ControlModifier); !r) return r;
  return text.isEmpty() ? test::PressKey(Qt::Key_Delete) : test::TypeText(text);
}

TEST_F(PatientLookup, TheMatchChoiceDecidesTheQuery) {
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith}});
  TfrmPatLKU::IsOstrel() = [] { return true; };
  TfrmPatLKU form;
  EXPECT_EQ(form.windowTitle(), "Lookup Patient");
  EXPECT_EQ(Matches(form), (std::vector<std::string>{"Partial", "Exact", "Soundex", "Patient ID", "Lab Number"}));
  // The first two columns are entered in the form; who, word and what are expected in QRD-8, QRF-4
  // and QRD-9. A name is split at the space into family and given name behind an empty first
  // component, so "smith john" becomes "^smith^john", while "12345" goes into the first component
  // as an identifier.
  struct {
    std::string text, match, who, word, what;
  } cases[] = {
      {"12345", "Partial", "12345", "PARTIAL", "APN^^HL70048"},
      {"smith john", "Partial", "^smith^john", "PARTIAL", "APN^^HL70048"},
      {"smith john", "Exact", "^smith^john", "EXACT", "APN^^HL70048"},
      {"smith", "Soundex", "^smith", "SOUNDEX", "APN^^HL70048"},
      {"A77", "Patient ID", "A77", "EXACT", "APN^^HL70048"},
      {"L123", "Lab Number", "", "PARTIAL", "ORD^Order/lab^HL70048"},
  };
  size_t sent = 0;
  ASSERT_TRUE(test::ShowWindow(&form));
  for (const auto& c : cases) {
    ASSERT_TRUE(TypeInto(form.Edit1, ToQString(c.text)));
    // The match is chosen after the text because typing a leading digit switches it to "Patient
    // ID". In the other order the "12345" case would lose its "Partial".
    ASSERT_TRUE(test::ChooseInCombo(form.cbxMatch, ToQString(c.match)));
    // Text that is not a number must make the query fall back to 50, as QRD-7 shows below.
    ASSERT_TRUE(TypeInto(form.edMatches, "x"));
    ASSERT_TRUE(test::Click(form.btnLookup));
    auto requests = Queries();
    // Each click must send exactly one query, so the expected count goes up by one per case and
    // the newest query is the last.
    ASSERT_EQ(requests.size(), ++sent) << c.text;
    const std::string& r = requests.back();
    EXPECT_EQ(Field(r, "QRD", 8), c.who) << c.text << " " << c.match;
    EXPECT_EQ(Field(r, "QRF", 4), c.word) << c.text << " " << c.match;
    EXPECT_EQ(Field(r, "QRD", 9), c.what) << c.match;
    EXPECT_EQ(Field(r, "QRD", 7), "50^RD&&HL70126") << "a maximum that is no number";
    // A lab number leaves QRD-8 empty and travels in QRD-11 instead.
    if (c.match == "Lab Number") {
      EXPECT_EQ(Field(r, "QRD", 11), "L123");
    }
    EXPECT_TRUE(form.HasResults());
  }
  EXPECT_TRUE(errors_.empty());
}

// The keys of the form: a digit typed first makes a patient-ID search (on
// the application server), a letter on the list goes to the search box,
// Backspace there empties it, Esc in the search box closes with Cancel.
TEST_F(PatientLookup, TheFormsKeysAsTheUserPressesThem) {
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith}});
  TfrmPatLKU::IsOstrel() = [] { return true; };
  TfrmPatLKU form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.Edit1, "123"));
  EXPECT_EQ(FromQString(form.cbxMatch->currentText()), "Patient ID");
  ASSERT_TRUE(TypeInto(form.Edit1, "smith"));
  // The digits typed before had switched the match to "Patient ID", so "Partial" is chosen
  // explicitly for the name search.
  ASSERT_TRUE(test::ChooseInCombo(form.cbxMatch, "Partial"));
  // Choosing in the combo box takes the focus away, and Return has to be pressed in the search
  // box.
  ASSERT_TRUE(test::Click(form.Edit1));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  ASSERT_TRUE(test::HasFocus(form.lvPatients)) << "the rows found take the focus";
  // The key is pressed on the list, yet it is appended to the search text: "smith" becomes
  // "smithj".
  ASSERT_TRUE(test::PressKey(Qt::Key_J));
  EXPECT_EQ(FromQString(form.Edit1->text()), "smithj");
  EXPECT_TRUE(test::HasFocus(form.Edit1));
  EXPECT_EQ(form.lvPatients->topLevelItemCount(), 0) << "a changed text empties the list";
  // This search fills the list again and moves the focus there, so the Backspace that follows is
  // pressed on the list and not in the edit.
  ASSERT_TRUE(test::PressKey(Qt::Key_Return));
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
  EXPECT_EQ(FromQString(form.Edit1->text()), "");
  EXPECT_TRUE(test::HasFocus(form.Edit1));
  ASSERT_TRUE(test::TypeText("smith"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(PatientLookup, OtherApplicationsOfferOnlyPartialAndExact) {
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith}});
  TfrmPatLKU form;
  EXPECT_EQ(Matches(form), (std::vector<std::string>{"Partial", "Exact"}));
  ASSERT_TRUE(test::ShowWindow(&form));
  // Starting from "Exact" shows that Shift+Enter and Alt+Enter search without changing the choice.
  ASSERT_TRUE(test::ChooseInCombo(form.cbxMatch, "Exact"));
  ASSERT_TRUE(TypeInto(form.Edit1, "smith"));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return, Qt::ShiftModifier));
  EXPECT_EQ(FromQString(form.cbxMatch->currentText()), "Exact");
  // The search just done moved the focus to the rows, so the edit is clicked again before the next
  // Return.
  ASSERT_TRUE(test::Click(form.Edit1));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return, Qt::AltModifier));
  EXPECT_EQ(FromQString(form.cbxMatch->currentText()), "Exact");
  // Back to "Partial" first, or the switch to "Exact" by Ctrl+Enter could not be seen.
  ASSERT_TRUE(test::ChooseInCombo(form.cbxMatch, "Partial"));
  ASSERT_TRUE(test::Click(form.Edit1));
  ASSERT_TRUE(test::PressKey(Qt::Key_Return, Qt::ControlModifier));
  EXPECT_EQ(FromQString(form.cbxMatch->currentText()), "Exact");
  auto requests = Queries();
  // One query for each of the three Returns; index 2 is the one sent with Ctrl.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(Field(requests[2], "QRF", 4), "EXACT");
}

TEST_F(PatientLookup, RowsShowTheReplyAndAnErrStopsTheWalk) {
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith + "\r" + kJones + "\r" + kErr + "\r" + kSmith}});
  TfrmPatLKU form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(TypeInto(form.Edit1, "s"));
  // Remembered before the search, because a reply with an ERR must leave the default state of OK
  // as it was.
  const bool wasDefault = form.btnOK->isDefault();
  ASSERT_TRUE(test::Click(form.btnLookup));
  ASSERT_EQ(form.lvPatients->topLevelItemCount(), 2) << "the rows before the ERR stay, none after";
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Too many patients");
  EXPECT_EQ(form.btnOK->isDefault(), wasDefault);
  EXPECT_EQ(Cell(form, 0, 0), "SMITH, JOHN");
  // The birth date 19700315 is shown as day, month and year, with no leading zero on the month.
  EXPECT_EQ(Cell(form, 0, 1), "15.3.1970");
  EXPECT_EQ(Cell(form, 0, 2), "M");
  EXPECT_EQ(Cell(form, 0, 3), "2123456701");
  EXPECT_EQ(Cell(form, 0, 4), "Melbourne");
  EXPECT_EQ(Cell(form, 1, 3), "49 123 456") << "no Medicare identifier: PID-19";
  EXPECT_EQ(Cell(form, 1, 4), "");

  // No PID: the single row "No matches", OK not default.
  peer_->SetRules({{"QRY^A19", kHead}});
  ASSERT_TRUE(test::Click(form.btnLookup));
  // The "No matches" line is itself an item of the list, so a count of 1 does not mean a patient
  // was found; HasResults tells the two apart.
  ASSERT_EQ(form.lvPatients->topLevelItemCount(), 1);
  EXPECT_EQ(Cell(form, 0, 0), "No matches");
  EXPECT_FALSE(form.HasResults());
  EXPECT_FALSE(form.btnOK->isDefault());
  EXPECT_FALSE(form.btnOK->isEnabled());

  // A reply that is no message raises; the rows and the reply behind them stay.
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith + "\r" + kJones}});
  ASSERT_TRUE(test::Click(form.btnLookup));
  ASSERT_EQ(form.lvPatients->topLevelItemCount(), 2);
  for (const char* junk : {"", "\x0bnot a message\x1c"}) {
    // ShowReply is called directly with an empty text and with a text between MLLP frame bytes
    // that holds no segments. Both must throw before the list is touched.
    EXPECT_ANY_THROW(form.ShowReply(junk)) << junk;
    EXPECT_EQ(form.lvPatients->topLevelItemCount(), 2) << junk;
  }
  // Choosing a row after the failed replies proves that the rows still belong to the reply held:
  // row 1 has to yield JONES.
  ASSERT_TRUE(test::ChooseInList(form.lvPatients, form.lvPatients->topLevelItem(1)->text(0)));
  ASSERT_TRUE(test::Click(form.btnOK));
  ASSERT_TRUE(form.ChosenPID());
  EXPECT_EQ(form.ChosenPID()->GetPatient_Name(0)->GetFamilyName(), "JONES");
}

TEST_F(PatientLookup, TheAdvancedSearchRunsInTheBackground) {
  // The reply comes a moment later: the search is still running meanwhile.
  peer_->SetRules({{"QRY^A19", "WAIT 0.5\r" + kHead + "\r" + kJones}});
  TfrmPatLKU form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::ChooseInCombo(form.cbxMatch, "Partial"));
  // Arranged before the click on Advanced, which does not return until the modal dialog is closed.
  test::RunWhenModal([](QWidget* w) {
    auto* d = dynamic_cast<TfrmAdvancedPatientSearch*>(w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Advanced Search");
    EXPECT_EQ(FromQString(d->cbxMatch->currentText()), "Partial") << "the simple form's match";
    EXPECT_TRUE(test::CheckWindow(d));
    // Differs on purpose from the "Partial" taken over from the simple form, so SOUNDEX in the
    // query can only come from this dialog.
    EXPECT_TRUE(test::ChooseInCombo(d->cbxMatch, "Sounds Like"));
    EXPECT_TRUE(test::TypeOver(d->edSurname, "jones"));
    EXPECT_TRUE(test::TypeOver(d->edMiddlename, "k"));
    EXPECT_TRUE(test::Click(d->rgSex->button(2)));
    EXPECT_TRUE(test::TypeOver(d->HL7Date->edYear, "1985"));
    EXPECT_TRUE(test::Click(d->btnOK));
  });
  ASSERT_TRUE(test::Click(form.btnAdvanced));
  // The dialog is closed but the reply is still delayed, so the buttons can be checked in their
  // busy state.
  EXPECT_TRUE(form.IsBusy());
  EXPECT_FALSE(form.btnAdvanced->isEnabled());
  EXPECT_TRUE(form.btnStop->isEnabled());
  // Up to 500 rounds of 10 ms, about five seconds, ending as soon as a row appears. Events must be
  // processed here, or the result of the background search could not reach the form.
  for (int i = 0; i < 500 && form.lvPatients->topLevelItemCount() == 0; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(form.lvPatients->topLevelItemCount(), 1);
  EXPECT_EQ(Cell(form, 0, 0), "JONES, AMY");
  EXPECT_FALSE(form.IsBusy());
  EXPECT_TRUE(form.btnAdvanced->isEnabled());
  auto requests = Queries();
  ASSERT_EQ(requests.size(), 1u);
  // The given name was left empty, so two separators stand between surname and middle name.
  EXPECT_EQ(Field(requests[0], "QRD", 8), "^jones^^k");
  // QRF-4 repeats: the match word, then the year of birth, then the sex.
  EXPECT_EQ(Field(requests[0], "QRF", 4), "SOUNDEX~1985~F");

  // Stop: the job is let go and its reply shows nothing.
  peer_->SetRules({{"QRY^A19", "WAIT 1\r" + kHead + "\r" + kJones}});
  test::RunWhenModal([](QWidget* w) {
    auto* d = dynamic_cast<TfrmAdvancedPatientSearch*>(w);
    ASSERT_TRUE(d);
    EXPECT_TRUE(test::TypeOver(d->edSurname, "jones"));
    EXPECT_TRUE(test::Click(d->btnOK));
  });
  ASSERT_TRUE(test::Click(form.btnAdvanced));
  ASSERT_TRUE(form.IsBusy());
  ASSERT_TRUE(test::Click(form.btnStop));
  EXPECT_FALSE(form.IsBusy());
  EXPECT_FALSE(form.btnStop->isEnabled());
  for (int i = 0; i < 30; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The JONES row of the earlier search must be gone too, not just the reply of the stopped one.
  EXPECT_EQ(form.lvPatients->topLevelItemCount(), 0);
  // The stopped search may have reached the peer as well, so the check below compares with this
  // count and not with a fixed number.
  const size_t sent = Queries().size();

  // A cancelled dialog sends nothing.
  test::RunWhenModal([](QWidget* d) { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  ASSERT_TRUE(test::Click(form.btnAdvanced));
  EXPECT_FALSE(form.IsBusy());
  EXPECT_EQ(Queries().size(), sent);
}

TEST_F(PatientLookup, ExecuteHandsBackTheChosenPatient) {
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith + "\r" + kJones}});
  THL7PatientLookup lookup;
  // Execute blocks in the modal form. A timer of 0 ms fires once its event loop runs, when Form()
  // can hand out the open form.
  QTimer::singleShot(0, [&lookup] {
    TfrmPatLKU* form = lookup.Form();
    ASSERT_TRUE(form);
    EXPECT_EQ(FromQString(form->Edit1->text()), "smith");
    ASSERT_TRUE(test::ShowWindow(form));
    // Opened with a text, the form has searched already.
    ASSERT_EQ(form->lvPatients->topLevelItemCount(), 2);
    ASSERT_TRUE(test::ChooseInList(form->lvPatients, form->lvPatients->topLevelItem(1)->text(0)));
    ASSERT_TRUE(test::Click(form->btnOK));
  });
  ASSERT_TRUE(lookup.Execute("smith", "Exact"));
  EXPECT_EQ(lookup.GetPID()->GetPatient_Name(0)->GetFamilyName(), "JONES");
  // Nobody clicked the lookup button, so this one query is the search made on opening, with the
  // match passed to Execute.
  ASSERT_EQ(Queries().size(), 1u);
  EXPECT_EQ(Field(Queries()[0], "QRF", 4), "EXACT");

  // "Partial" without text: the form shows empty; Cancel keeps the store.
  QTimer::singleShot(0, [&lookup] {
    TfrmPatLKU* form = lookup.Form();
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->lvPatients->topLevelItemCount(), 0);
    EXPECT_EQ(FromQString(form->cbxMatch->currentText()), "Partial");
    ASSERT_TRUE(test::ShowWindow(form));
    ASSERT_TRUE(test::Click(form->btnCancel));
  });
  // After Cancel, GetPID still returns the patient of the earlier call, so only the result of
  // Execute tells whether something was chosen now.
  EXPECT_FALSE(lookup.Execute("", "Partial"));
  EXPECT_EQ(lookup.GetPID()->GetPatient_Name(0)->GetFamilyName(), "JONES");

  THL7PatientLookup empty;
  // A lookup that has not yet chosen a patient throws instead of returning null.
  EXPECT_THROW(empty.GetPID(), EAssertionFailed);

  // The editors' hook: a standalone copy of the chosen patient.
  QTimer::singleShot(0, [] {
    // The hook gives no access to its lookup object, so the form is found as the active modal
    // window.
    auto* form = dynamic_cast<TfrmPatLKU*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::ShowWindow(form));
    ASSERT_TRUE(test::Click(form->btnLookup));
    // No row is chosen before OK, and the first one, JOHN, is taken.
    ASSERT_TRUE(test::Click(form->btnOK));
  });
  Ref<IPID> chosen;
  ASSERT_TRUE(GetPatientLookupHook()("smith", "Partial", chosen));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->GetPatient_Name(0)->GetGivenName(), "JOHN");
}

// A click on the search button at the end of the frame's surname.
::testing::AssertionResult ClickSearch(TfraSmallPIDEditor& frame) {
  // Button() is an action, so the widget to click is the tool button that has it as default
  // action. If there is none, the click fails with a message.
  for (QToolButton* b : frame.edSurname->findChildren<QToolButton*>())
    if (b->defaultAction() == frame.edSurname->Button()) return test::Click(b);
  return ::testing::AssertionFailure() << "the surname has no search button";
}

TEST_F(PatientLookup, TheCompactFrameFillsItselfFromTheLookup) {
  peer_->SetRules({{"QRY^A19", kHead + "\r" + kSmith}});
  THL7EditingModel model;
  // A loaded surname locks the frame and shows its search button.
  model.GetPID()->GetPatient_Name(0)->SetFamilyName("smith");
  TfraSmallPIDEditor frame;
  // The frame receives a plain pointer to the model. The model is declared first and is therefore
  // destroyed after the frame.
  frame.SetHL7Model(&model);
  ASSERT_TRUE(test::ShowWindow(&frame));
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TfrmPatLKU*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(FromQString(form->cbxMatch->currentText()), "Partial");
    // The surname given runs at once; Enter takes the row found.
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->lvPatients->topLevelItemCount() > 0; }, 5000));
    ASSERT_TRUE(test::DoubleClick(form->lvPatients->viewport(),
                                  form->lvPatients->visualItemRect(form->lvPatients->topLevelItem(0)).center()));
  });
  ASSERT_TRUE(ClickSearch(frame));
  // Taking a patient leaves the frame locked, with the first name filled in but read-only.
  EXPECT_TRUE(frame.IsLocked());
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(FromQString(frame.edFirstname->text()), "JOHN");
  EXPECT_TRUE(frame.edFirstname->isReadOnly());
  ASSERT_FALSE(Queries().empty());
  // The surname from the model goes into the query unchanged, after the empty identifier
  // component.
  EXPECT_EQ(Field(Queries()[0], "QRD", 8), "^smith");

  // Cancelled: the frame unlocks and keeps the patient.
  test::RunWhenModal([](QWidget*) { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  ASSERT_TRUE(ClickSearch(frame));
  EXPECT_FALSE(frame.IsLocked());
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "SMITH");
}

}  // namespace
}  // namespace qv
