// The constraint of a cADL statement's matches part: one class per kind,
// each testing a value, giving its constraint as ADL text and as a plain
// value text, and writing itself into an HL7 ZDE segment and into the match
// data of an archetype XML element.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adl/adl_model.h"
#include "archetype/adl_base.h"

namespace qv {

class TXMLNode;

// The fields of a ZDE segment a match writes (ZDE-8, ZDE-10, ZDE-11).
class IZDEMatchFields {
 public:
  virtual ~IZDEMatchFields() = default;
  virtual void SetMatch_Type(const std::string& name) = 0;
  virtual void SetMatch_Value(const std::string& value) = 0;
  // Repetition index (0-based) of Match_Codes.
  virtual void SetMatch_Code(int repetition, const std::string& identifier, const std::string& codingSystem,
                             const std::string& alternateIdentifier, const std::string& alternateCodingSystem) = 0;
};

class TMatch : public TObject {
 public:
  explicit TMatch(std::string text = "") : text_(std::move(text)) {}
  virtual bool Matches(const std::string& value) { return true; }
  // The text in double quotes, or "TMatch Not Complete" without one.
  virtual std::string ConstraintText();
  virtual TcADLMatchType MatchType() const { return TcADLMatchType::mtAny; }
  // " matches {" constraint "; ordered" "; unique" "}" CR LF.
  virtual void WriteADL(TStringBuffer& buffer, int indent, uint8_t flags);
  virtual std::string ValueText() { return text_; }
  virtual bool IsSimple() const { return true; }
  virtual void WriteZDE(IZDEMatchFields& zde);
  virtual void WriteMatchData(TXMLNode& node) {}
  const std::string& Text() const { return text_; }

 protected:
  std::string text_;
};

class TIntegerRange : public TMatch {
 public:
  TIntegerRange(int32_t lower, int32_t upper) : lower_(lower), upper_(upper) {}
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtIntegerRange; }
  std::string ValueText() override;
  void WriteMatchData(TXMLNode& node) override;
  int32_t Lower() const { return lower_; }
  int32_t Upper() const { return upper_; }

 private:
  int32_t lower_, upper_;
};

class TIntegerMatchList : public TMatch {
 public:
  explicit TIntegerMatchList(std::unique_ptr<std::vector<int32_t>> list);
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtIntegerList; }
  std::string ValueText() override { return ConstraintText(); }
  // "values": the integers separated by blanks, as the model reads them.
  void WriteMatchData(TXMLNode& node) override;

 private:
  std::unique_ptr<std::vector<int32_t>> list_;
};

class TExtendedRange : public TMatch {
 public:
  TExtendedRange(double lower, double upper) : lower_(lower), upper_(upper) {}
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtExtendedrange; }
  std::string ValueText() override;
  void WriteMatchData(TXMLNode& node) override;

 private:
  double lower_, upper_;
};

class TExtendedList : public TMatch {
 public:
  TExtendedList(std::string text, std::vector<double> values) : TMatch(std::move(text)), values_(std::move(values)) {}
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtExtendedList; }
  std::string ValueText() override;
  void WriteMatchData(TXMLNode& node) override;

 private:
  std::vector<double> values_;
};

class TBooleanMatch : public TMatch {
 public:
  using TMatch::TMatch;
  bool Matches(const std::string& value) override;
  std::string ConstraintText() override { return text_; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtBoolean; }
  // "Y" when the text reads as true, else "N".
  std::string ValueText() override;
};

class TCharacter : public TMatch {
 public:
  using TMatch::TMatch;
  bool Matches(const std::string& value) override;
  // The characters between single quotes, as the readers take them.
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtCharacter; }
  void WriteMatchData(TXMLNode& node) override;
};

class TDuration : public TMatch {
 public:
  using TMatch::TMatch;
  std::string ConstraintText() override { return text_; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtDuration; }
  void WriteMatchData(TXMLNode& node) override;
};

class TNumericalComparison : public TMatch {
 public:
  // comparison: 0 >=, 1 >, 2 <=, 3 <, 4 <>, 5 =.
  TNumericalComparison(double operand, uint8_t comparison) : operand_(operand), comparison_(comparison) {}
  // "Unknown Comparator" outside 0..5; a value that is no number is false.
  bool Matches(const std::string& value) override;
  std::string ConstraintText() override { return "|" + ValueText() + "|"; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtNumericalComparator; }
  // The sign, a blank, the operand.
  std::string ValueText() override;
  void WriteMatchData(TXMLNode& node) override;
  double Operand() const { return operand_; }
  // ">=", ">", "<=", "<", "<>" or "="; "Unknown Comparator" otherwise.
  std::string Sign() const;

 private:
  double operand_;
  uint8_t comparison_;
};

class TRegexMatch : public TMatch {
 public:
  TRegexMatch(std::string pattern, TcADLMatchType type) : TMatch(std::move(pattern)), type_(type) {}
  // The pattern as read keeps its delimiters; one given bare gets slashes.
  std::string ConstraintText() override {
    const bool delimited = !text_.empty() && (text_.back() == '/' || text_.back() == '^');
    return delimited ? text_ : "/" + text_ + "/";
  }
  TcADLMatchType MatchType() const override { return type_; }
  // The pattern without the slashes at either end.
  std::string ValueText() override;
  void WriteMatchData(TXMLNode& node) override;

 private:
  TcADLMatchType type_;
};

class TDateMatch : public TMatch {
 public:
  using TMatch::TMatch;
  // The pattern the text was read from (yyyy-mm-??); the class name for a
  // text no grammar gives.
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtDate; }
  void WriteZDE(IZDEMatchFields& zde) override;
  void WriteMatchData(TXMLNode& node) override;
};

class TDateTimeMatch : public TMatch {
 public:
  using TMatch::TMatch;
  // As the date's: hh:mm:XX, yyyy-mm-dd hh:??:XX ...
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtDateTime; }
  void WriteZDE(IZDEMatchFields& zde) override;
  void WriteMatchData(TXMLNode& node) override;
};

class TStringListMatch : public TMatch {
 public:
  explicit TStringListMatch(std::vector<std::string> strings) : strings_(std::move(strings)) {}
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtStringlist; }
  std::string ValueText() override;
  void WriteMatchData(TXMLNode& node) override;
  const std::vector<std::string>& Strings() const { return strings_; }

 private:
  std::vector<std::string> strings_;
};

class TOrdinalChoice : public TMatch {
 public:
  struct TLine {
    std::string nameSpace, code;
    int32_t ordinal = 0;
  };
  explicit TOrdinalChoice(std::vector<TLine> lines) : lines_(std::move(lines)) {}
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtOrdinalChoice; }
  std::string ValueText() override;
  void WriteZDE(IZDEMatchFields& zde) override;
  void WriteMatchData(TXMLNode& node) override;
  const std::vector<TLine>& Lines() const { return lines_; }

 private:
  std::vector<TLine> lines_;
};

class TReferenceSectionMatch : public TMatch {
 public:
  explicit TReferenceSectionMatch(std::unique_ptr<TReferenceList> list);
  std::string ConstraintText() override { return "[" + list_->AsText() + "]"; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtReferenceSection; }
  std::string ValueText() override { return ConstraintText(); }
  void WriteZDE(IZDEMatchFields& zde) override;
  void WriteMatchData(TXMLNode& node) override;
  TReferenceList& List() { return *list_; }

 private:
  std::unique_ptr<TReferenceList> list_;
};

class TUseNodeMatch : public TMatch {
 public:
  // "Passed in TcADLNodeReference is nil" for nothing. The reference stays
  // with its owner (the builder's item), which outlives the parse step.
  explicit TUseNodeMatch(std::shared_ptr<TcADLNodeReference> reference);
  std::string ConstraintText() override { return reference_->PathText(); }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtUseNode; }
  void WriteADL(TStringBuffer& buffer, int indent, uint8_t flags) override;
  std::string ValueText() override { return reference_->PathText(); }
  void WriteMatchData(TXMLNode& node) override;
  TcADLNodeReference& Reference() { return *reference_; }

 private:
  std::shared_ptr<TcADLNodeReference> reference_;
};

class TObjectmatch : public TMatch {
 public:
  using TMatch::TMatch;
  std::string ConstraintText() override { return ""; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtObject; }
  void WriteADL(TStringBuffer&, int, uint8_t) override {}
  std::string ValueText() override { return ""; }
  bool IsSimple() const override { return false; }
};

class TArchetypeMatch : public TMatch {
 public:
  explicit TArchetypeMatch(std::shared_ptr<TcADLNodeReference> reference) : reference_(std::move(reference)) {}
  std::string ConstraintText() override { return reference_ ? reference_->PathText() : ""; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtArchetype; }
  std::string ValueText() override { return ConstraintText(); }
  void WriteMatchData(TXMLNode& node) override;
  TcADLNodeReference* Reference() { return reference_.get(); }

 private:
  std::shared_ptr<TcADLNodeReference> reference_;
};

class TdADLMatch : public TMatch {
 public:
  explicit TdADLMatch(std::unique_ptr<TdADL> dadl) : dadl_(std::move(dadl)) {}
  std::string ConstraintText() override;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtdADL; }
  void WriteADL(TStringBuffer& buffer, int indent, uint8_t flags) override;
  std::string ValueText() override { return ""; }
  TdADL* DADL() { return dadl_.get(); }

 private:
  std::unique_ptr<TdADL> dadl_;
};

class TQuantityMatch : public TdADLMatch {
 public:
  using TdADLMatch::TdADLMatch;
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtQuantity; }
};

class TAllowArchetypeMatch : public TMatch {
 public:
  using TMatch::TMatch;
  std::string ConstraintText() override { return text_; }
  TcADLMatchType MatchType() const override { return TcADLMatchType::mtAllowArchetype; }
};

}  // namespace qv
