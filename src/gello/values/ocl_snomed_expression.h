// SNOMED CT compositional expressions as GELLO values: the SD (focus
// concepts, ungrouped attributes and attribute groups), its attributes and
// groups, their text forms and order, the CodedValue face of an SD, and the
// questions about meaning (canonical form, synonyms, subsumption, validation
// against the concept model) that go to the concept cache.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gello/values/gello_terminology.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_concept.h"

namespace qv {

class IOCLBag;
class IOCLSnomedAttribute;
class IOCLSnomedAttributeGroup;

class IOCLSnomedUtterance : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{7221E451-5C92-473F-A4E8-1CCA6EEA0CC2}"};
  virtual Ref<IOCLCodedValue> GetFocusConcept() = 0;
  virtual std::string FormatExpression(bool verbose) = 0;
  virtual Ref<IsmCanonicalList> GetCanonicalForm(bool flag) = 0;
  // Index past the end: "Interface not supported".
  virtual Ref<IOCLSnomedAttribute> GetAttribute(int32_t index) = 0;
  virtual Ref<IOCLCodedValue> GetConcept(int32_t index) = 0;
  virtual Ref<IOCLSnomedAttributeGroup> GetGroup(int32_t index) = 0;
  virtual Ref<IOCLSequence> attributes() = 0;
  virtual Ref<IOCLInteger> attribute_count() = 0;
  virtual Ref<IOCLString> get_canonical_form() = 0;
  virtual Ref<IOCLSequence> concepts() = 0;
  virtual Ref<IOCLInteger> count() = 0;
  virtual Ref<IOCLSequence> groups() = 0;
  virtual Ref<IOCLInteger> group_count() = 0;
  virtual Ref<IOCLBag> synonyms() = 0;
  virtual bool HasRefinement() = 0;
  virtual Ref<IOCLBoolean> implies(const Ref<IOCLString>& conceptid) = 0;
  virtual Ref<IOCLBoolean> implies(const Ref<IOCLSnomedUtterance>& other) = 0;
  virtual Ref<IOCLString> preferred_name() = 0;
  virtual void SetAttribute(int32_t index, const Ref<IOCLSnomedAttribute>& value) = 0;
  virtual void SetConcept(int32_t index, const Ref<IOCLAny>& value) = 0;
  virtual void SetGroup(int32_t index, const Ref<IOCLAny>& value) = 0;
  virtual void SetFocusConcept(const Ref<IOCLCodedValue>& value) = 0;
  virtual void SortParts() = 0;
  virtual Ref<IOCLString> top_level_concept_id() = 0;
  virtual Ref<IOCLBoolean> validate() = 0;
  // Counts an error into Errors and appends its detail tuple; at most one per call.
  virtual Ref<IOCLBoolean> ValidateWithDetail(int32_t& errors, int32_t& warnings, const Ref<IOCLSequence>& detail) = 0;
  virtual Ref<IOCLString> verbose_form() = 0;
};

class IOCLSnomedAttribute : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{9A697E24-6852-4456-BAB7-2254BBC9F1FB}"};
  virtual Ref<IOCLString> code() = 0;
  virtual Ref<IOCLString> code_system() = 0;
  virtual Ref<IOCLCodedValue> first_concept() = 0;
  virtual Ref<IOCLString> name() = 0;
  virtual Ref<IOCLCodedValue> second_concept() = 0;
  virtual std::string FormatAttribute(bool verbose) = 0;
  virtual Ref<IOCLCodedValue> GetName() = 0;
  virtual Ref<IOCLSnomedUtterance> GetValue() = 0;
  virtual void SetName(const Ref<IOCLCodedValue>& value) = 0;
  virtual void SetValue(const Ref<IOCLSnomedUtterance>& value) = 0;
  virtual void ValidateForParent(const Ref<IOCLString>& focusCode, Ref<IOCLBoolean>& result) = 0;
};

class IOCLSnomedAttributeGroup : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{5360CD16-7268-4964-9749-D230CF4CAE34}"};
  virtual Ref<IOCLInteger> count() = 0;
  virtual std::string FormatGroup(bool verbose) = 0;
  virtual Ref<IOCLSnomedAttribute> GetAttribute(int32_t index) = 0;
  virtual Ref<IOCLSequence> attributes() = 0;
  virtual Ref<IOCLString> groupID() = 0;
  virtual void SetAttribute(int32_t index, const Ref<IOCLSnomedAttribute>& value) = 0;
  virtual void ValidateForParent(const Ref<IOCLString>& focusCode, Ref<IOCLBoolean>& result) = 0;
};

class TOCLSnomedUtterance : public TOCLAny, public virtual IOCLSnomedUtterance, public virtual IOCLCodedValue {
 public:
  // All parts empty, no focus (the expression parser's values).
  TOCLSnomedUtterance() = default;
  // The coded value is the focus and the only concept; nothing is parsed.
  explicit TOCLSnomedUtterance(const Ref<IOCLCodedValue>& codedValue);
  // A focus concept with the code and term in "SNOMED-CT".
  TOCLSnomedUtterance(const std::string& code, const std::string& term);
  // The plain value set from expression text (digits only need no parser).
  static Ref<TOCLSnomedUtterance> CreateFromText(const std::string& text);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return FormatExpression(false); }
  Ref<IGelloType> GetGelloType() override { return GelloSDType; }
  void SetFromString(const std::string& text) override;
  std::string GetTypeName() override { return "SD"; }
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;
  void AssignFrom(const Ref<IOCLAny>& value) override;

  Ref<IOCLCodedValue> GetFocusConcept() override { return focus_; }
  std::string FormatExpression(bool verbose) override;
  Ref<IsmCanonicalList> GetCanonicalForm(bool flag) override;
  Ref<IOCLSnomedAttribute> GetAttribute(int32_t index) override;
  Ref<IOCLCodedValue> GetConcept(int32_t index) override;
  Ref<IOCLSnomedAttributeGroup> GetGroup(int32_t index) override;
  Ref<IOCLSequence> attributes() override;
  Ref<IOCLInteger> attribute_count() override;
  Ref<IOCLString> get_canonical_form() override;
  Ref<IOCLSequence> concepts() override;
  Ref<IOCLInteger> count() override;
  Ref<IOCLSequence> groups() override;
  Ref<IOCLInteger> group_count() override;
  Ref<IOCLBag> synonyms() override;
  bool HasRefinement() override;
  Ref<IOCLBoolean> implies(const Ref<IOCLString>& conceptid) override;
  Ref<IOCLBoolean> implies(const Ref<IOCLSnomedUtterance>& other) override;
  Ref<IOCLString> preferred_name() override;
  void SetAttribute(int32_t index, const Ref<IOCLSnomedAttribute>& value) override;
  void SetConcept(int32_t index, const Ref<IOCLAny>& value) override;
  void SetGroup(int32_t index, const Ref<IOCLAny>& value) override;
  void SetFocusConcept(const Ref<IOCLCodedValue>& value) override { focus_ = value; }
  void SortParts() override;
  Ref<IOCLString> top_level_concept_id() override;
  Ref<IOCLBoolean> validate() override;
  Ref<IOCLBoolean> ValidateWithDetail(int32_t& errors, int32_t& warnings, const Ref<IOCLSequence>& detail) override;
  Ref<IOCLString> verbose_form() override { return NewOCLString(FormatExpression(true)); }

  // The CodedValue face: the code is the single concept's unless the
  // expression is refined or has several focus concepts; the rest is the
  // focus's (an SD without focus answers empty texts and False).
  Ref<IOCLBoolean> ConceptEquals(const Ref<IOCLCodedValue>& other) override;
  std::string GetCodeText() override;
  std::string GetCodeSystemText() override;
  std::string GetConceptNameText() override;
  Ref<IOCLInteger> AsOrdinal() override;
  Ref<IOCLString> GetCode() override { return NewOCLString(GetCodeText()); }
  Ref<IOCLString> GetCodeSystem() override;
  Ref<IOCLString> GetConceptName() override;
  Ref<IOCLBoolean> HasRelationship(const Ref<IOCLCodedValue>& other, const Ref<IOCLString>& relationship) override;
  Ref<IOCLBoolean> Implies(const Ref<IOCLCodedValue>& other) override;
  void SetCode(const std::string& text) override;
  void SetCodeSystem(const std::string& text) override;
  void SetConceptName(const std::string& text) override;

 private:
  // The code of the first focus concept ("No Parent Concepts" without one).
  std::string FirstFocusCode();
  Ref<TOCLSequence>& List(Ref<TOCLSequence>& list);
  Ref<TOCLSequence> concepts_, groups_, attributes_;
  Ref<IOCLCodedValue> focus_;
  std::unique_ptr<std::vector<std::string>> synonyms_;
};

class TOCLSnomedAttribute : public TOCLAny, public virtual IOCLSnomedAttribute {
 public:
  TOCLSnomedAttribute() = default;
  TOCLSnomedAttribute(const Ref<IOCLCodedValue>& name, const Ref<IOCLSnomedUtterance>& value)
      : name_(name), value_(value) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return FormatAttribute(false); }
  std::string GetTypeName() override { return "SnomedAttribute"; }
  int32_t Compare(const Ref<IOCLAny>& other) override;

  Ref<IOCLString> code() override;
  Ref<IOCLString> code_system() override;
  Ref<IOCLCodedValue> first_concept() override { return name_; }
  Ref<IOCLString> name() override;
  Ref<IOCLCodedValue> second_concept() override;
  std::string FormatAttribute(bool verbose) override;
  Ref<IOCLCodedValue> GetName() override { return name_; }
  Ref<IOCLSnomedUtterance> GetValue() override { return value_; }
  void SetName(const Ref<IOCLCodedValue>& value) override { name_ = value; }
  void SetValue(const Ref<IOCLSnomedUtterance>& value) override { value_ = value; }
  void ValidateForParent(const Ref<IOCLString>& focusCode, Ref<IOCLBoolean>& result) override;

 private:
  Ref<IOCLCodedValue> name_;
  Ref<IOCLSnomedUtterance> value_;
};

class TOCLSnomedAttributeGroup : public TOCLAny, public virtual IOCLSnomedAttributeGroup {
 public:
  TOCLSnomedAttributeGroup();
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override { return FormatGroup(false); }
  std::string GetTypeName() override { return "SnomedAttributeGroup"; }
  int32_t Compare(const Ref<IOCLAny>& other) override;

  Ref<IOCLInteger> count() override;
  std::string FormatGroup(bool verbose) override;
  Ref<IOCLSnomedAttribute> GetAttribute(int32_t index) override;
  Ref<IOCLSequence> attributes() override { return attributes_; }
  Ref<IOCLString> groupID() override { return NewOCLString(groupID_); }
  void SetAttribute(int32_t index, const Ref<IOCLSnomedAttribute>& value) override;
  void ValidateForParent(const Ref<IOCLString>& focusCode, Ref<IOCLBoolean>& result) override;

 private:
  Ref<TOCLSequence> attributes_;
  std::string groupID_;
};

// Parses SNOMED CT compositional expressions into SD values; the terminology
// library installs the parser.
class ISnomedCTParser : public virtual IInterface {
 public:
  // True when the text parsed; a text it cannot parse raises the parse error.
  virtual bool Parse(const std::string& text) = 0;
  // The SD built for the whole text by the last Parse.
  virtual Ref<IOCLSnomedUtterance> GetExpression() = 0;
};

// A new parser; the stand-in raises "No SNOMED CT expression parser is installed".
Ref<ISnomedCTParser> CreateSnomedCTParser();
// Installs a maker of parsers (empty restores the stand-in); answers the old one.
using TSnomedCTParserMaker = std::function<Ref<ISnomedCTParser>()>;
TSnomedCTParserMaker SetSnomedCTParserMaker(TSnomedCTParserMaker maker);

}  // namespace qv
