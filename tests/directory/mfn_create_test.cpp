// The master-file updates against the tests' MLLP directory peer: the
// messages field for field and the master-file acknowledgement check.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "directory_peer.h"
#include "directory/mfn_create.h"
#include "directory/mfq_create.h"
#include "framework/framework.h"
#include "hl7/hl7_values.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Master-file updates go out through TMFNCreate to a scripted peer, and both directions are
// checked: the fields of each request and the exception, or none, that a reply leads to. A
// TDirectoryPeer has to exist before the first send, since its constructor installs the transport
// and its destructor puts the former one back. Replies are kMSH plus the segments a case is about;
// {ID} is written to the peer's table as it stands and is left for the peer to fill in.
const std::string kMSH = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFK^M02|{ID}|P|2.3.1";

// Index 1 is the STF, after the MSH at 0. The caller supplies the holder so that the message
// outlives this call while the segment is in use.
Ref<ISTF> Staff(THL7ComboBase& holder) {
  holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M02|1|P|2.3.1\rSTF|1000^50^LAB|0423451X^^^AUSHICPR|SMITH^JOHN\r");
  return As<ISTF>(holder.GetHL7Decoder().GetSegment(1));
}

// Turns the outcome of one update into text, "Class: message" or "no error (reason)", so that a
// table of cases can compare strings. It finds the peer through the installed transport, so the
// caller must have one alive.
std::string Message(const std::string& reason) {
  try {
    TMFNCreate mfn;
    THL7ComboBase holder;
    Ref<IHL7HD> facility = MakeRef<TDefaultHD>();
    facility->SetNameSpaceID("MYPRACTICE");
    mfn.SendDoctorUpdate(Staff(holder), facility, mtSTF, 0);
  } catch (const std::exception& e) {
    return std::string(ExceptionClassName(e)) + ": " + e.what();
  }
  return "no error (" + reason + ")";
}

TEST(MFNCreate, DoctorUpdateCarriesTheRecordAndItsKey) {
  TDirectoryPeer peer({{"MFN", kMSH + "\rMSA|AA|{ID}\rMFI|4711\rMFA|MUP|{ID}||S"}});
  TMFNCreate mfn;
  THL7ComboBase holder;
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>();
  facility->SetNameSpaceID("MYPRACTICE");
  // Event code 4 goes out as MDC and 3 as MAC. The reply says MUP to both and neither raises, so
  // the event in the MFA need not match the one sent.
  mfn.SendDoctorUpdate(Staff(holder), facility, mtSTF, 4);
  mfn.SendDoctorUpdate(Staff(holder), facility, mtSTF, 3);
  // After a send the decoder holds the reply, here MSH, MSA, MFI, so the MFI is at index 2.
  EXPECT_EQ(As<IMFI>(mfn.GetHL7Decoder().GetSegment(2))->GetMaster_File_Identifier()->GetIdentifier(), "4711");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(SegmentNames(requests[0]), (std::vector<std::string>{"MSH", "MFI", "MFE", "STF"}));
  // Index 0 is the segment name. In an MSH the separator itself counts as the first field, so
  // indexes there are one below the HL7 numbers: msh[8] is MSH-9 and msh[9] the control ID,
  // MSH-10.
  const auto msh = SegmentFields(requests[0], "MSH");
  EXPECT_EQ(msh[3].substr(0, msh[3].find('^')), "MYPRACTICE");
  EXPECT_EQ(msh[8], "MFN^M02");
  // Fourteen digits down to the second and five for the zone, such as +1000, make 19.
  EXPECT_GE(msh[6].size(), 19u) << "now to the second with the zone";
  const auto mfi = SegmentFields(requests[0], "MFI");
  EXPECT_EQ(mfi[1], "STF");
  EXPECT_EQ(mfi[3], "UPD");
  EXPECT_EQ(mfi[6], "AL");
  const auto mfe = SegmentFields(requests[0], "MFE");
  EXPECT_EQ(mfe[1], "MDC");
  EXPECT_EQ(mfe[2], msh[9]);
  // The key is only the first component of STF-1, "1000" out of "1000^50^LAB".
  EXPECT_EQ(mfe[4], "1000");
  EXPECT_EQ(SegmentFields(requests[0], "STF")[3], "SMITH^JOHN");
  EXPECT_EQ(SegmentFields(requests[1], "MFE")[1], "MAC");
}

TEST(MFNCreate, UnknownEventCodeSendsNothing) {
  TDirectoryPeer peer;
  TMFNCreate mfn;
  THL7ComboBase holder;
  try {
    mfn.SendDoctorUpdate(Staff(holder), MakeRef<TDefaultHD>(), mtSTF, 7);
    // Without this the test would pass when nothing is thrown, as the check sits in the catch
    // block.
    ADD_FAILURE() << "no error";
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Unknown event code");
  }
  EXPECT_EQ(peer.Sends(), 0);
}

// MFA-4 decides: S passes, while a blank or another code raises with its second component as the
// text. An MSA other than AA raises a different class, with the second component of MSA-6 or a
// default text.
TEST(MFNCreate, AcknowledgementsThatFail) {
  struct Case {
    const char* reply;
    const char* error;
  };
  const Case cases[] = {
      {"\rMSA|AA|{ID}\rMFA|MUP|{ID}||S", "no error"},
      {"\rMSA|AA|{ID}\rMFA|MUP|{ID}||", "EHL7FailedMethod: Doctor Update failed : "},
      {"\rMSA|AA|{ID}\rMFA|MUP|{ID}||X^Duplicate provider", "EHL7FailedMethod: Doctor Update failed : Duplicate provider"},
      {"\rMSA|AR|{ID}", "EHL7ResponseException: Unspecified Server Error"},
      {"\rMSA|AE|{ID}||||^Locked", "EHL7ResponseException: Locked"},
  };
  for (const Case& c : cases) {
    TDirectoryPeer peer({{"MFN", kMSH + c.reply}});
    const std::string got = Message("");
    // Only the start is compared, because success reads "no error ()".
    EXPECT_EQ(got.substr(0, std::string(c.error).size()), c.error) << c.reply << " gave " << got;
  }
  // Whichever comes first raises.
  TDirectoryPeer peer({{"MFN", kMSH + "\rMSA|AA|{ID}\rERR|^^^207&Bad record\rMFA|MUP|{ID}||U^Nope"}});
  EXPECT_EQ(Message("").substr(0, 22), "EHL7ResponseException:");
  // The peer keeps running, so this relies on it reading the rewritten table for the next request.
  peer.SetRules({{"MFN", kMSH + "\rMSA|AA|{ID}\rMFA|MUP|{ID}||X^First\rERR|^^^207&Bad record"}});
  EXPECT_EQ(Message(""), "EHL7FailedMethod: Doctor Update failed : First");
}

// The status notices shown while it is registered.
class TStatusRecorder : public TebInterfacedObject, public IStatusListener {
 public:
  TStatusRecorder() { GetFramework()->GetStatusManager()->AddListener(this); }
  // The manager was given a plain pointer to this object, so it has to be taken back before the
  // object goes.
  ~TStatusRecorder() override { GetFramework()->GetStatusManager()->RemoveListener(this); }
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string& text, int32_t) override {
    // Notices may come from another thread; readers of texts take the same lock.
    std::lock_guard<std::mutex> g(lock);
    texts.push_back(text);
  }
  void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}
  std::mutex lock;
  std::vector<std::string> texts;
};

TEST(MFNCreate, AnErrorSegmentIsShownOnTheStatusLine) {
  TDirectoryPeer peer({{"MFN", kMSH + "\rMSA|AA|{ID}\rERR|^^^207&Bad record"}});
  TStatusRecorder status;
  EXPECT_EQ(Message("").substr(0, 22), "EHL7ResponseException:");
  std::lock_guard<std::mutex> g(status.lock);
  EXPECT_NE(std::find(status.texts.begin(), status.texts.end(), "Error in TMFNCreate"), status.texts.end());
}

TEST(MFNCreate, ListingsWithoutZDLSendTheHeadersOnly) {
  TDirectoryPeer peer({{"MFN", kMSH + "\rMSA|AA|{ID}\rMFA|MAD|{ID}||S"}});
  TMFNCreate mfn;
  THL7ComboBase listings;
  listings.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M01|1|P|2.3.1\rZDL|1|PRAC^1.2^ISO\rZDL|2|OTHER\r");
  mfn.SendZDLUpdate(listings.GetHL7Decoder(), "DEFAULT");
  THL7ComboBase none;
  none.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M01|1|P|2.3.1\r");
  // A message without ZDL still goes out, as MSH, MFI and MFE alone.
  mfn.SendZDLUpdate(none.GetHL7Decoder(), "DEFAULT");
  mfn.SendRoutingUpdate(As<IZDL>(listings.GetHL7Decoder().GetSegment(1)), "DEFAULT");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(SegmentNames(requests[0]), (std::vector<std::string>{"MSH", "MFI", "MFE", "ZDL", "ZDL"}));
  EXPECT_EQ(SegmentFields(requests[0], "MFI")[1], "ZDL_UPDATE");
  // Four entries are the name and MFE-1 to MFE-3, so MFE-4 is absent.
  EXPECT_LE(SegmentFields(requests[0], "MFE").size(), 4u) << "no primary key";
  EXPECT_EQ(SegmentNames(requests[1]), (std::vector<std::string>{"MSH", "MFI", "MFE"}));
  EXPECT_EQ(SegmentFields(requests[2], "MFI")[1], "CONTACT_INFO");
  EXPECT_EQ(SegmentFields(requests[2], "MFI")[3], "REP");
  EXPECT_EQ(SegmentFields(requests[2], "MFE")[1], "MAD");
  // The key swaps the first two components of the ZDL's "PRAC^1.2^ISO".
  EXPECT_EQ(SegmentFields(requests[2], "MFE")[4], "1.2^PRAC^ISO");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The value-set messages carry a member's row; the model above builds the
// members (qv_terminology).
TEST(ValueSetMessages, QueryAnswersTheRowsAndUpdatesCarryTheMemberID) {
  // A delete request contains "MFI|VALUESET" as well, so the narrower rule stands first.
  TDirectoryPeer peer({{"VALUESET_DELETE", kMSH + "\rMSA|AA|{ID}\rMFA|MDL|{ID}||U^No such member"},
                       {"MFI|VALUESET", kMSH + "\rMSA|AA|{ID}\rMFA|MUP|{ID}||S"},
                       {"QRD", kMSH + "\rMSA|AA|{ID}\rRDT|LABS|3|0|Lipids\rRDT|LABS|5|2|Glucose"}});
  TMFQCreate mfq;
  std::vector<Ref<IRDT>> rows;
  mfq.QueryValueSet("LABS", "default", rows);
  ASSERT_EQ(rows.size(), 2u);
  // Columns count from 0 after the segment name: LABS, 5, 2, Glucose.
  EXPECT_EQ(rows[1]->GetColumnValue(3), "Glucose");
  TMFNCreate mfn;
  mfn.SendValueSetUpdate(rows[0]);
  EXPECT_THROW(
      try { mfn.SendValueSetDelete(rows[1]); } catch (const EHL7FailedMethod& e) {
        // The text is checked here and the exception thrown on, so that EXPECT_THROW still sees
        // its type. A delete fails under the same "update" wording.
        EXPECT_EQ(std::string(e.what()), "Value set update failed : No such member");
        throw;
      },
      EHL7FailedMethod);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(SegmentFields(requests[0], "MSH")[8], "MFQ^M05");
  EXPECT_EQ(SegmentFields(requests[0], "QRD")[8], "default");
  EXPECT_EQ(SegmentFields(requests[0], "QRD")[10], "VALUESET");
  EXPECT_EQ(SegmentFields(requests[0], "QRD")[11], "LABS");
  EXPECT_EQ(SegmentFields(requests[1], "MSH")[8], "MFN^M05");
  EXPECT_EQ(SegmentFields(requests[1], "MFI")[1], "VALUESET");
  EXPECT_EQ(SegmentFields(requests[1], "MFE")[1], "MUP");
  // The member ID from column 1 of the row, "3", goes out as the key "3^^L".
  EXPECT_EQ(SegmentFields(requests[1], "MFE")[4], "3^^L");
  EXPECT_EQ(SegmentFields(requests[1], "RDT"), (std::vector<std::string>{"RDT", "LABS", "3", "0", "Lipids"}));
  EXPECT_EQ(SegmentFields(requests[2], "MFI")[1], "VALUESET_DELETE");
  EXPECT_EQ(SegmentFields(requests[2], "MFE")[1], "MDL");
  EXPECT_EQ(SegmentFields(requests[2], "MFE")[4], "5^^L");
}

}  // namespace
}  // namespace qv
