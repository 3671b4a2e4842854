// Written forms of laboratory units: which texts are the same unit, the
// canonical form the unit table knows, and display names of a unit's parts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IUnitManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C415BBC3-39DE-42C6-BD55-68DA651BA0D8}"};
  virtual bool SameUnits(const std::string& A, const std::string& B) = 0;
  virtual std::string NormaliseUnits(const std::string& Text) = 0;
  virtual void DescribeUnits(const std::string& Text, std::string& Numerator, std::string& Denominator) = 0;
};

class TUnitManager : public TebInterfacedObject, public IUnitManager {
 public:
  TUnitManager();
  bool SameUnits(const std::string& A, const std::string& B) override;
  std::string NormaliseUnits(const std::string& Text) override;
  void DescribeUnits(const std::string& Text, std::string& Numerator, std::string& Denominator) override;

 private:
  using TRows = std::vector<std::pair<std::string, std::string>>;
  static const std::string* Lookup(const TRows& Rows, const std::string& Name);

  std::vector<std::string> FEquivalences;  // "A=B" rows, sorted
  TRows FCanonical;
  TRows FDisplayNames;
};

// The process-wide manager, made on first use; read-only afterwards.
Ref<IUnitManager> GetUnitManager();

}  // namespace qv
