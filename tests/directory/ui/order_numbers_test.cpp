// The patient's possible orders from the tests' MLLP directory peer, as the
// editing model's order-number list.
#include "directory/ui/order_numbers.h"

#include <gtest/gtest.h>

#include "directory/mfq_orders.h"
#include "directory/directory_peer.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

const std::string kHead = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M01|{ID}|P|2.3.1\rMSA|AA|{ID}";
const std::string kRows = kHead +
                          "\rRDF|9|ROW^ST^2~EI^ST^20\r"
                          "RDT|0|ORD-1|LAB|1.2.3|ISO|FBC|Full blood count|L|Bloods taken\r"
                          "RDT|1|ORD-2|LAB|1.2.3|ISO|LFT|Liver function|L|Liver";

Ref<IPID> Patient() {
  auto pid = As<IPID>(THL7ComboBase::NewSegment("PID", nullptr));
  pid->GetPatient_Name(0)->SetFamilyName("SMITH");
  pid->GetPatient_Name(0)->SetGivenName("ANN");
  pid->GetPatient_Name(0)->SetMiddleName("MAY");
  pid->SetDate_Of_Birth("19700101");
  return pid;
}

TEST(OrderNumbers, PossibleOrdersAreAskedForThePatientAndEachRowIsAnOrder) {
  TDirectoryPeer peer({{"POSSIBLE_ORDERS", kRows}});
  auto list = MakeRef<TOrderNumberList>();
  EXPECT_TRUE(list->AllSelected()) << "an empty list";
  EXPECT_EQ(list->FirstSelected(), -1);
  ASSERT_TRUE(list->Load(Patient())) << "through the installed loader";
  EXPECT_TRUE(list->IsLoaded());
  ASSERT_EQ(list->Count(), 2);
  TOrderNumber& first = list->Item(0);
  EXPECT_EQ(first.ID->GetEntityIdentifier(), "ORD-1");
  EXPECT_EQ(first.ID->GetNameSpaceID(), "LAB");
  EXPECT_EQ(first.ID->GetUniversalID(), "1.2.3");
  EXPECT_EQ(first.ID->GetUniversalIDType(), "ISO");
  EXPECT_EQ(first.Service->GetIdentifier(), "FBC");
  EXPECT_EQ(first.Service->GetText(), "Full blood count");
  EXPECT_EQ(first.Service->GetNameOfCodingSystem(), "L");
  EXPECT_EQ(first.Description, "Bloods taken");
  EXPECT_EQ(first.DisplayText.substr(0, 17), "Full blood count:");
  EXPECT_FALSE(list->AllSelected());

  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(SegmentFields(requests[0], "MSH")[8], "MFQ^M01");
  const auto qrd = SegmentFields(requests[0], "QRD");
  ASSERT_GT(qrd.size(), 10u);
  EXPECT_EQ(qrd[4], "POSSIBLE_ORDERS");
  EXPECT_EQ(qrd[8], "^SMITH^ANN^MAY");
  EXPECT_EQ(qrd[9], "MFQ");
  EXPECT_EQ(qrd[10], "POSSIBLE_ORDERS");
  EXPECT_EQ(SegmentFields(requests[0], "QRF").at(8), "19700101");

  // Fetched again without clearing: the rows come twice.
  ASSERT_TRUE(list->Load(Patient()));
  EXPECT_EQ(list->Count(), 4);

  // A reply without RDT answers false and keeps the list.
  peer.SetRules({{"POSSIBLE_ORDERS", kHead}});
  EXPECT_FALSE(list->Load(Patient()));
  EXPECT_EQ(list->Count(), 4);
  list->Clear();
  EXPECT_FALSE(list->IsLoaded());
  EXPECT_EQ(list->Count(), 0);
}

TEST(OrderNumbers, WithoutAPatientNoNameNorQRFIsSentAndAnErrorReplyRaises) {
  TDirectoryPeer peer({{"POSSIBLE_ORDERS", kHead + "\rRDT|0|ORD-9"}});
  TMFQOrders query;
  ASSERT_TRUE(query.QueryPossibleOrders(nullptr, "DEFAULT"));
  EXPECT_EQ(query.GetFoundIndex(), 2);
  EXPECT_TRUE(SegmentFields(peer.Requests()[0], "QRF").empty());
  peer.SetRules({{"POSSIBLE_ORDERS", "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||ACK|{ID}|P|2.3.1\rMSA|AE|{ID}\rERR|^^^207&No orders"}});
  EXPECT_THROW(query.QueryPossibleOrders(nullptr, "DEFAULT"), std::exception);
}

}  // namespace
}  // namespace qv
