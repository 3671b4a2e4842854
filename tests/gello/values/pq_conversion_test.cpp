// The analyte conversion table: factors by code and unit pair, descendant
// codes from the terminology, LOINC mapping and the stored file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "gello/values/pq_conversion.h"

namespace qv {
namespace {

// A small terminology: each concept's children by id; "bad" children fail.
class TTreeConcept : public TebInterfacedObject, public ISMConcept {
 public:
  TTreeConcept(std::string Id, std::vector<std::string> Kids, const std::map<std::string, std::vector<std::string>>& Tree)
      : FId(std::move(Id)), FKids(std::move(Kids)), FTree(Tree) {}
  std::string GetConceptID() override { return FId; }
  std::string GetDescription() override { return FId; }
  std::string GetText() override { return FId; }
  bool IsDescendantOf(const std::string&) override { return false; }
  int32_t GetChildCount() override { return static_cast<int32_t>(FKids.size()); }
  Ref<ISMConcept> GetChild(int32_t i) override {
    const std::string& id = FKids.at(static_cast<size_t>(i));
    // Throws only when the child is asked for, so a walk can succeed on the upper levels and fail
    // further down.
    if (id == "bad") throw std::runtime_error("server down");
    auto it = FTree.find(id);
    return MakeRef<TTreeConcept>(id, it == FTree.end() ? std::vector<std::string>{} : it->second, FTree);
  }

 private:
  std::string FId;
  std::vector<std::string> FKids;
  // A reference to the cache's own map, so edits to the tree show up in concepts already handed
  // out, and the cache must outlive them.
  const std::map<std::string, std::vector<std::string>>& FTree;
};

class TTreeCache : public TebInterfacedObject, public ISMCache {
 public:
  std::map<std::string, std::vector<std::string>> tree;
  std::map<std::string, std::vector<std::string>> loinc;
  int32_t fetches = 0;
  // An unknown id gives a concept without children, not null. Every call is counted, including
  // those made by the LOINC mapping below; GetChild is not counted.
  Ref<ISMConcept> GetConcept(const std::string& id) override {
    ++fetches;
    auto it = tree.find(id);
    return MakeRef<TTreeConcept>(id, it == tree.end() ? std::vector<std::string>{} : it->second, tree);
  }
  std::vector<Ref<ISMConcept>> MapLoincToSnomed(const std::string& code) override {
    auto it = loinc.find(code);
    // Codes without an entry fall back to the interface's own behaviour.
    if (it == loinc.end()) return ISMCache::MapLoincToSnomed(code);
    std::vector<Ref<ISMConcept>> r;
    for (const auto& id : it->second) r.push_back(GetConcept(id));
    return r;
  }
};

class PQConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = MakeRef<TTreeCache>();
    // The chain is two levels deep, so 71878888 is found only if the walk goes past direct
    // children. The LOINC code maps first to 12345, which matches no row, so the lookup has to go
    // on to the second concept.
    cache->tree["71878006"] = {"71878999"};
    cache->tree["71878999"] = {"71878888"};
    cache->loinc["2000-8"] = {"12345", "71878006"};
    // The terminology cache is shared by the whole process; the previous one is kept here and put
    // back in TearDown.
    old = SetSMCache(Ref<ISMCache>(cache.get()));
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() / ("qv_pq_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "PQConversions.xml").string();
  }
  void TearDown() override {
    SetSMCache(old);
    std::filesystem::remove_all(dir);
  }
  Ref<TPQConversionfactorManager> BuiltIn() {
    auto m = MakeRef<TPQConversionfactorManager>(path);
    m->AddBuiltInRows();
    m->SetBuiltIn(true);
    return m;
  }
  Ref<TTreeCache> cache;
  Ref<ISMCache> old;
  std::filesystem::path dir;
  std::string path;
};

TEST_F(PQConversion, AnalyteNamesInOrder) {
  ASSERT_EQ(AnalyteNames().size(), 192u);
  EXPECT_EQ(AnalyteNames().front(), "Paracetamol measurement");
  EXPECT_EQ(AnalyteNames().back(), "Zinc measurement");
}

TEST_F(PQConversion, FactorsByCodeAndUnits) {
  auto m = BuiltIn();
  EXPECT_EQ(m->GetRowCount(), 19);
  EXPECT_DOUBLE_EQ(m->GetFactor("46093004", "ug/mL", "umol/L"), 6.62);
  // One stored row serves both directions, the reverse one through its reciprocal: 1 / 6.62 is
  // about 0.151.
  EXPECT_DOUBLE_EQ(m->GetFactor("46093004", "umol/L", "ug/mL"), 1 / 6.62);
  EXPECT_DOUBLE_EQ(m->GetFactor("46093004", "UG/ML", "UMOL/L"), 6.62);
  // A result of -1 means that there is no factor for this code and unit pair.
  EXPECT_EQ(m->GetFactor("46093004", "mg/dL", "mmol/L"), -1);
  // Descendants match their row.
  EXPECT_DOUBLE_EQ(m->GetFactor("71878888", "mg/dL", "mmol/L"), 0.25);
  EXPECT_DOUBLE_EQ(m->GetFactorForCode("2000-8", "LN", "mEq/L", "mmol/L"), 0.5);
  // Only the system name "LN" triggers the LOINC mapping. Under another name the code is looked up
  // as it stands, and no row carries 2000-8.
  EXPECT_EQ(m->GetFactorForCode("2000-8", "LOINC", "mEq/L", "mmol/L"), -1);
}

TEST_F(PQConversion, FindConversionTakesTheFirstRow) {
  auto m = BuiltIn();
  TPQConversion* ca = m->FindConversionByCode("71878006");
  ASSERT_TRUE(ca);
  EXPECT_EQ(ca->FFromunit, "mg/dL");
  EXPECT_DOUBLE_EQ(ca->FMolecularWeight, 40.08);
  EXPECT_EQ(m->FindConversion("2000-8", "LN"), ca);
  // The system name is case-sensitive, so "ln" is not mapped. The next line succeeds under "LOINC"
  // because the code itself is already the one in the row.
  EXPECT_EQ(m->FindConversion("2000-8", "ln"), nullptr);
  EXPECT_EQ(m->FindConversion("71878006", "LOINC"), ca);
  // The two fetches are the concepts 12345 and 71878006 from the single "LN" lookup.
  EXPECT_EQ(cache->fetches, 2);  // only the mapping; no index was built
  EXPECT_EQ(m->FindConversionByCode("nothing"), nullptr);
}

TEST_F(PQConversion, FileRoundTripReplacesTheBuiltInRows) {
  auto m = BuiltIn();
  // The index walk collects the descendant codes of each row; the table is saved only once those
  // are complete.
  m->BuildIndex();
  EXPECT_TRUE(m->SaveIfComplete());
  cache->fetches = 0;
  auto loaded = MakeRef<TPQConversionfactorManager>(path);
  ASSERT_TRUE(loaded->LoadFromFile());
  EXPECT_EQ(loaded->GetRowCount(), 19);
  EXPECT_DOUBLE_EQ(loaded->GetFactor("71878888", "mg/dL", "mmol/L"), 0.25);
  EXPECT_EQ(cache->fetches, 0);  // the codes came from the file

  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is loaded. The element names differ from the usual ones on purpose: rows are recognised
  // whatever they are called, and &amp; is decoded to & in the code.
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<Other><Row Snomedcode=\"1&amp;2\" Fromunit=\"a\" ToUnit=\"b\" Factor=\"2.5\"/></Other>";
  auto small = MakeRef<TPQConversionfactorManager>(path);
  ASSERT_TRUE(small->LoadFromFile());
  EXPECT_EQ(small->GetRowCount(), 1);
  EXPECT_TRUE(small->FindConversionByCode("1&2"));
  EXPECT_EQ(small->GetFactor("1&2", "a", "b"), -1);  // no Othercode children: no key
  EXPECT_EQ(small->FindConversionByCode("71878006"), nullptr);
}

// A missing file is an ordinary false, while a damaged one throws. The three texts have a factor
// that is not a number, no factor at all and XML cut off midway; each must leave the 19 rows in
// place.
TEST_F(PQConversion, BadFilesFailAndLeaveTheTable) {
  auto m = MakeRef<TPQConversionfactorManager>(path);
  EXPECT_FALSE(m->LoadFromFile());
  for (const char* text : {"<?xml version=\"1.0\"?>\n<PQManager><Conversion Snomedcode=\"1\" Factor=\"x\"/></PQManager>",
                           "<?xml version=\"1.0\"?>\n<PQManager><Conversion Snomedcode=\"1\"/></PQManager>", "<PQManager><Conv"}) {
    auto b = BuiltIn();
    std::ofstream(path) << text;
    EXPECT_ANY_THROW(b->LoadFromFile()) << text;
    EXPECT_EQ(b->GetRowCount(), 19) << text;
  }
}

TEST_F(PQConversion, FailedDescendantWalkIsNotStored) {
  cache->tree["71878999"] = {"bad"};
  auto m = BuiltIn();
  // BuildIndex does not pass the terminology error on; it shows only in FCodesLoaded, and that
  // keeps a partial list from being written to the file.
  m->BuildIndex();
  TPQConversion* ca = m->FindConversionByCode("71878006");
  EXPECT_FALSE(ca->FCodesLoaded);
  EXPECT_FALSE(m->SaveIfComplete());
  EXPECT_FALSE(std::filesystem::exists(path));
  cache->tree["71878999"] = {};
  // An incomplete list is not final: asking again repeats the walk, which now succeeds because the
  // failing child is gone.
  EXPECT_TRUE(ca->GetOtherCodes().count("71878999"));
  EXPECT_TRUE(ca->FCodesLoaded);
}

TEST_F(PQConversion, CyclicTerminologyEnds) {
  // The grandchild level points back to the root code. The walk must stop, and its result counts
  // as incomplete, so nothing is saved.
  cache->tree["71878999"] = {"71878006"};
  auto m = BuiltIn();
  EXPECT_NO_THROW(m->BuildIndex());
  EXPECT_FALSE(m->SaveIfComplete());
}

}  // namespace
}  // namespace qv
