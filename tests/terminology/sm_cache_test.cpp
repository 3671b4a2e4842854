// The terminology cache and its stored replies over the test peer: what is
// answered from memory, from ".smc" files and from the server (the peer's
// transport counts the requests), the version check that drops stale
// replies, trees, background searches reporting to a window on the test's
// own thread, and canonical forms compared item by item and through GELLO.
#include "terminology/sm_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "config/config_test_support.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_tuple.h"
#include "hl7/hl7dt_error_of.h"
#include "hl7/comma_text.h"
#include "terminology/sm_canonical.h"
#include "terminology/sm_file_cache.h"
#include "terminology/terminology_peer.h"
#include "util/encoders.h"
#include "util/safe_file_writer.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

// The GUI thread of these tests is the test's own: posts and calls queue up
// until Pump runs them here.
class TTestGuiThread {
 public:
  TTestGuiThread() {
    TGuiThreadServices s;
    s.AllocateWindow = [this](TWindowProc proc) { return std::make_unique<TWindow>(*this, std::move(proc)); };
    s.RunOnGuiThread = [this](std::function<void()> call) { Queue(std::move(call)); };
    old_ = SetGuiThreadServices(std::move(s));
  }
  ~TTestGuiThread() { SetGuiThreadServices(old_); }

  // Runs what is queued until Done holds (false after 20 seconds).
  bool Pump(const std::function<bool()>& Done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Done()) {
      std::function<void()> call;
      {
        std::unique_lock<std::mutex> g(lock_);
        if (!ready_.wait_until(g, until, [&] { return !calls_.empty(); })) return false;
        call = std::move(calls_.front());
        calls_.pop_front();
      }
      call();
    }
    return true;
  }

 private:
  class TWindow : public IMessageWindow {
   public:
    TWindow(TTestGuiThread& Thread, TWindowProc Proc) : thread_(Thread), proc_(std::make_shared<TWindowProc>(std::move(Proc))) {}
    void PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
      std::weak_ptr<TWindowProc> proc = proc_;
      thread_.Queue([proc, msg, wParam, lParam] {
        if (auto p = proc.lock()) (*p)(msg, wParam, lParam);
      });
    }

   private:
    TTestGuiThread& thread_;
    std::shared_ptr<TWindowProc> proc_;
  };

  void Queue(std::function<void()> call) {
    std::lock_guard<std::mutex> g(lock_);
    calls_.push_back(std::move(call));
    ready_.notify_all();
  }

  TGuiThreadServices old_;
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> calls_;
};

// A fresh folder and settings store per test, a cache and a file cache over
// them, talking to a peer started with the options given.
class TerminologyCache : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { peers_.clear(); }
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("qv_smcache_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    framework_ = MakeRef<test::TTestFramework>(dir_, "alice");
    folder_ = dir_ / "cache" / "snomed";
    oldTransport_ = SetHL7ComboTransport(nullptr);
    oldFiles_ = SetSMFileCache(NewFileCache());
    cache_ = MakeRef<TSMCache>();
    oldCache_ = SetSMCache(cache_);
  }
  void TearDown() override {
    SetSMCache(oldCache_);
    SetSMFileCache(oldFiles_);
    SetHL7ComboTransport(oldTransport_);
    cache_ = nullptr;
    framework_ = nullptr;
    fs::remove_all(dir_);
  }

  Ref<TSMFileCache> NewFileCache() {
    Ref<TSMFileCache> files = MakeRef<TSMFileCache>(framework_);
    files->SetFolder(DefaultSMCacheFolder(*framework_).string());
    return files;
  }
  Ref<TMLLPTransport> Talk(const std::vector<std::string>& Options = {}, const std::string& Reply = "normal") {
    std::string name = Reply;
    for (const auto& o : Options) name += " " + o;
    auto& peer = peers_[name];
    if (!peer) peer = std::make_unique<TTerminologyPeer>(Reply, Options);
    Ref<TMLLPTransport> t = MakeRef<TMLLPTransport>(peer->Port());
    SetHL7ComboTransport(t);
    return t;
  }
  // The kinds of question sent, in order.
  static std::vector<std::string> Kinds(TMLLPTransport& t) {
    std::vector<std::string> kinds;
    std::lock_guard<std::mutex> g(t.lock);
    for (const std::string& r : t.requests) {
      THL7ComboBase m;
      m.SetMessageText(r);
      kinds.push_back(As<IQRD>(m.GetHL7Decoder().GetSegment(1))->GetQuery_ID());
    }
    return kinds;
  }
  std::vector<std::string> StoredFiles() {
    std::vector<std::string> names;
    if (fs::exists(folder_))
      for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static Ref<ISMQuery> Search(const std::string& Words) {
    Ref<TsmQuery> q = MakeRef<TsmQuery>();
    q->SetSearchText(Words);
    return q;
  }
  std::string Setting() {
    return framework_->GetGlobalStorage()->ReadString("SNOMED-CT", "VERSION", "<none>");
  }
  static std::vector<std::string> Ids(const Ref<ISMConceptList>& List) {
    std::vector<std::string> ids;
    for (int32_t i = 0; i < List->Count(); ++i) ids.push_back(List->Item(i)->Identifier());
    return ids;
  }

  fs::path dir_, folder_;
  Ref<test::TTestFramework> framework_;
  Ref<TSMCache> cache_;
  Ref<ISMCache> oldCache_;

 private:
  static std::map<std::string, std::unique_ptr<TTerminologyPeer>> peers_;
  Ref<IHL7ComboTransport> oldTransport_;
  Ref<ISMFileCache> oldFiles_;
};
std::map<std::string, std::unique_ptr<TTerminologyPeer>> TerminologyCache::peers_;

TEST_F(TerminologyCache, TheLibraryInstallsItsCache) {
  // The stand-in is gone as soon as the library is loaded.
  EXPECT_TRUE(dynamic_cast<TSMCache*>(oldCache_.get()));
}

TEST_F(TerminologyCache, ConceptsMetInAnyReplyAreAnsweredFromMemory) {
  Ref<TMLLPTransport> t = Talk();
  Ref<ISMConceptList> found = cache_->RunQuery(Search("heart"), true);
  // The retired "Old heart disorder" is left out.
  EXPECT_EQ(Ids(found), (std::vector<std::string>{"22298006", "80891009"}));
  const int sent = t->sends;
  // Any case of the identifier; the first concept made for it.
  EXPECT_EQ(cache_->GetConcept("22298006").get(), found->Item(0).get());
  EXPECT_EQ(cache_->GetConcept("80891009").get(), found->Item(1).get());
  EXPECT_EQ(t->sends, sent);
  // Another search answering the same concept does not replace it.
  Ref<ISMConceptList> again = cache_->RunQuery(Search("infarction"), true);
  ASSERT_EQ(again->Count(), 1);
  EXPECT_EQ(cache_->GetConcept("22298006").get(), found->Item(0).get());
  EXPECT_EQ(cache_->ConceptCount(), 2);
  // One not met yet is asked for once; one the server lacks raises.
  EXPECT_EQ(cache_->GetConcept("64572001")->Text(), "Disease");
  EXPECT_EQ(cache_->GetConcept("64572001")->Text(), "Disease");
  EXPECT_EQ(t->sends, sent + 2);
  EXPECT_EQ(ErrorOf([&] { cache_->GetConcept("9999999004"); }), "SNomed ID 9999999004 not found");
  // A wrong check digit is refused before anything is sent.
  const int before = t->sends;
  EXPECT_EQ(ErrorOf([&] { cache_->GetValidatedConcept("22298007"); }), "Invalid snomed ID");
  EXPECT_EQ(t->sends, before);
  EXPECT_EQ(cache_->GetValidatedConcept("22298006").get(), found->Item(0).get());
}

TEST_F(TerminologyCache, ASearchIsAskedOnceAndStoredForTheNextRun) {
  Ref<TMLLPTransport> t = Talk();
  Ref<ISMQuery> q = Search("heart");
  Ref<ISMConceptList> first = cache_->RunQuery(q, true);
  // The version check, then the search.
  EXPECT_EQ(Kinds(*t), (std::vector<std::string>{"VERSIONID", "CONCEPT_SEARCH"}));
  Ref<ISMConceptList> second = cache_->RunQuery(Search("heart"), true);
  EXPECT_EQ(t->sends, 2);
  ASSERT_EQ(second->Count(), first->Count());
  for (int32_t i = 0; i < first->Count(); ++i) EXPECT_EQ(second->Item(i).get(), first->Item(i).get());
  EXPECT_EQ(As<ISMTreeData>(first)->DisplayString(false), q->Key());
  EXPECT_EQ(As<ISMTreeData>(second)->DisplayString(false), q->Key());

  // A new cache over the same stored replies sends nothing; a new file
  // cache over the folder checks the version once, then answers from disk.
  Ref<TSMCache> fresh = MakeRef<TSMCache>();
  EXPECT_EQ(Ids(fresh->RunQuery(Search("heart"), true)), Ids(first));
  EXPECT_EQ(t->sends, 2);
  SetSMFileCache(NewFileCache());
  Ref<TSMCache> nextRun = MakeRef<TSMCache>();
  EXPECT_EQ(Ids(nextRun->RunQuery(Search("heart"), true)), Ids(first));
  EXPECT_EQ(Kinds(*t), (std::vector<std::string>{"VERSIONID", "CONCEPT_SEARCH", "VERSIONID"}));

  // Deleting the reply makes the next run ask again.
  for (const std::string& name : StoredFiles()) fs::remove(folder_ / name);
  EXPECT_EQ(Ids(MakeRef<TSMCache>()->RunQuery(Search("heart"), true)), Ids(first));
  EXPECT_EQ(t->sends, 4);
}

TEST_F(TerminologyCache, AnEmptyAnswerGivesThePlaceholderAndIsAskedAgain) {
  // Without stored replies, so that asking again shows as a request.
  SetSMFileCache(nullptr);
  Ref<TMLLPTransport> t = Talk();
  Ref<ISMConceptList> none = cache_->RunQuery(Search("zebra"), true);
  ASSERT_EQ(none->Count(), 1);
  EXPECT_EQ(none->Item(0)->Identifier(), "-1");
  EXPECT_EQ(none->Item(0)->GetDescription(), "Not Found");
  EXPECT_EQ(none->Item(0)->DisplayString(true), "No matching items found!");
  EXPECT_EQ(cache_->ConceptCount(), 0);  // the placeholder is never remembered
  const int sent = t->sends;
  EXPECT_EQ(cache_->RunQuery(Search("zebra"), false)->Count(), 0);
  EXPECT_EQ(t->sends, sent + 1);
}

TEST_F(TerminologyCache, TopLevelConceptsRelationshipsAndLists) {
  Ref<TMLLPTransport> t = Talk();
  Ref<ISMConceptList> top = cache_->GetTopLevelConcepts();
  EXPECT_EQ(Ids(top), (std::vector<std::string>{"123037004", "404684003", "71388002"}));
  EXPECT_EQ(As<ISMTreeData>(top)->DisplayString(false), "TOP_LEVEL_CONCEPTS");
  const int sent = t->sends;
  EXPECT_EQ(Ids(cache_->GetTopLevelConcepts()), Ids(top));
  EXPECT_EQ(t->sends, sent);

  EXPECT_EQ(cache_->GetRelationshipText("22298006", "71388002"), "No Relationship");
  EXPECT_EQ(cache_->GetRelationshipText("22298006", "80891009"),
            "Relationship: Finding site  Refinability:Optional Type:Defining");
  EXPECT_EQ(Ids(cache_->GetImmediateParents("22298006")), (std::vector<std::string>{"64572001"}));
  std::vector<std::string> synonyms;
  cache_->GetSynonyms("22298006", synonyms);
  EXPECT_EQ(synonyms, (std::vector<std::string>{"Myocardial infarction", "Heart attack"}));
  // Children come through the cache and are remembered with the others.
  Ref<ISMConcept> disease = cache_->GetConcept("64572001");
  ASSERT_EQ(disease->ChildCount(), 3);
  EXPECT_EQ(disease->Child(0).get(), cache_->GetConcept("22298006").get());
  EXPECT_EQ(cache_->ReservedLookup("x"), nullptr);

  // No row: the placeholder every time, never remembered (and, without
  // the stored reply of the question, asked each time).
  SetSMFileCache(nullptr);
  Ref<TSMCache> other = MakeRef<TSMCache>();
  Ref<TMLLPTransport> bare = Talk({}, "bare");
  for (int i = 0; i < 2; ++i) {
    Ref<ISMConceptList> none = other->GetTopLevelConcepts();
    EXPECT_EQ(Ids(none), (std::vector<std::string>{"-1"}));
  }
  EXPECT_EQ(other->ConceptCount(), 0);
  EXPECT_EQ(bare->sends, 2);
}

TEST_F(TerminologyCache, TreesHangFromOneRoot) {
  Ref<TMLLPTransport> t = Talk();
  Ref<ISMConceptList> tree = cache_->BuildTree("22298006", false);
  ASSERT_EQ(tree->Count(), 1);
  Ref<ISMConcept> at = tree->Item(0);
  std::vector<std::string> path{at->Identifier()};
  while (at->ChildCount() == 1) {
    at = at->Child(0);
    path.push_back(at->Identifier());
  }
  EXPECT_EQ(path, (std::vector<std::string>{"138875005", "404684003", "64572001", "22298006"}));
  EXPECT_EQ(cache_->ConceptCount(), 0);  // tree concepts stay out of memory
  const int sent = t->sends;
  EXPECT_EQ(cache_->BuildTree("22298006", false)->Count(), 1);  // never from a stored reply
  EXPECT_EQ(t->sends, sent + 1);
  EXPECT_EQ(cache_->BuildTree("9999999004", false)->Count(), 0);

  Talk({"--split-tree"});
  EXPECT_EQ(ErrorOf([&] { cache_->BuildTree("22298006", false); }).rfind("Root concept not the same", 0), 0u);
}

TEST_F(TerminologyCache, ClearEmptiesMemoryAndTheFolder) {
  Talk();
  cache_->RunQuery(Search("heart"), true);
  cache_->GetConcept("64572001");
  EXPECT_GT(cache_->ConceptCount(), 0);
  EXPECT_FALSE(StoredFiles().empty());
  cache_->Clear();
  EXPECT_EQ(cache_->ConceptCount(), 0);
  EXPECT_TRUE(StoredFiles().empty());
}

TEST_F(TerminologyCache, RepliesAreNamedByTheirQuestion) {
  Ref<TMLLPTransport> t = Talk();
  cache_->GetConcept("22298006");
  EXPECT_EQ(StoredFiles(), (std::vector<std::string>{MD5Hex("22298006::::FALSE:-1:0:CONCEPT_BY_ID") + ".smc"}));
  const int sent = t->sends;
  // A CTV3 look-up of the same code is not the SNOMED CT one.
  EXPECT_EQ(ErrorOf([&] { cache_->GetConceptByCTV3ID("XE0Uc"); }), "SNomed ID XE0Uc not found");
  EXPECT_EQ(MakeRef<TSMCache>()->GetConceptByCTV3ID("22298006")->Identifier(), "22298006");
  EXPECT_EQ(t->sends, sent + 2);
  // The question for all top-level concepts is not the one for its first.
  EXPECT_EQ(cache_->GetTopLevelConcepts()->Count(), 3);
  EXPECT_EQ(ErrorOf([&] { cache_->GetConcept("105590001"); }), "SNomed ID 105590001 not found");
  EXPECT_EQ(StoredFiles().size(), 5u);
  EXPECT_EQ(t->sends, sent + 4);
}

TEST_F(TerminologyCache, AReplyThatCannotBeStoredIsStillAnswered) {
  Talk();
  // A folder where the reply's file should go: no one can write it.
  fs::create_directories(folder_ / (MD5Hex("22298006::::FALSE:-1:0:CONCEPT_BY_ID") + ".smc"));
  SetSMFileCache(NewFileCache());
  EXPECT_EQ(cache_->GetConcept("22298006")->Text(), "Myocardial infarction");
}

struct TVersionCase {
  const char* recorded;  // nullptr: none recorded
  const char* server;    // "none": no row
  bool dropped;
  const char* afterwards;
};

TEST_F(TerminologyCache, RepliesOfAnotherReleaseAreDropped) {
  const TVersionCase cases[] = {
      {nullptr, "20090731", true, "20090731"},
      {"20100131", "20090731", true, "20090731"},   // newer recorded: dropped too
      {"20080731", "20090731", true, "20090731"},
      {"20090731", "20090731", false, "20090731"},
      {nullptr, "none", false, "<none>"},           // the server says UNKNOWN
      {"20100131", "none", false, "20100131"},
  };
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(std::string(c.recorded ? c.recorded : "absent") + " / " + c.server);
    fs::create_directories(folder_);
    WriteFileSafely(folder_ / "0123456789abcdef0123456789abcdef.smc", "MSH|^~\\&\r");
    WriteFileSafely(folder_ / "fedcba9876543210fedcba9876543210.smc", "MSH|^~\\&\r");
    if (c.recorded)
      framework_->GetGlobalStorage()->WriteString("SNOMED-CT", "VERSION", c.recorded);
    else
      framework_->GetGlobalStorage()->DeleteKey("SNOMED-CT", "VERSION");
    Ref<TMLLPTransport> t = Talk({"--version", c.server});
    Ref<TSMFileCache> files = NewFileCache();
    SetSMFileCache(files);
    std::string text;
    EXPECT_FALSE(files->Lookup("00000000000000000000000000000000", text));
    EXPECT_TRUE(files->VersionKnown());
    EXPECT_EQ(StoredFiles().size(), c.dropped ? 0u : 2u);
    EXPECT_EQ(Setting(), c.afterwards);
    // Once per process: the next look-up asks nothing.
    files->Lookup("00000000000000000000000000000000", text);
    EXPECT_EQ(t->sends, 1);
  }
  // A server that cannot be reached: logged, the look-up goes on and the
  // next one tries again.
  SetHL7ComboTransport(nullptr);
  Ref<TSMFileCache> files = NewFileCache();
  std::string text;
  EXPECT_FALSE(files->Lookup("00000000000000000000000000000000", text));
  EXPECT_FALSE(files->VersionKnown());
}

TEST_F(TerminologyCache, ABackgroundSearchReportsToItsWindow) {
  TTestGuiThread gui;
  Ref<TMLLPTransport> t = Talk();
  const std::thread::id guiThread = std::this_thread::get_id();
  std::vector<intptr_t> counts;
  std::vector<bool> onGuiThread;
  std::shared_ptr<IMessageWindow> window = AllocateMessageWindow([&](uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg != WM_SMQUERY_DONE) return;
    counts.push_back(static_cast<intptr_t>(wParam));
    onGuiThread.push_back(std::this_thread::get_id() == guiThread);
  });
  ASSERT_TRUE(cache_->RunQueryInBackground(Search("heart"), window));
  ASSERT_TRUE(gui.Pump([&] { return !counts.empty(); }));
  EXPECT_EQ(counts, (std::vector<intptr_t>{2}));
  EXPECT_EQ(onGuiThread, (std::vector<bool>{true}));
  // The handler's own run of the query is answered from memory.
  const int sent = t->sends;
  EXPECT_EQ(cache_->RunQuery(Search("heart"), true)->Count(), 2);
  EXPECT_EQ(t->sends, sent);

  // A failing search reports -1, so the window asks again.
  SetHL7ComboTransport(nullptr);
  ASSERT_TRUE(cache_->RunQueryInBackground(Search("angina"), window));
  // Until the job has let go of the window too.
  ASSERT_TRUE(gui.Pump([&] { return counts.size() == 2 && window.use_count() == 1; }));
  EXPECT_EQ(counts.back(), -1);
}

// Items over rows as the server sends them.
Ref<TsmCanonicalItem> Item(const std::string& Attribute, const std::string& Value, const std::string& More = {}) {
  Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
  row->SetColumnValue(0, Attribute);
  row->SetColumnValue(1, Value);
  row->SetColumnValue(2, More);
  return MakeRef<TsmCanonicalItem>(row);
}

TEST_F(TerminologyCache, CanonicalItemsCompareByTheirIdentifiers) {
  Ref<TMLLPTransport> t = Talk();
  Ref<TsmCanonicalItem> site = Item("Finding site(363698007)", "Heart structure(80891009)");
  Ref<TsmCanonicalItem> renamed = Item("Site(363698007)", "Cor(80891009)", "left");
  EXPECT_TRUE(site->SameAs(renamed));
  EXPECT_EQ(site->AttributeId(), "363698007");
  EXPECT_EQ(renamed->ValueId(), "80891009");
  EXPECT_EQ(renamed->GetText(), "Site : Cor left(363698007-80891009)");
  EXPECT_EQ(site->Relationship(), rlFindingSite);
  EXPECT_EQ(Item("Odd(1)", "x")->Relationship(), rlNull);
  EXPECT_EQ(site->DisplayString(true), site->GetText());
  EXPECT_TRUE(site->isLeaf());
  EXPECT_EQ(site->ConceptID(), "80891009");

  // A more special value implies a more general one, not the reverse.
  Ref<TsmCanonicalItem> body = Item("Finding site(363698007)", "Body structure(123037004)");
  EXPECT_TRUE(site->Implies(body));
  EXPECT_TRUE(body->Subsumes(site));
  EXPECT_FALSE(body->Implies(site));
  // "Is a" pairs imply only themselves.
  Ref<TsmCanonicalItem> isMi = Item("Is a(116680003)", "Myocardial infarction(22298006)");
  const int sent = t->sends;
  EXPECT_TRUE(isMi->Implies(Item("Is a(116680003)", "MI(22298006)")));
  EXPECT_FALSE(isMi->Implies(Item("Is a(116680003)", "Disease(64572001)")));
  EXPECT_FALSE(isMi->Implies(Item("Finding site(363698007)", "Myocardial infarction(22298006)")));
  EXPECT_EQ(t->sends, sent);

  // Made locally: the value's text through the cache, without parentheses.
  Ref<TsmCanonicalItem> made = MakeRef<TsmCanonicalItem>(rlFindingSite, "80891009");
  EXPECT_EQ(made->GetText(), "Finding site : Heart structure (363698007-80891009)");
  EXPECT_TRUE(made->SameAs(site));
}

TEST_F(TerminologyCache, CanonicalListsOfDifferentLengthsAreNeverEquivalent) {
  Talk();
  auto list = [](const std::string& Name, std::vector<Ref<TsmCanonicalItem>> Items) {
    Ref<TsmCanonicalList> l = MakeRef<TsmCanonicalList>(Name);
    for (const auto& i : Items) l->Add(i);
    return l;
  };
  Ref<TsmCanonicalItem> heart = Item("Finding site(363698007)", "Heart structure(80891009)");
  Ref<TsmCanonicalItem> body = Item("Finding site(363698007)", "Body structure(123037004)");
  Ref<TsmCanonicalItem> disease = Item("Is a(116680003)", "Disease(64572001)");
  Ref<TsmCanonicalList> general = list("general", {body});
  Ref<TsmCanonicalList> special = list("special", {heart});
  // Decided from the first list's side: each of its items implied by one of the other's.
  EXPECT_TRUE(general->IsEquivalent(special, true));
  EXPECT_FALSE(general->IsEquivalent(special, false));
  EXPECT_FALSE(special->IsEquivalent(general, true));
  EXPECT_TRUE(special->Contains(body, true));
  EXPECT_FALSE(special->Contains(body, false));
  // One more item: covered still, equivalent never.
  Ref<TsmCanonicalList> longer = list("longer", {heart, disease});
  EXPECT_TRUE(general->AllFoundIn(longer, true));
  EXPECT_FALSE(general->IsEquivalent(longer, true));
  EXPECT_FALSE(longer->IsEquivalent(general, true));
  EXPECT_FALSE(list("same", {heart})->IsEquivalent(list("twice", {heart, heart}), false));
  // An empty form covers any and is equivalent to an empty one only.
  EXPECT_TRUE(list("none", {})->AllFoundIn(longer, false));
  EXPECT_TRUE(list("none", {})->IsEquivalent(list("x", {}), false));
  EXPECT_FALSE(list("none", {})->IsEquivalent(general, true));
  longer->Merge(longer);
  EXPECT_EQ(longer->Count(), 2);
  longer->SetExpression("22298006");
  std::vector<std::string> lines;
  list("empty", {})->WriteLines(lines);
  longer->WriteLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"    Short Canonical Form for: empty", "",
                                             "    Short Canonical Form for: 22298006",
                                             "    Finding site : Heart structure (363698007-80891009)",
                                             "    Is a : Disease (116680003-64572001)", ""}));
}

Ref<TOCLSnomedUtterance> Refined(const std::string& Focus, const std::string& Attribute, const std::string& Value) {
  auto coded = [](const std::string& code) { return Ref<IOCLCodedValue>(new TOCLConcept(code, "", "SNOMED-CT")); };
  Ref<TOCLSnomedUtterance> value(new TOCLSnomedUtterance());
  value->concepts()->AddElement(coded(Value));
  Ref<TOCLSnomedUtterance> sd(new TOCLSnomedUtterance());
  sd->concepts()->AddElement(coded(Focus));
  sd->attributes()->AddElement(Ref<IOCLSnomedAttribute>(new TOCLSnomedAttribute(coded(Attribute), value)));
  return sd;
}

TEST_F(TerminologyCache, GelloExpressionsReasonOverTheInstalledCache) {
  RegisterGelloTypes();
  Talk();
  // Disease at the heart, and disease of some body structure.
  Ref<TOCLSnomedUtterance> heart = Refined("64572001", "363698007", "80891009");
  Ref<TOCLSnomedUtterance> body = Refined("64572001", "363698007", "123037004");
  EXPECT_TRUE(heart->implies(Ref<IOCLSnomedUtterance>(body))->IsTrue());
  EXPECT_FALSE(body->implies(Ref<IOCLSnomedUtterance>(heart))->IsTrue());
  EXPECT_EQ(ReadCommaText(heart->get_canonical_form()->GetValue()), (std::vector<std::string>{"    Short Canonical Form for: 64572001",
                                             "    Is a : Clinical finding (116680003-404684003)",
                                             "    Finding site : Heart structure (363698007-80891009)", ""}));
}


// Expression text read by the library's own parser and checked against the
// concept model through the installed cache: the focus concept's top-level
// hierarchy decides which attributes may refine it.
TEST_F(TerminologyCache, GelloExpressionsValidateAgainstTheConceptModel) {
  RegisterGelloTypes();
  Ref<TMLLPTransport> t = Talk();
  struct TCase {
    const char* text;
    bool valid;
    const char* errorId;      // of the one detail tuple, empty for none
    const char* codeInError;  // its text
    bool asksServer;
  };
  const TCase cases[] = {
      {"22298006", true, "", "", true},
      {"22298006:363698007=80891009", true, "", "", true},
      {"22298006:{363698007=80891009}", true, "", "", true},
      // "Is a" is no refinement of a finding; a procedure has no finding site.
      {"22298006:116680003=80891009", false, "E010", "116680003^^SNOMED-CT", true},
      {"22298006:{363698007=80891009}{116680003=80891009}", false, "E010", "116680003^^SNOMED-CT", true},
      {"71388002:363698007=80891009", false, "E010", "363698007^^SNOMED-CT", true},
      // A wrong check digit is refused before anything is sent.
      {"22298007", false, "E005", "22298007", false},
      {"22298007:363698007=80891009", false, "E005", "22298007:363698007=80891009", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    cache_->Clear();
    const int before = t->sends;
    Ref<TOCLSnomedUtterance> sd = TOCLSnomedUtterance::CreateFromText(c.text);
    int32_t errors = 0, warnings = 0;
    Ref<IOCLSequence> detail = NewOCLSequenceValue();
    EXPECT_EQ(sd->ValidateWithDetail(errors, warnings, detail)->IsTrue(), c.valid);
    EXPECT_EQ(t->sends > before, c.asksServer);
    EXPECT_EQ(warnings, 0);
    ASSERT_EQ(detail->Count(), *c.errorId ? 1 : 0);
    EXPECT_EQ(errors, detail->Count());
    if (*c.errorId) {
      Ref<IOCLTuple> tuple = GelloCast<IOCLTuple>(detail->Element(0));
      EXPECT_EQ(tuple->GetPart("error_id")->AsString(), c.errorId);
      EXPECT_EQ(tuple->GetPart("codeInError")->AsString(), c.codeInError);
    }
    EXPECT_EQ(sd->validate()->IsTrue(), c.valid);
  }
  // An identifier the server lacks is no valid expression, and says so.
  Ref<TOCLSnomedUtterance> unknown = TOCLSnomedUtterance::CreateFromText("9999999004");
  EXPECT_FALSE(unknown->validate()->IsTrue());
  EXPECT_EQ(ErrorOf([&] { unknown->preferred_name(); }), "SNomed ID 9999999004 not found");
  // The focus concept's names and hierarchy come from the server.
  Ref<TOCLSnomedUtterance> mi = TOCLSnomedUtterance::CreateFromText("22298006:363698007=80891009");
  EXPECT_EQ(mi->preferred_name()->GetValue(), "Myocardial infarction");
  EXPECT_EQ(mi->top_level_concept_id()->GetValue(), "404684003");
  EXPECT_EQ(mi->synonyms()->AsString(), "Bag{Myocardial infarction, Heart attack}");
  EXPECT_EQ(mi->verbose_form()->GetValue(),
            "22298006|Myocardial infarction|:363698007|Finding site|=80891009|Heart structure|");
  EXPECT_TRUE(mi->implies(NewOCLString("64572001"))->IsTrue());
  EXPECT_FALSE(mi->implies(NewOCLString("123037004"))->IsTrue());
}

}  // namespace
}  // namespace qv
