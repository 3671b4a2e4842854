// The embedded terminology subset: a small set of SNOMED CT findings and
// procedures (code, preferred text, a second everyday text, top-level
// concept) in an in-memory table, filtered by hierarchy and typed text, so
// that concepts can be coded with no server and no local database. Its rows
// are SNOMED CT content, so the program carries none: they are read from
// "EmbeddedSnomed.cds" in the SNOMED table folder, or from the server-mirrored
// file of that name when the file manager knows it and its copy exists.
//
// The file is text, one concept a line, tab-separated: SNOMED_CODE,
// SNOMED_TXT, ALT_TEXT, TLC; a first line starting "SNOMED_CODE" is a
// heading.
//
//   Ref<ISMLookup> l = GetSMLookup();
//   l->SetProcedureCode(false);          // clinical findings
//   l->SetFilterText("carcinoma");
//   for (int i = 0; i < l->Count(); ++i) l->Text(i);
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "util/mem_table.h"

namespace qv {

inline constexpr const char* kEmbeddedSnomedFile = "EmbeddedSnomed.cds";
inline constexpr int64_t kClinicalFindingRoot = 404684003;
inline constexpr int64_t kProcedureRoot = 71388002;

// Positions are 0-based among the rows the filter lets through.
class ISMLookup : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{CBCBB730-A679-4EF9-98E6-DB3243E79CEB}"};
  virtual std::string FilterText() = 0;
  // Adds a SNOMED-CT concept (identifier and text) the subset lacks, under
  // the current root, for the rest of the run; anything else is ignored.
  virtual void AddConcept(const Ref<IHL7CE>& Concept) = 0;
  virtual std::string Text(int Position) = 0;
  virtual int Count() = 0;
  virtual bool ProcedureCode() = 0;
  virtual int64_t RootConcept() = 0;
  // A new coded element: code, preferred text, "SNOMED-CT".
  virtual Ref<IHL7CE> Value(int Position) = 0;
  // A text other than the current one (with regard to case) filters again.
  virtual void SetFilterText(const std::string& Text) = 0;
  // A change sets the root: procedures when true, clinical findings when false.
  virtual void SetProcedureCode(bool Value) = 0;
  virtual void SetRootConcept(int64_t Value) = 0;
  virtual std::string AlternateText(int Position) = 0;
};

// The module of the subset: the table cdsSnomed (SNOMED_CODE 20,
// SNOMED_TXT 255, ALT_TEXT 255, TLC 20) and the filter settings.
class TdmSnomedbasic {
 public:
  TdmSnomedbasic();
  // Replaces the rows with the file's. A file over 32 MiB, or one that
  // cannot be read, raises and the rows stay as they were.
  void LoadFromFile(const std::string& FileName);
  TMemTable cdsSnomed;
  std::string FilterText;
  bool ProcedureCode = false;
  int64_t RootConcept = kClinicalFindingRoot;
  // The filter from the settings above, switched on.
  void ApplyFilter();
};

class TSMLookupSimple : public TebInterfacedObject, public ISMLookup {
 public:
  // The rows of "EmbeddedSnomed.cds" in Folder (the SNOMED table folder
  // when empty), replaced by the server-mirrored file of that name when the
  // file manager knows it and its copy exists. A file that cannot be read
  // (or is over 32 MiB) is logged and leaves the rows as they were.
  explicit TSMLookupSimple(const std::string& Folder = {});
  std::string FilterText() override { return FModule.FilterText; }
  void AddConcept(const Ref<IHL7CE>& Concept) override;
  std::string Text(int Position) override;
  int Count() override { return FModule.cdsSnomed.RecordCount(); }
  bool ProcedureCode() override { return FModule.ProcedureCode; }
  int64_t RootConcept() override { return FModule.RootConcept; }
  Ref<IHL7CE> Value(int Position) override;
  void SetFilterText(const std::string& Text) override;
  void SetProcedureCode(bool Value) override;
  void SetRootConcept(int64_t Value) override;
  std::string AlternateText(int Position) override;
  TdmSnomedbasic& Module() { return FModule; }

 private:
  void Load(const std::string& FileName);
  std::string Column(int Position, int Field);
  TdmSnomedbasic FModule;
};

// The process-wide subset, made on first use (GUI thread only).
Ref<ISMLookup> GetSMLookup();
// Installs the one GetSMLookup answers (an empty Ref: a new one is made on
// the next call); answers the one replaced.
Ref<ISMLookup> SetSMLookup(Ref<ISMLookup> Lookup);

}  // namespace qv
