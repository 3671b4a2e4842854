// "Add from Routing Record" in the program: the hook this library installs
// asks the default server for the facility's routing record, and the
// provider list adds its doctors.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>
#include <QTreeWidget>

#include "../../editing/ui/bound_model.h"
#include "directory/directory_peer.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/person_lookup_hooks.h"
#include "editing/ui/xcn_list.h"
#include "hl7/hl7_values.h"
#include "messaging/remote_connection_factory.h"
#include "qt_test_application.h"
#include "type_over.h"

namespace qv {
namespace {

const std::string kReply = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M01|{ID}|P|2.3.1\rMSA|AA|{ID}";

std::vector<std::string> IDs(TFraXCNList& list) {
  std::vector<std::string> ids;
  for (int i = 0; i < list.List()->Count(); ++i) ids.push_back(list.List()->Item(i)->GetIDNumber());
  return ids;
}

TEST(RoutingRecord, AddFromRoutingRecordAddsTheDoctorsTheServerAnswers) {
  TDirectoryPeer peer({{"ROUTE_FOR_PRACTICE", kReply + "\rZDL||||||||||X1^ONE^ANN~N2^TWO^BEN"},
                       {"HD_LOOKUP", kReply + "\rRDF|3|NamespaceID^ST^20~UniversalID^ST^60~Type^ST^10"
                                              "\rRDT|LAB|1.2.36.1|ISO"}});
  test::TFieldStoreModel model;
  TFraXCNList list;
  std::vector<std::string> messages;
  list.message = [&](QWidget*, TMessageKind, const std::string& text) { messages.push_back(text); };
  list.SetHL7Model(&model);
  list.SetHL7Segment(sOBR);
  list.SetHL7Fieldname("Result_Copies_To_List");
  model.Load();
  // The bottom panel's Lookup menu holds the entry; the facility is
  // searched for in the shown look-up (Enter lists all) and taken with OK.
  ASSERT_TRUE(test::ShowWindow(&list));
  ASSERT_TRUE(test::Click(list.findChild<QToolButton*>("btnOtherOptions")));
  test::ChooseInMenu("Add from Routing Record", [](QWidget* d) {
    auto* lookup = dynamic_cast<TfrmHDLookup*>(d);
    ASSERT_TRUE(lookup);
    ASSERT_TRUE(test::Click(lookup->SearchEdit()));
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
    ASSERT_TRUE(test::ChooseInList(lookup->Rows(), "LAB"));
    ASSERT_TRUE(test::Click(lookup->OKButton()));
  });
  ASSERT_TRUE(test::Click(list.findChild<QToolButton*>("btnLookup")));
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(IDs(list), (std::vector<std::string>{"X1", "N2"}));
  std::vector<std::string> asked;
  for (const std::string& r : peer.Requests())
    if (r.find("ROUTE_FOR_PRACTICE") != std::string::npos) asked.push_back(r);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("1.2.36.1^LAB^ISO"), std::string::npos) << asked[0];
}

TEST(RoutingRecord, AFacilityWithoutARecordGivesNone) {
  TDirectoryPeer peer({{"ROUTE_FOR_PRACTICE", kReply}});
  auto facility = MakeRef<TDefaultHD>();
  facility->SetNameSpaceID("NOWHERE");
  Ref<IZDL> zdl;
  GetRemoteConnectionFactory()->GetRoutingRecord(facility, zdl);
  EXPECT_FALSE(zdl);
  EXPECT_FALSE(GetRoutingRecordHook()(facility));
}

}  // namespace
}  // namespace qv
