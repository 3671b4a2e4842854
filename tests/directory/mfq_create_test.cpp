// The master-file queries against the tests' MLLP directory peer: each
// request field for field, and what is read back from the replies.
#include <gtest/gtest.h>

#include "directory_peer.h"
#include "directory/mfq_create.h"
#include "hl7/hl7_registrar.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// TMFQCreate's queries run against the scripted peer, and each test looks at the request that was
// sent and at what came back. Staff searches return the segment index of the STF they found, or
// -1; other queries fill lists or variables of the caller. Requests are kept in the order of
// sending, so requests[n] belongs to the n-th query, counted from 0. SetRules can change the
// peer's answers in the middle of a test.
const std::string kMSH = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M02|{ID}|P|2.3.1";
// The STF is the third segment, which is where the index 2 in the tests comes from.
const std::string kStaff = kMSH + "\rMSA|AA|{ID}\rSTF|77|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^DR^^L";

// Index 0 is the name, so an index is the HL7 field number. A field past the end reads as "", the
// same as an empty one.
std::string QRD(const std::string& request, size_t field) {
  const auto f = SegmentFields(request, "QRD");
  return field < f.size() ? f[field] : "";
}

TEST(MFQCreate, StaffQueriesAskTheMasterOnlyUnderSTF) {
  TDirectoryPeer peer({{"QRD", kStaff}});
  TMFQCreate mfq;
  const int32_t at = mfq.QueryStaffByProviderNumber("0423451X", mtSTF, "DEFAULT");
  ASSERT_EQ(at, 2);
  EXPECT_EQ(mfq.FoundIndex(), 2);
  EXPECT_EQ(mfq.GetSTF(at)->GetStaff_Name()->GetFamilyName(), "SMITH");
  EXPECT_EQ(mfq.ReplyFacility()->GetNameSpaceID(), "PEERFAC");
  mfq.QueryStaffByProviderNumber("0423451X", daDOZ_A, "DEFAULT");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(SegmentFields(requests[0], "MSH")[8], "MFQ^M02");
  // The provider number goes out twice, as the query ID in QRD-4 and as the subject in QRD-8.
  EXPECT_EQ(QRD(requests[0], 4), "0423451X");
  EXPECT_EQ(QRD(requests[0], 8), "0423451X");
  EXPECT_EQ(QRD(requests[0], 11), "ACTIVE~MASTER");
  EXPECT_EQ(QRD(requests[1], 11), "ACTIVE~LOCAL");
}

TEST(MFQCreate, StaffByNameSendsAQRFOnlyWithAWhereFilter) {
  TDirectoryPeer peer({{"QRD", kMSH + "\rMSA|AA|{ID}"}});
  TMFQCreate mfq;
  // An accepted reply without an STF is no error; it gives -1.
  EXPECT_EQ(mfq.QueryStaffByName("SMITH", "JOHN", 25, false, daDOZ_A, "UPIN", ""), -1);
  mfq.QueryStaffByName("SMITH", "", 5, true, mtSTF, "UPIN", "3000");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(SegmentNames(requests[0]), (std::vector<std::string>{"MSH", "QRD"}));
  EXPECT_EQ(QRD(requests[0], 7), "25");
  // The ID component stays empty, so the name starts at the second component.
  EXPECT_EQ(QRD(requests[0], 8), "^SMITH^JOHN");
  EXPECT_EQ(QRD(requests[0], 9), "UPIN");
  EXPECT_EQ(QRD(requests[0], 11), "ACTIVE~LOCAL");
  EXPECT_EQ(SegmentNames(requests[1]), (std::vector<std::string>{"MSH", "QRD", "QRF"}));
  // The flag true asks for INACTIVE, and mtSTF for MASTER.
  EXPECT_EQ(QRD(requests[1], 11), "INACTIVE~MASTER");
  EXPECT_EQ(SegmentFields(requests[1], "QRF")[1], "3000");
}

TEST(MFQCreate, SpecialistsCarryTheRangeThenIncludedThenExcluded) {
  TDirectoryPeer peer({{"QRD", kStaff}});
  TMFQCreate mfq;
  EXPECT_EQ(mfq.QuerySpecialistsInPostcodeRange("CARDIOLOGY", {"4000", "4001"}, "DEFAULT", 10, daDOZ_A, {"2311-11"}), 2);
  mfq.QuerySpecialistsInPostcodeRange("CARDIOLOGY", {}, "DEFAULT", 5, mtSTF, {"2000"});
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(SegmentNames(requests[0]), (std::vector<std::string>{"MSH", "QRD", "QRF"}));
  EXPECT_EQ(QRD(requests[0], 9), "CARDIOLOGY");
  EXPECT_EQ(QRD(requests[0], 10), "SPECIALIST_IN_POSTCODE_RANGE");
  EXPECT_EQ(QRD(requests[0], 11), "10~4000=INCLUDE~4001=INCLUDE~2311-11=EXCLUDE");
  // The limit comes first; with no postcodes to include, the excluded one follows it directly.
  EXPECT_EQ(QRD(requests[1], 11), "5~2000=EXCLUDE");
}

TEST(MFQCreate, UptimeDatesAndOrderNumberBlocks) {
  TDirectoryPeer peer({{"SERVER_UPTIME", kMSH + "\rMSA|AA|{ID}\rZSS|1"},
                       {"ORDER_NO", kMSH + "\rMSA|AA|{ID}\rMFE|MAD|1||1000^50^LAB"}});
  TMFQCreate mfq;
  mfq.QueryServerUptime("DEFAULT", HL7NullDateTime);
  TDateTime day = 0;
  ASSERT_TRUE(TryEncodeDate(2026, 12, 27, day));
  // Half a day past midnight is noon; the request still carries the date alone.
  mfq.QueryServerUptime("DEFAULT", day + 0.5);
  // Starting values differ from the expected ones, so a variable left unwritten shows up. MFE-4,
  // "1000^50^LAB", supplies all three.
  int32_t first = 0, count = -1;
  std::string prefix = "stale";
  mfq.QueryOrderNumberBlock("DEFAULT", first, count, prefix);
  EXPECT_EQ(first, 1000);
  EXPECT_EQ(count, 50);
  EXPECT_EQ(prefix, "LAB");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(QRD(requests[0], 1), "");
  EXPECT_EQ(QRD(requests[0], 4), "SERVER_UPTIME");
  EXPECT_EQ(QRD(requests[1], 1), "20261227");
  EXPECT_EQ(QRD(requests[2], 4), "ROUTING_LIST");  // servers rely on it
  EXPECT_EQ(QRD(requests[2], 10), "ORDER_NO");
  EXPECT_EQ(QRD(requests[2], 11), "ACTIVE");

  peer.SetRules({{"QRD", kMSH + "\rMSA|AA|{ID}"}});
  // Without an MFE the old 1000, 50 and LAB must not remain: the variables are reset to -1, 0 and
  // "".
  mfq.QueryOrderNumberBlock("DEFAULT", first, count, prefix);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(prefix, "");
}

TEST(MFQCreate, RowsNamesAndRefusals) {
  TDirectoryPeer peer({{"VALUESET_NAMES", kMSH + "\rMSA|AA|{ID}\rRDT|Allergies|0423451X\rRDT|Drugs|L"},
                       {"PROVIDERID", kStaff + "\rSTF|78|0555551H^^^AUSHICPR|JONES^AMY"},
                       {"PKI_KEY_NAME", kMSH + "\rMSA|AE|{ID}|||Refused"}});
  TMFQCreate mfq;
  std::vector<std::string> names;
  mfq.QueryValueSetNames("A", names);
  EXPECT_EQ(names, (std::vector<std::string>{"Allergies=0423451X", "Drugs=L"}));
  Ref<ISTFList> staff;
  mfq.QueryStaffByProviderIDs({"0423451X", "0555551H"}, mtORU_W, staff, "DEFAULT");
  ASSERT_EQ(staff->Count(), 2);
  EXPECT_EQ(staff->Get(1)->GetStaff_Name()->GetFamilyName(), "JONES");
  // Found without its leading zero; the next line finds the same entry by its STF-1.
  EXPECT_EQ(staff->IndexOf("555551H"), 1);
  EXPECT_EQ(staff->IndexOf("78"), 1);
  EXPECT_EQ(staff->IndexOf("0999999X"), -1);
  std::string number = "none";
  staff->GetProviderNumber("0423451X", number);
  EXPECT_EQ(number, "0423451X");
  // An AE reply raises, but the request has gone out and counts as the third.
  EXPECT_THROW(mfq.QueryStaffByPKIKeyName("key", mtSTF), std::exception);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(QRD(requests[0], 11), "A");
  EXPECT_EQ(QRD(requests[1], 8), "0423451X~0555551H");
  // mtORU_W leaves the status part empty and keeps the separator.
  EXPECT_EQ(QRD(requests[1], 11), "~LOCAL");

  peer.SetRules({{"QRD", kMSH + "\rMSA|AA|{ID}"}});
  names.clear();
  mfq.QueryValueSetNames("", names);
  EXPECT_TRUE(names.empty());
}

TEST(MFQCreate, MasterFileQueryIsBuiltNotSent) {
  TDirectoryPeer peer;
  TMFQCreate mfq;
  std::string text;
  mfq.BuildMasterFileQuery("AIP", text);
  // Only the text is made, so a caller has to send it.
  EXPECT_EQ(peer.Sends(), 0);
  EXPECT_EQ(SegmentFields(text, "MSH")[8], "MFQ^M05");
  EXPECT_EQ(QRD(text, 10), "AIP");
}

}  // namespace
}  // namespace qv
