// The patient's possible orders from the tests' MLLP directory peer, as the
// editing model's order-number list and as the user picks them.
#include "directory/ui/order_numbers.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "directory/directory_peer.h"
#include "directory/mfq_orders.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/manage_order_numbers.h"
#include "editing/ui/obr_setup.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"
#include "type_over.h"

namespace qv {
namespace {

// The text stops after the MSA without a closing carriage return, so whatever extends it has to
// begin with \r. Used alone it is a reply that acknowledges the query but brings no RDT row.
const std::string kHead = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M01|{ID}|P|2.3.1\rMSA|AA|{ID}";
// Each RDT holds nine fields. In the first row, fields 2 to 5 are read back as the order number
// ORD-1^LAB^1.2.3^ISO, fields 6 to 8 as the service FBC, and the last as the description.
const std::string kRows = kHead +
                          "\rRDF|9|ROW^ST^2~EI^ST^20\r"
                          "RDT|0|ORD-1|LAB|1.2.3|ISO|FBC|Full blood count|L|Bloods taken\r"
                          "RDT|1|ORD-2|LAB|1.2.3|ISO|LFT|Liver function|L|Liver";

// The name and birth date set here come back in the query as QRD-8 "^SMITH^ANN^MAY" and QRF-8
// "19700101", so a change here must be made in those checks too.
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
  // With no items, AllSelected is true while FirstSelected is -1, so a true AllSelected does not
  // prove that an order was picked.
  EXPECT_TRUE(list->AllSelected()) << "an empty list";
  EXPECT_EQ(list->FirstSelected(), -1);
  ASSERT_TRUE(list->Load(Patient())) << "through the installed loader";
  EXPECT_TRUE(list->IsLoaded());
  ASSERT_EQ(list->Count(), 2);
  // All reads through this reference come before the second Load, which adds items to the list.
  TOrderNumber& first = list->Item(0);
  EXPECT_EQ(first.ID->GetEntityIdentifier(), "ORD-1");
  EXPECT_EQ(first.ID->GetNameSpaceID(), "LAB");
  EXPECT_EQ(first.ID->GetUniversalID(), "1.2.3");
  EXPECT_EQ(first.ID->GetUniversalIDType(), "ISO");
  EXPECT_EQ(first.Service->GetIdentifier(), "FBC");
  EXPECT_EQ(first.Service->GetText(), "Full blood count");
  EXPECT_EQ(first.Service->GetNameOfCodingSystem(), "L");
  EXPECT_EQ(first.Description, "Bloods taken");
  // Seventeen characters cover the service text and its colon. What follows the colon is checked
  // in the dialog test below.
  EXPECT_EQ(first.DisplayText.substr(0, 17), "Full blood count:");
  EXPECT_FALSE(list->AllSelected());

  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // MSH-1 is the field separator itself, so index 8 holds MSH-9. In QRD and QRF the index equals
  // the field number.
  EXPECT_EQ(SegmentFields(requests[0], "MSH")[8], "MFQ^M01");
  const auto qrd = SegmentFields(requests[0], "QRD");
  // The unchecked reads up to qrd[10] below need at least eleven entries.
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
  // The count stays at 4, the two rows of each of the two successful loads.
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
  // The RDT is the third segment of this reply, after MSH and MSA, which is index 2 counted from
  // 0.
  EXPECT_EQ(query.GetFoundIndex(), 2);
  EXPECT_TRUE(SegmentFields(peer.Requests()[0], "QRF").empty());
  peer.SetRules({{"POSSIBLE_ORDERS", "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||ACK|{ID}|P|2.3.1\rMSA|AE|{ID}\rERR|^^^207&No orders"}});
  // An AE reply throws, unlike a reply without rows, which only makes Load answer false.
  EXPECT_THROW(query.QueryPossibleOrders(nullptr, "DEFAULT"), std::exception);
}


// The order button of "Report Details" as the user meets it: the patient's
// open orders come from the server, one is ticked with Space, and its number
// shows in the dialog and goes into the result's ORC and OBR. A reply with
// no open order opens no list and changes nothing; an error reply is shown.
class OrderPick : public ::testing::Test {
 protected:
  void SetUp() override {
    // Past the report's warnings (no author, no request date).
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrProceed); }, nullptr});
    model_.SetPIDText("PID|1||123^^^^MR||SMITH^ANN^MAY||19700101|F");
    model_.SetPV1Text("PV1|1|O");
    // The placer number P-7 in OBR-2 is the starting value that must still be there when no order
    // is picked.
    model_.SetOBRText("OBR|1|P-7||11488-4^Consult note^LN||20261201|202612010930|||||||||246810AT^JONES^AMY");
  }
  // The handler set in SetUp would outlive the fixture, so it is replaced by one that answers
  // Cancel.
  void TearDown() override {
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  }
  // Button() yields an action, not a widget, so the tool button is found by comparing its default
  // action.
  static QToolButton* OrderButton(TfrmOBRSetup& form) {
    for (auto* b : form.edOrderNumber->findChildren<QToolButton*>())
      if (b->defaultAction() == form.edOrderNumber->Button()) return b;
    return nullptr;
  }
  THL7EditingModel model_;
};

TEST_F(OrderPick, AnOpenOrderTickedInReportDetailsCompletesTheResult) {
  TDirectoryPeer peer({{"POSSIBLE_ORDERS", kRows}});
  std::vector<std::string> offered;
  std::string shown;
  // ORUSetup and the click on the order button each block while their dialog is open. Both
  // handlers are therefore set up before the call that opens their dialog.
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TfrmOBRSetup*>(d);
    // A failed ASSERT here leaves only this lambda, not the test.
    ASSERT_TRUE(form);
    test::RunWhenModal([&](QWidget* m) {
      auto* pick = dynamic_cast<TfrmManageOrderNumbers*>(m);
      ASSERT_TRUE(pick);
      EXPECT_TRUE(test::CheckWindow(m));
      for (int i = 0; i < pick->lbOrders->count(); ++i) offered.push_back(pick->lbOrders->item(i)->text().toStdString());
      ASSERT_GE(pick->lbOrders->count(), 2);
      // This makes row 1 current, so that Space ticks ORD-2 and not the first order.
      EXPECT_TRUE(test::ChooseInList(pick->lbOrders, pick->lbOrders->item(1)->text()));
      EXPECT_TRUE(test::PressKey(Qt::Key_Space));
      EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(m, "OK")));
    });
    EXPECT_TRUE(test::Click(OrderButton(*form)));
    shown = form->edOrderNumber->text().toStdString();
    EXPECT_TRUE(test::Click(form->btnOK));
  });
  bool forApproval = false;
  ASSERT_TRUE(TfrmOBRSetup::ORUSetup(model_, forApproval, true));
  EXPECT_EQ(offered, (std::vector<std::string>{"Full blood count:LAB", "Liver function:LAB"}));
  EXPECT_EQ(shown, "ORD-2");
  EXPECT_EQ(model_.GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "ORD-2");
  THL7ComboBase result;
  model_.BuildResultMessage(result, false);
  const std::string text = result.GetMessageText();
  // The dialog shows just "ORD-2", but the message must carry all four components of the order
  // number.
  EXPECT_EQ(SegmentFields(text, "ORC").at(2), "ORD-2^LAB^1.2.3^ISO");
  EXPECT_EQ(SegmentFields(text, "OBR").at(2), "ORD-2^LAB^1.2.3^ISO");
}

TEST_F(OrderPick, NoOpenOrderOpensNoListAndAnErrorIsShown) {
  TDirectoryPeer peer({{"POSSIBLE_ORDERS", kHead}});
  std::string afterNone;
  QString error;
  test::RunWhenModal([&](QWidget* d) {
    auto* form = dynamic_cast<TfrmOBRSetup*>(d);
    ASSERT_TRUE(form);
    EXPECT_TRUE(test::Click(OrderButton(*form)));
    EXPECT_EQ(QApplication::activeModalWidget(), d) << "no list without an open order";
    afterNone = form->edOrderNumber->text().toStdString();
    // The rules change while the dialog stays open, so the second click on the same button meets
    // the error.
    peer.SetRules({{"POSSIBLE_ORDERS",
                    "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||ACK|{ID}|P|2.3.1\rMSA|AE|{ID}\rERR|^^^207&Orders offline"}});
    // The answer is arranged before the click because the message box blocks it. The text shown is
    // stored in error for the check after the dialog.
    test::AnswerMessage(&error);
    EXPECT_TRUE(test::Click(OrderButton(*form)));
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  bool forApproval = false;
  EXPECT_FALSE(TfrmOBRSetup::ORUSetup(model_, forApproval, true));
  EXPECT_EQ(afterNone, "P-7");
  EXPECT_TRUE(error.contains("Orders offline")) << test::Utf8(error);
  EXPECT_EQ(model_.GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "P-7");
}


// A second "Report Details" starts from the orders picked in the first: OK
// there keeps the pick (asking the server no more), and a pick changed and
// then cancelled is put back.
TEST_F(OrderPick, APickedOrderOutlivesTheNextReportDetailsAndCancelPutsItBack) {
  TDirectoryPeer peer({{"POSSIBLE_ORDERS", kRows}});
  // Runs Report Details once: the list (when Toggle names rows to tick or
  // untick with Space) and then OK or Cancel.
  auto run = [&](std::vector<int> toggle, const char* end) {
    std::string shown;
    // Capturing shown by reference works because ORUSetup returns only after the dialog has
    // closed, while run is still active.
    test::RunWhenModal([&, toggle, end](QWidget* d) {
      auto* form = dynamic_cast<TfrmOBRSetup*>(d);
      ASSERT_TRUE(form);
      if (!toggle.empty()) {
        test::RunWhenModal([toggle](QWidget* m) {
          auto* pick = dynamic_cast<TfrmManageOrderNumbers*>(m);
          ASSERT_TRUE(pick);
          for (int row : toggle) {
            EXPECT_TRUE(test::ChooseInList(pick->lbOrders, pick->lbOrders->item(row)->text()));
            EXPECT_TRUE(test::PressKey(Qt::Key_Space));
          }
          EXPECT_TRUE(test::Click(test::FindByText<QPushButton>(m, "OK")));
        });
        EXPECT_TRUE(test::Click(OrderButton(*form)));
      }
      shown = form->edOrderNumber->text().toStdString();
      EXPECT_TRUE(test::Click(std::string(end) == "OK" ? form->btnOK : form->btnCancel));
    });
    bool forApproval = false;
    TfrmOBRSetup::ORUSetup(model_, forApproval, true);
    return shown;
  };
  // A new message is built at each call, so ORC-2 shows the order the model holds now and not just
  // the number displayed.
  auto placer = [&] {
    THL7ComboBase result;
    model_.BuildResultMessage(result, false);
    return SegmentFields(result.GetMessageText(), "ORC").at(2);
  };
  EXPECT_EQ(run({1}, "OK"), "ORD-2");
  EXPECT_EQ(run({}, "OK"), "ORD-2") << "the number shown";
  EXPECT_EQ(placer(), "ORD-2^LAB^1.2.3^ISO") << "and the order it stands for";
  // Row 1 is still ticked from the first run, so Space unticks ORD-2 and then ticks row 0. The
  // edit shows ORD-1 until Cancel brings ORD-2 back.
  EXPECT_EQ(run({1, 0}, "Cancel"), "ORD-1");
  EXPECT_EQ(placer(), "ORD-2^LAB^1.2.3^ISO");
  int asked = 0;
  // Each matching request adds 1. The list was opened in the first and third runs, yet one request
  // is expected, because the loaded rows are used again.
  for (const std::string& r : peer.Requests()) asked += r.find("POSSIBLE_ORDERS") != std::string::npos;
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace qv
