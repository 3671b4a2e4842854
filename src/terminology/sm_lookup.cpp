/*
 * Fills an in-memory table of concepts from a tab-separated file and answers look-ups from the
 * rows its filter lets through. Loading parses the whole file before touching the table, so a
 * failed read costs no rows. The setters store the typed text or the root and then rebuild the
 * filter, which works on copies of both. Positions passed to the readers count filtered rows, so
 * they hold only until the filter or the rows change.
 */
#include "terminology/sm_lookup.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "config/framework_config.h"
#include "config/virtual_files.h"
#include "framework/framework.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "util/delimited_text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// These are column positions in the table, in the order the constructor adds the fields, and also
// the order of columns in the file, so all three must change together.
enum { kCode, kText, kAltText, kTLC };
constexpr uintmax_t kMaxSubsetFile = 32u * 1024u * 1024u;

}  // namespace

TdmSnomedbasic::TdmSnomedbasic() {
  cdsSnomed.AddField("SNOMED_CODE", TMemFieldType::ftString, 20);
  cdsSnomed.AddField("SNOMED_TXT", TMemFieldType::ftString, 255);
  cdsSnomed.AddField("ALT_TEXT", TMemFieldType::ftString, 255);
  cdsSnomed.AddField("TLC", TMemFieldType::ftString, 20);
}

void TdmSnomedbasic::LoadFromFile(const std::string& FileName) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(FileName, ec);
  if (ec) throw std::runtime_error("Cannot open file \"" + FileName + "\"");
  if (size > kMaxSubsetFile) throw std::runtime_error("The terminology subset \"" + FileName + "\" is too large");
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + FileName + "\"");
  std::vector<std::array<std::string, 4>> rows;
  std::string line;
  std::vector<std::string> fields;
  bool first = true;
  while (std::getline(in, line)) {
    // The stream is binary, so a file with CRLF line ends leaves a carriage return on the last
    // field; kept there, it would make the root column fail the filter's whole-number test.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fields.clear();
    SplitDelimitedLine(line, fields, '\t', '\0');
    const bool heading = first && !fields.empty() && SameText(fields[0], "SNOMED_CODE");
    first = false;
    if (heading || fields.empty() || fields[0].empty()) continue;
    // Short lines are padded with empty texts and extra columns dropped. A line with only code and
    // text is loaded, but its empty root matches no filter.
    fields.resize(4);
    rows.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  const bool filtered = cdsSnomed.GetFiltered();
  cdsSnomed.SetFiltered(false);
  cdsSnomed.EmptyDataSet();
  for (const auto& r : rows)
    cdsSnomed.AppendTexts({{kCode, r[kCode]}, {kText, r[kText]}, {kAltText, r[kAltText]}, {kTLC, r[kTLC]}});
  cdsSnomed.SetFiltered(filtered);
}

// Must run after a change to the text or root, since the predicate captures both by value. An
// empty text shows no rows. The root column has to parse completely: "71388002" matches that root,
// "71388002x" does not. The text is sought in both texts joined by a space, so "attack mi" finds
// "Heart attack" with the alternate "MI". Only ASCII letters are folded.
void TdmSnomedbasic::ApplyFilter() {
  const std::string key = AsciiLower(FilterText);
  const int64_t root = RootConcept;
  cdsSnomed.SetFilter([key, root](const TMemRecord& row) {
    if (key.empty()) return false;
    const std::string tlc = TMemTable::ValueToText(row.Value(kTLC));
    char* end = nullptr;
    const long long value = std::strtoll(tlc.c_str(), &end, 10);
    if (tlc.empty() || *end != '\0' || value != root) return false;
    return AsciiLower(TMemTable::ValueToText(row.Value(kText)) + " " + TMemTable::ValueToText(row.Value(kAltText))).find(key) != std::string::npos;
  });
  cdsSnomed.SetFiltered(true);
}

// The order of the two loads matters: each successful one replaces all rows, so the mirrored file
// wins, and the rows from the folder remain if it cannot be read. With neither file the table is
// empty.
TSMLookupSimple::TSMLookupSimple(const std::string& Folder) {
  const std::string folder = Folder.empty() ? GetFrameworkConfig()->GetSnomedConfig()->GetTablePath() : Folder;
  std::error_code ec;
  const fs::path shipped = fs::path(folder) / kEmbeddedSnomedFile;
  if (!folder.empty() && fs::is_regular_file(shipped, ec)) Load(shipped.string());
  TVirtualFile entry;
  if (GetFileManager()->FindFile(kEmbeddedSnomedFile, entry) && !entry.GetLocalPath().empty() &&
      fs::is_regular_file(entry.GetLocalPath(), ec))
    Load(entry.GetLocalPath());
}

void TSMLookupSimple::Load(const std::string& FileName) {
  // A file that cannot be read leaves the rows as they were; the log says why.
  try {
    FModule.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogException(e);
  }
}

std::string TSMLookupSimple::Column(int Position, int Field) {
  return TMemTable::ValueToText(FModule.cdsSnomed.RowValue(Position, Field));
}

std::string TSMLookupSimple::Text(int Position) { return Column(Position, kText); }
std::string TSMLookupSimple::AlternateText(int Position) { return Column(Position, kAltText); }

Ref<IHL7CE> TSMLookupSimple::Value(int Position) {
  return MakeRef<TDefaultCE>(Column(Position, kCode), Column(Position, kText), "SNOMED-CT");
}

void TSMLookupSimple::SetFilterText(const std::string& Text) {
  if (Text == FModule.FilterText) return;
  FModule.FilterText = Text;
  FModule.ApplyFilter();
}

// The test is on the flag, not the root: repeating the current flag keeps a root set through
// SetRootConcept.
void TSMLookupSimple::SetProcedureCode(bool Value) {
  if (Value == FModule.ProcedureCode) return;
  FModule.ProcedureCode = Value;
  FModule.RootConcept = Value ? kProcedureRoot : kClinicalFindingRoot;
  FModule.ApplyFilter();
}

void TSMLookupSimple::SetRootConcept(int64_t Value) {
  if (Value == FModule.RootConcept) return;
  FModule.RootConcept = Value;
  FModule.ApplyFilter();
}

void TSMLookupSimple::AddConcept(const Ref<IHL7CE>& Concept) {
  if (!Concept || Concept->GetIdentifier().empty() || Concept->GetText().empty() ||
      Concept->GetNameOfCodingSystem() != "SNOMED-CT")
    return;
  TMemTable& t = FModule.cdsSnomed;
  // A lookup whose filter was never set stays unfiltered.
  const bool filtered = t.GetFiltered();
  // With the filter off the search also covers rows under other roots, so a code is not added
  // twice because its row is hidden.
  t.SetFiltered(false);
  if (!t.Locate("SNOMED_CODE", {Concept->GetIdentifier()}))
    t.AppendTexts({{kCode, Concept->GetIdentifier()},
                   {kText, Concept->GetText()},
                   {kAltText, Concept->GetAlternateText()},
                   {kTLC, std::to_string(FModule.RootConcept)}});
  t.SetFiltered(filtered);
}

namespace {
// Returned by reference so that the getter and the setter below work on the same slot.
Ref<ISMLookup>& InstalledLookup() {
  static Ref<ISMLookup> lookup;
  return lookup;
}
}  // namespace

Ref<ISMLookup> GetSMLookup() {
  Ref<ISMLookup>& l = InstalledLookup();
  if (!l) l = MakeRef<TSMLookupSimple>();
  return l;
}

Ref<ISMLookup> SetSMLookup(Ref<ISMLookup> Lookup) {
  Ref<ISMLookup> old = std::move(InstalledLookup());
  InstalledLookup() = std::move(Lookup);
  return old;
}

}  // namespace qv
