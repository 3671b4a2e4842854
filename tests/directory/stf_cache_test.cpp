// The staff cache over a file of the test's own and the tests' MLLP
// directory peer: loading, indexing, adding and updating, fetching,
// refreshing, the routable checks and the completion of providers.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "directory/stf_cache.h"
#include "directory_peer.h"
#include "framework/framework.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "security/hl7_security.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs TSTFCache over a private STF file and, where requests matter, a TDirectoryPeer that answers
// by rules and records what it was asked. Records enter through WriteFile, Add or a fetch; the
// tests then compare the cache, the file and the recorded requests. The HL7 transport and the
// installed staff cache are shared beyond one test, so a test that replaces them puts the former
// ones back at its end. Most tests take their cache from Cache(), which keeps the hourly refresh
// from adding requests of its own.
const std::string kMSH = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M02|{ID}|P|2.3.1";
// Provider 0423451X: routable, one phone, one address.
const std::string kSmith =
    "STF|77|0423451X^^^AUSHICPR|SMITH^JOHN^^^DR^^L|Surgery|||||True^^Qv_ROUTABLE|(03)99991111|1 Main St^^Melbourne^VIC^3000";
// The counterpart of kSmith: its routable flag is 0, and it has neither phone nor address.
const std::string kJones = "STF|78|0555551H^^^AUSHICPR|JONES^AMY|Clinic|||||0^^Qv_ROUTABLE";

// Without staff the reply is a plain acceptance with no record, as for a number the directory does
// not hold. Several records can be passed at once, joined by a carriage return.
std::string Reply(const std::string& staff = "") {
  return kMSH + "\rMSA|AA|{ID}" + (staff.empty() ? "" : "\r" + staff);
}

Ref<ISTF> Record(const std::string& stf) {
  // The holder lends its header's separators for decoding and is gone when the lambda returns, so
  // the result is a segment made by NewSegment. Index 1 is the STF, as the MSH is segment 0.
  return As<ISTF>(THL7ComboBase::NewSegment("STF", [&] {
    THL7ComboBase holder;
    holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFR^M02|1|P|2.3.1\r" + stf + "\r");
    return holder.GetHL7Decoder().GetSegment(1);
  }()));
}

// A valid provider number for each n: six digits, location "0" and the
// check character that passes.
std::string ProviderNumber(int n) {
  // Adding 100000 keeps six digits for small n and makes the numbers distinct: n = 7 gives 100007.
  const std::string digits = std::to_string(100000 + n);
  // The check character is found by trial, so this helper follows IsValidProviderNumber and needs
  // no formula of its own.
  for (char check : std::string("YXWTLKJHFBA"))
    if (IsValidProviderNumber(digits + "0" + check)) return digits + "0" + check;
  // Reached only if no letter passes; an empty identifier then ends up in the record.
  return {};
}

class STFCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep runs at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("stf_cache_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "QvADLEdit.STF";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A cache whose hourly refresh is not due.
  Ref<TSTFCache> Cache() {
    auto cache = MakeRef<TSTFCache>(file_);
    // A new cache has a last refresh of 0.0, which makes a refresh due; its background requests
    // would upset the request counts.
    cache->SetLastRefresh(Now());
    return cache;
  }
  // Binary mode keeps the carriage returns as written, and the temporary stream closes at the end
  // of the statement, so a cache made next reads the whole file.
  void WriteFile(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string ReadFile() {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Count(const std::vector<std::string>& requests, const std::string& needle) {
    int n = 0;
    // Counts requests that contain the text, not occurrences: two hits in one request add 1.
    for (const auto& r : requests) n += r.find(needle) != std::string::npos;
    return n;
  }
  fs::path dir_, file_;
};

TEST_F(STFCacheTest, FreshProcessFetchesAndSchedulesAFullRefresh) {
  TDirectoryPeer peer({{"PROVIDERID", Reply()}, {"MFQ^M02", Reply(kSmith)}});
  // Made without the Cache() helper on purpose, so that the refresh is due.
  auto cache = MakeRef<TSTFCache>(file_);
  // False means there was no file to load. A file that cannot be read still gives true, as the
  // corrupt file test shows.
  EXPECT_FALSE(cache->EnsureLoaded());
  EXPECT_EQ(cache->Count(), 0);
  EXPECT_EQ(cache->LastRefresh(), 0.0);
  Ref<ISTF> found;
  // One fetch does three things checked below: it returns the record, puts it in the cache and
  // writes it to the file.
  ASSERT_TRUE(cache->FindOrFetch("0423451X", "UPIN", found, true));
  EXPECT_EQ(found->GetStaff_Name()->GetFamilyName(), "SMITH");
  EXPECT_EQ(cache->Count(), 1);
  EXPECT_TRUE(cache->Contains("0423451X"));
  EXPECT_NE(ReadFile().find("SMITH^JOHN"), std::string::npos);
  // The full refresh runs in the background and ends by itself.
  for (int i = 0; i < 200 && (cache->RefreshPending() || cache->LastRefresh() == 0.0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // The wait above gives up after 200 turns of 25 ms, five seconds, so a refresh that never ends
  // fails here instead of hanging the run.
  EXPECT_FALSE(cache->RefreshPending());
  EXPECT_GT(cache->LastRefresh(), 0.0);
  const auto requests = peer.Requests();
  EXPECT_EQ(Count(requests, "~MASTER"), 1) << "fetched from the master directory";
  // One cached record fits in one chunk, so the refresh needs one request at most; none is
  // accepted too.
  EXPECT_LE(Count(requests, "PROVIDERID"), 1);
}

TEST_F(STFCacheTest, CachedProviderIsFoundByItsShortNumberWithTheServerDown) {
  auto cache = Cache();
  {
    TDirectoryPeer peer({{"MFQ^M02", Reply(kSmith)}});
    Ref<ISTF> found;
    ASSERT_TRUE(cache->FindOrFetch("0423451X", "UPIN", found, false));
  }
  // With no transport installed a request has nowhere to go, so the hit below must come from the
  // cache.
  Ref<IHL7ComboTransport> saved = SetHL7ComboTransport(nullptr);
  Ref<ISTF> found;
  // The stored number is 0423451X; the look-up has to bring the short form to eight characters
  // before comparing.
  EXPECT_TRUE(cache->FindOrFetch("423451X", "UPIN", found, false));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetStaff_Name()->GetGivenName(), "JOHN");
  // A standalone copy: changing it leaves the cache alone.
  found->GetStaff_Name()->SetFamilyName("CHANGED");
  EXPECT_EQ(cache->GetSTF(0)->GetStaff_Name()->GetFamilyName(), "SMITH");
  // State 0 is the routable one. The short lower-case number is accepted here as well.
  EXPECT_EQ(cache->GetRoutableState("423451x"), 0);
  SetHL7ComboTransport(saved);
}

TEST_F(STFCacheTest, UpdatesInPlaceAndDropsDuplicates) {
  // Two stored records of the same provider number, and a long identifier.
  WriteFile(kMSH + "\r" + kSmith + "\rSTF|99|0423451X^^^AUSHICPR|SMYTHE^JON\r" + kJones + "\r");
  auto cache = Cache();
  EXPECT_TRUE(cache->EnsureLoaded());
  // Loading keeps both records of 0423451X; only an add or update of that number merges them.
  EXPECT_EQ(cache->Count(), 3);
  // The number matches two records: the first is replaced in place and the second dropped, so 3
  // becomes 2.
  cache->Add(Record("STF|77|0423451X^^^AUSHICPR|SMITH^JONATHAN"));
  ASSERT_EQ(cache->Count(), 2);
  Ref<ISTF> found;
  ASSERT_TRUE(cache->FindOrFetch("0423451X", "", found, false));
  EXPECT_EQ(found->GetStaff_Name()->GetGivenName(), "JONATHAN");
  EXPECT_TRUE(cache->Contains("0555551H"));
  std::vector<std::string> names;
  cache->ListNames(names);
  // The updated record keeps its place ahead of Jones, and names are listed given name first.
  EXPECT_EQ(names, (std::vector<std::string>{"JONATHAN SMITH", "AMY JONES"}));

  // Reloading reads what was written.
  auto again = Cache();
  // Two rather than the three written at the start, because the add rewrote the file.
  EXPECT_EQ(again->Count(), 2);

  // A failing add leaves the cache and its file as they were.
  const std::string before = ReadFile();
  // A null record is the failing input; neither the count nor one byte of the file may change.
  again->Add(Ref<ISTF>());
  EXPECT_EQ(again->Count(), 2);
  EXPECT_EQ(ReadFile(), before);
}

TEST_F(STFCacheTest, CorruptFileGivesAnEmptyCache) {
  WriteFile("\x01\x02 not a message \xff");
  Ref<IebLog> log = GetFramework()->GetLog();
  const int32_t level = log->GetLevel();
  // Raised so that the message is logged whatever level was in force.
  log->SetLevel(9);
  auto cache = Cache();
  // True although nothing in the file was usable: the file existed, and the cache starts empty.
  EXPECT_TRUE(cache->EnsureLoaded());
  EXPECT_EQ(cache->Count(), 0);
  // The log writes in the background.
  const std::string line =
      "TSTFCache.LoadFromFile(" + file_.string() + ") failed. Starting again with fresh STF Cache.";
  bool logged = false;
  for (int i = 0; i < 200 && !logged; ++i) {
    logged = log->GetLogContents().find(line) != std::string::npos;
    if (!logged) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Put back before the check, so later tests log at their usual level.
  log->SetLevel(level);
  EXPECT_TRUE(logged);
  cache->Add(Record(kJones));
  // A second cache reads the file afresh, which shows that the add replaced the unreadable
  // contents.
  EXPECT_EQ(Cache()->Count(), 1);
}

TEST_F(STFCacheTest, FullRefreshAsksInChunksOf500) {
  std::string text = kMSH + "\r";
  for (int i = 0; i < 1200; ++i)
    text += "STF|" + std::to_string(i) + "|" + ProviderNumber(i) + "^^^AUSHICPR|NAME" + std::to_string(i) + "\r";
  WriteFile(text);
  TDirectoryPeer peer({{"PROVIDERID", Reply()}});
  auto cache = Cache();
  // Counting first makes sure the file is loaded, so the refresh has 1200 numbers to ask for.
  ASSERT_EQ(cache->Count(), 1200);
  cache->RefreshAll();
  const auto requests = peer.Requests();
  // 1200 numbers make chunks of 500, 500 and 200.
  ASSERT_EQ(requests.size(), 3u);
  auto ids = [](const std::string& r) {
    // QRD-8 holds the numbers joined by tildes, so a request for 500 has 499 of them; hence the 1
    // added.
    const std::string f = SegmentFields(r, "QRD")[8];
    return std::count(f.begin(), f.end(), '~') + 1;
  };
  EXPECT_EQ(ids(requests[0]), 500);
  EXPECT_EQ(ids(requests[1]), 500);
  EXPECT_EQ(ids(requests[2]), 200);
  // The replies held no records, and that must not remove the cached ones.
  EXPECT_EQ(cache->Count(), 1200);
}

TEST_F(STFCacheTest, RoutableChecks) {
  TDirectoryPeer peer({{"0423451X", Reply(kSmith)}, {"0555551H", Reply(kJones)}, {"MFQ^M02", Reply()}});
  auto cache = Cache();
  EXPECT_TRUE(cache->IsSTFRoutable(Record(kSmith)));
  EXPECT_FALSE(cache->IsSTFRoutable(Record(kJones)));
  // A repetition with another name is passed over, and 1 counts as true just like True.
  EXPECT_TRUE(cache->IsSTFRoutable(Record("STF|1||||||||x^^OTHER~1^^Qv_ROUTABLE")));
  // The first Qv_ROUTABLE repetition decides: its empty value is not overruled by the True that
  // follows.
  EXPECT_FALSE(cache->IsSTFRoutable(Record("STF|1||||||||^^Qv_ROUTABLE~True^^Qv_ROUTABLE")));
  EXPECT_TRUE(cache->IsRoutableID("423451x"));
  EXPECT_FALSE(cache->IsRoutableID("0555551H"));
  // State 1 covers a number the directory does not know. The repeated call must be answered from
  // memory, which the request count below confirms.
  EXPECT_EQ(cache->GetRoutableState("2000020F"), 1);
  EXPECT_EQ(cache->GetRoutableState("2000020F"), 1);
  EXPECT_EQ(cache->GetRoutableState(""), 1);
  EXPECT_EQ(cache->GetRoutableState("0000000Y"), 1);
  EXPECT_EQ(Count(peer.Requests(), "2000020F"), 1) << "an unknown number is asked once in 30 minutes";
  // A server failure is an error state.
  peer.SetRules({{"MFQ", kMSH + "\rMSA|AE|{ID}|||||Down"}});
  // A number not asked for before, since a remembered answer would hide the failure. State 2 keeps
  // "could not ask" apart from "not routable".
  EXPECT_EQ(cache->GetRoutableState("3000030X"), 2);
}

TEST_F(STFCacheTest, PrefetchCountsWhatIsThereAndWhatArrives) {
  TDirectoryPeer peer({{"PROVIDERID", Reply(kJones)}});
  WriteFile(kMSH + "\r" + kSmith + "\r");
  auto cache = Cache();
  // The 2 is Smith, already cached under the padded number, plus Jones, who arrives. The empty and
  // the unknown number are neither counted nor asked for.
  EXPECT_EQ(cache->PrefetchIDs({"423451X", "", "0000000Y", "0555551H"}), 2);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(SegmentFields(requests[0], "QRD")[8], "0555551H");
  EXPECT_EQ(cache->Count(), 2);
}

TEST_F(STFCacheTest, CompletesProvidersOfAnOutgoingMessage) {
  WriteFile(kMSH + "\r" + kSmith + "\r");
  auto cache = Cache();
  Ref<ISTFCache> saved = GetSTFCache();
  // CompleteMessage is given no cache, so it has to find this one as the installed cache.
  SetSTFCache(cache);
  THL7ComboBase message;
  // A segment with values at field numbers.
  auto seg = [](std::string name, std::map<int, std::string> fields) {
    const int last = fields.rbegin()->first;
    // Indexing creates the missing fields as empty text, which is why the map is taken by value:
    // {1, 7} gives a value, five empty fields and a value. The map must not be empty, as rbegin is
    // read first.
    for (int i = 1; i <= last; ++i) name += "|" + fields[i];
    return name + "\r";
  };
  const std::string id = "0423451X";
  message.SetMessageText("MSH|^~\\&|A|B|||20261228||ORM^O01|1|P|2.3.1\r" +
                         seg("PV1", {{1, "1"}, {7, id}, {8, id}, {9, id}, {17, id}}) + seg("ORC", {{1, "NW"}, {12, id + "~" + id}}) +
                         seg("OBR", {{1, "1"}, {16, id}, {28, id}}) + seg("PRD", {{1, "RP"}, {7, "L123^^^L~" + id}}));
  // Despite its name, down keeps the transport that was installed before; it goes back in at the
  // end. Until then the names can come only from the cache.
  Ref<IHL7ComboTransport> down = SetHL7ComboTransport(nullptr);
  TCompleteXCNFromSTF::CompleteMessage(&message.GetHL7Decoder());
  TCompleteXCNFromSTF::CompleteMessage(&message.GetHL7Decoder());
  THL7MsgTranslator& t = message.GetHL7Decoder();
  Ref<IPV1> pv1 = As<IPV1>(t.GetSegment(1));
  for (const Ref<IHL7XCN>& x : {pv1->GetAttending_Doctor(0), pv1->GetReferring_Doctor(0), pv1->GetConsulting_Doctor(0),
                                pv1->GetAdmitting_Doctor(0), As<IORC>(t.GetSegment(2))->GetOrdering_Provider(),
                                As<IOBR>(t.GetSegment(3))->GetOrdering_Provider(0),
                                As<IOBR>(t.GetSegment(3))->GetResult_Copies_To(0)})
    EXPECT_EQ(x->GetFamilyName(), "SMITH");
  // ORC-12 repeated: every repetition is completed.
  const std::string text = message.GetMessageText();
  // The leading carriage return matches ORC only at the start of a segment; the 1 added below
  // skips it.
  const size_t orc = text.find("\rORC|");
  const std::string orc12 = SegmentFields(text.substr(orc + 1), "ORC").at(12);
  const size_t tilde = orc12.find('~');
  EXPECT_NE(tilde, std::string::npos) << orc12;
  EXPECT_NE(orc12.find("SMITH"), std::string::npos) << orc12;
  EXPECT_EQ(orc12.substr(0, tilde), orc12.substr(tilde + 1));
  Ref<IPRD> prd = As<IPRD>(t.GetSegment(4));
  // PRD-7 starts with the local identifier L123, so the provider number has to be found in the
  // second repetition.
  EXPECT_EQ(prd->GetProvider_Name(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(prd->GetProvider_Communication_InformationCount(), 1) << "held over: completing twice adds nothing";
  EXPECT_EQ(prd->GetProvider_AddressCount(), 1);

  // The fixer completes from the cache when asked; the display shows the details.
  Ref<IHL7XCN> bare = MakeRef<TDefaultXCN>();
  bare->SetIDNumber("423451x");
  // With true as the last argument the short number is fixed and the name then filled in from the
  // installed cache.
  FixXCN(bare, "L", true);
  EXPECT_EQ(bare->GetFamilyName(), "SMITH");
  EXPECT_EQ(XCNToDisplayText(bare, false, true, false, true, true), "Dr John Smith (0423451X Surgery)");
  SetHL7ComboTransport(down);
  SetSTFCache(saved);
}

// Forwards to the peer, but holds each request until the test lets it go.
class THeldTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  explicit THeldTransport(Ref<IHL7ComboTransport> Next) : next_(std::move(Next)) {}
  // Announces the request, then sleeps until Release. Once released_ is set it stays set, so later
  // requests pass straight through.
  std::string SendHL7(const std::string& Text, THL7MessageType Type, const std::string& Server) override {
    {
      std::unique_lock<std::mutex> g(lock_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(g, [this] { return released_; });
    }
    // Sent after the lock is given up, so a slow answer cannot block WaitForRequest or Release.
    return next_->SendHL7(Text, Type, Server);
  }
  void WaitForRequest() {
    std::unique_lock<std::mutex> g(lock_);
    // waiting_ never goes down, so a request that arrived before this call counts too and no
    // wake-up is lost.
    changed_.wait(g, [this] { return waiting_ > 0; });
  }
  void Release() {
    std::lock_guard<std::mutex> g(lock_);
    // Set under the lock, so a sender cannot miss it between testing the condition and going to
    // sleep.
    released_ = true;
    changed_.notify_all();
  }

 private:
  Ref<IHL7ComboTransport> next_;
  std::mutex lock_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool released_ = false;
};

TEST_F(STFCacheTest, LookUpsGoOnWhileAPRDWaitsForTheServer) {
  WriteFile(kMSH + "\r" + kSmith + "\r");
  TDirectoryPeer peer({{"MFQ^M02", Reply(kJones)}});
  auto held = MakeRef<THeldTransport>(peer.transport);
  Ref<IHL7ComboTransport> saved = SetHL7ComboTransport(held);
  auto cache = Cache();
  // Loads the file now, so the later look-up measures waiting for the server and not loading.
  ASSERT_TRUE(cache->Contains("0423451X"));
  THL7ComboBase message;
  message.SetMessageText("MSH|^~\\&|A|B|||20261228||REF^I12|1|P|2.3.1\rPRD|RP||||||0555551H\r");
  Ref<IPRD> prd = As<IPRD>(message.GetHL7Decoder().GetSegment(1));
  // Needs a thread of its own because CompletePRD stays blocked in SendHL7 until Release. The
  // captured cache and prd outlive it, as it is joined below.
  std::thread completing([&] { cache->CompletePRD(prd); });
  // Without this the look-up could finish before the request was even sent, and would prove
  // nothing.
  held->WaitForRequest();
  // While the server has not answered, another thread's look-up is served.
  auto lookUp = std::async(std::launch::async, [&] { return cache->Contains("0423451X"); });
  // The limit turns a look-up that is blocked into a failure instead of a deadlock, since Release
  // comes only afterwards.
  const bool answered = lookUp.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  held->Release();
  completing.join();
  EXPECT_TRUE(answered) << "the look-up waited for the server";
  EXPECT_TRUE(lookUp.get());
  // Read only after the join, when the other thread has finished with the PRD.
  EXPECT_EQ(prd->GetProvider_Name(0)->GetFamilyName(), "JONES");
  SetHL7ComboTransport(saved);
}

// Completing a referral's provider merges the directory's numbers into the
// PRD's: each number the PRD lacks is added, an HL7 2.3.1 number held in
// XTN-1 alone (the directory's own form) counting by its digits.
TEST_F(STFCacheTest, CompletingAPRDAddsEveryNumberItLacks) {
  WriteFile(kMSH + "\r" + kSmith + "\r");
  auto cache = Cache();
  Ref<IHL7ComboTransport> down = SetHL7ComboTransport(nullptr);
  struct Case {
    const char* held;
    std::vector<std::string> after;
  } cases[] = {{"", {"(03)99991111"}},
               {"(03)88880000", {"(03)88880000", "(03)99991111"}},
               {"(03)99991111", {"(03)99991111"}}};
  for (const Case& c : cases) {
    THL7ComboBase message;
    // The held number lands in PRD-5 and the provider number in PRD-7.
    message.SetMessageText("MSH|^~\\&|A|B|||20261228||REF^I12|1|P|2.3.1\rPRD|RP||||" + std::string(c.held) +
                           "||0423451X\r");
    Ref<IPRD> prd = As<IPRD>(message.GetHL7Decoder().GetSegment(1));
    cache->CompletePRD(prd);
    std::vector<std::string> after;
    for (int i = 0; i < prd->GetProvider_Communication_InformationCount(); ++i)
      after.push_back(XTNToDisplayText(prd->GetProvider_Communication_Information(i)));
    // The order counts: a number already held stays first and the directory's is added behind it.
    EXPECT_EQ(after, c.after) << c.held;
  }
  SetHL7ComboTransport(down);
}

TEST_F(STFCacheTest, PRDAsksForTheProviderNumberItFound) {
  TDirectoryPeer peer({{"MFQ^M02", Reply(kJones)}});
  auto cache = Cache();
  THL7ComboBase message;
  message.SetMessageText("MSH|^~\\&|A|B|||20261228||REF^I12|1|P|2.3.1\rPRD|RP||||||L123^^^L~0555551H\r");
  Ref<IPRD> prd = As<IPRD>(message.GetHL7Decoder().GetSegment(1));
  cache->CompletePRD(prd);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // L123 is a local identifier and must not be sent; only the valid provider number is asked for.
  EXPECT_EQ(SegmentFields(requests[0], "QRD")[8], "0555551H");
  EXPECT_EQ(prd->GetProvider_Name(0)->GetFamilyName(), "JONES");
}

TEST_F(STFCacheTest, AListingsDoctorsAreAskedForByProviderNumber) {
  TDirectoryPeer peer({{"MFQ^M02", Reply(kSmith + "\r" + kJones)}});
  auto cache = Cache();
  THL7ComboBase message;
  message.SetMessageText("MSH|^~\\&|A|B|||20261228||MFN^M01|1|P|2.3.1\rZDL|1|||||||||0423451X~0555551H\r");
  cache->RefreshZDLDoctors(As<IZDL>(message.GetHL7Decoder().GetSegment(1)));
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Both doctors go into one request, each number with its type, unlike the bare number a PRD
  // sends.
  EXPECT_EQ(SegmentFields(requests[0], "QRD")[8], "0423451X=UPIN~0555551H=UPIN");
  EXPECT_EQ(cache->Count(), 2);
}

TEST(STFCacheInstalled, TheLibraryInstallsTheCache) {
  // The cast gives null both for no cache and for one of another type. Nothing here installs one,
  // so the test relies on the others putting back what they replaced.
  EXPECT_NE(dynamic_cast<TSTFCache*>(GetSTFCache().get()), nullptr);
}

}  // namespace
}  // namespace qv
