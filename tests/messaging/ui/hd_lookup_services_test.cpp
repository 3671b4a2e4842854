// The set-up pages' server look-up of identifiers: the designator editors'
// "HD_LOOKUP" search form against the recording HTTP peer on 127.0.0.1,
// the choice made in the real form.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTreeWidget>

#include "config_ui/hd_list_editor.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hd_editor.h"
#include "messaging/messaging_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

class HDLookupServices : public test::DefaultPeerTest {
 protected:
  HDLookupServices() : DefaultPeerTest("hd_lookup") {}
  // The hook is shared and the test's lambda refers to local variables, so it must not outlive the
  // test.
  void TearDown() override {
    DataTypeDialogExecHook() = nullptr;
    DefaultPeerTest::TearDown();
  }
};

TEST_F(HDLookupServices, TheUserPicksAmongTheServersValues) {
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||MFR^M01|R1|P|2.3.1\\rMSA|AA|1\\r";
  // RDF announces three columns and each RDT is one row, so the form has to show two rows.
  peer_->SetRules({"body:HD_LOOKUP|200|application/hl7|0|" + head +
                   "RDF|3|NamespaceID^ST^20~UniversalID^ST^60~Type^ST^10\\r"
                   "RDT|NEW_SOUTH|1.2.36.1|ISO\\rRDT|QLAB|1.2.36.2|ISO\\r"});
  auto& lookup = TFraHDList::ServerLookup();
  ASSERT_TRUE(lookup);
  int shown = 0;
  // The hook stands in for running the dialog and its return value is taken as the dialog's
  // result. A form of another class is rejected, so the look-up ends instead of waiting for a
  // user.
  DataTypeDialogExecHook() = [&](QDialog& d) {
    auto* form = dynamic_cast<TfrmHDLookup*>(&d);
    EXPECT_TRUE(form);
    if (!form) return int(QDialog::Rejected);
    form->Search();
    shown = form->Rows()->topLevelItemCount();
    // Index 1 is the second row, QLAB; picking the first would not show that the selection is
    // respected.
    form->Rows()->setCurrentItem(form->Rows()->topLevelItem(1));
    EXPECT_TRUE(form->Accept());
    return d.result();
  };
  Ref<IHL7HD> hd = lookup();
  ASSERT_TRUE(hd);
  EXPECT_EQ(hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType(), "QLAB|1.2.36.2|ISO");
  EXPECT_EQ(shown, 2);

  // A cancelled form gives an empty reference.
  DataTypeDialogExecHook() = [](QDialog&) { return int(QDialog::Rejected); };
  EXPECT_FALSE(lookup());
}

}  // namespace
}  // namespace qv
