// The driver's licence editor, offscreen: what can be typed, and what its
// OK accepts.
#include "editing/ui/dln_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "../../qt_test_application.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "type_over.h"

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
  ASSERT_TRUE(test::ShowWindow(&frame));
  ASSERT_TRUE(test::TypeOver(frame.LicenseNumberEdit(), "12a-B 34."));
  EXPECT_EQ(frame.GetLicenseNumber(), "12 34");
  ASSERT_TRUE(test::PressKey(Qt::Key_Backspace));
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
  QString shown;
  bool stayedOpen = false;
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TFrmDLNEdit*>(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(d->windowTitle().toStdString(), "Driver's License Editor");
    EXPECT_EQ(form->GetLicenseNumber() + "|" + form->GetIssuingState(), "123456|VIC");
    EXPECT_FALSE(form->Frame()->ExpirationDateEdit()->text().isEmpty());
    EXPECT_TRUE(test::CheckWindow(d));
    ASSERT_TRUE(test::TypeOver(form->Frame()->ExpirationDateEdit(), "31.02.2030"));
    test::AnswerMessage(&shown);
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
    stayedOpen = d->isVisible();
    // A state typed by hand stays as typed.
    ASSERT_TRUE(test::TypeOver(form->Frame()->IssuingStateEdit(), "Tasmania"));
    ASSERT_TRUE(test::TypeOver(form->Frame()->ExpirationDateEdit(), "15.01.2031"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "OK")));
  });
  EXPECT_TRUE(TFrmDLNEdit::EditDLN(nullptr, dln));
  EXPECT_TRUE(stayedOpen) << "an unreadable expiry keeps the dialog open";
  EXPECT_FALSE(shown.isEmpty()) << "and says why";
  EXPECT_EQ(Text(dln), "123456|Tasmania|20310115");

  test::RunWhenModal([](QWidget* d) {
    auto* form = dynamic_cast<TFrmDLNEdit*>(d);
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::TypeOver(form->Frame()->LicenseNumberEdit(), "999"));
    ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(d, "Cancel")));
  });
  EXPECT_FALSE(TFrmDLNEdit::EditDLN(nullptr, dln));
  EXPECT_EQ(dln->GetLicenseNumber(), "123456");
}

TEST(DLNEditor, ValidateAddsAnUnreadableExpiryToTheHandler) {
  TFrDLNEdit frame;
  ASSERT_TRUE(test::TypeOver(frame.ExpirationDateEdit(), "31.02.2030"));
  TRzErrorHandler errors;
  frame.Validate(&errors);
  ASSERT_EQ(errors.Items().size(), 1u);
  EXPECT_EQ(errors.Items()[0].Kind, TRzErrorKind::Validation);
  EXPECT_THROW(frame.Validate(nullptr), std::exception);
  // An empty expiry is valid and an empty component.
  ASSERT_TRUE(test::TypeOver(frame.ExpirationDateEdit(), ""));
  TRzErrorHandler none;
  frame.Validate(&none);
  EXPECT_TRUE(none.Items().empty());
  EXPECT_EQ(frame.GetExpirationDate(), "");
}

}  // namespace
}  // namespace qv
