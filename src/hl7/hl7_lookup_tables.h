// The process-wide manager of HL7 code tables (table 0411 and the like). A
// table is taken from memory, else from its cache file "<main>/cache/cds/
// <table>.vqq", else fetched from the messaging server, and handed out as a
// CE list. Fetch and cache failures never reach the caller: they are logged
// and the caller gets what was found (usually nothing).
//
//   std::string text, system;
//   GetHL7LookupTables()->FindCode("411", "LFT", text, system);  // "Left", "HL70411"
//
// The CE lists are data-type codecs (hl7_dt_decoder.h), so a program that
// looks tables up links qv_hl7types.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

// One row of a table: columns 0, 1 and 2 of an RDT segment.
struct TLookupRow {
  std::string Code;
  std::string Description;
  std::string CodingSystem;
};

// The rows the HL7 standard fixes for a table (0001, Administrative Sex:
// F, M, O, U), offered when neither the cache nor the server has it; none
// for any other table.
std::vector<TLookupRow> StandardTableRows(const std::string& Table);

// The rows of a table as the messaging client's virtual-table query
// (TdmVQQ) fills them: a message whose RDT segments are the rows.
class THL7TableRows : public THL7ComboBase {
 public:
  // Finds the first and last RDT segment (-1 when there is none).
  void LocateRows();
  int FirstRow() const { return FFirst; }
  int LastRow() const { return FLast; }
  // Holding rows means the last row index exceeds the first, a test that
  // would turn away a one-row table; a table here holds rows when it has
  // any.
  bool HasRows() const { return FFirst >= 0 && FLast >= FFirst; }
  // Columns 0 to 2 of segment Index (an RDT).
  TLookupRow GetRDT(int Index);
  // Appends one RDT row.
  void AddRow(const std::string& Code, const std::string& Description, const std::string& CodingSystem);

 private:
  int FFirst = -1;
  int FLast = -1;
};

// How a missing table is fetched: given the table number, fill the table
// combo with RDT rows. The messaging client installs the query of the
// virtual table "HL7_MASTER_TABLE" against the server configuration
// "DEFAULT"; until then nothing is fetched.
class IHL7LookupFetcher : public virtual IInterface {
 public:
  virtual void FetchTable(int TableNumber, THL7TableRows& Table) = 0;
};
Ref<IHL7LookupFetcher> SetHL7LookupFetcher(Ref<IHL7LookupFetcher> Fetcher);
Ref<IHL7LookupFetcher> GetHL7LookupFetcher();

// Shows the busy cursor for as long as the answer is held; installed by the
// user-interface layer (none here).
using TLookupBusyHook = std::function<Ref<IInterface>()>;
TLookupBusyHook SetHL7LookupBusyHook(TLookupBusyHook Hook);

// One line of a pick list: "code=description" and the table number (0 when
// the table name is not a number).
struct TNameValueLine {
  std::string Text;
  int TableNumber = 0;
};

class IHL7LookupTables : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{AF01117E-EB6B-4792-B80E-C92CD48AEA8C}"};
  // The code's description, the code itself when it has none, empty for an
  // empty code.
  virtual std::string Describe(const std::string& Table, const std::string& Code) = 0;
  // Found: the description, "HL7" + the table number in four digits, true.
  // Otherwise the code itself, "L", false (an empty code gives false).
  virtual bool FindCode(const std::string& Table, const std::string& Code, std::string& Description,
                        std::string& CodingSystem) = 0;
  // FillList with the busy cursor.
  virtual void GetNameValueList(const std::string& Table, std::vector<TNameValueLine>& List) = 0;
  virtual void FillList(const std::string& Table, bool Quiet, std::vector<TNameValueLine>& List) = 0;
  // The table as a new CE list (empty when it cannot be had).
  virtual Ref<IHL7CEList> GetTable(const std::string& Table, bool Quiet) = 0;
  // Creates the cache folder and the built-in tables.
  virtual void Initialize() = 0;
  // True when the code is empty or has a description.
  virtual bool TryDescribe(const std::string& Table, const std::string& Code, std::string& Description) = 0;
};

class THL7LookupTables : public TebInterfacedObject, public IHL7LookupTables {
 public:
  // Tables are cached in CacheFolder.
  explicit THL7LookupTables(std::filesystem::path CacheFolder);
  // Saves the tables not yet cached and drops old ".cds" files.
  ~THL7LookupTables() override;

  std::string Describe(const std::string& Table, const std::string& Code) override;
  bool FindCode(const std::string& Table, const std::string& Code, std::string& Description,
                std::string& CodingSystem) override;
  void GetNameValueList(const std::string& Table, std::vector<TNameValueLine>& List) override;
  void FillList(const std::string& Table, bool Quiet, std::vector<TNameValueLine>& List) override;
  Ref<IHL7CEList> GetTable(const std::string& Table, bool Quiet) override;
  void Initialize() override;
  bool TryDescribe(const std::string& Table, const std::string& Code, std::string& Description) override;

  const std::filesystem::path& CacheFolder() const { return FCacheFolder; }
  // The cache file of a table; empty for a name that cannot be a file name
  // in the cache folder.
  std::filesystem::path CacheFile(const std::string& Table, const char* Extension) const;
  void SaveTables();
  void PurgeOldFiles();

 private:
  struct TTable {
    std::unique_ptr<THL7TableRows> Combo;
    std::vector<TLookupRow> Rows;
  };
  const TTable* Find(const std::string& Key) const;
  std::unique_ptr<TTable> LoadCachedTable(const std::string& Table);
  std::unique_ptr<TTable> FetchTable(const std::string& Table);
  static std::unique_ptr<TTable> Finish(std::unique_ptr<THL7TableRows> Combo);
  static void FillCEList(const TTable& Table, const Ref<IHL7CEList>& List, const std::string& Name);

  std::filesystem::path FCacheFolder;
  mutable std::shared_mutex FLock;
  std::map<std::string, std::unique_ptr<TTable>> FTables;
};

// The process-wide manager, made on first use with the cache folder
// "cache/cds" under the main directory; it runs Initialize then and
// registers "DLookupTables" (priority 91) with the framework, whose
// shut-down releases it. Before it can be made (no framework) and after
// shut-down: std::runtime_error "HL7 Table lookup Manager is nil".
Ref<IHL7LookupTables> GetHL7LookupTables();
// Releases the process-wide manager (the shut-down procedure).
void ReleaseHL7LookupTables();

// "HL7" + the table name padded with zeros to four digits.
std::string HL7TableCodingSystem(const std::string& Table);

}  // namespace qv
