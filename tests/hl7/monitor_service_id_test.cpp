// The message monitor, service-ID lists and the property bag.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "hl7/hl7_monitor.h"
#include "hl7/hl7_services.h"
#include "hl7/property_bag.h"
#include "hl7/service_id_list.h"
#include "util/exceptions.h"

namespace qv {
namespace {

TEST(HL7Monitor, RecordsOnlyWhileActive) {
  auto m = MakeRef<THL7Monitor>();
  // An inactive monitor answers -1 and stores nothing. Real handles are positive, so the two
  // cannot be confused.
  EXPECT_EQ(m->AddMessage("MSH|x"), -1);
  EXPECT_EQ(m->GetCount(), 0);
  m->SetActive(true);
  const int32_t h = m->AddMessage("MSH|1");
  EXPECT_GT(h, 0);
  m->AddResponse(h, "MSA|AA");
  EXPECT_EQ(m->GetMessageSet(0)->GetResponse(), "MSA|AA");
  m->AddResponse(h + 100, "nobody");  // ignored
  m->Clear();
  EXPECT_EQ(m->GetCount(), 0);
}

TEST(HL7Monitor, TrimsInBatches) {
  std::vector<std::string> log;
  THL7LogHook previous = SetHL7LogHook([&](int, std::string_view, std::string_view t) { log.emplace_back(t); });
  auto m = MakeRef<THL7Monitor>();
  m->SetActive(true);
  std::vector<int32_t> handles;
  for (int i = 1; i <= 51; ++i) handles.push_back(m->AddMessage("message " + std::to_string(i)));
  // Messages 1 to 26 are gone and 27 to 51 remain, which leaves 25 with "message 27" at index 0.
  EXPECT_EQ(m->GetCount(), 25);
  EXPECT_EQ(m->GetMessageSet(0)->GetMessage(), "message 27");
  m->AddResponse(handles[0], "late");  // trimmed away: ignored
  // Index 25 is one past the last entry. The caller still gets a usable set, with ID -1 and fixed
  // texts, and the miss is logged through the hook.
  Ref<IHL7MessageSet> expired = m->GetMessageSet(25);
  EXPECT_EQ(expired->GetID(), -1);
  EXPECT_EQ(expired->GetMessage(), "Message Expired from cache");
  EXPECT_EQ(expired->GetResponse(), "Response expired from Cache");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Message Expired from cache");
  // The hook writes to the local log by reference, so it must not stay installed after this test.
  SetHL7LogHook(previous);
  EXPECT_EQ(GetHL7Monitor().get(), GetHL7Monitor().get());
}

TEST(PropertyBag, ListMadeOnFirstUse) {
  Ref<IPropertyBag> bag = MakeRef<TPropertyBag>();
  bag->GetList().push_back("a=1");
  // GetList hands out the stored list itself, not a fresh one, so the item pushed above is still
  // there.
  EXPECT_EQ(bag->GetList().size(), 1u);
}

class ServiceIDLists : public ::testing::Test {
 protected:
  // Lists are saved in the framework's global storage and the connection is shared too. Both are
  // reset here: otherwise a later test could load old entries, or find a server where it expects
  // none.
  void TearDown() override {
    auto fw = GetFramework();
    // The store's write lock must be held while the section is erased.
    TebWriteLock<IebStore> lock(*fw->GetStore());
    fw->GetGlobalStorage()->EraseSection(kSection);
    SetServiceIDConnection({});
  }
  static constexpr const char* kSection = "TEST_SERVICE_IDS";
};

TEST_F(ServiceIDLists, ExpandResolveAndFind) {
  TServiceIDList l(kSection);
  // Each line reads code|display name=items. An item may itself be the code of another entry, as
  // LAB is within ALL.
  l.Parse("LAB|Laboratory=A,B\nALL|All services=LAB,C\n");
  std::vector<std::string> out;
  // ALL holds LAB and C, and LAB is replaced by its own items A and B, which gives A, B, C.
  l.ExpandCodes("all", out);
  EXPECT_EQ(out, (std::vector<std::string>{"A", "B", "C"}));
  std::string code;
  out.clear();
  // Looks upwards: LAB is an item of ALL, so the code becomes ALL and the list gets that entry's
  // direct items, with LAB left unexpanded. A code that no entry contains comes back as the only
  // item, with an empty composite code.
  l.ResolveComposite("LAB", out, code);
  EXPECT_EQ(code, "ALL");
  EXPECT_EQ(out, (std::vector<std::string>{"C", "LAB"}));
  out.clear();
  l.ResolveComposite("ZZZ", out, code);
  EXPECT_EQ(code, "");
  EXPECT_EQ(out, std::vector<std::string>{"ZZZ"});
  std::string display;
  // "a" matches item A of LAB without regard to case, so the entry's name is used and the default
  // is not needed.
  l.FindServiceItem("a", "default", display, code);
  EXPECT_EQ(display, "Laboratory");
  EXPECT_EQ(code, "LAB");
  l.FindServiceItem("q", "", display, code);
  EXPECT_EQ(code, "Q");
  EXPECT_EQ(display, "Q");
  out.clear();
  l.ResolveWithDisplay("b", "none", code, display, out);
  EXPECT_EQ(display, "Laboratory");
  EXPECT_EQ(out, (std::vector<std::string>{"A", "B"}));
  std::vector<std::string> entries;
  l.ListEntries(&entries);
  // ALL comes before LAB although it was parsed second.
  EXPECT_EQ(entries, (std::vector<std::string>{"ALL=All services", "LAB=Laboratory"}));
  out.clear();
  EXPECT_THROW(l.ExpandCodes("NOPE", out), EHL7ConfigError);
}

TEST_F(ServiceIDLists, CyclesEnd) {
  TServiceIDList l(kSection);
  l.Parse("A|a=B,x\nB|b=A,y\n");
  std::vector<std::string> out;
  // Expanding A reaches B, and B leads back to A. An entry already being expanded is put out as a
  // plain item instead of being entered again, so the result is A, then y from B, then x.
  l.ExpandCodes("A", out);
  EXPECT_EQ(out, (std::vector<std::string>{"A", "y", "x"}));
}

TEST_F(ServiceIDLists, DuplicateCodesFail) {
  TServiceIDList l(kSection);
  EXPECT_THROW(l.Parse("A|a=1\na|again=2\n"), std::runtime_error);
}

TEST_F(ServiceIDLists, StoredAndLoadedTwice) {
  TServiceIDList l(kSection);
  // The quotes keep "B C" together; without them the blank would split it into two items.
  l.Parse("LAB|Laboratory=A,\"B C\"\n");
  l.Save();
  TServiceIDList back(kSection);
  back.Load();
  back.Load();  // replaces the list instead of failing on LAB
  ASSERT_EQ(back.EntryCount(), 1);
  EXPECT_EQ(back.EntryItems(0), (std::vector<std::string>{"A", "B C"}));
  EXPECT_EQ(back.Serialize(), "LAB|Laboratory=A,\"B C\"\n");
  TServiceIDList nameless("");
  EXPECT_ANY_THROW(nameless.Load());
}

class TFakeConnection : public TebInterfacedObject, public IServiceIDConnection {
 public:
  // The comma operator records the requested code set first and then returns the fixed text.
  std::string GetServiceIDText(const std::string& Codeset) override { return asked = Codeset, "SRV|Server=X\n"; }
  void SaveServiceIDText(const std::string& Codeset, const std::string& Data) override { saved = Data; }
  std::string asked, saved;
};

TEST_F(ServiceIDLists, ClientMirrorsTheServer) {
  TServiceIDClient c(kSection);
  // No connection has been set yet, so the client has nowhere to load from.
  EXPECT_THROW(c.Load(), std::runtime_error);
  auto server = MakeRef<TFakeConnection>();
  SetServiceIDConnection(server);
  c.Load();
  EXPECT_EQ(server->asked, kSection);
  EXPECT_EQ(c.EntryCode(0), "SRV");
  // A plain list on the same section finds the server's entry, so the client's Load also stored
  // the text locally.
  TServiceIDList local(kSection);
  local.Load();
  EXPECT_EQ(local.EntryDisplayName(0), "Server");
  c.Save();
  EXPECT_EQ(server->saved, "SRV|Server=X\n");
}

}  // namespace
}  // namespace qv
