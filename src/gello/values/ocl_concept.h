// GELLO CodedValue (a code in a coding system with a display name) and
// ConceptRelationship. Concepts compare with tolerance for hashed local
// coding-system names and answer SNOMED CT subsumption through the
// terminology cache.
#pragma once

#include <string>

#include "gello/values/gello_registry.h"
#include "gello/values/gello_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {

// The contract GELLO code uses for any coded value, so that comparison does not depend on the
// implementing class. The Text getters return plain strings for C++ callers, while their
// counterparts wrap the same content as GELLO strings.
class IOCLCodedValue : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{6E6CDFAF-6761-4A1A-9809-5E908BC4A809}"};
  // Implementations may accept more than identical strings; TOCLConcept also matches hashed system
  // names.
  virtual Ref<IOCLBoolean> ConceptEquals(const Ref<IOCLCodedValue>& other) = 0;
  virtual std::string GetCodeText() = 0;
  virtual std::string GetCodeSystemText() = 0;
  virtual std::string GetConceptNameText() = 0;
  // Zero doubles as the answer for a concept without a usable ordinal in TOCLConcept.
  virtual Ref<IOCLInteger> AsOrdinal() = 0;
  virtual Ref<IOCLString> GetCode() = 0;
  virtual Ref<IOCLString> GetCodeSystem() = 0;
  virtual Ref<IOCLString> GetConceptName() = 0;
  virtual Ref<IOCLBoolean> HasRelationship(const Ref<IOCLCodedValue>& other, const Ref<IOCLString>& relationship) = 0;
  // Not symmetric: asks whether this concept is the same as, or falls under, the other one.
  virtual Ref<IOCLBoolean> Implies(const Ref<IOCLCodedValue>& other) = 0;
  virtual void SetCode(const std::string& text) = 0;
  virtual void SetCodeSystem(const std::string& text) = 0;
  virtual void SetConceptName(const std::string& text) = 0;
};

// The comparison a coded value over an HL7 coded element offers (primary and
// alternate codes).
class IOCLCodedValueComparison : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{45E6C5C8-CDAF-4287-BB6C-4E305951282D}"};
  // ConceptEquals calls this on its argument once its own test has failed, passing itself as
  // other. An implementation that called ConceptEquals back on that concept with itself as
  // argument would recurse without end.
  virtual Ref<IOCLBoolean> CompareWith(const Ref<IOCLCodedValue>& other) = 0;
};

// Holds the three strings directly. Its setters change the object in place and do not validate, so
// text form, hash and comparisons shift with them; a concept used as a key must not be altered
// meanwhile.
class TOCLConcept : public TOCLAny, public virtual IOCLCodedValue {
 public:
  TOCLConcept() = default;
  // Arguments come as code, name, system, while the fields are declared code, system, name. All
  // are strings, so a swapped pair compiles without complaint.
  TOCLConcept(std::string code, std::string name, std::string codeSystem)
      : code_(std::move(code)), codeSystem_(std::move(codeSystem)), name_(std::move(name)) {}
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string AsString() override;
  void SetFromString(const std::string& text) override;
  std::string GetTypeName() override { return "CodedValue"; }
  int32_t GetHashCode() override;
  void ReadFromXML(TXMLNode* element) override;
  void WriteToXML(TXMLNode* element) override;
  int32_t Compare(const Ref<IOCLAny>& other) override;
  Ref<IOCLBoolean> Equals(const Ref<IOCLAny>& other) override;

  // The wrapped getters, AsString, the hash, Compare and ConceptEquals all go through these
  // virtual getters, so a subclass can supply its text by overriding them. WriteToXML and the
  // SNOMED CT step of Implies read the fields directly and would not follow such an override.
  std::string GetCodeText() override { return code_; }
  std::string GetCodeSystemText() override { return codeSystem_; }
  std::string GetConceptNameText() override { return name_; }
  void SetCode(const std::string& text) override { code_ = text; }
  void SetCodeSystem(const std::string& text) override { codeSystem_ = text; }
  void SetConceptName(const std::string& text) override { name_ = text; }
  Ref<IOCLBoolean> ConceptEquals(const Ref<IOCLCodedValue>& other) override;
  Ref<IOCLInteger> AsOrdinal() override;
  // Builds a new string object per call, so changing the returned object leaves the concept as it
  // was.
  Ref<IOCLString> GetCode() override { return NewOCLString(GetCodeText()); }
  Ref<IOCLString> GetCodeSystem() override { return NewOCLString(GetCodeSystemText()); }
  Ref<IOCLString> GetConceptName() override { return NewOCLString(GetConceptNameText()); }
  Ref<IOCLBoolean> HasRelationship(const Ref<IOCLCodedValue>& other, const Ref<IOCLString>& relationship) override;
  Ref<IOCLBoolean> Implies(const Ref<IOCLCodedValue>& other) override;

 private:
  std::string code_, codeSystem_, name_;
};

// Describes a named link between two concepts; the link has a code, a system and a name of its
// own, apart from those of its ends.
class IOCLConceptRelationship : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{658AC2D5-AB39-41A1-BF85-2E6E7A047F86}"};
  virtual Ref<IOCLString> GetCode() = 0;
  virtual Ref<IOCLString> GetCodeSystem() = 0;
  // Available to C++ callers alone, as RegisterType exposes just the second concept.
  virtual Ref<IOCLCodedValue> GetFirstConcept() = 0;
  virtual Ref<IOCLString> GetConceptName() = 0;
  virtual Ref<IOCLCodedValue> GetSecondConcept() = 0;
};

class TOCLConceptRelationship : public TOCLAny, public virtual IOCLConceptRelationship {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);
  std::string GetTypeName() override { return "ConceptRelationship"; }
  // Like the concept's getters, returns a fresh string object, whereas the two concept getters
  // hand out the held references.
  Ref<IOCLString> GetCode() override { return NewOCLString(code_); }
  Ref<IOCLString> GetCodeSystem() override { return NewOCLString(codeSystem_); }
  Ref<IOCLCodedValue> GetFirstConcept() override { return first_; }
  Ref<IOCLString> GetConceptName() override { return NewOCLString(name_); }
  Ref<IOCLCodedValue> GetSecondConcept() override { return second_; }

 private:
  std::string code_, codeSystem_, name_;
  // Default-constructed references, so both ends start out null.
  Ref<IOCLCodedValue> first_, second_;
};

}  // namespace qv
