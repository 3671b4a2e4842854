// deps: qv_terminology
// 1,000 type-ahead filters over a local terminology database of 300,000
// generated concepts: SimpleSearch (FTS5, XML answer, filters as the result
// sets send them) beside a plain LIKE '%word%' scan of the same rows, p50
// and p99 of each in one run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "config/archetype_config.h"
#include "config/framework_config.h"
#include "terminology/snomed_lite_database.h"
#include "terminology/snomed_lite_processor.h"

namespace {

using namespace qv;
namespace fs = std::filesystem;

const char* const kWords[] = {"acute",   "chronic", "heart",   "lung",     "kidney",  "liver",    "bone",
                              "fracture", "disease", "syndrome", "pain",    "infection", "tumour", "benign",
                              "malignant", "left",   "right",   "upper",    "lower",   "structure", "procedure",
                              "removal", "repair",   "injury",  "ulcer",    "gastric", "cardiac",   "renal",
                              "hepatic", "viral",    "bacterial", "congenital", "diabetic", "asthma", "arthritis",
                              "neoplasm"};
constexpr int kConcepts = 300000;

std::string Description(std::mt19937& rng) {
  std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
  std::string d;
  for (int w = 0; w < 3; ++w) d += std::string(w ? " " : "") + kWords[pick(rng)];
  d[0] = static_cast<char>(d[0] - 'a' + 'A');
  return d + " " + std::to_string(rng() % 1000);
}

struct TDatabase {
  fs::path dir;
  Ref<TSnomedLiteManager> manager;
  std::string oldPath;
  TDatabase() {
    dir = fs::temp_directory_path() / ("qv_snomed_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "sm");
    std::mt19937 rng(82);
    for (int f = 0; f < 30; ++f) {
      std::ofstream out(dir / "in" / ("part" + std::to_string(100 + f) + ".rdt"), std::ios::binary);
      out << "MSH|^~\\&|BENCH|X|||20261201||SNO^S01|" << f << "|P|2.3.1\r";
      for (int i = 0; i < kConcepts / 30; ++i) {
        long id = 5000000 + f * (kConcepts / 30) + i;
        out << "ZSN|" << id << "||404684003|1|" << Description(rng) << "~" << Description(rng)
            << "|||||||||64572001~404684003~138875005\r";
      }
    }
    Ref<ISnomedConfig> c = GetFrameworkConfig()->GetSnomedConfig();
    oldPath = c->GetTablePath();
    c->SetTablePath((dir / "sm").string());
    manager = MakeRef<TSnomedLiteManager>();
    manager->BuildFromFolder((dir / "in").string());
  }
  ~TDatabase() {
    manager = nullptr;
    GetFrameworkConfig()->GetSnomedConfig()->SetTablePath(oldPath);
    fs::remove_all(dir);
  }
};

// The texts a user types, as the local result sets send them: "*" added
// when the filter holds a blank or is longer than five characters.
std::vector<std::string> Filters() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
  std::vector<std::string> filters;
  while (filters.size() < 1000) {
    std::string w = kWords[pick(rng)];
    std::string f = rng() % 3 == 0 ? w + " " + std::string(kWords[pick(rng)]).substr(0, 3)
                                   : w.substr(0, 2 + rng() % (w.size() - 1));
    if (f.find(' ') != std::string::npos || f.size() > 5) f += "*";
    filters.push_back(f);
  }
  return filters;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void BM_SnomedFilters(benchmark::State& state) {
  static TDatabase db;
  const std::vector<std::string> filters = Filters();
  sqlite3* raw = nullptr;
  sqlite3_open_v2((db.dir / "sm" / kSnomedDatabaseFile).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* like = nullptr;
  sqlite3_prepare_v2(raw,
                     "SELECT CONCEPTID, SEGMENT_STRING FROM CONCEPT_TEXT, CONCEPTS WHERE CONCEPT_TEXT.RowID = "
                     "CONCEPTS.CONCEPT_KEY AND Content LIKE ? ORDER BY Content LIMIT 150",
                     -1, &like, nullptr);
  std::vector<double> fts, scan;
  for (auto _ : state) {
    fts.clear();
    scan.clear();
    for (const std::string& f : filters) {
      auto t0 = std::chrono::steady_clock::now();
      std::string xml;
      db.manager->CreateProcessor()->SimpleSearch(f, "xml", xml, 0);
      benchmark::DoNotOptimize(xml);
      auto t1 = std::chrono::steady_clock::now();
      std::string word = f;
      word.erase(std::remove(word.begin(), word.end(), '*'), word.end());
      std::string pattern = "%" + word + "%";
      sqlite3_bind_text(like, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(like) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(like, 1));
      sqlite3_reset(like);
      auto t2 = std::chrono::steady_clock::now();
      fts.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      scan.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
  }
  sqlite3_finalize(like);
  sqlite3_close(raw);
  state.counters["fts_p50_ms"] = Percentile(fts, 0.50);
  state.counters["fts_p99_ms"] = Percentile(fts, 0.99);
  state.counters["like_p50_ms"] = Percentile(scan, 0.50);
  state.counters["like_p99_ms"] = Percentile(scan, 0.99);
}
BENCHMARK(BM_SnomedFilters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
