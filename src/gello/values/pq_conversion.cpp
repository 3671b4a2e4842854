/*
 * Finds the factor between two units of an analyte from a table of rows, each tied to a SNOMED CT
 * code. The table comes from the XML file or else from the built-in rows, whose descendant codes
 * are read through the concept cache. BuildIndex joins the codes and units of the rows into text
 * keys, which GetFactor searches in both directions, while FindConversion looks for a row by code
 * alone. LOINC codes are first mapped to SNOMED CT concepts. A built-in table whose codes were all
 * read is written to the file when the process ends.
 */
#include "gello/values/pq_conversion.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "framework/services.h"
#include "platform/text_case.h"
#include "xml/xml_codecs.h"
#include "xml/xml_doc.h"
#include "xml/xml_node.h"

namespace qv {

namespace {

constexpr const char* kFileName = "PQConversions.xml";
// A terminology with a cycle or an absurd depth must not exhaust the stack.
constexpr int32_t kMaxDepth = 64;

// Names repeat, such as "Calcium measurement", so a name is no unique key. Some have no row in
// kBuiltIn, for example "Acetone measurement"; the list serves AnalyteNames and no lookup here.
const char* const kNames[] = {
    "Paracetamol measurement",
    "Diacetate measurement",
    "Acetone measurement",
    "Acid phosphatase measurement",
    "Alanine measurement",
    "Alanine aminotransferase measurement",
    "Albumin measurement",
    "Alcohol dehydrogenase measurement",
    "Aldolase measurement",
    "Aldosterone measurement",
    "Alkaline phosphatase measurement",
    "Aluminum measurement",
    "Amitriptyline measurement",
    "Ammonia measurement",
    "Serum amylase (pancreatic) measurement",
    "Androstenedione measurement",
    "Angiotensin I measurement",
    "Angiotensin II measurement",
    "Anion gap measurement",
    "Antidiuretic hormone measurement",
    "Antithrombin III assay",
    "Alpha-1-antitrypsin measurement",
    "Apolipoproteins A measurement",
    "Apolipoproteins B measurement",
    "Arginine measurement",
    "Asparagine measurement",
    "Aspartate aminotransferase measurement",
    "Bicarbonate measurement",
    "Bilirubin measurement",
    "Carbon dioxide measurement, partial pressure",
    "pH measurement",
    "Oxygen measurement, partial pressure, arterial",
    "Methyl bromide measurement",
    "Insulin C-peptide measurement",
    "Serum C1 esterase inhibitor antigen level",
    "C3 complement assay",
    "C4 complement assay",
    "Calcitonin measurement",
    "Calcium measurement",
    "Calcium measurement",
    "Carbon dioxide content measurement",
    "Carboxyhaemoglobin measurement",
    "Carotene measurement",
    "Ceruloplasmin measurement",
    "Chloride measurement",
    "Cholesterol measurement",
    "Citrate measurement",
    "Copper measurement",
    "Coproporphyrin measurement",
    "Adrenocorticotropic hormone measurement",
    "Cortisol measurement",
    "Cotinine measurement",
    "Creatine measurement",
    "Creatine kinase measurement",
    "Creatinine measurement",
    "Creatinine renal clearance measurement",
    "Cyanide measurement",
    "Dehydroepiandrosterone measurement",
    "Desipramine measurement",
    "Diazepam measurement",
    "Digoxin measurement",
    "Epinephrine measurement",
    "Erythrocyte sedimentation rate measurement",
    "Oestradiol measurement",
    "Oestriol measurement",
    "Estrone measurement",
    "Alcohol measurement",
    "Ethylene glycol measurement",
    "Ferritin measurement",
    "Alpha-1-Fetoprotein measurement",
    "Fibrinogen assay",
    "Fluoride measurement",
    "Folic acid measurement",
    "Follicle stimulating hormone measurement",
    "Fructose measurement",
    "Galactose measurement",
    "Glucagon measurement",
    "Glucose measurement",
    "Glutamine measurement",
    "Gamma glutamyl transferase measurement",
    "Glucohaemoglobin measurement",
    "Glycerol measurement",
    "Glycine measurement",
    "Lipids measurement",
    "Lipoprotein (a) measurement",
    "Lithium measurement",
    "Haptoglobin measurement, chemical",
    "Haematocrit determination",
    "Hemoglobin determination",
    "High density lipoprotein cholesterol measurement",
    "Histidine measurement",
    "Homocysteine measurement",
    "Human chorionic gonadotropin measurement",
    "2-Hydroxybutyrate measurement",
    "Hydroxyproline measurement",
    "Immunoglobulin A measurement",
    "Immunoglobulin D measurement",
    "Immunoglobulin E measurement",
    "Immunoglobulin G measurement",
    "Immunoglobulin M measurement",
    "Insulin measurement",
    "Iron measurement",
    "Iron measurement",
    "D-lactate measurement",
    "Lactate dehydrogenase measurement",
    "Lactate dehydrogenase isoenzymes measurement",
    "Lead measurement",
    "Leucine measurement",
    "Lipase measurement",
    "Low density lipoprotein cholesterol measurement",
    "Luteinising hormone measurement",
    "Lysine measurement",
    "Magnesium measurement",
    "Magnesium measurement",
    "Manganese measurement",
    "Alcohol, methyl measurement",
    "Methemoglobin measurement, quantitative",
    "Methionine measurement",
    "Myoglobin measurement",
    "Nicotine measurement",
    "Norepinephrine measurement",
    "Ornithine measurement",
    "Osmolality measurement",
    "Osteocalcin measurement",
    "Oxalate measurement",
    "Parathyroid hormone measurement",
    "Phenobarbital measurement",
    "Phenylalanine measurement",
    "Phenytoin measurement",
    "Phosphorus measurement",
    "Plasminogen assay",
    "Plasminogen assay",
    "Plasminogen activator inhibitor assay",
    "Platelet count",
    "Potassium measurement",
    "Potassium measurement",
    "Serum Potassium measurement",
    "Progesterone measurement",
    "Pregnanetriol measurement",
    "Pregnanediol measurement",
    "Prolactin measurement",
    "Proline measurement",
    "Prostate specific antigen measurement",
    "Total protein measurement",
    "Prothrombin time",
    "Protoporphyrin measurement",
    "Pyruvate measurement",
    "Quinidine measurement",
    "Red blood cell count",
    "Renin measurement",
    "Reticulocyte count",
    "Salicylate measurement",
    "Serine measurement",
    "Serotonin measurement",
    "Sodium measurement",
    "Sodium measurement",
    "Somatomedin-C measurement",
    "Somatostatin measurement",
    "Taurine measurement",
    "Testosterone measurement",
    "Theophylline measurement",
    "Thiocyanate measurement",
    "Threonine measurement",
    "Thyroglobulin measurement",
    "Thyroid stimulating hormone measurement",
    "T4 free measurement",
    "Plasma total T4 measurement",
    "Transferrin measurement",
    "Triglycerides measurement",
    "Triiodothyronine, free measurement",
    "T3 uptake measurement",
    "Serum total T3 level",
    "Troponin I measurement",
    "Troponin T measurement",
    "Tryptophan measurement",
    "Tyrosine measurement",
    "Urea nitrogen measurement",
    "Uric acid measurement",
    "Valine measurement",
    "Vasoactive intestinal polypeptide measurement",
    "Vitamin A measurement",
    "Vitamin B6 measurement",
    "Vitamin B12 measurement",
    "Ascorbic acid measurement",
    "Vitamin D, 25-hydroxy measurement",
    "Vitamin D, 1,25-dihydroxy measurement",
    "Vitamin E measurement",
    "Vitamin K measurement",
    "Warfarin measurement",
    "White blood cell count",
    "Differential white blood cell count procedure",
    "Zinc measurement"};

// The factor turns a conventional value into an SI one by multiplication: glucose at 90 mg/dL
// times 0.0555 gives 4.995 mmol/L. It agrees with the weight, since 10 / 180.1572 is about 0.0555.
// A weight of 0 stands for none, as it does in LoadFromFile for a missing attribute.
struct TBuiltInRow {
  const char* code;
  const char* name;
  double weight;
  double factor;
  const char* si;
  const char* conventional;
};

// The rows whose values are known; the other analytes' rows are not in the
// built-in table.
const TBuiltInRow kBuiltIn[] = {
    {"46093004", "Paracetamol measurement", 151.1646, 6.62, "umol/L", "ug/mL"},
    {"59518007", "Acid phosphatase measurement", 0, 1, "U/L", "units/L"},
    {"26758005", "Albumin measurement", 0, 10, "g/L", "g/dL"},
    {"25284008", "Carbon dioxide measurement, partial pressure", 0, 1, "mm Hg", "mm Hg"},
    {"71878006", "Calcium measurement", 40.08, 0.25, "mmol/L", "mg/dL"},
    {"71878006", "Calcium measurement", 0, 0.5, "mmol/L", "mEq/L"},
    {"104614007", "Creatinine renal clearance measurement", 0, 0.0167, "mL/s", "mL/min"},
    {"36048009", "Glucose measurement", 180.1572, 0.0555, "mmol/L", "mg/dL"},
    {"28317006", "Haematocrit determination", 0, 0.01, "Proportion of 1.0", "%"},
    {"42950004", "Iron measurement", 55.845, 0.179, "umol/L", "ug/dL"},
    {"42950004", "Iron measurement", 55.845, 0.179, "umol/L", "ug/dL"},
    {"57399005", "Plasminogen assay", 0, 0.113, "umol/L", "mg/dL"},
    {"57399005", "Plasminogen assay", 0, 0.01, "Proportion of 1.0", "%"},
    {"61928009", "Platelet count", 0, 1, "x 10", "x 10"},
    {"59573005", "Potassium measurement", 39.09, 0.2558, "mmol/L", "mg/dL"},
    {"59573005", "Potassium measurement", 0, 1, "mmol/L", "mEq/L"},
    {"59573005", "Serum Potassium measurement", 39.09, 0.2558, "mmol/L", "mg/dL"},
    {"25197003", "Sodium measurement", 22.98977, 0.435, "mmol/L", "mg/dL"},
    {"71246009", "Zinc measurement", 65.39, 0.153, "umol/L", "ug/dL"},
};

// Diagnostic lines go to the framework's log at its debug level.
void DebugLog(const std::string& Text) {
  try {
    GetFramework()->GetLog()->LogMessage(4, "PQConversion", Text);
  } catch (const std::exception&) {
    // No log: the line is only a diagnostic.
  }
}

}  // namespace

const std::vector<std::string>& AnalyteNames() {
  static const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
  return names;
}

// ---- Rows ----------------------------------------------------------------------

const std::set<std::string>& TPQConversion::GetOtherCodes() {
  if (!FCodesLoaded) {
    Ref<ISMConcept> own = GetSMCache()->GetConcept(FSnomedcode);  // a failure here reaches the caller
    // The walk inserts codes as it goes, so the old set is kept to undo a partial walk. Unless the
    // walk completes, the caller gets the old set and the next call walks again.
    std::set<std::string> before = FOtherCodes;
    if (ReadConcept(own, 0))
      FCodesLoaded = true;
    else
      FOtherCodes = std::move(before);  // incomplete: read again next time
  }
  return FOtherCodes;
}

// Adds the concept and its descendants depth first. A failure inside the try is logged and
// reported as false, not thrown, so the loop one level up goes on with its next child. Nothing
// remembers visited concepts: one reached through two parents is walked twice, and the set drops
// the duplicate codes.
bool TPQConversion::ReadConcept(const Ref<ISMConcept>& Concept, int32_t Depth) {
  FOtherCodes.insert(Concept->GetConceptID());
  bool complete = true;
  try {
    // The row's own concept has depth 0, so levels 0 to 63 are read and level 64 throws into the
    // catch below. A cycle therefore ends as an incomplete walk, and the row stays unloaded.
    if (Depth >= kMaxDepth) throw std::runtime_error("concept hierarchy too deep");
    const int32_t n = Concept->GetChildCount();
    for (int32_t i = 0; i < n; ++i) {
      Ref<ISMConcept> child = Concept->GetChild(i);
      FOtherCodes.insert(child->GetConceptID());
      if (!ReadConcept(child, Depth + 1)) complete = false;
    }
  } catch (const std::exception& e) {
    DebugLog(std::string("TPQConversion.ReadConcept: ") + e.what());
    DebugLog(Concept->GetConceptID() + " " + Concept->GetDescription());
    return false;
  }
  return complete;
}

// ---- Manager -------------------------------------------------------------------

TPQConversionfactorManager::TPQConversionfactorManager(std::string Path) : FPath(std::move(Path)) {}

// Each row is a heap object of its own, so the row pointers in FIndex and those handed to callers
// survive the growth of FRows. Rows have to be added before the index is built, since a built
// index is not extended.
void TPQConversionfactorManager::AddRow(const std::string& Code, const std::string& DisplayName,
                                        const std::string& FromUnit, const std::string& ToUnit, double Factor,
                                        double MolecularWeight) {
  FRows.push_back(std::make_unique<TPQConversion>(Code, DisplayName, FromUnit, ToUnit, Factor, MolecularWeight));
}

void TPQConversionfactorManager::AddBuiltInRows() {
  // The conventional unit is passed as FromUnit and the SI unit as ToUnit, the reverse of their
  // order in the struct; swapped, the factors would apply in the wrong direction.
  for (const auto& r : kBuiltIn) AddRow(r.code, r.name, r.conventional, r.si, r.factor, r.weight);
}

// The manager owns the row; the pointer is valid until LoadFromFile replaces the table.
TPQConversion* TPQConversionfactorManager::GetRow(int32_t Index) const {
  if (Index < 0 || Index >= GetRowCount()) throw std::out_of_range("List index out of bounds");
  return FRows[static_cast<size_t>(Index)].get();
}

// Builds once, with one key per code of a row, such as "36048009|mg/dL|mmol/L" for glucose. The
// keys are gathered in a local list, so if GetOtherCodes throws, FIndex is unchanged, FIndexBuilt
// stays false and the next call tries again.
void TPQConversionfactorManager::BuildIndex() {
  if (FIndexBuilt) return;
  std::vector<TKey> index;
  for (const auto& row : FRows)
    for (const std::string& code : row->GetOtherCodes())
      index.push_back({code + "|" + row->FFromunit + "|" + row->FToUnit, row.get()});
  FIndex = std::move(index);
  FIndexBuilt = true;
}

const TPQConversionfactorManager::TKey* TPQConversionfactorManager::FindKey(const std::string& Key) const {
  for (const auto& k : FIndex)
    if (SameText(k.key, Key)) return &k;
  return nullptr;
}

// Tries the direction as stored, then the reverse with the inverse factor. With the built-in rows,
// glucose from mg/dL to mmol/L gives 0.0555, and from mmol/L to mg/dL 1 / 0.0555, about 18.02. A
// result of -1 means that no row fits, so callers must test for it before they multiply.
double TPQConversionfactorManager::GetFactor(const std::string& Code, const std::string& FromUnit,
                                             const std::string& ToUnit) {
  BuildIndex();
  if (const TKey* k = FindKey(Code + "|" + FromUnit + "|" + ToUnit)) return k->row->FFactor;
  const std::string reversed = Code + "|" + ToUnit + "|" + FromUnit;
  // FindKey would stop at the first match, but a row with factor 0 cannot be inverted and the scan
  // has to go on to a later one.
  for (const auto& k : FIndex)
    if (SameText(k.key, reversed) && k.row->FFactor != 0) return 1.0 / k.row->FFactor;
  return -1;
}

double TPQConversionfactorManager::GetFactorForCode(const std::string& Code, const std::string& CodeSystem,
                                                    const std::string& FromUnit, const std::string& ToUnit) {
  BuildIndex();
  if (CodeSystem != "LN") return GetFactor(Code, FromUnit, ToUnit);
  for (const Ref<ISMConcept>& c : GetSMCache()->MapLoincToSnomed(Code)) {
    const double f = GetFactor(c->GetConceptID(), FromUnit, ToUnit);
    if (f != -1) return f;
  }
  return -1;
}

// Ignores units, so for an analyte with several rows the first one answers: in the built-in table
// calcium, 71878006, gives the mg/dL row with weight 40.08, not the mEq/L row with weight 0. Null
// means that no row matches.
TPQConversion* TPQConversionfactorManager::FindConversion(const std::string& Code, const std::string& CodeSystem) {
  if (CodeSystem != "LN") return FindConversionByCode(Code);
  for (const Ref<ISMConcept>& c : GetSMCache()->MapLoincToSnomed(Code))
    if (TPQConversion* row = FindConversionByCode(c->GetConceptID())) return row;
  return nullptr;
}

TPQConversion* TPQConversionfactorManager::FindConversionByCode(const std::string& Code) {
  for (const auto& row : FRows)
    if (row->FSnomedcode == Code || row->HasOtherCode(Code)) return row.get();
  return nullptr;
}

bool TPQConversionfactorManager::LoadFromFile() {
  std::error_code ec;
  // The error_code overload reports a failed file query as false instead of throwing, so such a
  // path counts as a missing file and GetPQConversionManager falls back to the built-in rows.
  if (!std::filesystem::is_regular_file(FPath, ec)) return false;
  TXMLDoc doc;
  {
    Ref<ISync> sync = GetFramework()->GetSync();
    TebReadLock<ISync> lock(*sync);
    doc.LoadFromFile(FPath);
  }
  // Parsed whole before the table changes, so a bad file leaves no half table.
  std::vector<std::unique_ptr<TPQConversion>> rows;
  if (TXMLNode* root = doc.GetRoot()) {
    for (TXMLNode* e : root->Children()->ElementList()) {
      const std::string mw = e->GetAttribute("MolecularWeight");
      double weight = 0;
      // A weight that is missing or that XMLStrToFloat rejects becomes 0 and the row is kept. The
      // factor has no such fallback: an exception from its conversion ends the load.
      try {
        if (!mw.empty()) weight = XMLStrToFloat(mw);
      } catch (const std::exception&) {
        weight = 0;
      }
      auto row = std::make_unique<TPQConversion>(e->GetAttribute("Snomedcode"), e->GetAttribute("Displayname"),
                                                 e->GetAttribute("Fromunit"), e->GetAttribute("ToUnit"),
                                                 XMLStrToFloat(e->GetAttribute("Factor")), weight);
      // The file already lists the row's codes, so GetOtherCodes must not go to the terminology
      // for them.
      row->FCodesLoaded = true;
      if (e->Children())
        for (TXMLNode* c : e->Children()->ElementList()) row->FOtherCodes.insert(c->GetAttribute("SnomedCode"));
      rows.push_back(std::move(row));
    }
  }
  // The keys hold plain pointers to the rows, so the index is emptied before the old rows are
  // destroyed.
  FIndex.clear();
  FIndexBuilt = false;
  FRows = std::move(rows);
  BuildIndex();
  return true;
}

void TPQConversionfactorManager::SaveToFile() {
  // The codes are read before the document is built, and the write lock is taken only once the
  // document is complete, so no terminology walk runs under it.
  BuildIndex();
  TXMLDoc doc("PQManager");
  TXMLNode* root = doc.GetRoot();
  for (const auto& row : FRows) {
    TXMLNode* e = root->AddChild("Conversion");
    e->AddAttribute("Snomedcode", row->FSnomedcode);
    e->AddAttribute("Displayname", row->FDisplayname);
    e->AddAttribute("Fromunit", row->FFromunit);
    e->AddAttribute("ToUnit", row->FToUnit);
    e->AddAttribute("Factor", XMLFloatToStr(row->FFactor));
    e->AddAttribute("MolecularWeight", XMLFloatToStr(row->FMolecularWeight));
    for (const std::string& code : row->GetOtherCodes()) e->AddChild("Othercode")->AddAttribute("SnomedCode", code);
  }
  Ref<ISync> sync = GetFramework()->GetSync();
  TebWriteLock<ISync> lock(*sync);
  doc.SaveToFile(FPath);
}

// LoadFromFile marks its rows as loaded, so an incomplete set, once saved, would not be completed
// later; hence the test of every row. A table that came from the file is not written back. Once
// these tests pass, SaveToFile finds all codes in memory and needs no terminology while the
// process ends.
bool TPQConversionfactorManager::SaveIfComplete() {
  if (!FBuiltIn || !FIndexBuilt) return false;
  for (const auto& row : FRows)
    if (!row->FCodesLoaded) return false;
  SaveToFile();
  return true;
}

// ---- The process-wide manager -----------------------------------------------------

namespace {

struct TManagerSlot {
  std::atomic<int32_t> lock{clFree};
  Ref<TPQConversionfactorManager> manager;
  ~TManagerSlot() {
    lock = clShutDown;
    if (!manager) return;
    try {
      manager->SaveIfComplete();
    } catch (...) {
      // the process is ending: a file that cannot be written is read from the terminology next time
    }
  }
};

// The slot is made on the first call, which C++ guarantees to be thread-safe; a process that never
// asks for the manager makes no slot and saves nothing.
TManagerSlot& ManagerSlot() {
  static TManagerSlot slot;
  return slot;
}

}  // namespace

Ref<IPQConversionfactorManager> GetPQConversionManager() {
  TManagerSlot& s = ManagerSlot();
  // The test is made under the lock only: an unlocked first test would race
  // with the creating thread.
  TCreationLockGuard guard(s.lock);
  if (!s.manager) {
    const std::string path = (std::filesystem::path(GetFramework()->GetMainDirectory()) / kFileName).string();
    auto m = MakeRef<TPQConversionfactorManager>(path);
    if (!m->LoadFromFile()) {
      m->AddBuiltInRows();
      m->SetBuiltIn(true);
    }
    // The slot is set last: if the load throws, it stays empty and the next call starts anew.
    s.manager = m;
  }
  return s.manager;
}

}  // namespace qv
