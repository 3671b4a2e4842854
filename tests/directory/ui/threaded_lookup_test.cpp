// The threaded look-up and the editing model's finders, against the
// recording HTTP peer on 127.0.0.1 as the DEFAULT server; completions are
// handled by the Qt event loop of the test's thread.
#include "directory/ui/threaded_lookup_module.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "directory/stf_cache.h"
#include "directory/ui/hl7_finders.h"
#include "messaging/hl7_request_jobs.h"
#include "framework/thread_report.h"
#include "hl7/hl7_datetime.h"
#include "messaging/messaging_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Replies in the peer's escaped form.
const std::string kHead = "MSH|^~\\\\&|SRV|FAC|||20261228||ACK|1|P|2.3.1\\rMSA|AA|1\\r";
// Has no segment terminator, so a test adds "\\r" in a peer rule or a real "\r" in a message
// parsed here. The number 0423451X is the first component of STF-2, the key by which the tests
// look this provider up.
const std::string kSmithSTF = "STF|77|0423451X^^^AUSHICPR|SMITH^JOHN^^^DR^^L|Surgery";
const std::string kPID1 = "PID|1||111^^^QV||SMITH^ANN||19700101|F";
const std::string kPID2 = "PID|2||222^^^QV||SMITH^BOB||19650202|M";

// Ends its segments with real carriage returns, unlike the peer's rules, because this text is
// handed straight to SendQuery. The tag lands in QRD-4, where a rule such as "body:ALPHA" finds it
// and picks the reply.
std::string Query(const std::string& tag) {
  return "MSH|^~\\&|A|B|||20261228||MFQ^M01|1|P|2.3.1\rQRD|20261228|R|I|" + tag + "\r";
}

// Completions reach the test through the Qt event loop, so a plain sleep would never see them;
// each round handles pending events first. With 500 rounds of a 10 ms sleep it waits at least five
// seconds before giving up. The condition is asked once more at the end, so one that comes true in
// the last round still counts.
template <class Fn>
bool PumpUntil(Fn done, int rounds = 500) {
  for (int i = 0; i < rounds && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A requester that takes its reply when told.
class TRequester : public TebInterfacedObject, public ISigClient {
 public:
  // The module is given a raw pointer to the requester, so the object withdraws its requests
  // before it dies.
  ~TRequester() override { GetThreadedLookupModule()->Cancel(this); }
  void SignalFired(const std::string&, const Ref<ISignalServer>&) override {
    ++fired;
    std::string reply;
    // With take false the signal is still counted but the reply stays stored in the module, which
    // is the state that the Cancel check needs.
    if (take && GetThreadedLookupModule()->TakeResponse(this, reply)) replies.push_back(reply);
  }
  bool take = true;
  int fired = 0;
  std::vector<std::string> replies;
};

class TLogRecorder : public IThreadReport {
 public:
  void LogMessage(int32_t, std::string_view caption, std::string_view text) override {
    // The same mutex guards Has, so a report from another thread cannot change the vector while
    // the test walks it.
    std::lock_guard<std::mutex> g(lock);
    lines.push_back(std::string(caption) + ": " + std::string(text));
  }
  void LogValue(int32_t, std::string_view, int64_t) override {}
  void LogException(const std::exception& e) override {
    std::lock_guard<std::mutex> g(lock);
    lines.push_back(std::string("exception: ") + e.what());
  }
  void ShowGlyph(std::string_view, int32_t, int32_t) override {}
  void ShowText(std::string_view, int32_t) override {}
  bool Has(const std::string& needle) {
    std::lock_guard<std::mutex> g(lock);
    for (const auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
  std::mutex lock;
  std::vector<std::string> lines;
};

// Swaps the process-wide STF cache and thread report for its own during a test and puts the saved
// ones back afterwards. A test added here can therefore fill the cache and read the log without
// touching what other tests see.
class ThreadedLookup : public test::DefaultPeerTest {
 protected:
  ThreadedLookup() : DefaultPeerTest("threaded_lookup") {}
  void SetUp() override {
    DefaultPeerTest::SetUp();
    // Process ID and test name together keep parallel runs and neighbouring tests in separate
    // directories; the removal below clears what an earlier run with the same process ID may have
    // left.
    cacheDir_ = fs::temp_directory_path() / ("threaded_lookup_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(cacheDir_);
    fs::create_directories(cacheDir_);
    cacheFile_ = cacheDir_ / "QvADLEdit.STF";
    cache_ = MakeRef<TSTFCache>(cacheFile_);
    cache_->SetLastRefresh(Now());
    savedCache_ = GetSTFCache();
    SetSTFCache(cache_);
    log_ = std::make_shared<TLogRecorder>();
    savedLog_ = SetThreadReport(log_);
  }
  // The order matters: running jobs may still use the peer, the cache and the log, so they are
  // waited for first. The globals are restored before the fixture drops its cache and removes the
  // directory that holds the cache file.
  void TearDown() override {
    // Every job is done before the peer goes.
    PumpUntil([] { return !GetThreadedLookupModule()->HL7InThread().IsBusy(); });
    SetThreadReport(savedLog_);
    SetSTFCache(savedCache_);
    cache_ = nullptr;
    fs::remove_all(cacheDir_);
    DefaultPeerTest::TearDown();
  }
  // The requests to the server that carry the text (the client may send
  // others of its own, such as a check that the server is there).
  std::vector<std::string> Bodies(const std::string& needle) {
    // Searches the peer's whole record, so the tests compare the count before and after a step
    // instead of expecting an absolute number.
    std::vector<std::string> found;
    for (const auto& r : peer_->Requests())
      if (r.Body.find(needle) != std::string::npos) found.push_back(r.Body);
    return found;
  }
  // False means that the worker was still busy when the wait ran out, which is why callers assert
  // it before they look at replies.
  static bool Idle() {
    return PumpUntil([] { return !GetThreadedLookupModule()->HL7InThread().IsBusy(); });
  }
  std::string ReadCacheFile() {
    std::ifstream in(cacheFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path cacheDir_, cacheFile_;
  Ref<TSTFCache> cache_;
  Ref<ISTFCache> savedCache_;
  std::shared_ptr<TLogRecorder> log_;
  std::shared_ptr<IThreadReport> savedLog_;
};

TEST_F(ThreadedLookup, TheLibraryInstallsTheModuleAndTheFinders) {
  // Both sides are cast to the same interface because pointers to different bases of one object
  // may differ in address.
  EXPECT_EQ(static_cast<IThreadedLookup*>(GetThreadedLookup().get()),
            static_cast<IThreadedLookup*>(GetThreadedLookupModule().get()));
  EXPECT_TRUE(dynamic_cast<THL7PatientFinder*>(NewPatientFinder().get()));
  EXPECT_TRUE(dynamic_cast<THL7ProviderFinder*>(NewProviderFinder().get()));
}

TEST_F(ThreadedLookup, RequestersTakeOnlyTheirOwnRepliesAndCancelDropsAStoredOne) {
  // The first request is answered after the second.
  peer_->SetRules({"body:ALPHA|200|application/hl7|300|" + kHead + "NTE|1||alpha\\r",
                   "body:BETA|200|application/hl7|0|" + kHead + "NTE|1||beta\\r",
                   "body:GAMMA|200|application/hl7|0|" + kHead + "NTE|1||gamma\\r"});
  Ref<IThreadedLookup> lookup = GetThreadedLookup();
  auto a = MakeRef<TRequester>();
  auto b = MakeRef<TRequester>();
  // The rule for ALPHA holds its answer back by 300 and BETA's by 0, so a module that matched
  // replies to requesters by order of arrival would swap them.
  lookup->SendQuery(a.get(), Query("ALPHA"), false);
  lookup->SendQuery(b.get(), Query("BETA"), false);
  ASSERT_TRUE(Idle());
  ASSERT_EQ(a->replies.size(), 1u);
  ASSERT_EQ(b->replies.size(), 1u);
  EXPECT_NE(a->replies[0].find("alpha"), std::string::npos);
  EXPECT_NE(b->replies[0].find("beta"), std::string::npos);
  // SignalFired has already taken the reply, and a reply can be taken once: the second attempt
  // returns false and leaves the string empty.
  std::string none;
  EXPECT_FALSE(lookup->TakeResponse(a.get(), none));
  EXPECT_TRUE(none.empty());

  // A reply nobody took yet is dropped by Cancel.
  auto c = MakeRef<TRequester>();
  c->take = false;
  lookup->SendQuery(c.get(), Query("GAMMA"), false);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(c->fired, 1);
  EXPECT_EQ(GetThreadedLookupModule()->StoredReplies(), 1u);
  GetThreadedLookupModule()->Cancel(c.get());
  EXPECT_EQ(GetThreadedLookupModule()->StoredReplies(), 0u);
  EXPECT_FALSE(lookup->TakeResponse(c.get(), none));
}

TEST_F(ThreadedLookup, ALateReplyReachesNobodyAndAFailedJobSignalsNobody) {
  peer_->SetRules({"body:LATE|200|application/hl7|300|" + kHead});
  // The requester dies while its request is out; the reply is kept nowhere.
  {
    auto gone = MakeRef<TRequester>();
    GetThreadedLookup()->SendQuery(gone.get(), Query("LATE"), false);
  }
  auto later = MakeRef<TRequester>();  // may take the same address
  GetThreadedLookup()->SendQuery(later.get(), Query("LATE"), false);
  // Cancelling by hand keeps the object alive, so its signal count can still be read after the
  // reply has had time to arrive.
  GetThreadedLookupModule()->Cancel(later.get());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(later->fired, 0);
  EXPECT_EQ(GetThreadedLookupModule()->StoredReplies(), 0u);

  // With the server gone the exchange fails.
  peer_.reset();
  auto a = MakeRef<TRequester>();
  GetThreadedLookup()->SendQuery(a.get(), Query("FAIL"), false);
  ASSERT_TRUE(Idle());
  // A failure is not signalled to the requester; it shows in GetLastError, and no empty reply is
  // stored for it.
  EXPECT_EQ(a->fired, 0);
  EXPECT_EQ(GetThreadedLookupModule()->StoredReplies(), 0u);
  EXPECT_FALSE(GetThreadedLookupModule()->HL7InThread().GetLastError().empty());
}

TEST_F(ThreadedLookup, ACachedProviderIsReportedAtOnceWithoutARequest) {
  // Segment 1 is the STF, after the MSH at 0. The holder dies when the lambda returns, so the
  // cache receives a segment made by NewSegment and not the holder's own.
  cache_->Add(As<ISTF>([] {
    THL7ComboBase holder;
    holder.SetMessageText("MSH|^~\\&|A|B|||20261228||MFR^M02|1|P|2.3.1\r" + kSmithSTF + "\r");
    return THL7ComboBase::NewSegment("STF", holder.GetHL7Decoder().GetSegment(1));
  }()));
  // Taken after Add, which may itself write the file, so that later differences could come from
  // the look-up alone. The write time also catches a rewrite with identical content.
  const std::string file = ReadCacheFile();
  const auto written = fs::last_write_time(cacheFile_);
  const size_t requests = peer_->Requests().size();
  Ref<IHL7ProviderFinder> finder = NewProviderFinder();
  Ref<IHL7XCN> found;
  finder->SetOnFound([&](const Ref<IHL7XCN>& xcn) { found = xcn; });
  finder->FindProvider("0423451X", true);
  ASSERT_TRUE(found) << "before FindProvider returns";
  EXPECT_EQ(found->GetIDNumber(), "0423451X");
  EXPECT_EQ(found->GetFamilyName(), "SMITH");
  EXPECT_EQ(peer_->Requests().size(), requests);
  EXPECT_EQ(ReadCacheFile(), file);
  EXPECT_EQ(fs::last_write_time(cacheFile_), written);
}

TEST_F(ThreadedLookup, AnUncachedProviderIsAskedForAddedToTheCacheAndReported) {
  for (bool asynchronous : {true, false}) {
    SCOPED_TRACE(asynchronous ? "in the background" : "on the caller's thread");
    // Without this the second pass would find the provider that the first one cached and send no
    // request.
    cache_->Clear();
    peer_->SetRules({"body:MFQ^M02|200|application/hl7|0|" + kHead + kSmithSTF + "\\r"});
    const size_t before = Bodies("MFQ^M02").size();
    Ref<IHL7ProviderFinder> finder = NewProviderFinder();
    Ref<IHL7XCN> found;
    finder->SetOnFound([&](const Ref<IHL7XCN>& xcn) { found = xcn; });
    finder->FindProvider("0423451X", asynchronous);
    if (asynchronous) {
      // The reply is handled in the event loop, which has not run since FindProvider returned, so
      // nothing can be reported yet.
      EXPECT_FALSE(found);
      ASSERT_TRUE(Idle());
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetIDNumber(), "0423451X");
    EXPECT_TRUE(cache_->Contains("0423451X"));
    EXPECT_NE(ReadCacheFile().find("0423451X"), std::string::npos);
    auto requests = Bodies("MFQ^M02");
    ASSERT_EQ(requests.size(), before + 1);
    THL7ComboBase sent;
    sent.SetMessageText(requests.back());
    // The QRD follows the MSH, hence index 1. The number must go out twice, as the subject filter
    // and as the query ID.
    Ref<IQRD> qrd = As<IQRD>(sent.GetHL7Decoder().GetSegment(1));
    EXPECT_EQ(qrd->GetWho_Subject_Filter(0)->GetIDNumber(), "0423451X");
    EXPECT_EQ(qrd->GetQuery_ID(), "0423451X");
  }

  // A reply of two STFs reports nobody.
  cache_->Clear();
  peer_->SetRules({"body:MFQ^M02|200|application/hl7|0|" + kHead + kSmithSTF + "\\r" + kSmithSTF + "\\r"});
  Ref<IHL7ProviderFinder> finder = NewProviderFinder();
  int reports = 0;
  finder->SetOnFound([&](const Ref<IHL7XCN>&) { ++reports; });
  finder->FindProvider("0423451X", true);
  ASSERT_TRUE(Idle());
  // Two STFs make the answer ambiguous even when they are identical, so the finder neither reports
  // nor caches one.
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(cache_->Contains("0423451X"));
}

TEST_F(ThreadedLookup, APatientFinderTakesOneSearchUntilReset) {
  peer_->SetRules({"body:QRY^A19|200|application/hl7|0|" + kHead + kPID1 + "\\r" + kPID2 + "\\r"});
  Ref<IHL7PatientFinder> finder = NewPatientFinder();
  int found = 0;
  Ref<IPID> pid;
  finder->SetOnFound([&](const Ref<IPID>& p) {
    ++found;
    pid = p;
  });
  const size_t before = Bodies("QRY^A19").size();
  finder->Find("SMITH", "ANN", "19700101");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(found, 0) << "two patients fire nothing";
  EXPECT_TRUE(log_->Has("This is Patients we found but > 1"));
  ASSERT_EQ(Bodies("QRY^A19").size(), before + 1);
  const std::string body = Bodies("QRY^A19").back();
  EXPECT_NE(body.find("SMITH"), std::string::npos);
  EXPECT_NE(body.find("19700101"), std::string::npos);

  // Blocked: a second search sends nothing.
  peer_->SetRules({"body:QRY^A19|200|application/hl7|0|" + kHead + kPID1 + "\\r"});
  // The rule now offers a single patient, so had this search gone out, found would rise to 1. The
  // block holds although the first search ended without a report.
  finder->Find("SMITH", "ANN", "19700101");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Bodies("QRY^A19").size(), before + 1);
  EXPECT_EQ(found, 0);

  finder->Reset();
  finder->Find("SMITH", "ANN", "19700101");
  // Waits for the report itself, which is the end of the path from Find through the reply to the
  // callback.
  ASSERT_TRUE(PumpUntil([&] { return found == 1; }));
  EXPECT_EQ(pid->GetPatient_Name(0)->GetGivenName(), "ANN");
}

}  // namespace
}  // namespace qv
