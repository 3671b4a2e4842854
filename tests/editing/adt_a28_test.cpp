// The ADT^A28 batch: its segments, its closing, and its send to a peer.
#include "editing/adt_a28.h"

#include <gtest/gtest.h>

#include "directory/directory_peer.h"
#include "editing/editing_model.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Splits at each CR and drops it: "A\rB\r" gives A and B and leaves a at 4, the size of the text.
// Text after the last CR is not returned but fails the expectation, so a missing terminator cannot
// pass unnoticed.
std::vector<std::string> Segments(const std::string& text) {
  std::vector<std::string> out;
  size_t a = 0;
  for (size_t b; (b = text.find('\r', a)) != std::string::npos; a = b + 1) out.push_back(text.substr(a, b - a));
  EXPECT_EQ(a, text.size()) << "the last segment ends with CR";
  return out;
}

// Numbers fields as HL7 does. In "EVN|A28" field 1 is f[1], but splitting a header swallows MSH-1,
// so there every later field sits one place lower and MSH-9 is f[8]. A field past the end reads as
// empty.
std::string Field(const std::string& segment, size_t n) {
  std::vector<std::string> f;
  size_t a = 0;
  for (size_t b; (b = segment.find('|', a)) != std::string::npos; a = b + 1) f.push_back(segment.substr(a, b - a));
  f.push_back(segment.substr(a));
  // MSH-1 is the separator itself.
  if (segment.rfind("MSH", 0) == 0) return n == 1 ? "|" : (n < f.size() + 1 ? f[n - 1] : "");
  return n < f.size() ? f[n] : "";
}

TEST(ADTA28, OnePatientMakesOneBatch) {
  for (bool census : {false, true}) {
    TdmADTA28 batch;
    // Until AddPatient has run there is no PID or EVN to hand out, and the getters raise instead
    // of returning null.
    EXPECT_THROW(batch.GetPID(), EAssertionFailed);
    EXPECT_THROW(batch.GetEVN(), EAssertionFailed);
    Ref<IPID> pid = batch.AddPatient(census);
    pid->GetPatient_Name(0)->SetFamilyName("SMITH");
    const std::string text = batch.GetText();
    // The first GetText closes the batch; a second must not append another BTS and FTS.
    EXPECT_EQ(batch.GetText(), text);
    std::vector<std::string> segs = Segments(text);
    std::vector<std::string> names;
    for (const auto& s : segs) names.push_back(s.substr(0, 3));
    EXPECT_EQ(names, (std::vector<std::string>{"FHS", "BHS", "MSH", "EVN", "PID", "BTS", "FTS"}));
    EXPECT_EQ(Field(segs[2], 9), "ADT^A28^ADT_A28");
    EXPECT_EQ(Field(segs[3], 1), "A28");
    // The event carries the header's own time, and the check below rules out that both are merely
    // empty.
    EXPECT_EQ(Field(segs[3], 2), Field(segs[2], 7));
    EXPECT_FALSE(Field(segs[3], 2).empty());
    EXPECT_EQ(Field(segs[3], 4), census ? "03" : "02");
    EXPECT_EQ(Field(segs[4], 5), "SMITH");
    EXPECT_EQ(Field(segs[5], 1), "1");
    EXPECT_TRUE(batch.IsClosed());
    EXPECT_THROW(batch.AddPatient(true), EAssertionFailed);
    // Reset reopens the batch without a patient: of the seven segments above, four remain once
    // MSH, EVN and PID are gone.
    batch.Reset();
    EXPECT_EQ(Segments(batch.GetText()).size(), 4u);
  }
}

TEST(ADTA28, TheModelRegistersItsPatientAndARejectionRaises) {
  TDirectoryPeer peer(
      TDirectoryPeer::TRules{{"ADT^A28", "MSH|^~\\&|PEER|PEER|||20261228||ACK|1|P|2.3.1\rMSA|AA|{ID}"}});
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN||19610312|M");
  EXPECT_NO_THROW(model.SendPatientA28());
  std::vector<std::string> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(SegmentNames(requests[0]), (std::vector<std::string>{"FHS", "BHS", "MSH", "EVN", "PID", "BTS", "FTS"}));
  EXPECT_EQ(SegmentFields(requests[0], "PID")[5], "SMITH^JOHN");
  // 03 is the value that AddPatient(true) gives in the test above, so the model sends its patient
  // as a census one.
  EXPECT_EQ(SegmentFields(requests[0], "EVN")[4], "03");
  // A rule that no longer matches: the peer answers AE.
  peer.SetRules({});
  EXPECT_THROW(model.SendPatientA28(), EHL7Exception);
}

TEST(ADTA28, NoServerRaises) {
  // The transport is global, so it is saved here and restored at the end; the expectations between
  // do not stop the test when they fail, so the restore is still reached.
  Ref<IHL7ComboTransport> saved = SetHL7ComboTransport(nullptr);
  TdmADTA28 batch;
  batch.AddPatient(false);
  EXPECT_THROW(batch.Send(), EHL7Exception);
  // The text is closed even though the send fails, so another patient needs a Reset first.
  EXPECT_TRUE(batch.IsClosed());
  SetHL7ComboTransport(saved);
}

}  // namespace
}  // namespace qv
