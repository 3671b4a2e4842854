// deps: qv_terminology
// 1,000 type-ahead filters that find rows (prefixes of 2 to 6 letters of
// words of the data and two-word phrases that stand in it)
// over a local terminology database of 10,000, 100,000 and 300,000
// generated concepts: SimpleSearch (FTS5, XML answer, the filters as the
// result sets send them) beside two peers over the same texts in a database
// of their own: a plain FTS5 table asked the same match with LIMIT 150, and
// a plain table asked LIKE 'word%' with LIMIT 150. p50 and p99 of each, and
// ours over the FTS5 table's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <vector>
#include <ctime>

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
  // Why the peers' tables could not be made; empty when they were.
  std::string peerError;
  explicit TDatabase(int concepts) {
    dir = fs::temp_directory_path() / ("qv_snomed_bench_" + std::to_string(::getpid()) + "_" + std::to_string(concepts));
    fs::remove_all(dir);
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "sm");
    std::mt19937 rng(82);
    for (int f = 0; f < 30; ++f) {
      std::ofstream out(dir / "in" / ("part" + std::to_string(100 + f) + ".rdt"), std::ios::binary);
      out << "MSH|^~\\&|BENCH|X|||20261201||SNO^S01|" << f << "|P|2.3.1\r";
      for (int i = 0; i < concepts / 30; ++i) {
        long id = 5000000 + f * (concepts / 30) + i;
        out << "ZSN|" << id << "||404684003|1|" << Description(rng) << "~" << Description(rng)
            << "|||||||||64572001~404684003~138875005\r";
      }
    }
    Ref<ISnomedConfig> c = GetFrameworkConfig()->GetSnomedConfig();
    oldPath = c->GetTablePath();
    c->SetTablePath((dir / "sm").string());
    manager = MakeRef<TSnomedLiteManager>();
    manager->BuildFromFolder((dir / "in").string());
    // The peers' tables over the same texts.
    sqlite3* ours = nullptr;
    // The peers' file is made by the ATTACH, which opens it as the main one is.
    sqlite3_open_v2((dir / "sm" / kSnomedDatabaseFile).c_str(), &ours, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string attach = "ATTACH DATABASE '" + (dir / "peer.db").string() + "' AS peer";
    for (const std::string& sql : {attach, std::string("CREATE VIRTUAL TABLE peer.FTS USING FTS5(Content, tokenize = 'ascii')"),
                                   std::string("INSERT INTO peer.FTS (rowid, Content) SELECT rowid, Content FROM CONCEPT_TEXT"),
                                   std::string("CREATE TABLE peer.PLAIN (Content TEXT)"),
                                   std::string("INSERT INTO peer.PLAIN SELECT Content FROM CONCEPT_TEXT ORDER BY rowid"),
                                   std::string("DETACH DATABASE peer")}) {
      char* message = nullptr;
      if (peerError.empty() && sqlite3_exec(ours, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        peerError = sql + ": " + (message ? message : sqlite3_errmsg(ours));
      sqlite3_free(message);
    }
    sqlite3_close(ours);
  }
  ~TDatabase() {
    manager = nullptr;
    GetFrameworkConfig()->GetSnomedConfig()->SetTablePath(oldPath);
    fs::remove_all(dir);
  }
};

// Type-ahead texts that find rows, as a user types them into a real
// database: a prefix of 2 to 6 letters of a word of the data, or a phrase of
// two words that stand together in a description, the second a prefix of 2
// letters on; each asked as a prefix ("*" at its end).
std::vector<std::string> Filters() {
  std::mt19937 rng(7), data(82);
  std::vector<std::string> filters;
  while (filters.size() < 1000) {
    // A description as the database's were made (the same generator).
    const std::string d = Description(data);
    const size_t first = d.find(' '), second = d.find(' ', first + 1);
    std::string w1 = d.substr(0, first), w2 = d.substr(first + 1, second - first - 1);
    w1[0] = static_cast<char>(w1[0] - 'A' + 'a');
    const std::string& w = rng() % 2 ? w1 : w2;
    filters.push_back(rng() % 3 == 0 ? w1 + " " + w2.substr(0, 2 + rng() % (w2.size() - 1)) + "*"
                                     : w.substr(0, std::min(w.size(), size_t{2} + rng() % 5)) + "*");
  }
  return filters;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

TDatabase& Database(int concepts) {
  static std::map<int, std::unique_ptr<TDatabase>> made;
  auto& d = made[concepts];
  if (!d) d = std::make_unique<TDatabase>(concepts);
  return *d;
}

void BM_SnomedFilters(benchmark::State& state) {
  TDatabase& db = Database(static_cast<int>(state.range(0)));
  const std::vector<std::string> filters = Filters();
  sqlite3* raw = nullptr;
  sqlite3_open_v2((db.dir / "peer.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* fts = nullptr;
  sqlite3_stmt* like = nullptr;
  if (!db.peerError.empty()) {
    sqlite3_close(raw);
    return state.SkipWithError(("the peers' tables: " + db.peerError).c_str());
  }
  if (sqlite3_prepare_v2(raw, "SELECT rowid, Content FROM FTS WHERE FTS MATCH ? LIMIT 150", -1, &fts, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(raw, "SELECT Content FROM PLAIN WHERE Content LIKE ? LIMIT 150", -1, &like, nullptr) !=
          SQLITE_OK) {
    const std::string error = sqlite3_errmsg(raw);
    sqlite3_finalize(fts);
    sqlite3_close(raw);
    return state.SkipWithError(("the peers' queries: " + error).c_str());
  }
  auto run = [](sqlite3_stmt* s, const std::string& value) {
    sqlite3_bind_text(s, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    for (; sqlite3_step(s) == SQLITE_ROW; ++rows) benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
    sqlite3_reset(s);
    return rows;
  };
  int empty = 0;
  std::vector<double> ours, table, plain;
  using clock = std::chrono::steady_clock;
  auto ms = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  auto search = [&](const std::string& f) {
    auto t0 = clock::now();
    std::string xml;
    db.manager->CreateProcessor()->SimpleSearch(f, "xml", xml, 0);
    benchmark::DoNotOptimize(xml);
    ours.push_back(ms(t0, clock::now()));
  };
  auto match = [&](const std::string& f) {
    auto t0 = clock::now();
    const int rows = run(fts, SnomedMatchExpression(f));
    table.push_back(ms(t0, clock::now()));
    empty += rows == 0;
  };
  for (auto _ : state) {
    ours.clear(), table.clear(), plain.clear();
    empty = 0;
    // Ours and the FTS5 table take turns going first (A B, B A), so that
    // neither always meets caches the other warmed. The LIKE scans every
    // row and would chill the caches of whichever search came next: it
    // runs in a pass of its own.
    for (size_t i = 0; i < filters.size(); ++i) {
      if (i % 2 == 0) {
        search(filters[i]);
        match(filters[i]);
      } else {
        match(filters[i]);
        search(filters[i]);
      }
    }
    for (const std::string& f : filters) {
      std::string word = f;
      word.erase(std::remove(word.begin(), word.end(), '*'), word.end());
      auto t0 = clock::now();
      run(like, word + "%");
      plain.push_back(ms(t0, clock::now()));
    }
  }
  sqlite3_finalize(fts);
  sqlite3_finalize(like);
  sqlite3_close(raw);
  state.counters["ours_p50_ms"] = Percentile(ours, 0.50);
  state.counters["ours_p99_ms"] = Percentile(ours, 0.99);
  state.counters["fts5_p50_ms"] = Percentile(table, 0.50);
  state.counters["fts5_p99_ms"] = Percentile(table, 0.99);
  state.counters["like_p50_ms"] = Percentile(plain, 0.50);
  state.counters["like_p99_ms"] = Percentile(plain, 0.99);
  state.counters["filters_without_rows"] = empty;
  state.counters["p50_ratio"] = Percentile(ours, 0.50) / Percentile(table, 0.50);
  state.counters["p99_ratio"] = Percentile(ours, 0.99) / Percentile(table, 0.99);
}
BENCHMARK(BM_SnomedFilters)->Arg(10000)->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Building the local database from the ZSN files, beside the same texts
// put into a plain FTS5 table from the same files (read line by line, one
// transaction, one prepared statement): four rounds taking turns going
// first (A B B A A B B A), the median, lowest and highest of each in wall
// and CPU time, and the file of each.
void BM_SnomedBuild(benchmark::State& state) {
  TDatabase& db = Database(static_cast<int>(state.range(0)));
  using clock = std::chrono::steady_clock;
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  };
  std::vector<double> ours, plain, oursCpu, plainCpu;
  double oursBytes = 0, plainBytes = 0;
  const fs::path sm = db.dir / "build_sm", file = db.dir / "plain.db";
  auto buildOurs = [&] {
    fs::remove_all(sm);
    fs::create_directories(sm);
    Ref<ISnomedConfig> c = GetFrameworkConfig()->GetSnomedConfig();
    const std::string kept = c->GetTablePath();
    c->SetTablePath(sm.string());
    const auto t0 = clock::now();
    const double c0 = cpu();
    {
      auto manager = MakeRef<TSnomedLiteManager>();
      manager->BuildFromFolder((db.dir / "in").string());
      manager->Close();
    }
    oursCpu.push_back(cpu() - c0);
    ours.push_back(std::chrono::duration<double>(clock::now() - t0).count());
    c->SetTablePath(kept);
    oursBytes = static_cast<double>(fs::file_size(sm / kSnomedDatabaseFile));
    // What the file holds beside the text index, where SQLite can tell (dbstat).
    sqlite3* built = nullptr;
    sqlite3_open_v2((sm / kSnomedDatabaseFile).c_str(), &built, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* parts = nullptr;
    if (sqlite3_prepare_v2(built,
                           "SELECT CASE WHEN name LIKE 'CONCEPT_TEXT%' THEN 'text_index' WHEN name = 'CONCEPTS' THEN "
                           "'concepts' WHEN name = 'SM_ANCESTORS' THEN 'ancestors' WHEN name LIKE '%IDX' THEN "
                           "'id_indexes' ELSE 'other' END, sum(pgsize) FROM dbstat GROUP BY 1",
                           -1, &parts, nullptr) == SQLITE_OK)
      while (sqlite3_step(parts) == SQLITE_ROW)
        state.counters[std::string(reinterpret_cast<const char*>(sqlite3_column_text(parts, 0))) + "_mb"] =
            static_cast<double>(sqlite3_column_int64(parts, 1)) / 1e6;
    sqlite3_finalize(parts);
    sqlite3_close(built);
    fs::remove_all(sm);
  };
  auto buildPlain = [&] {
    fs::remove(file);
    const auto t0 = clock::now();
    const double c0 = cpu();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(raw, "CREATE VIRTUAL TABLE FTS USING FTS5(Content, tokenize = 'ascii'); BEGIN", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO FTS (Content) VALUES (?)", -1, &insert, nullptr);
    for (const auto& e : fs::directory_iterator(db.dir / "in")) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string line;
      while (std::getline(in, line, '\r')) {
        if (line.rfind("ZSN|", 0) != 0) continue;
        // The descriptions are the fifth field, repeated with "~".
        size_t b = 0;
        for (int f = 0; f < 5 && b != std::string::npos; ++f) b = line.find('|', b + 1);
        if (b == std::string::npos) continue;
        std::string content = line.substr(b + 1, line.find('|', b + 1) - b - 1);
        for (size_t t; (t = content.find('~')) != std::string::npos;) content.replace(t, 1, ", ");
        sqlite3_bind_text(insert, 1, content.data(), static_cast<int>(content.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    plainCpu.push_back(cpu() - c0);
    plain.push_back(std::chrono::duration<double>(clock::now() - t0).count());
    plainBytes = static_cast<double>(fs::file_size(file));
    fs::remove(file);
  };
  for (auto _ : state) {
    for (int round = 0; round < 4; ++round) {
      if (round % 2 == 0) {
        buildOurs();
        buildPlain();
      } else {
        buildPlain();
        buildOurs();
      }
    }
  }
  auto low = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  auto high = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
  state.counters["ours_s"] = Percentile(ours, 0.5);
  state.counters["ours_s_low"] = low(ours);
  state.counters["ours_s_high"] = high(ours);
  state.counters["fts5_s"] = Percentile(plain, 0.5);
  state.counters["fts5_s_low"] = low(plain);
  state.counters["fts5_s_high"] = high(plain);
  state.counters["ours_cpu_s"] = Percentile(oursCpu, 0.5);
  state.counters["fts5_cpu_s"] = Percentile(plainCpu, 0.5);
  state.counters["build_ratio"] = Percentile(ours, 0.5) / Percentile(plain, 0.5);
  state.counters["build_cpu_ratio"] = Percentile(oursCpu, 0.5) / Percentile(plainCpu, 0.5);
  state.counters["ours_mb"] = oursBytes / 1e6;
  state.counters["fts5_mb"] = plainBytes / 1e6;
}
BENCHMARK(BM_SnomedBuild)->Arg(10000)->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A parent with 20,000 descendants, none filtered out: the search grows
// with its hits.
void BM_SnomedChildOf(benchmark::State& state) {
  TDatabase& db = Database(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string xml;
    db.manager->CreateProcessor()->ChildOfSearch("", "64572001", xml, "xml");
    benchmark::DoNotOptimize(xml);
  }
}
BENCHMARK(BM_SnomedChildOf)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One concept's line repeated 800 and 8,000 times (its three parents in each
// copy): the build and a child-of search of its parent, which keeps one row
// of it however often it came.
void BM_SnomedRepeatedConcept(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const fs::path dir =
      fs::temp_directory_path() / ("qv_snomed_repeated_" + std::to_string(::getpid()) + "_" + std::to_string(copies));
  fs::remove_all(dir);
  fs::create_directories(dir / "in");
  fs::create_directories(dir / "sm");
  {
    std::ofstream out(dir / "in" / "a.rdt", std::ios::binary);
    out << "MSH|^~\\&|BENCH|X|||20261201||SNO^S01|1|P|2.3.1\r";
    for (int i = 0; i < copies; ++i)
      out << "ZSN|22298006||404684003|1|Myocardial infarction~Heart attack|||||||||64572001~404684003~138875005\r";
  }
  Ref<ISnomedConfig> c = GetFrameworkConfig()->GetSnomedConfig();
  const std::string oldPath = c->GetTablePath();
  c->SetTablePath((dir / "sm").string());
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(dir / "sm" / kSnomedDatabaseFile);
    auto manager = MakeRef<TSnomedLiteManager>();
    state.ResumeTiming();
    manager->BuildFromFolder((dir / "in").string());
    std::string xml;
    manager->CreateProcessor()->ChildOfSearch("", "64572001", xml, "xml");
    benchmark::DoNotOptimize(xml);
  }
  c->SetTablePath(oldPath);
  fs::remove_all(dir);
}
BENCHMARK(BM_SnomedRepeatedConcept)->Arg(800)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
