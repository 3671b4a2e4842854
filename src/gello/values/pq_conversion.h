// The analyte conversion table: per analyte its SNOMED CT code, molecular
// weight and the factor from its conventional to its SI unit. Rows match
// their own code and every descendant the terminology gives, which are kept
// in "PQConversions.xml" in the main directory once read.
#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gello/values/gello_terminology.h"
#include "platform/interfaced.h"

namespace qv {

class TPQConversion {
 public:
  TPQConversion(std::string Code, std::string DisplayName, std::string FromUnit, std::string ToUnit, double Factor,
                double MolecularWeight)
      : FDisplayname(std::move(DisplayName)), FFactor(Factor), FFromunit(std::move(FromUnit)),
        FMolecularWeight(MolecularWeight), FSnomedcode(std::move(Code)), FToUnit(std::move(ToUnit)) {}

  // The row's concept and all its descendants, read on first use. A walk
  // that failed below the row's own concept leaves the row unloaded, so it
  // is read again later and never stored incomplete.
  const std::set<std::string>& GetOtherCodes();
  bool HasOtherCode(const std::string& Code) const { return FOtherCodes.count(Code) != 0; }

  std::string FDisplayname;
  double FFactor;
  std::string FFromunit;
  bool FCodesLoaded = false;
  double FMolecularWeight;
  std::set<std::string> FOtherCodes;
  std::string FSnomedcode;
  std::string FToUnit;

 private:
  bool ReadConcept(const Ref<ISMConcept>& Concept, int32_t Depth);
};

class IPQConversionfactorManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{51803403-7E3B-4EAD-BC18-12EEC4666BAC}"};
  virtual double GetFactorForCode(const std::string& Code, const std::string& CodeSystem, const std::string& FromUnit,
                                  const std::string& ToUnit) = 0;
  virtual TPQConversion* FindConversion(const std::string& Code, const std::string& CodeSystem) = 0;
  virtual double GetFactor(const std::string& Code, const std::string& FromUnit, const std::string& ToUnit) = 0;
  virtual TPQConversion* FindConversionByCode(const std::string& Code) = 0;
};

class TPQConversionfactorManager : public TebInterfacedObject, public IPQConversionfactorManager {
 public:
  // Path: the file of the table (the process-wide manager's is the main
  // directory's "PQConversions.xml").
  explicit TPQConversionfactorManager(std::string Path);

  double GetFactorForCode(const std::string& Code, const std::string& CodeSystem, const std::string& FromUnit,
                          const std::string& ToUnit) override;
  TPQConversion* FindConversion(const std::string& Code, const std::string& CodeSystem) override;
  double GetFactor(const std::string& Code, const std::string& FromUnit, const std::string& ToUnit) override;
  TPQConversion* FindConversionByCode(const std::string& Code) override;

  void AddRow(const std::string& Code, const std::string& DisplayName, const std::string& FromUnit,
              const std::string& ToUnit, double Factor, double MolecularWeight);
  void AddBuiltInRows();
  void BuildIndex();
  bool LoadFromFile();
  void SaveToFile();
  int32_t GetRowCount() const { return static_cast<int32_t>(FRows.size()); }
  TPQConversion* GetRow(int32_t Index) const;
  bool IsBuiltIn() const { return FBuiltIn; }
  void SetBuiltIn(bool B) { FBuiltIn = B; }
  bool IsIndexBuilt() const { return FIndexBuilt; }
  // The end-of-process save: only a built-in table with its index built,
  // and only when every row's codes are complete.
  bool SaveIfComplete();

 private:
  struct TKey {
    std::string key;
    TPQConversion* row;
  };
  const TKey* FindKey(const std::string& Key) const;

  std::string FPath;
  std::vector<std::unique_ptr<TPQConversion>> FRows;
  std::vector<TKey> FIndex;
  bool FIndexBuilt = false;
  bool FBuiltIn = false;
};

// The display names of the analyte table, in table order.
const std::vector<std::string>& AnalyteNames();

// The process-wide manager, made under the creation lock: the file, else the
// built-in rows.
Ref<IPQConversionfactorManager> GetPQConversionManager();

}  // namespace qv
