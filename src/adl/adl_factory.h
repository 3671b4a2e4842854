// The builder the ADL grammars' reductions call, and the entry points that
// read ADL text: version choice, the ADL 1.2 preparation and the parses
// under the parser guard.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "adl/adl_archetype.h"
#include "adl/adl_match.h"
#include "adl/adl_model.h"
#include "platform/interfaced.h"

namespace qv {

// The parts of one cADL object while its body is parsed.
struct TcADLStackItem {
  std::unique_ptr<TOccurrences> occurrences, cardinality;
  std::string statementText;
  std::unique_ptr<TMatch> match;
  std::shared_ptr<TcADLNodeReference> nodeReference;
  uint8_t cardinalityFlags = 0;
};

// The builder of one parse: stacks and value registers into which the
// grammar drops token values, and the archetype they become.
class TADLFactory : public TebInterfacedObject {
 public:
  static constexpr TGUID IID{"{C4E56624-E78C-476C-8AC5-A0684AA5B1C8}"};
  TADLFactory();
  ~TADLFactory() override;

  IArchetype* GetArchetype();
  void AddPathSegment(const std::string& typeName, const std::string& nodeId);
  void ResetValues();
  std::string GetComparisonText() const;
  IArchetype* GetController() { return GetArchetype(); }
  TReferenceList* CurrentReferenceList();
  TcADL* GetcADL();
  TdADL* GetdADL();
  TdADLStatement* CurrentdADLStatement();
  const std::string& GetADLVersion() const { return adlVersion_; }
  uint8_t GetOccurrencesTarget() const { return occurrencesTarget_; }
  uint8_t GetValueType() const { return valueType_; }
  uint8_t GetComparison() const { return comparison_; }
  double GetDoubleValue() const { return doubleValue_; }
  double GetRealHigh() const { return realHigh_; }
  double GetRealLow() const { return realLow_; }
  int32_t GetIntegerHigh() const { return integerHigh_; }
  int32_t GetIntegerLow() const { return integerLow_; }
  const std::string& GetValueText() const { return valueText_; }
  const std::string& GetTerminologyID() const { return terminologyId_; }
  void CreateArchetype(const std::string& id);
  void SetStatementText(const std::string& text);
  void CreateMatch(TcADLMatchType type, const std::string& text);
  void BegincADLStatement(const std::string& typeName, uint8_t nodeKind);
  void StartNodeReference(const std::string& typeName, const std::string& nodeId);
  void CreatecADL();
  void CreatedADLLeaf();
  void PushdADLNodeName(const std::string& name, const std::string& keyText, uint8_t kind);
  void CreatedADL();
  void SetOccurrences(int kind, int32_t first, int32_t second);
  void PushcADLStackItem();
  void PushdADLKey(const std::string& keyText, uint8_t kind);
  void PushReferenceList();
  Ref<IArchetype> TakeArchetype();
  std::unique_ptr<TReferenceList> PopReferenceList();
  std::unique_ptr<TcADL> TakecADL();
  void EndcADLStatement();
  std::unique_ptr<TdADL> TakedADL();
  void EnddADLStatement();
  void SetADLVersion(const std::string& v) { adlVersion_ = v; }
  void SetOccurrencesTarget(uint8_t t) { occurrencesTarget_ = t; }
  void SetValueType(uint8_t t) { valueType_ = t; }
  void SetComparison(uint8_t c) { comparison_ = c; }
  void SetDoubleValue(double v) { doubleValue_ = v; }
  void SetRealHigh(double v) { realHigh_ = v; }
  void SetRealLow(double v) { realLow_ = v; }
  void SetIntegerHigh(int32_t v) { integerHigh_ = v; }
  void SetIntegerLow(int32_t v) { integerLow_ = v; }
  void SetValueText(const std::string& v) { valueText_ = v; }
  void SetCardinalityFlags(uint8_t flags);
  void SetTerminologyID(const std::string& id) { terminologyId_ = id; }
  void AddRealValue(double v) { realList_.push_back(v); }
  void AddIntegerValue(int32_t v);
  // A line name "=" value carrying the ordinal.
  void AddNameValue(int32_t object, const std::string& name, const std::string& value);
  void AddString(const std::string& text);

  // Counts, for tests and checks of the grammars.
  size_t cADLStatementDepth() const { return cadlStatements_.size(); }
  size_t ReferenceListDepth() const { return referenceLists_.size(); }
  const std::vector<std::string>& Strings() const { return strings_; }

 private:
  TcADLStackItem& CurrentItem();

  std::vector<std::unique_ptr<TcADLStatement>> cadlStatements_;
  std::vector<std::unique_ptr<TdADLNode>> dadlStatements_;
  std::vector<std::unique_ptr<TdADLNodeName>> nodeNames_;
  std::vector<std::unique_ptr<TReferenceList>> referenceLists_;
  std::string adlVersion_;
  std::vector<std::unique_ptr<TcADLStackItem>> items_;
  Ref<IArchetype> archetype_;
  std::unique_ptr<TdADL> dadl_;
  std::unique_ptr<TdADLLeaf> pendingLeaf_;
  std::unique_ptr<TcADL> cadl_;
  int32_t integerHigh_ = 0;
  uint8_t valueType_ = 0;
  uint8_t comparison_ = 5;
  std::string terminologyId_;
  double doubleValue_ = 0;
  double realHigh_ = 0, realLow_ = 0;
  int32_t integerLow_ = 0;
  std::string valueText_;
  std::unique_ptr<std::vector<int32_t>> integerList_;
  std::vector<std::string> strings_;
  std::vector<int32_t> stringObjects_;
  std::vector<double> realList_;
  uint8_t occurrencesTarget_ = 0;
};

// The builder of the current parse, made on first use; dropped by
// ResetADLFactory at the start of every parse.
Ref<TADLFactory> GetADLFactory();
void ResetADLFactory();

// The scanner state stack of the ADL 1.2 scanner.
class TStateStack : public TebInterfacedObject {
 public:
  static constexpr TGUID IID{"{C6748F45-5D48-4E93-8A81-A9E861290099}"};
  void Clear() { items_.clear(); }
  // 0 on an empty stack.
  int32_t Peek() const { return items_.empty() ? 0 : items_.back(); }
  int32_t Pop();
  void Push(int32_t v) { items_.push_back(v); }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<int32_t> items_;
};
Ref<TStateStack> GetStateStack();

// Version "Autodetect", "1.1" or "1.2"; "Unknown ADL Version" otherwise.
Ref<IArchetype> LoadADL(std::istream& stream, const std::string& version);
Ref<IArchetype> LoadADLText(const std::string& text, const std::string& version);
Ref<IArchetype> LoadADLFile(const std::string& fileName, const std::string& version);
// The version autodetection chooses, and whether the text needs the ADL 1.2
// preparation.
std::string DetectADLVersion(const std::string& text, bool& prepare);
// The version an ADL text declares, from its header clause
// "archetype (adl_version=1.4)" or its "adl_version = <\"1.4\">" entry; empty
// when it declares none.
std::string DeclaredADLVersion(const std::string& text);
std::string PrepareADL12Text(const std::string& text);
Ref<IArchetype> ParseADL11(std::istream& stream);
Ref<IArchetype> ParseADL12(std::istream& stream);

// The grammars' parse routines, installed by the grammar units: they run
// one parse on the text and leave the archetype in the builder, raising
// EYaccException on a syntax error.
using TADLGrammarParse = void (*)(std::istream& stream);
// Returns the routine installed before.
TADLGrammarParse SetADLGrammar(const std::string& version, TADLGrammarParse parse);

// HL7 data type "CO" gives mtOrdinalChoice, "PQ" mtQuantity, others mtAny.
TcADLMatchType MatchTypeOfDataType(const std::string& name);

}  // namespace qv
