// The patient record editors offscreen: the Medicare check both use, the
// "Known As" rule, validation, "Auto Fix", the model's patient editor, and
// the compact frame's birth-date, lock and validation rules. The lookup
// combos' table requests go to the MLLP directory peer.
#include "directory/ui/pid_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <thread>
#include <optional>
#include <set>
#include <utility>

#include "directory/directory_peer.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/xpn_editor.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "framework/ui/typed_work.h"
#include "framework/user_dialogs.h"
#include "type_over.h"
#include "user_actions.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_validity.h"
#include "platform/ui/qt_text.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_routines.h"
#include "qt_test_application.h"
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

// Fixture that puts recording stubs in place of the error and information dialogs, so a form that
// reports something doesn't stop the test at a modal box. GoogleTest builds a new fixture object
// for each test, so `shown` and `infos` start empty every time.
class PIDEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records each message, then answers mrOk, so the code that raised the errors goes on as if
    // the user had dismissed the box.
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       for (const TRzError& e : h.Items()) shown.push_back(e.Message);
                       return int32_t(mrOk);
                     },
                     nullptr});
    // The current dialogs are read first and copied; the copy replaces just showInformation, and
    // TearDown puts the saved set back.
    saved_ = GetUserDialogs();
    TUserDialogs d = saved_;
    d.showInformation = [this](const std::string& text) { infos.push_back(text); };
    SetUserDialogs(d);
  }
  void TearDown() override {
    // Both stubs capture `this`, so neither may stay installed once the fixture is gone. The
    // information dialogs go back to the saved set, while the error dialogs get a handler that
    // captures nothing and answers mrCancel.
    SetUserDialogs(saved_);
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  }
  static std::vector<std::string> Messages(const TRzErrorHandler& h) {
    std::vector<std::string> out;
    for (const TRzError& e : h.Items()) out.push_back(e.Message);
    return out;
  }
  static bool Has(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  }
  // Types the text over what the edit held, as a user does on the shown
  // window, and leaves the value stored.
  static void Type(QLineEdit* edit, const std::string& text) {
    // Clicks and key presses need a shown window. A failed ASSERT in this helper returns from the
    // helper, not from the test that called it.
    if (!edit->window()->isVisible()) {
      ASSERT_TRUE(test::ShowWindow(edit->window()));
    }
    ASSERT_TRUE(test::Click(edit));
    ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
    // After Ctrl+A, typing an empty string would leave the selected text in place, so emptying the
    // field needs the Delete key.
    if (text.empty()) {
      ASSERT_TRUE(test::PressKey(Qt::Key_Delete));
    } else {
      ASSERT_TRUE(test::TypeText(ToQString(text)));
    }
    // Stores the value without leaving the field. THL7BoundControl is a second base beside
    // QLineEdit, hence the dynamic_cast; an edit that isn't bound is just left with its text.
    if (auto* bound = dynamic_cast<THL7BoundControl*>(edit)) bound->Save();
  }
  // Tab out of the field, which the user is in (or clicks into first).
  static void Leave(QWidget* w) {
    if (!w->window()->isVisible()) {
      ASSERT_TRUE(test::ShowWindow(w->window()));
    }
    // A field that already has the focus isn't clicked again, so this can follow Type directly and
    // the Tab ends the same visit to the field.
    if (!test::HasFocus(w)) {
      ASSERT_TRUE(test::Click(w));
    }
    ASSERT_TRUE(test::Tab());
  }
  // Apply, once the editor has seen the change.
  static void Apply(TFrmPIDEdit& form) {
    // The button is enabled from the event loop some time after the edit, and a click on a
    // disabled button does nothing. The wait keeps events running for up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.btnApply->isEnabled(); }, 2000)) << "Apply stays disabled";
    ASSERT_TRUE(test::Click(form.btnApply));
  }

  // As a member it exists before SetUp and outlives the forms a test body creates, so their
  // requests find it for their whole life.
  TDirectoryPeer peer_;
  std::vector<std::string> shown, infos;
  TUserDialogs saved_;
};

TEST_F(PIDEdit, TheMedicareNumberIsCheckedAsTheEditorsShowIt) {
  // The rows fit the public check digit: the first eight digits, weighted 1 3 7 9 1 3 7 9, summed
  // modulo 10, give the ninth. For 21234567 that is 2+3+14+27+4+15+42+63 = 170, so a ninth digit
  // of 0 passes and 1 fails. Spaces and hyphens between groups are accepted, as are ten or eleven
  // digits; nine and twelve are not.
  struct {
    const char* number;
    bool valid;
  } checks[] = {{"2123 45670 1", true}, {"2123-45670-1", true}, {"2123456711", false}, {"212345670", false},
                {"212345670123", false}, {"21234567012", true}, {"7123456701", false}};
  for (const auto& c : checks) EXPECT_EQ(IsValidMedicareNumber(c.number), c.valid) << c.number;

  TFrmPIDEdit form;
  EXPECT_EQ(form.windowTitle(), "Patient Details");
  form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->SetFamilyName("SMITH");
  form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->SetGivenName("JOHN");
  form.LoadModel();
  // The label and the validation error differ. The label marks a ten-digit number with a wrong
  // check digit, even with spaces around it, while the error also covers nine digits and a bad
  // eleven-digit number. An empty field means no number and raises neither.
  struct {
    const char* typed;
    bool label;
    bool error;
  } cases[] = {{"2123456711", true, true},   {" 2123456711 ", true, true}, {"21234567111", false, true},
               {"2123456701", false, false}, {"212345671", false, true},   {"", false, false}};
  for (const auto& c : cases) {
    Type(form.MedicareEdit, c.typed);
    // Read before Validate runs, so the label has to follow from typing and saving alone. The
    // error list below is the result of the Validate call, and its message quotes the text exactly
    // as typed, outer spaces included.
    EXPECT_EQ(form.lbMedicareInvalid->isVisibleTo(&form), c.label) << c.typed;
    form.HL7EditingModel1.Validate(false);
    const bool error = Has(Messages(form.RzErrorHandler), "Medicare Number \"" + std::string(c.typed) + "\" is invalid");
    EXPECT_EQ(error, c.error) << c.typed;
  }
}

// Tables 296, 6 and 189 with codes inside and outside the ranges offered.
class TRangedTables : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    // Adds one row per code, with a description made from the code ("Row 42") and the table's name
    // ("HL7296"). Any table number not listed below stays empty.
    const auto rows = [&](std::initializer_list<const char*> codes) {
      for (const char* c : codes) table.AddRow(c, std::string("Row ") + c, "HL7" + std::to_string(number));
    };
    // The codes lie on both sides of the limits the editor applies: of table 296 it offers 10 to
    // 99 and drops 5 and 100, of table 6 it drops 12, and of table 189 it drops 99 and 10000.
    if (number == 296) rows({"5", "10", "42", "99", "100"});
    if (number == 6) rows({"1", "12", "213"});
    if (number == 189) rows({"99", "100", "2000", "10000"});
  }
};

// The summary's read-only address opens the Addresses tab when clicked;
// Multiple Birth shows the birth order (1 when empty), Deceased the date of
// death, and a second click hides them again.
TEST_F(PIDEdit, TheAddressOpensItsTabAndTheBirthAndDeathBoxesShowTheirFields) {
  TFrmPIDEdit form;
  form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->SetFamilyName("SMITH");
  form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->SetGivenName("JOHN");
  form.LoadModel();
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::Click(form.CityEdit));
  EXPECT_EQ(form.PageControl->tabText(form.PageControl->currentIndex()), "Addresses");
  ASSERT_TRUE(test::ClickTab(form.PageControl, "Demographics"));
  EXPECT_FALSE(form.BirthOrderRzSpinEdit->isVisible());
  EXPECT_FALSE(form.hl7dfDateofDeath->isVisible());
  ASSERT_TRUE(test::Click(form.MultipleBirthRzDBCheckBox));
  ASSERT_TRUE(form.BirthOrderRzSpinEdit->isVisible());
  EXPECT_EQ(form.BirthOrderRzSpinEdit->value(), 1);
  ASSERT_TRUE(test::Click(form.DeceasedRzDBCheckBox));
  EXPECT_TRUE(form.hl7dfDateofDeath->isVisible());
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(test::Click(form.DeceasedRzDBCheckBox));
  ASSERT_TRUE(test::Click(form.MultipleBirthRzDBCheckBox));
  EXPECT_FALSE(form.hl7dfDateofDeath->isVisible());
  EXPECT_FALSE(form.BirthOrderRzSpinEdit->isVisible());
  // The second click stores "N"; it doesn't return the field to the empty value it had when the
  // form was loaded.
  EXPECT_EQ(form.HL7EditingModel1.GetPID()->GetMultiple_Birth_Indicator(), "N");
  EXPECT_EQ(form.HL7EditingModel1.GetPID()->GetPatient_Death_Indicator(), "N");
}

TEST_F(PIDEdit, TablesOfferTheirRangesAndTheMothersMaidenNameIsShown) {
  // The setter returns the fetcher it replaces. The inner block destroys the form before that one
  // is put back, so the form works with the test tables from start to end.
  Ref<IHL7LookupFetcher> saved = SetHL7LookupFetcher(MakeRef<TRangedTables>());
  {
    TFrmPIDEdit form;
    const auto codes = [](THL7LookupComboBox* box) {
      std::vector<std::string> out;
      // The code can be read for the selected entry, so the walk selects each in turn and skips
      // those without a code. It leaves the box on its last entry.
      for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        if (!box->GetHL7Code().empty()) out.push_back(box->GetHL7Code());
      }
      return out;
    };
    EXPECT_EQ(codes(form.PrimaryLanguageHL7LookupComboBox), (std::vector<std::string>{"10", "42", "99"}));
    EXPECT_EQ(codes(form.ReligionLookupComboBox), (std::vector<std::string>{"1", "213"}));
    EXPECT_EQ(codes(form.EthnicGroupLookupComboBox), (std::vector<std::string>{"100", "2000"}));
    // isHidden reports the control's own hidden state. The form isn't shown in this test, so
    // isVisible would be false for every control and prove nothing.
    EXPECT_TRUE(form.ReligionLookupComboBox->isHidden());
    EXPECT_TRUE(form.EthnicGroupLookupComboBox->isHidden());
    form.HL7EditingModel1.GetPID()->GetMothers_Maiden_Name()->SetFamilyName("BROWN");
    form.LoadModel();
    ASSERT_TRUE(form.edMother->GetXPN());
    EXPECT_EQ(form.edMother->GetXPN()->GetFamilyName(), "BROWN");
  }
  SetHL7LookupFetcher(saved);
}

TEST_F(PIDEdit, KnownAsTakesTheLegalFamilyNameAndValidationNamesTheGaps) {
  TFrmPIDEdit form;
  // No given name is set: the "First name is blank" message expected further down depends on that
  // gap.
  form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->SetFamilyName("SMITH");
  form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->SetNameTypeCode("L");
  form.LoadModel();
  Type(form.HL7Edit1, "Johnny");
  Apply(form);

  // The same reference is read again after the second Apply, so the test also relies on Apply
  // changing this record in place.
  Ref<IPID> pid = form.HL7EditingModel1.GetPID();
  ASSERT_GE(pid->GetPatient_AliasCount(), 1);
  EXPECT_EQ(pid->GetPatient_Alias(0)->GetGivenName(), "Johnny");
  // The user typed just the given name. The family name comes from the legal name, and "A" marks
  // the entry as an alias.
  EXPECT_EQ(pid->GetPatient_Alias(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(pid->GetPatient_Alias(0)->GetNameTypeCode(), "A");
  Type(form.HL7Edit1, "");
  Apply(form);
  EXPECT_EQ(pid->GetPatient_Alias(0)->GetFamilyName(), "") << "emptied with the given name";

  // A single space has to count as no surname, as an empty field would.
  Type(form.SurnameEdit, " ");
  form.HL7EditingModel1.Validate(false);
  const auto messages = Messages(form.RzErrorHandler);
  EXPECT_TRUE(Has(messages, "First name is blank"));
  EXPECT_TRUE(Has(messages, "You must enter a Surname"));
  ASSERT_TRUE(test::Click(form.btnOK));
  // A result of 0 is also what a dialog starts with, so the message found in `shown` below is what
  // proves that OK ran its checks.
  EXPECT_EQ(form.result(), 0) << "an error keeps the form open";
  EXPECT_TRUE(Has(shown, "You must enter a Surname"));
}

TEST_F(PIDEdit, ApplyFollowsEditsButtonEditsRunOnCtrlEnterAliasesSortAndListTitlesStay) {
  TFrmPIDEdit form;
  Ref<IPID> pid = form.HL7EditingModel1.GetPID();
  pid->GetPatient_Name(0)->SetFamilyName("SMITH");
  pid->GetPatient_Name(0)->SetGivenName("JOHN");  // a change of tab checks the record
  pid->GetPatient_Name(0)->SetNameTypeCode("L");
  // Stored in the wrong order on purpose: ADAMS in the first row of the list can then come only
  // from sorting.
  pid->GetPatient_Alias(0)->SetFamilyName("ZED");
  pid->GetPatient_Alias(1)->SetFamilyName("ADAMS");
  form.LoadModel();
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_FALSE(form.btnApply->isEnabled()) << "nothing changed yet";
  Type(form.MiddleNameEdit, "Paul");
  // Apply is enabled while events are processed, not inside Type. A hundred rounds with a 20 ms
  // sleep give it at least two seconds, and the loop ends as soon as the button is on.
  for (int i = 0; i < 100 && !form.btnApply->isEnabled(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(form.btnApply->isEnabled()) << "an edit enables Apply";

  // The alias list shows its names in order.
  ASSERT_EQ(form.FraXPNList1->Rows()->count(), 2);
  EXPECT_TRUE(form.FraXPNList1->Rows()->item(0)->text().contains("Adams", Qt::CaseInsensitive));

  // Ctrl+Enter on a button edit runs its button.
  std::vector<std::string> opened;
  // The two edits are of different classes, so both are cast to QLineEdit* to give the braced list
  // one element type.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(form.LegalNameRzButtonEdit),
                          static_cast<QLineEdit*>(form.DriversLicenseButtonEdit)}) {
    // Has to be set up before the key press: the dialog runs its own event loop, and control
    // returns here once the Escape has closed it.
    test::RunWhenModal([&opened](QWidget* d) {
      opened.push_back(d->objectName().toStdString());
      EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    });
    // The two edits sit on different pages, and a control on a page that isn't in front can't be
    // clicked.
    ASSERT_TRUE(test::ClickTab(form.PageControl, edit == form.LegalNameRzButtonEdit ? "Names" : "Demographics"));
    ASSERT_TRUE(test::Click(edit));
    ASSERT_TRUE(test::PressKey(Qt::Key_Return, Qt::ControlModifier));
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"FrmXPNEdit", "FrmDLNEdit"}));

  // A title chosen from the editor's own list is kept as chosen; one that
  // came otherwise (typed in the name editor, loaded) is still put right by
  // the name fixer.
  for (const char* chosen : {"Assoc Prof.", "Dr."}) {
    SCOPED_TRACE(chosen);
    ASSERT_TRUE(test::ClickTab(form.PageControl, "Summary"));
    ASSERT_TRUE(test::ChooseInCombo(form.edTitle, chosen));
    Apply(form);
    EXPECT_EQ(pid->GetPatient_Name(0)->GetPrefix(), chosen);
    EXPECT_EQ(form.edTitle->currentText().toStdString(), chosen);
  }
  for (const auto& [other, fixed] : {std::pair<const char*, const char*>{"professor", "Prof"}, {"Sir", ""}}) {
    SCOPED_TRACE(other);
    // Written straight to the record, past the title list, so it counts as a title that came
    // otherwise. The middle name takes a different text in each round, which gives Apply a change
    // both times.
    pid->GetPatient_Name(0)->SetPrefix(other);
    Type(form.MiddleNameEdit, other);  // a change for Apply to save
    Apply(form);
    EXPECT_EQ(pid->GetPatient_Name(0)->GetPrefix(), fixed);
  }
}

TEST_F(PIDEdit, TheCompactFrameMovesAFutureBirthDateOfAnyPrecisionBack) {
  // The years are counted from today, so the cases hold whenever the test runs. In 2026, for
  // example, `later` is 2029 and `back` is 1929.
  const int year = std::stoi(FormatDateTimeWith("yyyy", Now(), TDateFormatSettings{}));
  const std::string later = std::to_string(year + 3), back = std::to_string(year + 3 - 100);
  // Dates of four, six and eight digits: the year moves back by 100 and the month and day stay, so
  // 202906 becomes 192906. The current year on its own and December of last year are not in the
  // future and stay as they are.
  const struct {
    std::string dob, fixed;
    bool refused;
  } cases[] = {
      {later, back, true},
      {later + "06", back + "06", true},
      {later + "0615", back + "0615", true},
      {std::to_string(year), std::to_string(year), false},
      {std::to_string(year - 1) + "12", std::to_string(year - 1) + "12", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dob);
    // A new model and frame for each case, so that no error or date is carried over from the one
    // before.
    THL7EditingModel model;
    TfraSmallPIDEditor frame;
    frame.SetHL7Model(&model);
    model.GetPID()->SetDate_Of_Birth(c.dob);
    frame.PIDFrameModel.Load();
    // Validation comes before leaving the field, because leaving it moves the date. The frame
    // reports the wrong date first and mends it afterwards, without any typing.
    frame.PIDFrameModel.Validate(false);
    EXPECT_EQ(Has(Messages(frame.RzErrorHandler), "DOB is incorrect"), c.refused);
    Leave(frame.edDOB);
    EXPECT_EQ(model.GetPID()->GetDate_Of_Birth(), c.fixed);
  }
}

TEST_F(PIDEdit, AutoFixRemovesDuplicatesAndTheModelOpensTheEditor) {
  THL7EditingModel model;
  Ref<IPID> pid = model.GetPID();
  pid->GetPatient_Name(0)->SetFamilyName("SMITH");
  pid->GetPatient_Name(0)->SetGivenName("JOHN");
  for (int i = 0; i < 2; ++i) {
    Ref<IHL7XAD> xad = pid->GetPatient_Address(i);
    // The same address in two spellings. Auto Fix has to see "Street" and "ST", and the different
    // case, as equal for one address to remain.
    xad->SetStreetAddress(i == 0 ? "12 Smith Street" : "12 SMITH ST");
    xad->SetCity("Melbourne");
    xad->SetState("VIC");
    xad->SetPostCode("3000");
  }
  // Queued before EditPID, which doesn't return until the form is closed. The timer fires inside
  // the form's own event loop, when the form is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TFrmPIDEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form) << "no editor";
    EXPECT_TRUE(form->btnClean->isVisibleTo(form)) << "two addresses";
    ASSERT_TRUE(test::ShowWindow(form));
    ASSERT_TRUE(test::Click(form->btnClean));
    // The count has fallen in the form's own model already; the check after EditPID shows that OK
    // carries it over to the caller's model.
    EXPECT_EQ(form->HL7EditingModel1.GetPID()->GetPatient_AddressCount(), 1);
    Type(form->FirstNameEdit, "JACK");
    ASSERT_TRUE(test::Click(form->btnOK));
  });
  ASSERT_TRUE(model.EditPID());
  EXPECT_EQ(model.GetPID()->GetPatient_AddressCount(), 1);
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "Jack") << "names are tidied";

  // Cancelled: the patient stays as it was.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TFrmPIDEdit*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    Type(form->FirstNameEdit, "JILL");
    ASSERT_TRUE(test::Click(form->btnCancel));
  });
  // Here the static function is called directly with the record. Cancel makes it return false, and
  // the typed "JILL" doesn't reach the caller's patient.
  EXPECT_FALSE(TFrmPIDEdit::EditPID(nullptr, model.GetPID()));
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "Jack") << "names are tidied";
}

// "Auto Fix" on the Epic order's patient, with a second home number given
// by its components after an empty entry: the XTN-1-only number and the
// other one both stay, only the empty entry goes. Clicked as the user does.
TEST_F(PIDEdit, AutoFixKeepsTheNumbersItCannotMatch) {
  THL7ComboBase order;
  order.LoadFromFile(std::filesystem::path(QV_TESTDATA_DIR) / "hl7/Epic_001_Epic_ORM_O01.hl7");
  Ref<IPID> source;
  for (int32_t i = 0; i < order.GetHL7Decoder().GetSegmentCount(); ++i)
    if (order.GetHL7Decoder().GetSegmentName(i) == "PID") source = As<IPID>(order.GetHL7Decoder().GetSegment(i));
  ASSERT_TRUE(source);
  THL7EditingModel model;
  model.SetPID(source);
  // Read after SetPID, so the entries added below go into the record that the editor will open.
  Ref<IPID> pid = model.GetPID();
  ASSERT_EQ(pid->GetPhone_Number_HomeCount(), 1);
  // Asking for an entry past the end creates it, so this line alone adds the empty number; the
  // next one adds a third entry with a number.
  pid->GetPhone_Number_Home(1);  // an empty entry
  pid->GetPhone_Number_Home(2)->SetPhoneNumber("99887766");
  std::vector<std::string> shownInEditor;
  test::RunWhenModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TFrmPIDEdit*>(dialog);
    ASSERT_TRUE(form);
    EXPECT_TRUE(test::Click(form->btnClean));
    // The numbers (the editor's own controls add entries of their kinds
    // without a number when they read the list).
    Ref<IPID> edited = form->HL7EditingModel1.GetPID();
    for (int i = 0; i < edited->GetPhone_Number_HomeCount(); ++i) {
      // A number can stand in either of two places, the phone number component or the full number,
      // so an entry counts as empty when both are.
      Ref<IHL7XTN> xtn = edited->GetPhone_Number_Home(i);
      if (!xtn->GetPhoneNumber().empty() || !xtn->GetFullNumber().empty())
        shownInEditor.push_back(XTNToDisplayText(xtn));
    }
    // The sender's placeholders ("DOB", "SEX") keep OK from passing its
    // checks: the patient is left as it was.
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  EXPECT_FALSE(model.EditPID());
  // Collected inside the callback, before Cancel, because the cleaned list isn't carried over to
  // the model.
  EXPECT_EQ(shownInEditor, (std::vector<std::string>{"2253351752", "99887766"}));
}

// "SHUTDOWN" from the form manager asks "Save?": Yes keeps the edit, No
// drops it, Cancel refuses the close and the form stays open.
TEST_F(PIDEdit, TheFormManagerAsksWhetherToSaveBeforeClosing) {
  struct Case {
    int answer;
    bool accepted;
  } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::Cancel, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    THL7EditingModel model;
    model.GetPID()->GetPatient_Name(0)->SetFamilyName("SMITH");
    model.GetPID()->GetPatient_Name(0)->SetGivenName("Jack");
    std::vector<std::string> questions;
    bool stayedOpen = false;
    // The callback captures locals by reference. That holds because EditPID below blocks until the
    // form is closed, so it runs while they are still alive.
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TFrmPIDEdit*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form) << "no editor";
      EXPECT_EQ(form->FrmClient1.DisplayName(), "Edit Patient Details");
      // Takes the place of the question box: it notes the text and returns the case's answer at
      // once, so no second modal window opens.
      form->confirm = [&](QWidget*, const std::string& text) {
        questions.push_back(text);
        return c.answer;
      };
      Type(form->FirstNameEdit, "JILL");
      FormSignalServer()->Signal("SHUTDOWN", nullptr);
      stayedOpen = form->isVisible();
      // Once the close is refused the form is still open, and EditPID would wait for ever. The
      // Cancel button ends it, which is why this case also expects false.
      if (stayedOpen) {
        ASSERT_TRUE(test::Click(form->btnCancel));
      }
    });
    EXPECT_EQ(TFrmPIDEdit::EditPID(nullptr, model.GetPID()), c.accepted);
    // Exactly one question in all three cases: leaving by the Cancel button afterwards adds none.
    EXPECT_EQ(questions, std::vector<std::string>{"Save?"});
    EXPECT_EQ(stayedOpen, c.answer == QMessageBox::Cancel);
    // Yes stores the typed "JILL" tidied to "Jill"; the other two answers leave the "Jack" set
    // above.
    EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), c.accepted ? "Jill" : "Jack");
  }
}

// Ballarat lies in one state with one postcode, Richmond in two.
class TCityPostCodes : public TebInterfacedObject, public IPostCode {
 public:
  void GetPostCode(const std::string&, const std::string& state, const std::string& city,
                   std::string& postcode) override {
    // Compares with capitals, so the frame has to pass the city in capitals even when the user
    // typed "richmond".
    postcode = state == "VIC" && city == "RICHMOND" ? "3121" : "";
  }
  bool GetLocation(const std::string&, const std::string&, std::string&, std::vector<std::string>&) override {
    return false;
  }
  bool GetPostcodesForCity(const std::string&, const std::string& city, std::vector<std::string>& first,
                           std::vector<std::string>& second) override {
    if (city != "BALLARAT" && city != "RICHMOND") return false;  // a place it does not know
    // The two lists run side by side: entry i of `first` is a state and entry i of `second` its
    // postcode, so Richmond pairs NSW with 2753 and VIC with 3121.
    first = city == "BALLARAT" ? std::vector<std::string>{"VIC"} : std::vector<std::string>{"NSW", "VIC"};
    second = city == "BALLARAT" ? std::vector<std::string>{"3350"} : std::vector<std::string>{"2753", "3121"};
    return true;
  }
  bool GetCityStateForPostcode(const std::string&, std::string&, std::string&) override { return false; }
  void GetMatchingCities(const std::string&, const std::string&, const std::string&,
                         std::vector<std::string>& cities) override {
    cities = {"BALLARAT"};
  }
  void Lock() override {}
  void Unlock() override {}
};

TEST_F(PIDEdit, TheCompactFrameCompletesCityStateAndPostcode) {
  THL7EditingModel model;
  TfraSmallPIDEditor frame;
  frame.SetHL7Model(&model);
  frame.SetPostCodes(MakeRef<TCityPostCodes>());
  ASSERT_TRUE(test::ShowWindow(&frame));
  const auto typeCity = [&](const char* city) {
    ASSERT_TRUE(test::TypeOver(frame.edCity, city));
    ASSERT_TRUE(test::Tab());
  };
  typeCity("ballarat");
  EXPECT_EQ(FromQString(frame.edState->currentText()) + " " + FromQString(frame.edPostcode->text()), "VIC 3350");
  EXPECT_EQ(model.GetPID()->GetPatient_Address(0)->GetPostCode(), "3350");
  // One match fills both fields, and the Tab that left the city lands on the postcode. With two
  // matches, below, it lands on the state, which the user still has to choose.
  EXPECT_TRUE(test::HasFocus(frame.edPostcode));
  // Two states: both fields empty until the state is chosen.
  typeCity("richmond");
  // The bar stands between the two texts, so "|" alone proves that Ballarat's VIC and 3350 are
  // both gone.
  EXPECT_EQ(FromQString(frame.edState->currentText()) + "|" + FromQString(frame.edPostcode->text()), "|");
  EXPECT_TRUE(test::HasFocus(frame.edState));
  ASSERT_TRUE(test::ChooseInCombo(frame.edState, "VIC"));
  ASSERT_TRUE(test::Tab());
  // Leaving the state field asks for the postcode of that state and city: VIC with RICHMOND gives
  // 3121.
  EXPECT_EQ(FromQString(frame.edPostcode->text()), "3121");
  EXPECT_EQ(model.GetPID()->GetPatient_Address(0)->GetState(), "VIC");
  // Untouched city: leaving it asks nothing.
  ASSERT_TRUE(test::TypeOver(frame.edPostcode, ""));
  ASSERT_TRUE(test::Click(frame.edCity));
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(FromQString(frame.edPostcode->text()), "");
}

// A place the postcode service does not know keeps the state and the
// postcode the user typed.
TEST_F(PIDEdit, ACityTheServiceDoesNotKnowKeepsTheTypedPostcode) {
  THL7EditingModel model;
  TfraSmallPIDEditor frame;
  frame.SetHL7Model(&model);
  frame.SetPostCodes(MakeRef<TCityPostCodes>());
  ASSERT_TRUE(test::ShowWindow(&frame));
  // The postcode is typed before the city, so the lookup that runs on leaving the city finds a
  // value it could overwrite.
  ASSERT_TRUE(test::FocusByTab(frame.edPostcode));
  ASSERT_TRUE(test::TypeText("3999"));
  ASSERT_TRUE(test::FocusByTab(frame.edCity));
  ASSERT_TRUE(test::TypeText("Nowhere"));
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(FromQString(frame.edPostcode->text()), "3999");
  EXPECT_EQ(model.GetPID()->GetPatient_Address(0)->GetPostCode(), "3999");
  // The city is stored in capitals although it was typed as "Nowhere".
  EXPECT_EQ(model.GetPID()->GetPatient_Address(0)->GetCity(), "NOWHERE");
}

TEST_F(PIDEdit, TheCompactFrameChecksLocksAndMendsItsFields) {
  THL7EditingModel model;
  TfraSmallPIDEditor frame;
  int cleared = 0, unlocked = 0, locked = 0;
  // The callbacks are set before the model, so a lock or unlock during the first load would be
  // counted too.
  frame.OnFieldsCleared = [&] { ++cleared; };
  frame.OnFieldsUnlocked = [&] { ++unlocked; };
  frame.OnFieldsLocked = [&] { ++locked; };
  frame.SetHL7Model(&model);
  EXPECT_FALSE(frame.IsLocked()) << "no surname";

  // Validation.
  Type(frame.edPostcode, "30a0");
  frame.PIDFrameModel.Validate(false);
  auto messages = Messages(frame.RzErrorHandler);
  EXPECT_TRUE(Has(messages, "You Must supply a surname"));
  EXPECT_TRUE(Has(messages, "Supply DOB if relevant"));
  EXPECT_TRUE(Has(messages, "You should enter a valid postcode"));

  const std::string year = FormatDateTimeWith("yyyy", Now(), TDateFormatSettings{});
  // Counted from today, as the date would otherwise stop being in the future. In 2026 this gives
  // 20280315, which leaving the field turns into 19280315.
  const std::string future = std::to_string(std::stoi(year) + 2) + "0315";
  const std::string moved = std::to_string(std::stoi(year) + 2 - 100) + "0315";
  model.GetPID()->SetDate_Of_Birth(future);
  model.GetPID()->GetInternal_ID(0);
  frame.PIDFrameModel.Load();
  frame.PIDFrameModel.Validate(false);
  EXPECT_TRUE(Has(Messages(frame.RzErrorHandler), "DOB is incorrect"));
  Leave(frame.edDOB);
  EXPECT_EQ(model.GetPID()->GetDate_Of_Birth(), moved) << "100 years back on leaving";

  Type(frame.edMedicare, "2123456711");
  Leave(frame.edMedicare);
  // Leaving the field tells the user once; Validate then lists the same text as an error. Neither
  // one changes the number.
  EXPECT_EQ(infos, std::vector<std::string>{"Medicare number is invalid"});
  frame.PIDFrameModel.Validate(false);
  EXPECT_TRUE(Has(Messages(frame.RzErrorHandler), "Medicare number is invalid"));
  EXPECT_EQ(FromQString(frame.edMedicare->text()), "2123456711") << "a failed check changes nothing";

  Type(frame.edFirstname, " john ");
  Leave(frame.edFirstname);
  // Leaving the field trims the spaces and capitalises the name.
  EXPECT_EQ(FromQString(frame.edFirstname->text()), "John");

  // A loaded surname locks; typing in it unlocks and empties the rest.
  model.GetPID()->GetPatient_Name(0)->SetFamilyName("SMITH");
  frame.PIDFrameModel.Load();
  EXPECT_TRUE(frame.IsLocked());
  EXPECT_TRUE(frame.edFirstname->isReadOnly());
  EXPECT_TRUE(frame.edSurname->Button()->isVisible());
  EXPECT_FALSE(frame.AltButton->isVisible());
  EXPECT_GE(locked, 1);
  // The frame may have unlocked before this point, so the test counts from here: one typed letter
  // must add exactly one unlock.
  const int unlockedBefore = unlocked;
  ASSERT_TRUE(test::Click(frame.edSurname));
  // Puts the caret behind SMITH, so the X is added to the loaded surname wherever the click had
  // set it.
  ASSERT_TRUE(test::PressKey(Qt::Key_End));
  ASSERT_TRUE(test::TypeText("X"));
  EXPECT_FALSE(frame.IsLocked());
  EXPECT_EQ(unlocked, unlockedBefore + 1);
  // Counted from the creation of the frame, so this also shows that none of the earlier steps
  // emptied the fields.
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(frame.edFirstname->text().isEmpty());
  EXPECT_TRUE(frame.edMedicare->text().isEmpty());
  EXPECT_TRUE(frame.edDOB->text().isEmpty());
  EXPECT_FALSE(frame.edFirstname->isReadOnly());
  // The record is emptied along with the control, so the old patient's birth date can't be saved
  // under the new surname.
  EXPECT_EQ(model.GetPID()->GetDate_Of_Birth(), "");
}

// A patient as a sender gives it: names in capitals, no phone numbers, no
// identifiers.
void FillUntidyPatient(const Ref<IPID>& pid) {
  pid->GetPatient_Name(0)->SetFamilyName("SMITH");
  pid->GetPatient_Name(0)->SetGivenName("JOHN");
  pid->GetPatient_Name(0)->SetMiddleName("paul");
  pid->GetPatient_Name(0)->SetNameTypeCode("L");
  pid->SetDate_Of_Birth("19800507");
  pid->SetSex("M");
  // "N" is also what an unticked box stores, so these two fields already hold the value their
  // boxes would write.
  pid->SetMultiple_Birth_Indicator("N");
  pid->SetPatient_Death_Indicator("N");
  pid->GetPatient_Address(0)->SetStreetAddress("12 High St");
  pid->GetPatient_Address(0)->SetCity("RICHMOND");
  pid->GetPatient_Address(0)->SetPostCode("3121");
}

// What the controls show, in no particular order.
std::multiset<std::string> Shown(const QWidget& form) {
  std::multiset<std::string> parts;
  // EnteredState joins the values with the \x1f character. The multiset ignores their order but
  // counts repeats, so one of two equal values going missing still shows.
  for (const QString& part : QString::fromStdString(EnteredState(form)).split('\x1f')) parts.insert(FromQString(part));
  return parts;
}

// Turns down any question that opens while it lives, and notes it.
struct TQuestionWatch {
  TQuestionWatch() {
    // The timer also fires inside the event loop of a question box, which is how it can close a
    // box that is blocking the test.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // The cast lets only message boxes through; the editor is the active modal widget too and
      // must not be rejected.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked.push_back(FromQString(box->text()));
        box->reject();
      }
    });
    timer.start(20);
  }
  QTimer timer;
  std::vector<std::string> asked;
};

// Every page walked whole by Tab, typing nothing: the controls show what
// they showed, the change counter stays at 0 (Apply stays off), and Esc
// closes at once with the patient as it was.
TEST_F(PIDEdit, AWalkByTabThroughEveryPageChangesNothing) {
  THL7EditingModel model;
  FillUntidyPatient(model.GetPID());
  // The record as text is the baseline: comparing it at the end covers every field written out,
  // not just the ones this test names.
  const std::string before = THL7ComboBase::SegmentToText("PID", model.GetPID());
  bool walked = false;
  test::RunWhenModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TFrmPIDEdit*>(dialog);
    ASSERT_TRUE(form);
    test::Settle();
    const auto shown = Shown(*form);
    for (int page = 0; page < form->PageControl->count(); ++page) {
      SCOPED_TRACE(FromQString(form->PageControl->tabText(page)));
      ASSERT_TRUE(test::ClickTab(form->PageControl, form->PageControl->tabText(page)));
      QWidget* first = QApplication::focusWidget();
      // The page is done when Tab comes back to the control it started from. The limit of 40 ends
      // the loop on a page where the focus doesn't return there.
      for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(test::Tab());
        if (QApplication::focusWidget() == first) break;
      }
      EXPECT_EQ(form->HL7EditingModel1.ChangeCount, 0);
    }
    ASSERT_TRUE(test::ClickTab(form->PageControl, "Summary"));
    test::Settle();
    EXPECT_EQ(Shown(*form), shown);
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_EQ(form->FirstNameEdit->text(), "JOHN") << "names are tidied only once changed";
    walked = true;
    // Started before Escape: an unexpected question is noted and turned down, so the test fails
    // instead of hanging.
    TQuestionWatch watch;
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
    test::Settle();
    EXPECT_EQ(watch.asked, std::vector<std::string>{}) << "nothing to ask about";
    EXPECT_FALSE(form->isVisible());
  });
  EXPECT_FALSE(model.EditPID());
  // EditPID returning false would also fit a walk that broke off early; the flag proves that the
  // callback got through all pages.
  EXPECT_TRUE(walked);
  EXPECT_EQ(THL7ComboBase::SegmentToText("PID", model.GetPID()), before);
}

// Esc or the close box after typing asks "Keep the changes you made?":
// Yes saves as OK does, No drops the typing, Cancel stays with it. The
// Cancel button closes without asking.
TEST_F(PIDEdit, EscAndTheCloseBoxAskBeforeTypedWorkIsDropped) {
  enum TClose { kEsc, kCloseBox, kCancelButton };
  // Lambdas without captures convert to the function pointer in the table. The return type is
  // spelled out because the two fields are of different classes, and the pointer type needs
  // QLineEdit*.
  constexpr auto kFirst = [](TFrmPIDEdit& f) -> QLineEdit* { return f.FirstNameEdit; };
  constexpr auto kBirth = [](TFrmPIDEdit& f) -> QLineEdit* { return f.DOBHL7DateEdit; };
  const struct {
    TClose close;
    QLineEdit* (*field)(TFrmPIDEdit&);
    const char* typed;
    QMessageBox::StandardButton answer;  // NoButton: not asked
    bool stays, kept;
  } cases[] = {
      {kEsc, kFirst, "Jack", QMessageBox::Yes, false, true},
      {kEsc, kFirst, "Jack", QMessageBox::No, false, false},
      {kEsc, kFirst, "Jack", QMessageBox::Cancel, true, false},
      {kCloseBox, kFirst, "Jack", QMessageBox::Cancel, true, false},
      {kCloseBox, kFirst, "Jack", QMessageBox::No, false, false},
      // Still in the field, the date not yet stored.
      {kEsc, kBirth, "01/02/1990", QMessageBox::Cancel, true, false},
      {kCancelButton, kFirst, "Jack", QMessageBox::NoButton, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.close) + " " + c.typed + " " + std::to_string(c.answer));
    THL7EditingModel model;
    FillUntidyPatient(model.GetPID());
    model.GetPID()->GetPatient_Name(0)->SetGivenName("John");
    const std::string before = THL7ComboBase::SegmentToText("PID", model.GetPID());
    QString asked;
    bool stayed = false;
    test::RunWhenModal([&](QWidget* dialog) {
      auto* form = dynamic_cast<TFrmPIDEdit*>(dialog);
      ASSERT_TRUE(form);
      QLineEdit* field = c.field(*form);
      ASSERT_TRUE(test::Click(field));
      ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(test::TypeText(c.typed));
      // Asked or not: the one question answered as the case says, or none.
      std::optional<TQuestionWatch> watch;
      // The case without a question gets a watcher that would note one. The others get a callback,
      // set up before the close because the question blocks until it is answered; it clicks the
      // button the case names.
      if (c.answer == QMessageBox::NoButton)
        watch.emplace();
      else
        test::RunWhenModal([&](QWidget* d) {
          auto* box = qobject_cast<QMessageBox*>(d);
          ASSERT_TRUE(box) << test::Describe(d);
          asked = box->text();
          EXPECT_TRUE(test::Click(box->button(c.answer)));
        });
      if (c.close == kEsc)
        ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
      else if (c.close == kCloseBox)
        form->close();  // what the window system's close box does
      else
        ASSERT_TRUE(test::Click(form->btnCancel));
      test::Settle();
      if (watch) {
        EXPECT_EQ(watch->asked, std::vector<std::string>{});
      }
      stayed = form->isVisible();
      // An editor that stayed open must still be closed, or EditPID below wouldn't return. The
      // Cancel button does so without a further question.
      if (stayed) {
        EXPECT_EQ(field->text(), c.typed) << "the typed work stays";
        ASSERT_TRUE(test::Click(form->btnCancel));
      }
    });
    EXPECT_EQ(model.EditPID(), c.kept);
    EXPECT_EQ(asked, c.answer == QMessageBox::NoButton ? "" : "Keep the changes you made?");
    EXPECT_EQ(stayed, c.stays);
    // When the work is dropped, the whole segment has to match, which also covers the case where
    // the birth date was the field typed in.
    if (c.kept)
      EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "Jack");
    else
      EXPECT_EQ(THL7ComboBase::SegmentToText("PID", model.GetPID()), before);
  }
}

// The compact frame walked by Tab: a first name and street the user did
// not type stay as they came.
TEST_F(PIDEdit, TheCompactFrameWalkedByTabKeepsWhatItLoaded) {
  THL7EditingModel model;
  Ref<IPID> pid = model.GetPID();
  pid->GetPatient_Name(0)->SetGivenName("john");
  pid->SetDate_Of_Birth("19800507");
  pid->GetPatient_Address(0)->SetStreetAddress("12 high st");
  // Richmond has two matches in the stub, so a lookup started by merely passing through the city
  // would empty the state and the postcode, and the comparison would fail.
  pid->GetPatient_Address(0)->SetCity("RICHMOND");
  pid->GetPatient_Address(0)->SetState("VIC");
  pid->GetPatient_Address(0)->SetPostCode("3121");
  TfraSmallPIDEditor frame;
  frame.SetHL7Model(&model);
  frame.SetPostCodes(MakeRef<TCityPostCodes>());
  frame.PIDFrameModel.Load();
  // The walk needs an unlocked frame: with a surname loaded the fields would be read-only, and
  // unchanged values would prove little.
  ASSERT_FALSE(frame.IsLocked()) << "no surname";
  const std::string before = THL7ComboBase::SegmentToText("PID", pid);
  ASSERT_TRUE(test::ShowWindow(&frame));
  ASSERT_TRUE(test::Click(frame.edSurname));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(test::Tab());
  EXPECT_EQ(FromQString(frame.edFirstname->text()), "john");
  EXPECT_EQ(THL7ComboBase::SegmentToText("PID", pid), before);
  EXPECT_EQ(infos, std::vector<std::string>{});
}

}  // namespace
}  // namespace qv
