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
#include "type_over.h"

namespace qv {
namespace {

using test::TMessages;
const auto W = TRzErrorKind::Warning, E = TRzErrorKind::Validation;

// Supplies table 200 only and leaves any other table empty. Code and description differ here ("M"
// and "Maiden Name"), so a test can tell which of the two a control shows or writes.
class TTable200 : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    if (number != 200) return;
    table.AddRow("A", "Alias Name", "HL70200");
    table.AddRow("L", "Legal Name", "HL70200");
    table.AddRow("M", "Maiden Name", "HL70200");
  }
};

// Leaves the prefix unset, which is why a name built here draws the prefix warning in the dialog
// test.
Ref<IHL7XPN> XPN(const std::string& family, const std::string& given, const std::string& type) {
  Ref<IHL7XPN> x = MakeRef<TDefaultXPN>();
  x->SetFamilyName(family);
  x->SetGivenName(given);
  x->SetNameTypeCode(type);
  return x;
}

// Swaps the global table source for the small one above and puts the earlier one back afterwards,
// so other tests keep their own tables.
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

// A name is tidied when its field loses the focus. The surname loses its apostrophe, digit and
// outer spaces, keeps the hyphen and turns to capitals; given names get one capital, and the
// degree becomes all capitals.
TEST_F(XPNEditor, LeavingAFieldTidiesTheName) {
  TFrXPNEdit f;
  ASSERT_TRUE(test::TypeOver(f.FirstnameEdit(), "mary2"));
  ASSERT_TRUE(test::TypeOver(f.MiddleNameEdit(), "ann"));
  ASSERT_TRUE(test::TypeOver(f.DegreeEdit(), "mbbs"));
  ASSERT_TRUE(test::TypeOver(f.SurnameEdit(), " o'neil-smith3 "));
  // The earlier fields were left when typing moved on to the next one; only the surname still
  // needs this Tab.
  ASSERT_TRUE(test::Tab());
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
  window.resize(f->sizeHint());
  ASSERT_TRUE(test::ShowWindow(&window));
  ASSERT_TRUE(test::TypeOver(f->PrefixCombo(), "Xy"));
  // Alt+Down opens the drop-down list. Qt then takes the focus from the field with the popup as
  // the reason, which must not count as leaving it.
  ASSERT_TRUE(test::PressKey(Qt::Key_Down, Qt::AltModifier));
  EXPECT_TRUE(f->PrefixCombo()->view()->isVisible());
  EXPECT_EQ(f->PrefixCombo()->currentText().toStdString(), "Xy");
  ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
  EXPECT_EQ(f->PrefixCombo()->currentText().toStdString(), "Xy");
  // Leaving the field tidies it.
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(f->PrefixCombo()->currentText().toStdString(), NormalizeTitle("Xy"));
}

// The frame shows the description but hands back the code: "M" is read, "Maiden Name" displayed
// and "M" written. Names and prefix are tidied on the way, so "doctor" comes out as "Dr" and
// "john" as "John".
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
  // " 12 " holds nothing but spaces and digits, so tidying leaves it empty and it gets the same
  // error as a missing surname. The third case fixes the order of the warnings as well: first
  // name, then prefix.
  for (const Case& c : std::vector<Case>{
           {"", "John", "Mr", {{E, "You must specify the Surname"}}},
           {" 12 ", "John", "Mr", {{E, "You must specify the Surname"}}},
           {"SMITH", "", "", {{W, "You should specify the First Name"}, {W, "Ideally Specify a Prefix"}}},
           {"SMITH", "John", "Mr", {}}}) {
    TFrXPNEdit f;
    ASSERT_TRUE(test::TypeOver(f.SurnameEdit(), c.family));
    ASSERT_TRUE(test::TypeOver(f.FirstnameEdit(), c.given));
    ASSERT_TRUE(test::TypeOver(f.PrefixCombo(), c.prefix));
    // Leaves the prefix field, so that the last value is tidied too before the check.
    ASSERT_TRUE(test::Tab());
    TRzErrorHandler errors;
    f.CheckValues(errors);
    EXPECT_EQ(test::MessagesOf(errors), c.messages) << c.family << "|" << c.given;
  }
  // The dialog refuses a name without surname even when Proceed is chosen
  // for what it shows; with only warnings Proceed takes it.
  Ref<IHL7XPN> name = XPN("", "John", "");
  // OK is clicked twice. The first time the surname is missing, the messages are answered with
  // Cancel and the dialog stays open. The second time only the prefix warning is left, and Proceed
  // closes the dialog with the name accepted.
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(d->windowTitle().toStdString(), "Edit Name");
    EXPECT_TRUE(test::CheckWindow(d));
    QPushButton* ok = test::FindByText<QPushButton>(d, "OK");
    answer_ = mrCancel;
    ASSERT_TRUE(test::Click(ok));
    EXPECT_TRUE(d->isVisible());
    ASSERT_TRUE(test::TypeOver(form->Frame()->SurnameEdit(), "jones"));
    answer_ = mrProceed;
    ASSERT_TRUE(test::Click(ok));
  });
  ASSERT_TRUE(TFrmXPNEdit::EditXPN(name, true));
  // One entry for each OK click; the first holds the error and the warning together.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], (TMessages{{E, "You must specify the Surname"}, {W, "Ideally Specify a Prefix"}}));
  EXPECT_EQ(name->GetFamilyName(), "JONES");
}

TEST_F(XPNEditor, TheListInsertsMovesAndTakesAPatientsName) {
  TFraXPNList list;
  // Keeps the entries in the order they were added; the row numbers and the moves below rely on
  // it.
  list.Sorted = false;
  ASSERT_TRUE(test::ShowWindow(&list));
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(d);
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::TypeOver(form->Frame()->SurnameEdit(), "zed"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->FirstnameEdit(), "amy"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->PrefixCombo(), "Ms"));
    ASSERT_TRUE(test::ChooseInCombo(form->Frame()->NameTypeCombo(), "Legal Name"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  ASSERT_TRUE(test::Click(list.Button("btnInsert")));
  ASSERT_EQ(list.Rows()->count(), 1);
  EXPECT_TRUE(list.Rows()->item(0)->text().endsWith(" (Legal Name)")) << list.Rows()->item(0)->text().toStdString();
  // The patient's first name, added even when the same name is listed.
  test::TPeople people;
  // Two names separated by "~"; the look-up takes the first and ignores OTHER.
  Ref<IPID> pid = people.Patient("ZED^Amy^^^Ms^^L~OTHER^Name");
  SetPatientLookupHook([&](const std::string& text, const std::string& mode, Ref<IPID>& chosen) {
    EXPECT_EQ(text, "");
    EXPECT_EQ(mode, "Partial");
    chosen = pid;
    return true;
  });
  ASSERT_TRUE(test::Click(list.Button("btnLookup")));
  ASSERT_TRUE(test::Click(list.Button("btnLookup")));
  // One name typed in and two from the look-up: three entries, all with the surname ZED.
  ASSERT_EQ(list.List()->Count(), 3);
  EXPECT_EQ(list.List()->Item(2)->GetFamilyName(), "ZED");
  // Move: the moved entry stays selected at its new place.
  list.List()->Item(2)->SetFamilyName("ALPHA");
  // The last entry was renamed directly to tell it from the other two, so the rows must be rebuilt
  // before it is clicked.
  list.Refresh();
  ASSERT_TRUE(test::Click(list.Rows()->viewport(), list.Rows()->visualItemRect(list.Rows()->item(2)).center()));
  // Row 2 is the last one, so there is nowhere further down to move it.
  EXPECT_FALSE(list.Button("btnMoveDown")->isEnabled());
  ASSERT_TRUE(test::Click(list.Button("btnMoveUp")));
  EXPECT_EQ(list.Rows()->currentRow(), 1);
  EXPECT_EQ(list.List()->Item(1)->GetFamilyName(), "ALPHA");
  // Edit works on a copy: Cancel leaves the entry, OK writes it back.
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(d);
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::TypeOver(form->Frame()->SurnameEdit(), "CHANGED"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel")));
  });
  ASSERT_TRUE(test::Click(list.Button("btnEdit")));
  EXPECT_EQ(list.List()->Item(1)->GetFamilyName(), "ALPHA");
  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmXPNEdit*>(d);
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::TypeOver(form->Frame()->SurnameEdit(), "beta"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->PrefixCombo(), "Mr"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  ASSERT_TRUE(test::Click(list.Button("btnEdit")));
  EXPECT_EQ(list.List()->Item(1)->GetFamilyName(), "BETA");
  // Cancel in the look-up adds nothing.
  SetPatientLookupHook(nullptr);
  // With no hook installed the look-up yields no patient, so the count stays at 3.
  ASSERT_TRUE(test::Click(list.Button("btnLookup")));
  EXPECT_EQ(list.List()->Count(), 3);
}

}  // namespace
}  // namespace qv
