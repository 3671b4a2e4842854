// The orderable-item export's dialog.
#include "archetype/ui/omx_save_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "../../qt_test_application.h"
#include "editing/ui/hl7_date_edit.h"
#include "framework/ui/eb_buttons.h"

namespace qv {
namespace {

// Checks the modal dialog that edits a live date and a machine name held in a TOMXParams object.
// Params and Values convert such an object from and to plain strings, so a test can compare what
// went in with what is stored. The dialog is driven either directly through its actions or, when
// it runs modally, by a callback queued before the call that blocks.
Ref<TOMXParams> Params(const std::string& liveDate, const std::string& machine) {
  Ref<TOMXParams> p = MakeRef<TOMXParams>();
  p->SetLiveDate(liveDate);
  p->SetMachineName(machine);
  return p;
}

std::pair<std::string, std::string> Values(const Ref<TOMXParams>& p) {
  std::string date, machine;
  p->GetLiveDate(date);
  p->GetMachineName(machine);
  return {date, machine};
}

TEST(OMXSaveDialog, ShowsTheParametersAndOffersOKOnlyWithALiveDate) {
  TfrmOMXSave dialog;
  EXPECT_EQ(dialog.windowTitle(), "Make Archetype orderable");
  EXPECT_EQ(dialog.actOK()->text(), "&OK");
  EXPECT_FALSE(dialog.actOK()->isEnabled());
  EXPECT_FALSE(dialog.ebButtons1()->btnOKButton()->isEnabled());
  dialog.LoadFrom(Params("202701310830", "cobas"));
  EXPECT_EQ(dialog.edLiveDate()->text(), "31.01.2027 08:30");
  EXPECT_EQ(dialog.edMachineName()->text(), "cobas");
  EXPECT_TRUE(dialog.actOK()->isEnabled());
  // Emptying the field disables OK again, so the state follows the edit itself and not just
  // LoadFrom.
  dialog.edLiveDate()->clear();
  EXPECT_FALSE(dialog.actOK()->isEnabled());
}

TEST(OMXSaveDialog, OKStoresTheValuesAndCancelLeavesThem) {
  Ref<TOMXParams> p = Params("20270131", "old");
  // ShowOMXSaveDialog returns once the dialog has closed, so the user's part is queued first; the
  // zero timer fires inside the dialog's own event loop, when it is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* d = dynamic_cast<TfrmOMXSave*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->edLiveDate()->setText("1/2/2027 07:05");
    d->edMachineName()->setText("  cobas 6000 ");
    d->actOK()->trigger();
  });
  EXPECT_TRUE(ShowOMXSaveDialog(p));
  // The day is read first, so 1/2/2027 07:05 is stored as 202702010705; the machine name loses its
  // outer spaces and is stored in upper case.
  EXPECT_EQ(Values(p), std::make_pair(std::string("202702010705"), std::string("COBAS 6000")));

  QTimer::singleShot(0, [] {
    auto* d = dynamic_cast<TfrmOMXSave*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->edMachineName()->setText("other");
    d->ebButtons1()->btnCancel()->click();
  });
  EXPECT_FALSE(ShowOMXSaveDialog(p));
  // "other" was typed but never stored: edits reach the parameters through OK alone.
  EXPECT_EQ(Values(p), std::make_pair(std::string("202702010705"), std::string("COBAS 6000")));
}

TEST(OMXSaveDialog, ADateThatCannotBeReadIsSaidAndKeepsTheDialogOpen) {
  TfrmOMXSave dialog;
  std::vector<std::string> said;
  dialog.message = [&](QWidget*, TMessageKind, const std::string& text) { said.push_back(text); };
  dialog.edLiveDate()->setText("31/02/2027");
  dialog.actOK()->trigger();
  EXPECT_EQ(said, std::vector<std::string>{"\"31/02/2027\" is not a valid date"});
  // QDialog's code for acceptance is 1, so a result still at 0 shows that OK stopped at the
  // message.
  EXPECT_EQ(dialog.result(), 0);
}

}  // namespace
}  // namespace qv
