// The set-up pages' server look-up of assigning-authority values, against
// the recording HTTP peer on 127.0.0.1, the choice made in the real list
// dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>

#include "config_ui/hd_list_editor.h"
#include "framework/ui/ui_services.h"
#include "messaging/messaging_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

class HDLookupServices : public test::DefaultPeerTest {
 protected:
  HDLookupServices() : DefaultPeerTest("hd_lookup") {}
};

TEST_F(HDLookupServices, TheUserPicksAmongTheServersValues) {
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\rQAK|Q|OK\\r";
  peer_->SetRules({"body:HD_LOOKUP|200|application/hl7|0|" + head +
                   "RDF|3\\rRDT|NEW_SOUTH|1.2.36.1|ISO\\rRDT|QLAB|1.2.36.2|ISO\\r"});
  SetGlobalValue("HDNAMES", "QLAB^1.2.36.2^ISO", "Queensland Laboratory|QLAB");
  auto& lookup = TFraHDList::ServerLookup();
  ASSERT_TRUE(lookup);
  std::vector<std::string> shown;
  TebPopup2::ExecHook() = [&](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
    list->setCurrentRow(1);
    return int(QDialog::Accepted);
  };
  Ref<IHL7HD> hd = lookup();
  ASSERT_TRUE(hd);
  EXPECT_EQ(hd->GetNameSpaceID() + "|" + hd->GetUniversalID() + "|" + hd->GetUniversalIDType(), "QLAB|1.2.36.2|ISO");
  EXPECT_EQ(shown, (std::vector<std::string>{"New South (1.2.36.1)", "Queensland Laboratory (1.2.36.2)"}));

  TebPopup2::ExecHook() = [](QDialog&) { return int(QDialog::Rejected); };
  EXPECT_FALSE(lookup());
  TebPopup2::ExecHook() = nullptr;
}

}  // namespace
}  // namespace qv
