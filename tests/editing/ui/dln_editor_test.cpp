// The driver's licence editor, offscreen: what can be typed, and what its
// OK accepts.
#include "editing/ui/dln_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "../../qt_test_application.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"

namespace qv {
namespace {

// The core has no free-standing DLN; the test keeps one of its own.
class TDLN : public TebInterfacedObject, public IHL7DLN {
 public:
  std::string GetLicenseNumber() override { return number; }
  void SetLicenseNumber(const std::string& v) override { number = v; }
  std::string GetIssuingState() override { return state; }
  void SetIssuingState(const std::string& v) override { state = v; }
  std::string GetExpirationDate() override { return expiry; }
  void SetExpirationDate(const std::string& v) override { expiry = v; }
  std::string number, state, expiry;
};

std::string Text(const Ref<IHL7DLN>& dln) {
  return dln->GetLicenseNumber() + "|" + dln->GetIssuingState() + "|" + dln->GetExpirationDate();
}

TEST(DLNEditor, OnlyDigitsAndBlanksCanBeTypedIntoTheNumber) {
  TFrDLNEdit frame;
  QTest::keyClicks(frame.LicenseNumberEdit(), "12a-B 34.");
  EXPECT_EQ(frame.GetLicenseNumber(), "12 34");
  QTest::keyClick(frame.LicenseNumberEdit(), Qt::Key_Backspace);
  EXPECT_EQ(frame.GetLicenseNumber(), "12 3");
  // Set from outside (or pasted), the text stays as it is.
  frame.SetLicenseNumber("AB12");
  EXPECT_EQ(frame.GetLicenseNumber(), "AB12");
}

TEST(DLNEditor, TheDialogCopiesInAndOutAndRefusesAnUnreadableExpiry) {
  Ref<IHL7DLN> dln = MakeRef<TDLN>();
  dln->SetLicenseNumber("123456");
  dln->SetIssuingState("VIC");
  dln->SetExpirationDate("20300115");
  std::vector<std::string> shown;
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TFrmDLNEdit*>(&d);
    EXPECT_EQ(d.windowTitle().toStdString(), "Driver's License Editor");
    EXPECT_EQ(form->GetLicenseNumber() + "|" + form->GetIssuingState(), "123456|VIC");
    EXPECT_FALSE(form->Frame()->ExpirationDateEdit()->text().isEmpty());
    form->message = [&](QWidget*, TMessageKind, const std::string& text) { shown.push_back(text); };
    form->Frame()->ExpirationDateEdit()->setText("not a date");
    form->ClickOK();
    EXPECT_EQ(d.result(), int(QDialog::Rejected)) << "the dialog stays open";
    EXPECT_EQ(shown.size(), 1u);
    // A state typed by hand stays as typed.
    form->Frame()->IssuingStateEdit()->setEditText("Tasmania");
    form->Frame()->ExpirationDateEdit()->setText("15.01.2031");
    form->ClickOK();
    return d.result();
  };
  EXPECT_TRUE(TFrmDLNEdit::EditDLN(nullptr, dln));
  EXPECT_EQ(Text(dln), "123456|Tasmania|20310115");
  DataTypeDialogExecHook() = [](QDialog& d) {
    dynamic_cast<TFrmDLNEdit*>(&d)->SetLicenseNumber("999");
    return int(QDialog::Rejected);
  };
  EXPECT_FALSE(TFrmDLNEdit::EditDLN(nullptr, dln));
  EXPECT_EQ(dln->GetLicenseNumber(), "123456");
  DataTypeDialogExecHook() = nullptr;
}

TEST(DLNEditor, ValidateAddsAnUnreadableExpiryToTheHandler) {
  TFrDLNEdit frame;
  frame.ExpirationDateEdit()->setText("31.02.2030");
  TRzErrorHandler errors;
  frame.Validate(&errors);
  ASSERT_EQ(errors.Items().size(), 1u);
  EXPECT_EQ(errors.Items()[0].Kind, TRzErrorKind::Validation);
  EXPECT_THROW(frame.Validate(nullptr), std::exception);
  // An empty expiry is valid and an empty component.
  frame.ExpirationDateEdit()->clear();
  TRzErrorHandler none;
  frame.Validate(&none);
  EXPECT_TRUE(none.Items().empty());
  EXPECT_EQ(frame.GetExpirationDate(), "");
}

}  // namespace
}  // namespace qv
