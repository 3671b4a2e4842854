#include "hl7/hl7_lookup_tables.h"

#include <chrono>
#include <mutex>
#include <system_error>

#include "framework/framework.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_services.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "util/email_manager.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// A cache file larger than this is not read (a table of tens of thousands
// of rows stays far below it).
constexpr std::uintmax_t kMaxCacheFileSize = 64u * 1024 * 1024;

std::mutex& HookLock() {
  static std::mutex m;
  return m;
}
Ref<IHL7LookupFetcher>& FetcherSlot() {
  static Ref<IHL7LookupFetcher> f;
  return f;
}
TLookupBusyHook& BusySlot() {
  static TLookupBusyHook h;
  return h;
}

void LogLookup(const std::string& Text) { HL7Log(0, "HL7LookupTables", Text); }

// The table name as a number, as the query needs it.
int TableNumber(const std::string& Table) {
  if (Table.empty() || Table.size() > 9 || Table.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("'" + Table + "' is not a valid integer value");
  return std::stoi(Table);
}

int TableNumberOrZero(const std::string& Table) {
  try {
    return TableNumber(Table);
  } catch (const std::exception&) {
    return 0;
  }
}

// The built-in table 0411, in its order.
const TLookupRow kTable411[] = {
    {"1ST", "First", ""},          {"2ND", "Second", ""},
    {"3RD", "Third", ""},          {"4TH", "Fourth", ""},
    {"5TH", "Fifth", ""},          {"A/P", "Anterior/Posterior", ""},
    {"ANT", "Anterior", ""},       {"BLT", "Bilateral", ""},
    {"DEC", "Decubitus", ""},      {"DST", "Distal", ""},
    {"LAT", "Lateral", ""},        {"LFT", "Left", ""},
    {"LLQ", "Left Lower Quadrant", ""}, {"LOW", "Lower", ""},
    {"LUQ", "Left Upper Quadrant", ""}, {"MED", "Medial", ""},
    {"OR", "Operating Room", ""},  {"PED", "Pediatric", ""},
    {"POS", "Posterior", ""},      {"PRT", "Portable", ""},
    {"PRX", "Proximal", ""},       {"REC", "Recumbent", ""},
    {"RGH", "Right", ""},          {"RLQ", "Right Lower Quadrant", ""},
    {"RUQ", "Right Upper Quadrant", ""}, {"UPP", "Upper", ""},
    {"UPR", "Upright", ""},        {"WCT", "With Contrast", ""},
    {"WOC", "Without Contrast", ""}, {"WSD", "With Sedation", ""},
};

}  // namespace

std::string HL7TableCodingSystem(const std::string& Table) {
  std::string digits = Table;
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "HL7" + digits;
}

// ---- THL7TableRows ------------------------------------------------------------------

void THL7TableRows::LocateRows() {
  FFirst = FLast = -1;
  THL7MsgTranslator& t = GetHL7Decoder();
  const int count = t.GetSegmentCount();
  for (int i = 0; i < count; ++i) {
    if (t.GetSegmentName(i) != "RDT") continue;
    if (FFirst < 0) FFirst = i;
    FLast = i;
  }
}

TLookupRow THL7TableRows::GetRDT(int Index) {
  Ref<IHL7Message> m = GetHL7Decoder().GetHL7Message();
  auto column = [&](int c) {
    m->ResetCursor();
    m->SetSegmentIndex(Index);
    m->SetField(c + 1);
    return m->GetText();
  };
  return {column(0), column(1), column(2)};
}

void THL7TableRows::AddRow(const std::string& Code, const std::string& Description, const std::string& CodingSystem) {
  THL7MsgTranslator& t = GetHL7Decoder();
  // A message starts with its header, or its text could not be read back
  // from the cache.
  if (t.GetSegmentCount() == 0) AddMSH();
  const int index = t.AddSegment("RDT");
  Ref<IHL7Message> m = t.GetHL7Message();
  const std::string* columns[] = {&Code, &Description, &CodingSystem};
  for (int c = 0; c < 3; ++c) {
    if (columns[c]->empty()) continue;
    m->ResetCursor();
    m->SetSegmentIndex(index);
    m->SetField(c + 1);
    m->SetText(*columns[c]);
  }
}

// ---- Hooks ---------------------------------------------------------------------

Ref<IHL7LookupFetcher> SetHL7LookupFetcher(Ref<IHL7LookupFetcher> Fetcher) {
  std::lock_guard g(HookLock());
  std::swap(FetcherSlot(), Fetcher);
  return Fetcher;
}

Ref<IHL7LookupFetcher> GetHL7LookupFetcher() {
  std::lock_guard g(HookLock());
  return FetcherSlot();
}

TLookupBusyHook SetHL7LookupBusyHook(TLookupBusyHook Hook) {
  std::lock_guard g(HookLock());
  std::swap(BusySlot(), Hook);
  return Hook;
}

// ---- THL7LookupTables ---------------------------------------------------------------

THL7LookupTables::THL7LookupTables(std::filesystem::path CacheFolder) : FCacheFolder(std::move(CacheFolder)) {}

THL7LookupTables::~THL7LookupTables() {
  try {
    SaveTables();
    PurgeOldFiles();
  } catch (const std::exception& e) {
    LogLookup(std::string("Saving lookup tables failed: ") + e.what());
  }
}

// Table names come from callers and replies: only plain names become file
// names, so none can leave the cache folder.
std::filesystem::path THL7LookupTables::CacheFile(const std::string& Table, const char* Extension) const {
  if (Table.empty() || Table.size() > 64 || Table[0] == '.') return {};
  for (unsigned char c : Table)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return {};
  return FCacheFolder / (Table + Extension);
}

const THL7LookupTables::TTable* THL7LookupTables::Find(const std::string& Key) const {
  auto it = FTables.find(Key);
  return it == FTables.end() ? nullptr : it->second.get();
}

std::unique_ptr<THL7LookupTables::TTable> THL7LookupTables::Finish(std::unique_ptr<THL7TableRows> Combo) {
  Combo->LocateRows();
  if (!Combo->HasRows()) return nullptr;
  auto table = std::make_unique<TTable>();
  for (int i = Combo->FirstRow(); i <= Combo->LastRow(); ++i)
    if (Combo->GetHL7Decoder().GetSegmentName(i) == "RDT") table->Rows.push_back(Combo->GetRDT(i));
  table->Combo = std::move(Combo);
  return table;
}

std::unique_ptr<THL7LookupTables::TTable> THL7LookupTables::LoadCachedTable(const std::string& Table) {
  const std::filesystem::path file = CacheFile(Table, ".vqq");
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::unique_ptr<TTable> table;
  try {
    if (std::filesystem::file_size(file, ec) > kMaxCacheFileSize) throw std::runtime_error("cache file too large");
    auto combo = std::make_unique<THL7TableRows>();
    combo->SetMessageText(FileToString(file.string()));
    table = Finish(std::move(combo));
  } catch (const std::exception& e) {
    // An unreadable cache would never be replaced (tables are saved only
    // where no file exists), so it goes like an empty one.
    LogLookup("Cached lookup table " + file.string() + " unusable: " + e.what());
  }
  if (!table) std::filesystem::remove(file, ec);
  return table;
}

std::unique_ptr<THL7LookupTables::TTable> THL7LookupTables::FetchTable(const std::string& Table) {
  try {
    const int number = TableNumber(Table);
    auto combo = std::make_unique<THL7TableRows>();
    if (Ref<IHL7LookupFetcher> fetcher = GetHL7LookupFetcher()) fetcher->FetchTable(number, *combo);
    std::unique_ptr<TTable> table = Finish(std::move(combo));
    if (!table) throw std::runtime_error("Failed to retrieve lookup values");
    return table;
  } catch (const std::exception& e) {
    LogLookup("Lookup table " + Table + ": " + e.what());
    return nullptr;
  }
}

std::vector<TLookupRow> StandardTableRows(const std::string& Table) {
  // HL7 table 0001, Administrative Sex.
  if (TableNumberOrZero(Table) == 1)
    return {{"F", "Female", ""}, {"M", "Male", ""}, {"O", "Other", ""}, {"U", "Unknown", ""}};
  return {};
}

Ref<IHL7CEList> THL7LookupTables::GetTable(const std::string& Table, bool Quiet) {
  Ref<IHL7CEList> result = MakeRef<TCEDecoder>();
  const std::string key = AsciiUpper(Table);
  std::vector<TLookupRow> rows;
  bool found = false;
  {
    std::shared_lock g(FLock);
    if (const TTable* t = Find(key)) {
      rows = t->Rows;
      found = true;
    }
  }
  if (!found) {
    Ref<IInterface> busy;
    if (!Quiet) {
      TLookupBusyHook hook;
      {
        std::lock_guard g(HookLock());
        hook = BusySlot();
      }
      if (hook) busy = hook();
    }
    std::unique_ptr<TTable> table = LoadCachedTable(key);
    if (!table) table = FetchTable(key);
    if (table) {
      std::unique_lock g(FLock);
      auto [it, inserted] = FTables.try_emplace(key, std::move(table));
      rows = it->second->Rows;  // the first to store wins
    } else {
      // A table whose values the standard fixes is offered as the standard
      // has it; it is not kept, so the server's comes once it can be had.
      rows = StandardTableRows(Table);
      if (rows.empty()) return result;
    }
  }
  try {
    const std::string fallback = HL7TableCodingSystem(Table);
    for (const TLookupRow& r : rows) {
      Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
      ce->SetIdentifier(r.Code);
      ce->SetText(r.Description);
      ce->SetNameOfCodingSystem(r.CodingSystem.empty() ? fallback : r.CodingSystem);
      result->Add(ce);
    }
  } catch (const std::exception& e) {
    LogLookup("Lookup table " + Table + ": " + e.what());
    if (Ref<IEMailManager> mail = GetEMailManager())
      mail->QueueEMail("Error with lookup procedure in HL7Table call\r\n" + ClassNameOf(typeid(e)) + ":" + e.what(),
                       "", "Error retrieving table " + Table, nullptr, false);
  }
  return result;
}

void THL7LookupTables::FillList(const std::string& Table, bool Quiet, std::vector<TNameValueLine>& List) {
  Ref<IHL7CEList> table = GetTable(Table, Quiet);
  const int number = TableNumberOrZero(Table);
  const int count = table->Count();
  for (int i = 0; i < count; ++i) {
    Ref<IHL7CE> ce = table->Item(i);
    List.push_back({ce->GetIdentifier() + "=" + ce->GetText(), number});
  }
}

void THL7LookupTables::GetNameValueList(const std::string& Table, std::vector<TNameValueLine>& List) {
  FillList(Table, false, List);
}

bool THL7LookupTables::TryDescribe(const std::string& Table, const std::string& Code, std::string& Description) {
  Description.clear();
  if (Code.empty()) return true;
  std::vector<TNameValueLine> lines;
  FillList(Table, true, lines);
  const std::string prefix = Code + "=";
  for (const TNameValueLine& l : lines)
    if (l.Text.compare(0, prefix.size(), prefix) == 0) {
      Description = l.Text.substr(prefix.size());
      return true;
    }
  return false;
}

std::string THL7LookupTables::Describe(const std::string& Table, const std::string& Code) {
  if (Code.empty()) return {};
  std::string text;
  if (TryDescribe(Table, Code, text) && !text.empty()) return text;
  return Code;
}

bool THL7LookupTables::FindCode(const std::string& Table, const std::string& Code, std::string& Description,
                                std::string& CodingSystem) {
  Description = Code;
  CodingSystem = "L";
  if (Code.empty()) return false;
  Ref<IHL7CEList> table = GetTable(Table, true);
  const int count = table->Count();
  for (int i = 0; i < count; ++i) {
    Ref<IHL7CE> ce = table->Item(i);
    if (ce->GetIdentifier() != Code) continue;
    Description = ce->GetText();
    CodingSystem = HL7TableCodingSystem(Table);
    return true;
  }
  return false;
}

void THL7LookupTables::Initialize() {
  try {
    std::filesystem::create_directories(FCacheFolder);
    auto combo = std::make_unique<THL7TableRows>();
    for (const TLookupRow& r : kTable411) combo->AddRow(r.Code, r.Description, "HL70411");
    std::unique_ptr<TTable> table = Finish(std::move(combo));
    std::unique_lock g(FLock);
    FTables.try_emplace("411", std::move(table));
  } catch (const std::exception& e) {
    LogLookup(std::string("Lookup tables: ") + e.what());
  }
}

void THL7LookupTables::SaveTables() {
  std::shared_lock g(FLock);
  for (const auto& [name, table] : FTables) {
    const std::filesystem::path file = CacheFile(name, ".vqq");
    std::error_code ec;
    if (file.empty() || !table->Combo->HasRows() || std::filesystem::exists(file, ec)) continue;
    try {
      StringToFile(file.string(), table->Combo->GetMessageText());
    } catch (const std::exception& e) {
      LogLookup(std::string("Lookup table not cached: ") + e.what());
    }
  }
}

void THL7LookupTables::PurgeOldFiles() {
  std::shared_lock g(FLock);
  const auto limit = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  for (const auto& entry : FTables) {
    const std::filesystem::path file = CacheFile(entry.first, ".cds");
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) continue;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (!ec && written < limit) std::filesystem::remove(file, ec);
  }
}

// ---- The process-wide manager ------------------------------------------------------

namespace {

struct TManagerSlot {
  std::mutex lock;
  Ref<IHL7LookupTables> manager;
  bool shutDown = false;
};
TManagerSlot& Slot() {
  static TManagerSlot s;
  return s;
}

}  // namespace

Ref<IHL7LookupTables> GetHL7LookupTables() {
  TManagerSlot& s = Slot();
  std::lock_guard g(s.lock);
  if (s.manager) return s.manager;
  if (s.shutDown) throw std::runtime_error("HL7 Table lookup Manager is nil");
  Ref<IFramework> framework;
  try {
    framework = GetFramework();
  } catch (...) {
    throw std::runtime_error("HL7 Table lookup Manager is nil");
  }
  auto manager = MakeRef<THL7LookupTables>(std::filesystem::path(framework->GetMainDirectory()) / "cache" / "cds");
  manager->Initialize();
  framework->RegisterStartStop(91, "DLookupTables", nullptr, ReleaseHL7LookupTables);
  s.manager = manager;
  return s.manager;
}

void ReleaseHL7LookupTables() {
  Ref<IHL7LookupTables> gone;
  TManagerSlot& s = Slot();
  {
    std::lock_guard g(s.lock);
    std::swap(gone, s.manager);
    s.shutDown = true;
  }
}

}  // namespace qv
