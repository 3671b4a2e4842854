// The provider frame with its coding schemes, the coding dialog and "New
// Doctor", offscreen.
#include "editing/ui/xcn_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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
#include "type_over.h"
#include "user_actions.h"

namespace qv {
namespace {

// Drives the doctor dialog TfrmXCN, its frame and the manual coding dialog with simulated keys and
// clicks, then checks the coding written to an XCN value. Messages raised by OK are collected in
// shown_ and answered with answer_, both kept by the base fixture, so a test sets the answer
// before it clicks. Code that has to act inside a modal dialog is handed to RunWhenModal before
// the call that opens the dialog, since that call does not return until the dialog closes.
const auto W = TRzErrorKind::Warning, E = TRzErrorKind::Validation;

// Joins the number, source table, type code and both HDs into one string, so a single comparison
// covers the whole coding. An empty HD shows as "^^". The name parts are left out and need checks
// of their own.
std::string Coding(const Ref<IHL7XCN>& x) {
  const Ref<IHL7HD> a = x->GetAssigningAuthority(), f = x->GetAssigningFacility();
  return x->GetIDNumber() + "|" + x->GetSourceTable() + "|" + x->GetIdentifierTypeCode() + "|" +
         a->GetNameSpaceID() + "^" + a->GetUniversalID() + "^" + a->GetUniversalIDType() + "|" +
         f->GetNameSpaceID() + "^" + f->GetUniversalID() + "^" + f->GetUniversalIDType();
}

class XCNEditor : public test::TShownErrorsTest {
 protected:
  void SetUp() override {
    TShownErrorsTest::SetUp();
    // The hook is global, and one test below sets it to a lambda over its own local variables.
    // Clearing it before each test keeps a later dialog from calling into variables that no longer
    // exist.
    DataTypeDialogExecHook() = nullptr;
  }
  // A named doctor with degree and prefix, typed in, so only the number's
  // checks speak.
  static void Name(TFrXCNEdit& f) {
    EXPECT_TRUE(test::TypeOver(f.FirstnameEdit(), "John"));
    EXPECT_TRUE(test::TypeOver(f.SurnameEdit(), "Citizen"));
    EXPECT_TRUE(test::TypeOver(f.DegreeEdit(), "MBBS"));
    EXPECT_TRUE(test::TypeOver(f.PrefixCombo(), "Dr"));
  }
  // The scheme chosen with the arrow keys, as a keyboard user does.
  static ::testing::AssertionResult Choose(TFrXCNEdit& f, TXCNCodingScheme scheme) {
    // The enum value doubles as the row index in the combo box, so the order of TXCNCodingScheme
    // has to match the order of the items.
    return test::ChooseInCombo(f.CodingCombo(), f.CodingCombo()->itemText(scheme));
  }
  static QPushButton* Button(QWidget* in, const char* text) { return test::FindByText<QPushButton>(in, text); }
};

TEST_F(XCNEditor, LeavingTheNumberRecognisesTheShortAndTheLongNumber) {
  TfrmXCN form;
  TFrXCNEdit& f = *form.Frame();
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_EQ(f.CodingCombo()->count(), 5);
  EXPECT_EQ(f.CodingCombo()->currentText().toStdString(), "Local");
  ASSERT_TRUE(test::TypeOver(f.ProvNoEdit(), "2426621B"));
  // The number is recognised when the field loses the focus, so the Tab must come before the
  // scheme is read.
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(f.CodingCombo()->currentText().toStdString(), "Australian Provider number");
  EXPECT_EQ(f.GetSourceTable(), "AUSHICPR");
  EXPECT_EQ(f.GetIdentifierTypeCode(), "UPIN");
  EXPECT_EQ(f.GetAssigningAuthority()->GetNameSpaceID(), "AUSHICPR");
  ASSERT_TRUE(test::TypeOver(f.ProvNoEdit(), "ab1234abcdj"));
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(f.GetIDNumber(), "AB1234ABCDJ") << "typed in upper case";
  EXPECT_EQ(f.CodingCombo()->currentText().toStdString(), "Quorvane Provider number");
  EXPECT_EQ(f.GetSourceTable(), "QVPN");
  // Neither kind: the scheme stays.
  ASSERT_TRUE(test::TypeOver(f.ProvNoEdit(), "XYZ"));
  ASSERT_TRUE(test::Tab());
  // The Quorvane scheme from the previous number is still set, although "XYZ" does not fit it.
  // Leaving the field does not reset the scheme; a mismatch is reported by the checks on OK.
  EXPECT_EQ(f.Scheme(), xcsQuorvane);
}

// Typed and chosen in the shown dialog, checked by its OK.
TEST_F(XCNEditor, ChecksOfNumberAndSchemeAndName) {
  struct Case {
    const char* number;
    TXCNCodingScheme scheme;
    bool named;
    test::TMessages messages;  // none: the dialog closes
  };
  const std::string blank = "A default Provider Number will be used";
  const std::string notShort = "The provider number is not valid, can't have Provider Number as type";
  const std::string notLong = "The provider number is not a valid Quorvane ID";
  // The messages are compared in order and with their kind. A blank number under the provider
  // scheme gives both the warning and the error, because the default number announced by the
  // warning does not satisfy the scheme's check.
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
    SCOPED_TRACE(std::string(c.number) + " scheme " + std::to_string(c.scheme));
    // The list belongs to the fixture and outlives a single case, so it is emptied to let the
    // count below refer to this case alone.
    shown_.clear();
    TfrmXCN form;
    TFrXCNEdit& f = *form.Frame();
    ASSERT_TRUE(test::ShowWindow(&form));
    ASSERT_TRUE(test::TypeOver(f.ProvNoEdit(), c.number));
    if (c.scheme == xcsLocal) {
      // Recognised on leaving the number; "Local" again by hand.
      ASSERT_TRUE(test::Tab());
      // For "2426621B" the Tab has switched the scheme to the provider number, and choosing
      // "Local" again opens the manual coding dialog, which is cancelled here. The blank number
      // leaves the scheme on "Local", so no dialog has to be handled.
      if (f.Scheme() != xcsLocal) {
        test::RunWhenModal([](QWidget* d) { ASSERT_TRUE(test::Click(Button(d, "Cancel"))); });
        ASSERT_TRUE(Choose(f, xcsLocal));
      }
    } else {
      // The scheme is chosen after the number is typed, so it overrides what the number would be
      // recognised as: "2426621B" ends under Quorvane and earns the error for a wrong long number.
      ASSERT_TRUE(Choose(f, c.scheme));
    }
    if (c.named) Name(f);
    ASSERT_TRUE(test::Click(Button(&form, "OK")));
    if (c.messages.empty()) {
      EXPECT_TRUE(shown_.empty());
      EXPECT_EQ(form.result(), int(QDialog::Accepted));
    } else {
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0], c.messages);
      EXPECT_TRUE(form.isVisible()) << "Cancel in the messages keeps the dialog";
    }
  }
}

TEST_F(XCNEditor, ABlankNumberProceedsWithTheDefaultNumber) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  // A type other than "L" is set beforehand, so that the check at the end proves the dialog
  // overwrites it.
  xcn->SetNameTypeCode("B");
  bool kept = false;
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TfrmXCN*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(d->windowTitle().toStdString(), "New Doctor");
    Name(*form->Frame());
    answer_ = mrCancel;
    ASSERT_TRUE(test::Click(Button(d, "OK")));
    // Visibility has to be read between the two clicks, because the second OK closes the dialog.
    kept = d->isVisible();
    answer_ = mrProceed;
    ASSERT_TRUE(test::Click(Button(d, "OK")));
  });
  // Blocks until the dialog closes; the steps registered above run inside this call.
  ASSERT_TRUE(TfrmXCN::EditXCN(xcn));
  EXPECT_TRUE(kept) << "Cancel in the warnings keeps the dialog";
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1], (test::TMessages{{W, "A default Provider Number will be used"}}));
  // The scheme was never changed from "Local", yet the default number brings the full provider
  // coding with it: table, type code and authority, with an empty facility.
  EXPECT_EQ(Coding(xcn), "0000000Y|AUSHICPR|UPIN|AUSHICPR^^|^^");
  EXPECT_EQ(xcn->GetFamilyName(), "CITIZEN");
  EXPECT_EQ(xcn->GetPrefix(), "Dr");
  EXPECT_EQ(xcn->GetNameTypeCode(), "L");
}

TEST_F(XCNEditor, AnErrorBlocksOKAndCancelLeavesTheValue) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetFamilyName("OLD");
  bool kept = false;
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TfrmXCN*>(d);
    ASSERT_TRUE(form);
    // The number stays blank, so the provider scheme is what turns a mere warning into an error.
    ASSERT_TRUE(Choose(*form->Frame(), xcsProviderNumber));
    ASSERT_TRUE(test::TypeOver(form->Frame()->SurnameEdit(), "New"));
    answer_ = mrCancel;  // with an error the dialog offers no Proceed
    ASSERT_TRUE(test::Click(Button(d, "OK")));
    kept = d->isVisible();
    ASSERT_TRUE(test::Click(Button(d, "Cancel")));
  });
  EXPECT_FALSE(TfrmXCN::EditXCN(xcn));
  EXPECT_TRUE(kept);
  ASSERT_FALSE(shown_.empty());
  // Entry 0 is the warning about the blank number; the scheme's error comes second.
  EXPECT_EQ(shown_.back().at(1), (std::pair{E, std::string("The provider number is not valid, can't have "
                                                              "Provider Number as type")}));
  // "New" was typed into the frame only; the value is written on an accepted OK, which never
  // happened.
  EXPECT_EQ(xcn->GetFamilyName(), "OLD");
}

TEST_F(XCNEditor, ReadingChoosesTheSchemeAndWritingAppliesIt) {
  Ref<IHL7HD> myFacility = MakeRef<TDefaultHD>(), myAuthority = MakeRef<TDefaultHD>();
  {
    Ref<IHL7Registrar> r = GetHL7Registrar();
    // The lock covers just the two copies and is released at the closing brace, before a form is
    // built. The checks below compare against these copies and not against the shared registrar.
    THL7RegistrarLock lock(r);
    CopyHD(r->AssigningFacility(), myFacility);
    CopyHD(r->AssigningAuthority(), myAuthority);
  }
  TfrmXCN form;
  TFrXCNEdit& f = *form.Frame();
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_EQ(f.CodingCombo()->itemText(xcsFacility).toStdString(), myFacility->GetNameSpaceID());
  // Facility scheme: the authority emptied, my facility, LOCAL/LOCALPIN.
  ASSERT_TRUE(test::TypeOver(f.ProvNoEdit(), "L123"));
  ASSERT_TRUE(Choose(f, xcsFacility));
  Name(f);
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  f.WriteToXCN(xcn);
  EXPECT_EQ(xcn->GetSourceTable(), "LOCAL");
  EXPECT_EQ(xcn->GetIdentifierTypeCode(), "LOCALPIN");
  EXPECT_TRUE(SameHD(xcn->GetAssigningFacility(), myFacility));
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetNameSpaceID(), "");
  // Read back it shows "Local" (its authority is not mine) and the next
  // write leaves its coding as it is.
  TfrmXCN other;
  TFrXCNEdit& g = *other.Frame();
  g.ReadFromXCN(xcn);
  // Writing under the facility scheme emptied the authority, so on reading it matches the
  // registrar's own authority only if that is empty too. The expected scheme therefore depends on
  // the registrar's settings: "Facility" with an empty authority, "Local" with any part of it set.
  EXPECT_EQ(g.Scheme(), myAuthority->GetNameSpaceID().empty() && myAuthority->GetUniversalID().empty() &&
                                myAuthority->GetUniversalIDType().empty()
                            ? xcsFacility
                            : xcsLocal);
  Ref<IHL7XCN> again = MakeRef<TDefaultXCN>();
  g.WriteToXCN(again);
  // Holds for either scheme, so reading a value and writing it again does not alter its coding.
  EXPECT_EQ(Coding(again), Coding(xcn));
  // A prescriber, read as it stands, then shown by its number.
  Ref<IHL7XCN> pres = MakeRef<TDefaultXCN>();
  // Only the number is set, without table or type code, so the scheme found on reading has to come
  // from the number itself.
  pres->SetIDNumber("2426621B");
  pres->SetPrefix("doctor");
  g.ReadFromXCN(pres);
  EXPECT_EQ(g.Scheme(), xcsProviderNumber);
  EXPECT_EQ(g.GetPrefix(), "Dr");
  ASSERT_TRUE(test::ShowWindow(&other));
  ASSERT_TRUE(Choose(g, xcsPrescriberNumber));
  g.WriteToXCN(pres);
  // The same number that was recognised as a provider number is now coded as a prescriber's: the
  // scheme chosen by hand decides the table, type code and authority.
  EXPECT_EQ(Coding(pres), "2426621B|AUSHIC|PRES|AUSHIC^^|^^");
}

// A keyboard user walking the form with Tab passes the scheme box, on
// "Local" too, without a dialog thrown at them; choosing "Local" in the box,
// or "Advanced", opens the coding by hand.
TEST_F(XCNEditor, TabPassesTheSchemeAndChoosingLocalOpensTheCoding) {
  TfrmXCN form;
  TFrXCNEdit& f = *form.Frame();
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_EQ(f.Scheme(), xcsLocal);
  EXPECT_TRUE(test::CheckWindow(&form)) << "with \"Local\" shown";
  ASSERT_TRUE(test::Click(f.ProvNoEdit()));
  ASSERT_TRUE(test::Tab());
  EXPECT_TRUE(test::HasFocus(f.CodingCombo()));
  ASSERT_TRUE(test::Tab());
  EXPECT_TRUE(test::HasFocus(Button(&form, "Advanced"))) << test::Describe(QApplication::focusWidget());

  // Chosen with the arrow keys, "Local" opens the coding dialog once: the
  // dialog taking the focus and giving it back leaves no field.
  // A dialog not expected is counted, not run, so the test cannot hang on it.
  int dialogs = 0;
  bool expected = false;
  // Counts each dialog that goes through the hook but runs it only while one is expected.
  // Otherwise it reports a rejection at once, so a surprise dialog shows up as a wrong count.
  DataTypeDialogExecHook() = [&](QDialog& d) {
    ++dialogs;
    return expected ? d.exec() : int(QDialog::Rejected);
  };
  // Moves the box off "Local" first, so that going back to it is a real change; this choice opens
  // no dialog of its own.
  ASSERT_TRUE(Choose(f, xcsQuorvane));
  EXPECT_EQ(dialogs, 0);
  QString title;
  test::RunWhenModal([&](QWidget* d) {
    title = d->windowTitle();
    ASSERT_TRUE(test::Click(Button(d, "Cancel")));
  });
  // The flag is raised just around the choice that should open the dialog, so one opened by the
  // later Tab would be counted without being run.
  expected = true;
  ASSERT_TRUE(Choose(f, xcsLocal));
  expected = false;
  EXPECT_EQ(title.toStdString(), "Edit Coding Scheme Manually");
  // The closed dialog had taken the activation, so the form is made active again and pending
  // events are processed before the focus is checked.
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  test::Settle();
  EXPECT_TRUE(test::HasFocus(f.CodingCombo()));
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(dialogs, 1) << "leaving the box after the dialog opens no second one";
  expected = true;
  test::RunWhenModal([](QWidget* d) { ASSERT_TRUE(test::Click(Button(d, "Cancel"))); });
  ASSERT_TRUE(test::Click(Button(&form, "Advanced")));
  EXPECT_EQ(dialogs, 2);
}

TEST_F(XCNEditor, TheCodingDialogEditsByHandAndShowsEachMessageOnce) {
  TfrmXCN form;
  TFrXCNEdit& f = *form.Frame();
  // Set directly on the frame, to prove that the coding dialog starts from the frame's current
  // values.
  f.SetSourceTable("SRC");
  ASSERT_TRUE(test::ShowWindow(&form));
  bool kept = false;
  test::RunWhenModal([&](QWidget* d) {
    auto* coding = dynamic_cast<TfrmXCNAdvanced*>(d);
    ASSERT_TRUE(coding);
    EXPECT_EQ(d->windowTitle().toStdString(), "Edit Coding Scheme Manually");
    EXPECT_EQ(coding->SourceTableEdit()->text().toStdString(), "SRC");
    EXPECT_TRUE(test::CheckWindow(d));
    ASSERT_TRUE(test::TypeOver(coding->TypeCodeEdit(), "MINE"));
    ASSERT_TRUE(test::TypeOver(coding->SourceTableEdit(), "TAB"));
    ASSERT_TRUE(test::TypeOver(coding->AuthorityFrame()->NameSpaceEdit(), "AUTH"));
    ASSERT_TRUE(test::TypeOver(coding->FacilityFrame()->NameSpaceEdit(), "FAC"));
    ASSERT_TRUE(test::TypeOver(coding->FacilityFrame()->UniversalEdit(), "1.2.36"));  // without its type
    ASSERT_TRUE(test::Click(Button(d, "OK")));
    // The second OK on unchanged input must show the same single message again; messages piling up
    // between attempts would make the second list longer than the first.
    ASSERT_TRUE(test::Click(Button(d, "OK")));
    kept = d->isVisible();
    // With both the ID and its type blank the pair is consistent again, so the next OK is
    // accepted.
    ASSERT_TRUE(test::TypeOver(coding->FacilityFrame()->UniversalEdit(), ""));
    ASSERT_TRUE(test::Click(Button(d, "OK")));
  });
  ASSERT_TRUE(test::Click(Button(&form, "Advanced")));
  EXPECT_TRUE(kept);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], (test::TMessages{{E, "Assigning Facility: Both Universal ID and ID Type must be defined or "
                                            "blank"}}));
  EXPECT_EQ(shown_[1], shown_[0]);
  EXPECT_EQ(f.GetIdentifierTypeCode(), "MINE");
  EXPECT_EQ(f.GetSourceTable(), "TAB");
  EXPECT_EQ(f.GetAssigningAuthority()->GetNameSpaceID(), "AUTH");
  EXPECT_EQ(f.GetAssigningFacility()->GetNameSpaceID(), "FAC");
  // Cancel changes nothing; a national scheme is applied before the dialog.
  ASSERT_TRUE(Choose(f, xcsPrescriberNumber));
  test::RunWhenModal([](QWidget* d) { ASSERT_TRUE(test::Click(Button(d, "Cancel"))); });
  ASSERT_TRUE(test::Click(Button(&form, "Advanced")));
  // The dialog was cancelled, yet the table is no longer "TAB" from the earlier edit: the
  // prescriber scheme was applied before the dialog opened, and cancelling does not undo that.
  EXPECT_EQ(f.GetSourceTable(), "AUSHIC");
}

// "New Doctor" as a keyboard user meets it: the focus starts at the number
// and Tab follows the rows as they are shown; Alt+I reaches the scheme
// (Alt+C is Cancel).
TEST_F(XCNEditor, TabFollowsTheRowsAndTheSchemeHasItsKey) {
  TfrmXCN form;
  TFrXCNEdit* f = form.Frame();
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::HasFocus(f->ProvNoEdit())) << test::Describe(QApplication::focusWidget());
  // The number field is missing from the list because it already holds the focus; the first Tab
  // must land on the scheme box. A field added to the form has to be entered here at its place in
  // the Tab order.
  QWidget* rows[] = {f->CodingCombo(),  Button(f, "Advanced"), f->FirstnameEdit(), f->MiddleNameEdit(),
                     f->SurnameEdit(),  f->PrefixCombo(),      f->SuffixEdit(),    f->DegreeEdit(),
                     Button(&form, "OK"), Button(&form, "Cancel")};
  for (QWidget* w : rows) {
    ASSERT_TRUE(test::Tab());
    EXPECT_TRUE(test::HasFocus(w)) << "expected " << test::Describe(w) << ", the focus is on "
                                   << test::Describe(QApplication::focusWidget());
  }
  auto* label = test::FindByText<QLabel>(&form, "Coding Scheme");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), f->CodingCombo()) << "the label shows its key, not an ampersand";
  ASSERT_TRUE(test::Click(f->SurnameEdit()));
  ASSERT_TRUE(test::PressKey(Qt::Key_I, Qt::AltModifier));
  EXPECT_TRUE(test::HasFocus(f->CodingCombo()));
  ASSERT_TRUE(test::Click(f->SurnameEdit()));
}

}  // namespace
}  // namespace qv
