// The provider frame with its coding schemes, the coding dialog and "New
// Doctor", offscreen.
#include "editing/ui/xcn_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../qt_test_application.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hd_editor.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "person_test_support.h"
#include "user_actions.h"

namespace qv {
namespace {

using test::TMessages;
const auto W = TRzErrorKind::Warning, E = TRzErrorKind::Validation;

std::string Coding(const Ref<IHL7XCN>& x) {
  const Ref<IHL7HD> a = x->GetAssigningAuthority(), f = x->GetAssigningFacility();
  return x->GetIDNumber() + "|" + x->GetSourceTable() + "|" + x->GetIdentifierTypeCode() + "|" +
         a->GetNameSpaceID() + "^" + a->GetUniversalID() + "^" + a->GetUniversalIDType() + "|" +
         f->GetNameSpaceID() + "^" + f->GetUniversalID() + "^" + f->GetUniversalIDType();
}

void Leave(QWidget* w) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &out);
}

class XCNEditor : public test::TShownErrorsTest {
 protected:
  // A named doctor with degree and prefix, so only the number's checks speak.
  static void Name(TFrXCNEdit& f) {
    f.FirstnameEdit()->setText("JOHN");
    f.SurnameEdit()->setText("CITIZEN");
    f.DegreeEdit()->setText("MBBS");
    f.PrefixCombo()->setEditText("Dr");
  }
  static TMessages Check(TFrXCNEdit& f) {
    TRzErrorHandler errors;
    f.CheckValues(errors);
    return test::MessagesOf(errors);
  }
};

TEST_F(XCNEditor, LeavingTheNumberRecognisesTheShortAndTheLongNumber) {
  TFrXCNEdit f;
  EXPECT_EQ(f.CodingCombo()->count(), 5);
  EXPECT_EQ(f.CodingCombo()->currentText().toStdString(), "Local");
  f.ProvNoEdit()->setText("2426621B");
  Leave(f.ProvNoEdit());
  EXPECT_EQ(f.CodingCombo()->currentText().toStdString(), "Australian Provider number");
  EXPECT_EQ(f.GetSourceTable(), "AUSHICPR");
  EXPECT_EQ(f.GetIdentifierTypeCode(), "UPIN");
  EXPECT_EQ(f.GetAssigningAuthority()->GetNameSpaceID(), "AUSHICPR");
  f.ProvNoEdit()->setText("AB1234ABCDJ");
  Leave(f.ProvNoEdit());
  EXPECT_EQ(f.CodingCombo()->currentText().toStdString(), "Quorvane Provider number");
  EXPECT_EQ(f.GetSourceTable(), "QVPN");
  // Neither kind: the scheme stays.
  f.ProvNoEdit()->setText("XYZ");
  Leave(f.ProvNoEdit());
  EXPECT_EQ(f.Scheme(), xcsQuorvane);
}

TEST_F(XCNEditor, ChecksOfNumberAndSchemeAndName) {
  struct Case {
    const char* number;
    TXCNCodingScheme scheme;
    bool named;
    TMessages messages;
  };
  const std::string blank = "A default Provider Number will be used";
  const std::string notShort = "The provider number is not valid, can't have Provider Number as type";
  const std::string notLong = "The provider number is not a valid Quorvane ID";
  for (const Case& c : std::vector<Case>{
           {"", xcsLocal, true, {{W, blank}}},
           {"", xcsProviderNumber, true, {{W, blank}, {E, notShort}}},
           {"2426621B", xcsQuorvane, true, {{E, notLong}}},
           {"2426621B", xcsProviderNumber, true, {}},
           {"AB1234ABCDJ", xcsQuorvane, true, {}},
           {"AB1234ABCDJ", xcsProviderNumber, true, {{E, notShort}}},
           {"2426621B",
            xcsLocal,
            false,
            {{E, "You must specify the Surname"},
             {E, "You must specify the First Name"},
             {W, "Ideally include degree for letterheads"},
             {W, "Ideally Specify a Prefix"}}}}) {
    TFrXCNEdit f;
    f.ProvNoEdit()->setText(c.number);
    f.SetScheme(c.scheme);
    if (c.named) Name(f);
    EXPECT_EQ(Check(f), c.messages) << c.number << " scheme " << c.scheme;
  }
}

TEST_F(XCNEditor, ABlankNumberProceedsWithTheDefaultNumber) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetNameTypeCode("B");
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TfrmXCN*>(&d);
    EXPECT_EQ(d.windowTitle().toStdString(), "New Doctor");
    Name(*form->Frame());
    answer_ = mrCancel;
    form->ClickOK();
    EXPECT_EQ(d.result(), int(QDialog::Rejected)) << "Cancel in the warnings keeps the dialog";
    answer_ = mrProceed;
    form->ClickOK();
    return d.result();
  };
  ASSERT_TRUE(TfrmXCN::EditXCN(xcn));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1], (TMessages{{W, "A default Provider Number will be used"}}));
  EXPECT_EQ(Coding(xcn), "0000000Y|AUSHICPR|UPIN|AUSHICPR^^|^^");
  EXPECT_EQ(xcn->GetFamilyName(), "CITIZEN");
  EXPECT_EQ(xcn->GetPrefix(), "Dr");
  EXPECT_EQ(xcn->GetNameTypeCode(), "L");
}

TEST_F(XCNEditor, AnErrorBlocksOKAndCancelLeavesTheValue) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetFamilyName("OLD");
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TfrmXCN*>(&d);
    form->Frame()->SetScheme(xcsProviderNumber);
    form->Frame()->SurnameEdit()->setText("NEW");
    answer_ = mrCancel;  // with an error the dialog offers no Proceed
    form->ClickOK();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_EQ(shown_.back().at(1), (std::pair{E, std::string("The provider number is not valid, can't have "
                                                                "Provider Number as type")}));
    return d.result();
  };
  EXPECT_FALSE(TfrmXCN::EditXCN(xcn));
  EXPECT_EQ(xcn->GetFamilyName(), "OLD");
}

TEST_F(XCNEditor, ReadingChoosesTheSchemeAndWritingAppliesIt) {
  Ref<IHL7HD> myFacility = MakeRef<TDefaultHD>(), myAuthority = MakeRef<TDefaultHD>();
  {
    Ref<IHL7Registrar> r = GetHL7Registrar();
    THL7RegistrarLock lock(r);
    CopyHD(r->AssigningFacility(), myFacility);
    CopyHD(r->AssigningAuthority(), myAuthority);
  }
  TFrXCNEdit f;
  EXPECT_EQ(f.CodingCombo()->itemText(xcsFacility).toStdString(), myFacility->GetNameSpaceID());
  // Facility scheme: the authority emptied, my facility, LOCAL/LOCALPIN.
  f.SetScheme(xcsFacility);
  f.ProvNoEdit()->setText("L123");
  Name(f);
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  f.WriteToXCN(xcn);
  EXPECT_EQ(xcn->GetSourceTable(), "LOCAL");
  EXPECT_EQ(xcn->GetIdentifierTypeCode(), "LOCALPIN");
  EXPECT_TRUE(SameHD(xcn->GetAssigningFacility(), myFacility));
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetNameSpaceID(), "");
  // Read back it shows "Local" (its authority is not mine) and the next
  // write leaves its coding as it is.
  TFrXCNEdit g;
  g.ReadFromXCN(xcn);
  EXPECT_EQ(g.Scheme(), myAuthority->GetNameSpaceID().empty() && myAuthority->GetUniversalID().empty() &&
                                myAuthority->GetUniversalIDType().empty()
                            ? xcsFacility
                            : xcsLocal);
  Ref<IHL7XCN> again = MakeRef<TDefaultXCN>();
  g.WriteToXCN(again);
  EXPECT_EQ(Coding(again), Coding(xcn));
  // A prescriber, read as it stands, then shown by its number.
  Ref<IHL7XCN> pres = MakeRef<TDefaultXCN>();
  pres->SetIDNumber("2426621B");
  pres->SetPrefix("doctor");
  g.ReadFromXCN(pres);
  EXPECT_EQ(g.Scheme(), xcsProviderNumber);
  EXPECT_EQ(g.GetPrefix(), "Dr");
  g.SetScheme(xcsPrescriberNumber);
  g.WriteToXCN(pres);
  EXPECT_EQ(Coding(pres), "2426621B|AUSHIC|PRES|AUSHIC^^|^^");
}

// With "Local" shown, opening the scheme list to choose another is no
// leaving of the box: the coding dialog opens only when the box is left.
TEST_F(XCNEditor, OpeningTheSchemeListOpensNoCodingDialog) {
  int dialogs = 0;
  DataTypeDialogExecHook() = [&](QDialog&) {
    ++dialogs;
    return int(QDialog::Rejected);
  };
  QWidget window;
  auto* f = new TFrXCNEdit(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  f->CodingCombo()->setCurrentIndex(xcsLocal);
  f->CodingCombo()->setFocus();
  f->CodingCombo()->showPopup();
  QFocusEvent toList(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(f->CodingCombo(), &toList);
  f->CodingCombo()->hidePopup();
  EXPECT_EQ(dialogs, 0);
  Leave(f->CodingCombo());
  EXPECT_EQ(dialogs, 1);
}

// Choosing "Local" opens the coding dialog once: the dialog taking the
// focus, or another window, leaves no field.
TEST_F(XCNEditor, AWindowTakingTheFocusOpensNoSecondCodingDialog) {
  QWidget window;
  auto* f = new TFrXCNEdit(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  int dialogs = 0;
  DataTypeDialogExecHook() = [&](QDialog& d) {
    ++dialogs;
    if (dialogs == 1) {
      // What the modal loop does first: the dialog becomes the active window.
      d.show();
      d.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      d.hide();
    }
    return int(QDialog::Rejected);
  };
  f->CodingCombo()->setFocus();
  f->CodingCombo()->setCurrentIndex(xcsLocal);
  emit f->CodingCombo()->activated(xcsLocal);
  EXPECT_EQ(dialogs, 1);

  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(f->CodingCombo(), &away);
  EXPECT_EQ(dialogs, 1) << "switching windows leaves no field";
  Leave(f->CodingCombo());
  EXPECT_EQ(dialogs, 2);
}

TEST_F(XCNEditor, TheCodingDialogEditsByHandAndShowsEachMessageOnce) {
  TFrXCNEdit f;
  f.SetSourceTable("SRC");
  int runs = 0;
  DataTypeDialogExecHook() = [&](QDialog& d) {
    ++runs;
    auto* form = dynamic_cast<TfrmXCNAdvanced*>(&d);
    EXPECT_EQ(d.windowTitle().toStdString(), "Edit Coding Scheme Manually");
    EXPECT_EQ(form->SourceTableEdit()->text().toStdString(), "SRC");
    form->TypeCodeEdit()->setText("MINE");
    form->SourceTableEdit()->setText("TAB");
    form->AuthorityFrame()->NameSpaceEdit()->setText("AUTH");
    form->FacilityFrame()->NameSpaceEdit()->setText("FAC");
    form->FacilityFrame()->UniversalEdit()->setText("1.2.36");  // without its type
    form->ClickOK();
    form->ClickOK();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    form->FacilityFrame()->UniversalEdit()->clear();
    form->ClickOK();
    return d.result();
  };
  // Leaving the scheme box on "Local" opens the coding dialog.
  Leave(f.CodingCombo());
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], (TMessages{{E, "Assigning Facility: Both Universal ID and ID Type must be defined or blank"}}));
  EXPECT_EQ(shown_[1], shown_[0]);
  EXPECT_EQ(f.GetIdentifierTypeCode(), "MINE");
  EXPECT_EQ(f.GetSourceTable(), "TAB");
  EXPECT_EQ(f.GetAssigningAuthority()->GetNameSpaceID(), "AUTH");
  EXPECT_EQ(f.GetAssigningFacility()->GetNameSpaceID(), "FAC");
  // Cancel changes nothing; a national scheme is applied before the dialog.
  DataTypeDialogExecHook() = [&](QDialog&) { return int(QDialog::Rejected); };
  f.SetScheme(xcsPrescriberNumber);
  f.Advanced();
  EXPECT_EQ(f.GetSourceTable(), "AUSHIC");
}


// "New Doctor" as a keyboard user meets it: the focus starts at the number
// and Tab follows the rows as they are shown; Alt+I reaches the scheme
// (Alt+C is Cancel).
TEST_F(XCNEditor, TabFollowsTheRowsAndTheSchemeHasItsKey) {
  DataTypeDialogExecHook() = nullptr;
  TfrmXCN form;
  TFrXCNEdit* f = form.Frame();
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::HasFocus(f->ProvNoEdit())) << test::Describe(QApplication::focusWidget());
  // The check walks the window with Tab: with a scheme other than "Local"
  // leaving the box opens nothing.
  f->SetScheme(xcsProviderNumber);
  EXPECT_TRUE(test::CheckWindow(&form));
  f->SetScheme(xcsLocal);
  ASSERT_TRUE(test::Click(f->ProvNoEdit()));
  // Leaving the scheme while it shows "Local" opens the coding dialog.
  bool coding = false;
  test::RunWhenModal([&](QWidget* d) {
    coding = d->windowTitle() == "Edit Coding Scheme Manually";
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel")));
  });
  ASSERT_TRUE(test::Tab());
  EXPECT_TRUE(test::HasFocus(f->CodingCombo())) << test::Describe(QApplication::focusWidget());
  ASSERT_TRUE(test::Tab());
  EXPECT_TRUE(coding);
  QWidget* rows[] = {f->findChild<QPushButton*>("btnAdvanced"), f->FirstnameEdit(), f->MiddleNameEdit(),
                     f->SurnameEdit(), f->PrefixCombo(), f->SuffixEdit(), f->DegreeEdit()};
  for (QWidget* w : rows) {
    EXPECT_TRUE(test::HasFocus(w)) << "expected " << test::Describe(w) << ", the focus is on "
                                   << test::Describe(QApplication::focusWidget());
    ASSERT_TRUE(test::Tab());
  }
  auto* label = test::FindByText<QLabel>(&form, "Coding Scheme");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), f->CodingCombo()) << "the label shows its key, not an ampersand";
  ASSERT_TRUE(test::Click(f->SurnameEdit()));
  test::RunWhenModal([](QWidget* d) { ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel"))); });
  ASSERT_TRUE(test::PressKey(Qt::Key_I, Qt::AltModifier));
  EXPECT_TRUE(test::HasFocus(f->CodingCombo()));
  ASSERT_TRUE(test::Click(f->SurnameEdit()));
}

}  // namespace
}  // namespace qv
