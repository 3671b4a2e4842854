// The person-name frame, "Edit Name" and the name list, offscreen.
#include "editing/ui/xpn_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "../../qt_test_application.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/person_lookup_hooks.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_values.h"
#include "util/string_utils.h"
#include "person_test_support.h"

namespace qv {
namespace {

using test::TMessages;
const auto W = TRzErrorKind::Warning, E = TRzErrorKind::Validation;

class TTable200 : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 200) return;
    table.AddRow("A", "Alias Name", "HL70200");
    table.AddRow("L", "Legal Name", "HL70200");
    table.AddRow("M", "Maiden Name", "HL70200");
  }
};

Ref<IHL7XPN> XPN(const std::string& family, const std::string& given, const std::string& type) {
  Ref<IHL7XPN> x = MakeRef<TDefaultXPN>();
  x->SetFamilyName(family);
  x->SetGivenName(given);
  x->SetNameTypeCode(type);
  return x;
}

class XPNEditor : public test::TShownErrorsTest {
 protected:
  void SetUp() override {
    TShownErrorsTest::SetUp();
    oldFetcher_ = SetHL7LookupFetcher(MakeRef<TTable200>());
  }
  void TearDown() override {
    SetHL7LookupFetcher(oldFetcher_);
    SetPatientLookupHook(nullptr);
    TShownErrorsTest::TearDown();
  }
  Ref<IHL7LookupFetcher> oldFetcher_;
};

TEST_F(XPNEditor, LeavingAFieldTidiesTheName) {
  TFrXPNEdit f;
  f.SurnameEdit()->setText(" o'neil-smith3 ");
  f.FirstnameEdit()->setText("mary2");
  f.MiddleNameEdit()->setText("ann");
  f.DegreeEdit()->setText("mbbs");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(f.SurnameEdit(), &out);
  EXPECT_EQ(f.SurnameEdit()->text().toStdString(), "ONEIL-SMITH");
  EXPECT_EQ(f.FirstnameEdit()->text().toStdString(), "Mary");
  EXPECT_EQ(f.MiddleNameEdit()->text().toStdString(), "Ann");
  EXPECT_EQ(f.DegreeEdit()->text().toStdString(), "MBBS");
  // No entry of table 200 reads "L", so the type stays empty.
  EXPECT_EQ(f.GetNameTypeCode(), "");
}

// Dropping the prefix list down is no leaving: a title not yet complete
// stays as typed (tidying makes a title it does not know empty).
TEST_F(XPNEditor, OpeningAListLeavesTheTypedPrefix) {
  QWidget window;
  auto* f = new TFrXPNEdit(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  f->PrefixCombo()->setFocus();
  QTest::keyClicks(f->PrefixCombo(), "Xy");
  f->PrefixCombo()->showPopup();
  EXPECT_TRUE(f->PrefixCombo()->view()->isVisible());
  QFocusEvent toList(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(f->PrefixCombo(), &toList);
  EXPECT_EQ(f->PrefixCombo()->currentText().toStdString(), "Xy");
  f->PrefixCombo()->hidePopup();
  // Leaving the field tidies it.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(f->PrefixCombo(), &out);
  EXPECT_EQ(f->PrefixCombo()->currentText().toStdString(), NormalizeTitle("Xy"));
}

TEST_F(XPNEditor, ReadsTheTypeByCodeAndWritesTheCode) {
  TFrXPNEdit f;
  Ref<IHL7XPN> in = XPN("Smith", "john", "M");
  in->SetPrefix("doctor");
  f.ReadFromXPN(in);
  EXPECT_EQ(f.NameTypeCombo()->currentText().toStdString(), "Maiden Name");
  EXPECT_EQ(f.GetPrefix(), "Dr");
  Ref<IHL7XPN> out = MakeRef<TDefaultXPN>();
  f.WriteToXPN(out);
  EXPECT_EQ(out->GetNameTypeCode(), "M");
  EXPECT_EQ(out->GetFamilyName(), "SMITH");
  EXPECT_EQ(out->GetGivenName(), "John");
  f.SetShowNameType(false);
  EXPECT_FALSE(f.NameTypeCombo()->isVisibleTo(&f));
}

TEST_F(XPNEditor, ASurnameIsRequiredAndTheRestOnlyWarns) {
  struct Case {
    const char *family, *given, *prefix;
    TMessages messages;
  };
  for (const Case& c : std::vector<Case>{
           {"", "John", "Mr", {{E, "You must specify the Surname"}}},
           {" 12 ", "John", "Mr", {{E, "You must specify the Surname"}}},
           {"SMITH", "", "", {{W, "You should specify the First Name"}, {W, "Ideally Specify a Prefix"}}},
           {"SMITH", "John", "Mr", {}}}) {
    TFrXPNEdit f;
    f.SurnameEdit()->setText(c.family);
    f.FirstnameEdit()->setText(c.given);
    f.PrefixCombo()->setEditText(c.prefix);
    f.TidyName();
    TRzErrorHandler errors;
    f.CheckValues(errors);
    EXPECT_EQ(test::MessagesOf(errors), c.messages) << c.family << "|" << c.given;
  }
  // The dialog refuses a name without surname even when Proceed is chosen
  // for what it shows; with only warnings Proceed takes it.
  Ref<IHL7XPN> name = XPN("", "John", "");
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(&d);
    EXPECT_EQ(d.windowTitle().toStdString(), "Edit Name");
    answer_ = mrCancel;
    form->ClickOK();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    form->Frame()->SurnameEdit()->setText("jones");
    answer_ = mrProceed;
    form->ClickOK();
    return d.result();
  };
  ASSERT_TRUE(TFrmXPNEdit::EditXPN(name, true));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], (TMessages{{E, "You must specify the Surname"}, {W, "Ideally Specify a Prefix"}}));
  EXPECT_EQ(name->GetFamilyName(), "JONES");
}

TEST_F(XPNEditor, TheListInsertsMovesAndTakesAPatientsName) {
  TFraXPNList list;
  list.Sorted = false;
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(&d);
    form->Frame()->SurnameEdit()->setText("zed");
    form->Frame()->FirstnameEdit()->setText("amy");
    form->Frame()->PrefixCombo()->setEditText("Ms");
    form->Frame()->NameTypeCombo()->SetHL7Code("L");
    form->ClickOK();
    return d.result();
  };
  list.Button("btnInsert")->click();
  ASSERT_EQ(list.Rows()->count(), 1);
  EXPECT_TRUE(list.Rows()->item(0)->text().endsWith(" (Legal Name)")) << list.Rows()->item(0)->text().toStdString();
  // The patient's first name, added even when the same name is listed.
  test::TPeople people;
  Ref<IPID> pid = people.Patient("ZED^Amy^^^Ms^^L~OTHER^Name");
  SetPatientLookupHook([&](const std::string& text, const std::string& mode, Ref<IPID>& chosen) {
    EXPECT_EQ(text, "");
    EXPECT_EQ(mode, "Partial");
    chosen = pid;
    return true;
  });
  list.Button("btnLookup")->click();
  list.Button("btnLookup")->click();
  ASSERT_EQ(list.List()->Count(), 3);
  EXPECT_EQ(list.List()->Item(2)->GetFamilyName(), "ZED");
  // Move: the moved entry stays selected at its new place.
  list.List()->Item(2)->SetFamilyName("ALPHA");
  list.Refresh();
  list.Rows()->setCurrentRow(2);
  EXPECT_FALSE(list.Button("btnMoveDown")->isEnabled());
  list.Button("btnMoveUp")->click();
  EXPECT_EQ(list.Rows()->currentRow(), 1);
  EXPECT_EQ(list.List()->Item(1)->GetFamilyName(), "ALPHA");
  // Edit works on a copy: Cancel leaves the entry, OK writes it back.
  DataTypeDialogExecHook() = [](QDialog& d) {
    dynamic_cast<TFrmXPNEdit*>(&d)->Frame()->SurnameEdit()->setText("CHANGED");
    return int(QDialog::Rejected);
  };
  list.Button("btnEdit")->click();
  EXPECT_EQ(list.List()->Item(1)->GetFamilyName(), "ALPHA");
  DataTypeDialogExecHook() = [](QDialog& d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(&d);
    form->Frame()->SurnameEdit()->setText("beta");
    form->Frame()->PrefixCombo()->setEditText("Mr");
    form->ClickOK();
    return d.result();
  };
  list.Button("btnEdit")->click();
  EXPECT_EQ(list.List()->Item(1)->GetFamilyName(), "BETA");
  // Cancel in the look-up adds nothing.
  SetPatientLookupHook(nullptr);
  list.Button("btnLookup")->click();
  EXPECT_EQ(list.List()->Count(), 3);
}

}  // namespace
}  // namespace qv
