// deps: qv_archetype
// Loading and saving a collection of 200 generated archetypes of 100 nodes
// each (groups of elements of several constraint kinds, with their terms):
// archetypes per second each way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/archetype_xml_in.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;

constexpr int kArchetypes = 200;
// Counts the top group too, so node codes run from 0 to 99. After at0000, groups start at n = 1,
// 11, 21 and so on up to 91; the tenth group has room for eight elements, at0092 to at0099.
constexpr int kNodes = 100;

// Pads the number with zeros to at least four digits: 7 gives at0007, 1003 gives at1003, and a
// longer number is kept whole. The size test comes before the subtraction because the sizes are
// unsigned, and 4 - 5 would wrap to a huge count.
std::string Code(int n) {
  std::string digits = std::to_string(n);
  return "at" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// One archetype: a top group holding groups of nine elements, 100 nodes in
// all, each with an English and a Russian term.
void FillArchetype(TArchetype& a, int index) {
  // Indexed by an element's place in its group, so there must be at least as many kinds as the
  // inner loop has rounds, nine.
  const TcADLMatchType kinds[] = {TcADLMatchType::mtQuantity,       TcADLMatchType::mtReferenceSection,
                                  TcADLMatchType::mtString,         TcADLMatchType::mtIntegerRange,
                                  TcADLMatchType::mtExtendedrange,  TcADLMatchType::mtBoolean,
                                  TcADLMatchType::mtDateTime,       TcADLMatchType::mtOrdinalChoice,
                                  TcADLMatchType::mtAny};
  // The index keeps the ids distinct, as all the archetypes go into one collection.
  a.SetArchetypeID("openEHR-EHR-CLUSTER.bench" + std::to_string(index) + ".v1");
  a.SetText("Bench archetype " + std::to_string(index));
  a.GetDescription()->GetEnglishDescription()->SetPurpose("Timing the archetype file.\nSecond line.");
  TTermDefinitionManager& terms = *a.GetOntology()->GetTerminologyDefinition();
  // Adds the terms of node n in both languages under Code(n), the same code the node gets from
  // SetLocalCode, so both must be called with the same n.
  auto term = [&](int n) {
    terms.AddTermDefinition(Code(n), "en", "Node " + std::to_string(n), "The node numbered " + std::to_string(n));
    terms.AddTermDefinition(Code(n), "ru", "Узел " + std::to_string(n), "Узел номер " + std::to_string(n));
  };
  auto top = CreateDataGroup(a);
  top->SetOpenEHRName("CLUSTER");
  top->SetLocalCode(Code(0));
  term(0);
  int n = 1;
  while (n < kNodes) {
    auto group = CreateDataGroup(a);
    group->SetOpenEHRName("CLUSTER");
    group->SetLocalCode(Code(n));
    // The increment sits here, after the local code is set, so that the node and its terms share a
    // number and the next node gets a fresh one.
    term(n++);
    // The second condition ends the last group early once the node total is reached.
    for (int k = 0; k < 9 && n < kNodes; ++k) {
      auto element = CreateDataElement(a);
      element->SetOpenEHRName("ELEMENT");
      element->SetElementOpenEHRName("ELEMENT");
      element->SetLocalCode(Code(n));
      // Set before GetDomainDataType is asked for below. The casts then give null for the other
      // kinds, so just the quantity and reference section elements get extra content.
      element->SetADLMatchType(kinds[k]);
      if (auto* q = dynamic_cast<TQuantityData*>(element->GetDomainDataType())) q->AddQuantityItem("mm[Hg]", "0-300");
      if (auto* r = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType())) {
        // The offsets keep the choices clear of the node codes: the element with n = 3 gets at1003
        // and at2003, while nodes stop at at0099.
        r->GetChoices().Add(Code(n + 1000));
        r->GetChoices().Add(Code(n + 2000));
      }
      term(n++);
      group->AddItem(std::move(element));
    }
    top->AddItem(std::move(group));
  }
  terms.AddTermBinding(Code(1), "LN", "8867-4", "Node 1");
  // The tree is built from the bottom up, and each move hands the item over, so top can't be used
  // after this line.
  a.GetDefinition()->GetRootGroup()->AddItem(std::move(top));
}

// Generates and saves the collection on the first call and returns the same path afterwards. The
// benchmarks call it ahead of their loops, so this work isn't timed. The process id in the name
// keeps runs going on at the same time from sharing a file.
const fs::path& BenchFile() {
  static const fs::path path = [] {
    Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
    for (int i = 0; i < kArchetypes; ++i) FillArchetype(*c->NewArchetype({}), i);
    fs::path p = fs::temp_directory_path() / ("archetype_xml_bench_" + std::to_string(::getpid()) + ".xml");
    c->SaveToFile(p.string());
    return p;
  }();
  // Made after the path, so it goes first at exit.
  static const struct TRemove {
    ~TRemove() {
      std::error_code ec;
      // The overload with an error code reports failure without throwing, which matters in a
      // destructor run at exit.
      fs::remove(path, ec);
    }
  } remove;
  return path;
}

void BM_LoadCollection(benchmark::State& state) {
  const fs::path& path = BenchFile();
  for (auto _ : state) {
    // A new collection in each round makes every load start from empty; dropping it also falls
    // inside the timed loop.
    Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
    c->LoadFromFile(path.string());
    benchmark::DoNotOptimize(c->GetCount());
  }
  // kIsRate divides the total by the measured time: 5 rounds of 200 archetypes in half a second
  // show as 2000 per second.
  state.counters["archetypes/s"] =
      benchmark::Counter(double(kArchetypes) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes"] = double(fs::file_size(path));
}
BENCHMARK(BM_LoadCollection)->Unit(benchmark::kMillisecond);

// The shares of a load: the XML reader's tree of the same file (what the
// load took before files were read into elements directly), the elements
// alone, and the whole load through the tree (files the quick reader
// leaves to the XML reader).
void BM_XMLTreeOfCollection(benchmark::State& state) {
  const fs::path& path = BenchFile();
  for (auto _ : state) {
    TXMLDoc document;
    document.LoadFromFile(path);
    benchmark::DoNotOptimize(document.GetRoot());
  }
}
BENCHMARK(BM_XMLTreeOfCollection)->Unit(benchmark::kMillisecond);

void BM_ElementsOfCollection(benchmark::State& state) {
  // The text is read into memory ahead of the loop, so unlike the other load benchmarks this one
  // has no file access in its time.
  const std::string text = FileToString(BenchFile().string());
  for (auto _ : state) {
    TArchetypeXMLInput input;
    benchmark::DoNotOptimize(input.ReadText(text, 0));
  }
}
BENCHMARK(BM_ElementsOfCollection)->Unit(benchmark::kMillisecond);

// Does the work of BM_XMLTreeOfCollection and then fills a collection from the tree, so the
// difference between the two is roughly the cost of the second step.
void BM_LoadCollectionThroughTree(benchmark::State& state) {
  const fs::path& path = BenchFile();
  for (auto _ : state) {
    Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
    TXMLDoc document;
    document.LoadFromFile(path);
    c->LoadFromDoc(document, path.string());
    benchmark::DoNotOptimize(c->GetCount());
  }
}
BENCHMARK(BM_LoadCollectionThroughTree)->Unit(benchmark::kMillisecond);

void BM_SaveCollection(benchmark::State& state) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromFile(BenchFile().string());
  // A separate name, so that saving doesn't overwrite the file the other benchmarks load. The exit
  // cleanup in BenchFile doesn't cover it, hence the removal at the end.
  const fs::path out = BenchFile().string() + ".out";
  for (auto _ : state) c->SaveToFile(out.string());
  state.counters["archetypes/s"] =
      benchmark::Counter(double(kArchetypes) * double(state.iterations()), benchmark::Counter::kIsRate);
  fs::remove(out);
}
BENCHMARK(BM_SaveCollection)->Unit(benchmark::kMillisecond);

// The digest the editor takes at open and after each save.
void BM_CollectionMD5(benchmark::State& state) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromFile(BenchFile().string());
  // The collection is loaded once and not changed between rounds; just the digest call is timed.
  for (auto _ : state) benchmark::DoNotOptimize(c->GetMD5());
  state.counters["archetypes/s"] =
      benchmark::Counter(double(kArchetypes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectionMD5)->Unit(benchmark::kMillisecond);

}  // namespace
