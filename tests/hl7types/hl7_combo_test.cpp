// Sending through the installed transport: what reaches it, the reply taking
// the message's place, the check, and the error without a transport.
#include <gtest/gtest.h>

#include <stdexcept>

#include "hl7/hl7_combo.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

// Stands in for the connection: it keeps what it was given and answers with a prepared reply or a
// failure. It is counted by reference because the installed transport is shared between the
// library and the test.
class TScriptedTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  std::string SendHL7(const std::string& Text, THL7MessageType MsgType, const std::string& ServerName) override {
    // Stored before the failure is thrown, so the arguments are there to inspect in either case.
    sent = Text;
    role = MsgType;
    server = ServerName;
    if (fail) throw std::runtime_error("connection refused");
    return reply;
  }
  std::string reply, sent, server;
  THL7MessageType role = daDOZ_A;
  bool fail = false;
};

// Installs a transport for one test and puts the old one back.
class HL7Combo : public ::testing::Test {
 protected:
  // Clears the transport and keeps the one found, so each test starts with none unless it calls
  // Install, and TearDown restores the earlier state.
  void SetUp() override { old_ = SetHL7ComboTransport(nullptr); }
  void TearDown() override { SetHL7ComboTransport(old_); }
  // Returns the concrete type, so that a test can set the reply and read the recorded values after
  // installing.
  Ref<TScriptedTransport> Install() {
    Ref<TScriptedTransport> t = MakeRef<TScriptedTransport>();
    SetHL7ComboTransport(t);
    return t;
  }

 private:
  Ref<IHL7ComboTransport> old_;
};

const std::string kQuery = "MSH|^~\\&|A|B|||20240101||MFQ^M03|Q1|P|2.3.1\rQRD|||||||||CHILDREN\r";
const std::string kHeader = "MSH|^~\\&|SRV|SITE|||20240101||MFR^M03|R1|P|2.3.1\r";

TEST_F(HL7Combo, WithoutATransportNothingIsSent) {
  THL7Combo combo;
  combo.SetMessageText(kQuery);
  // A filled value shows that a send which fails leaves the caller's string alone.
  std::string reply = "untouched";
  try {
    combo.Send(mtMASTER, "DEFAULT", reply);
    FAIL();
  } catch (const EHL7ConnectException& e) {
    EXPECT_STREQ(e.what(), "No default server defined!");
  }
  EXPECT_EQ(reply, "untouched");
  EXPECT_EQ(combo.GetMessageText(), kQuery);
}

TEST_F(HL7Combo, TheReplyTakesTheMessagesPlace) {
  Ref<TScriptedTransport> t = Install();
  t->reply = kHeader + "MSA|AA|Q1\rRDT|1|22298006\r";
  THL7Combo combo;
  combo.SetMessageText(kQuery);
  std::string reply;
  combo.Send(mtMASTER, "DEFAULT", reply);
  EXPECT_EQ(t->sent, kQuery);
  EXPECT_EQ(t->role, mtMASTER);
  EXPECT_EQ(t->server, "DEFAULT");
  // The reply arrives twice: in the caller's string and as the message now open in the combo,
  // which can then be read by segment.
  EXPECT_EQ(reply, t->reply);
  EXPECT_EQ(combo.GetMessageText(), t->reply);
  ASSERT_EQ(combo.GetHL7Decoder().GetSegmentCount(), 3);
  EXPECT_EQ(combo.GetHL7Decoder().GetSegmentName(2), "RDT");
}

TEST_F(HL7Combo, RejectedRepliesRaiseUnlessTheCheckIsOff) {
  Ref<TScriptedTransport> t = Install();
  t->reply = kHeader + "MSA|AE|Q1||||207^Server busy\r";
  THL7Combo combo;
  combo.SetMessageText(kQuery);
  std::string reply;
  // With the check on, which is how a new combo starts, the AE reply raises with the text of its
  // MSA-6.
  try {
    combo.Send(daDOZ_A, "", reply);
    FAIL();
  } catch (const EHL7ResponseException& e) {
    EXPECT_STREQ(e.what(), "Server busy");
  }
  // Loaded again so that the second send starts from the query whatever the first one left behind.
  combo.SetMessageText(kQuery);
  combo.SetException_on_Error(false);
  combo.Send(daDOZ_A, "", reply);
  // With the check off the same refusal is accepted silently, so the caller has to look at the
  // reply itself.
  EXPECT_EQ(combo.GetMessageText(), t->reply);
}

TEST_F(HL7Combo, TransportFailuresPassUnchanged) {
  Ref<TScriptedTransport> t = Install();
  t->fail = true;
  THL7Combo combo;
  combo.SetMessageText(kQuery);
  std::string reply;
  // The exception type of the transport comes through as it is, and the query stays open, so it
  // could be sent again.
  EXPECT_THROW(combo.Send(mtORU_W, "SERVER1", reply), std::runtime_error);
  EXPECT_EQ(combo.GetMessageText(), kQuery);
}

// Every MSH of a batch gets the prefix unless its control ID already
// begins with "SYNC"; without the flag nothing changes.
TEST_F(HL7Combo, SyncMessagesMarkTheirControlIDs) {
  Ref<TScriptedTransport> t = Install();
  t->reply = kHeader + "MSA|AA|12\r";
  // One control ID without the prefix and one that has it already, both in the same text.
  const std::string batch = "MSH|^~\\&|A|B|||20240101||ORU^R01|12|P|2.3.1\r"
                            "MSH|^~\\&|A|B|||20240101||ORU^R01|SYNC12|P|2.3.1\r";
  THL7Combo combo;
  combo.SetMessageText(batch);
  std::string reply;
  combo.SendTo(mtORU_W, "G", reply);
  // First pass with the flag at its default: the batch goes out byte for byte.
  EXPECT_EQ(t->sent, batch);
  combo.SetSyncMessage(true);
  combo.SetMessageText(batch);
  combo.SendTo(mtORU_W, "G", reply);
  // 12 becomes SYNC_12. SYNC12 is left alone even without the underscore, because the test is for
  // the four letters alone.
  EXPECT_NE(t->sent.find("|ORU^R01|SYNC_12|"), std::string::npos) << t->sent;
  EXPECT_NE(t->sent.find("|ORU^R01|SYNC12|"), std::string::npos) << t->sent;
  EXPECT_EQ(t->sent.find("SYNC_SYNC"), std::string::npos);
  EXPECT_EQ(t->role, mtORU_W);
}

}  // namespace
}  // namespace qv
