/*
 * Implements coded values and the relationships between them as objects GELLO expressions can
 * query, and registers both types with the registry. An expression's call lands in a small adapter
 * function, which casts the subject and the listed arguments and forwards to the typed method. A
 * concept's state is three strings, from which its text form, hash, order and equality are
 * derived. Equals leads to ConceptEquals, and Implies tries Equals before it asks the terminology
 * cache. CodedValue has to be registered before ConceptRelationship, which looks it up by name.
 */
#include "gello/values/ocl_concept.h"

#include <charconv>
#include <strings.h>

#include "gello/values/gello_globals.h"
#include "gello/values/gello_terminology.h"
#include "hl7/hl7_routines.h"
#include "platform/class_registry.h"
#include "xml/xml_node.h"

namespace qv {

namespace {

// The registry's callbacks deal in untyped values, so the adapters below go through this cast to
// reach the coded value interface, for the subject and for coded arguments alike.
Ref<IOCLCodedValue> CV(const Ref<IOCLAny>& v) { return GelloCast<IOCLCodedValue>(v); }
Ref<IOCLAny> ConceptEqualsM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return CV(s)->ConceptEquals(CV(a->GetItem(0)));
}
Ref<IOCLAny> HasRelationshipM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return CV(s)->HasRelationship(CV(a->GetItem(0)), GelloCast<IOCLString>(a->GetItem(1)));
}
Ref<IOCLAny> ImpliesM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return CV(s)->Implies(CV(a->GetItem(0))); }
Ref<IOCLAny> CodeP(const Ref<IOCLAny>& s) { return CV(s)->GetCode(); }
Ref<IOCLAny> NameP(const Ref<IOCLAny>& s) { return CV(s)->GetConceptName(); }
Ref<IOCLAny> CodeSystemP(const Ref<IOCLAny>& s) { return CV(s)->GetCodeSystem(); }
Ref<IOCLAny> OrdinalP(const Ref<IOCLAny>& s) { return CV(s)->AsOrdinal(); }

Ref<IOCLConceptRelationship> CR(const Ref<IOCLAny>& v) { return GelloCast<IOCLConceptRelationship>(v); }
Ref<IOCLAny> RCodeP(const Ref<IOCLAny>& s) { return CR(s)->GetCode(); }
Ref<IOCLAny> RNameP(const Ref<IOCLAny>& s) { return CR(s)->GetConceptName(); }
Ref<IOCLAny> RCodeSystemP(const Ref<IOCLAny>& s) { return CR(s)->GetCodeSystem(); }
Ref<IOCLAny> RSecondP(const Ref<IOCLAny>& s) { return CR(s)->GetSecondConcept(); }

// Reduces the GELLO Boolean answer to a plain bool, so that an answer other than true counts as no
// match.
bool StringEqual(const Ref<IOCLString>& a, const Ref<IOCLString>& b) { return a->Equals(b)->IsTrue(); }

const TGelloStartupStep conceptStep(23, [](const Ref<IGelloRegistry>& r) {
  GelloCodedValueType = TOCLConcept::RegisterType(r);
});
// CodedValue must already be registered when this runs, because the second_concept property takes
// its type from a lookup of that name.
const TGelloStartupStep relationshipStep(24, [](const Ref<IGelloRegistry>& r) {
  TOCLConceptRelationship::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLCodedValue> codedValueInterface;
const TGelloInterfaceRegistration<IOCLConceptRelationship> relationshipInterface;
const TClassRegistration<TOCLConcept> conceptClass("TOCLConcept");
const TClassRegistration<TOCLConceptRelationship> relationshipClass("TOCLConceptRelationship");

}  // namespace

const IGelloValueClass& TOCLConcept::Class() {
  static const TGelloValueClassOf<TOCLConcept> cls("TOCLConcept");
  return cls;
}

// The new type is used as a parameter type of its own methods, so it has to exist before they are
// added. Parameter lists must agree in order and number with what the adapters read:
// HasRelationshipM takes the concept from item 0 and the relationship from item 1. The properties
// pass no setter.
Ref<IGelloType> TOCLConcept::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("CodedValue", gkPlain, GelloAnyType, &Class(), IOCLCodedValue::IID);
  t->SetClassName("TOCLConcept");
  const Ref<IGelloType>& b = GelloBooleanType;
  t->AddMethod("concept_equals", {"other_concept"}, {t}, b, ConceptEqualsM);
  t->AddMethod("has_relationship", {"other_concept", "relationship"}, {t, GelloStringType}, b, HasRelationshipM);
  t->AddMethod("implies", {"other_concept"}, {t}, b, ImpliesM);
  t->AddProperty("code", GelloStringType, CodeP, nullptr);
  t->AddProperty("name", GelloStringType, NameP, nullptr);
  t->AddProperty("code_system", GelloStringType, CodeSystemP, nullptr);
  t->AddProperty("as_ordinal", GelloIntegerType, OrdinalP, nullptr);
  return t;
}

// SetFromString reads this layout back, code^name^system, as long as no field contains a caret
// itself.
std::string TOCLConcept::AsString() {
  return GetCode()->GetValue() + "^" + GetConceptName()->GetValue() + "^" + GetCodeSystem()->GetValue();
}

// Splits at the first carets into at most three parts: "A1^Pain^LOCAL" gives code A1, name Pain,
// system LOCAL. A text without a caret becomes the code alone, and missing parts overwrite the old
// fields with empty strings. Anything from a third caret on is dropped.
void TOCLConcept::SetFromString(const std::string& text) {
  std::string parts[3];
  size_t from = 0;
  // The bound is inclusive because a trailing caret leaves from equal to the size; find and substr
  // accept that position and yield an empty part.
  for (int i = 0; i < 3 && from <= text.size(); ++i) {
    const size_t hat = text.find('^', from);
    parts[i] = text.substr(from, hat == std::string::npos ? std::string::npos : hat - from);
    if (hat == std::string::npos) break;
    from = hat + 1;
  }
  code_ = parts[0];
  name_ = parts[1];
  codeSystem_ = parts[2];
}

// The name takes no part in the hash. Characters are folded in from left to right: "A:B" runs 65,
// then 58 ^ 130 = 184, then 66 ^ 368 = 306. The arithmetic is unsigned, so long keys wrap around
// instead of overflowing a signed value.
int32_t TOCLConcept::GetHashCode() {
  const std::string key = GetCode()->GetValue() + ":" + GetCodeSystem()->GetValue();
  uint32_t h = 0;
  for (unsigned char c : key) h = c ^ (h * 2);
  return static_cast<int32_t>(h);
}

void TOCLConcept::ReadFromXML(TXMLNode* element) {
  code_ = element->GetAttribute("code");
  name_ = element->GetAttribute("name");
  codeSystem_ = element->GetAttribute("code_system");
}

void TOCLConcept::WriteToXML(TXMLNode* element) {
  element->AddAttribute("code", code_);
  element->AddAttribute("name", name_);
  element->AddAttribute("code_system", codeSystem_);
}

// Orders by code alone when both systems agree regardless of letter case; otherwise the full
// code^name^system texts decide. The code comparison itself is case-sensitive. Values that are not
// coded values go to the base class.
int32_t TOCLConcept::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLCodedValue> o = Supports<IOCLCodedValue>(other);
  if (!o) return TOCLAny::Compare(other);
  const std::string a = GetCode()->GetValue(), b = o->GetCode()->GetValue();
  if (strcasecmp(GetCodeSystem()->GetValue().c_str(), o->GetCodeSystem()->GetValue().c_str()) == 0)
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
  const int c = AsString().compare(o->AsString());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A value that is no coded value is simply unequal; it raises nothing here.
Ref<IOCLBoolean> TOCLConcept::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLCodedValue> o = Supports<IOCLCodedValue>(other);
  return o ? ConceptEquals(o) : GetGelloGlobals()->False();
}

// With equal codes, the systems match in three ways: as they stand, or with either side being the
// hashed form of the other. This lets a concept holding a readable local system name equal one
// holding its hash, whichever of the two is asked.
Ref<IOCLBoolean> TOCLConcept::ConceptEquals(const Ref<IOCLCodedValue>& other) {
  if (!other) RaiseInterfaceNotSupported();
  Ref<IOCLString> hashed = NewOCLString(HashedCode(GetCodeSystemText()));
  if (StringEqual(GetCode(), other->GetCode())) {
    Ref<IOCLString> mine = GetCodeSystem(), theirs = other->GetCodeSystem();
    if (StringEqual(mine, theirs) || StringEqual(mine, NewOCLString(HashedCode(other->GetCodeSystemText()))) ||
        StringEqual(hashed, theirs))
      return NewOCLBoolean(TOCLBool::oclTrue);
  }
  // Reached when the codes differ too, since the other value may carry further codes. It is handed
  // this concept and decides with its own comparison.
  if (auto c = Supports<IOCLCodedValueComparison>(other)) return c->CompareWith(Ref<IOCLCodedValue>(this));
  return NewOCLBoolean(TOCLBool::oclFalse);
}

// The system must be exactly "ORDINAL", in capitals. Code "3" gives 3, whereas "3a", "+3", an
// empty code or a number beyond 64 bits gives 0. A result of 0 therefore does not tell a real zero
// from a concept that has no ordinal.
Ref<IOCLInteger> TOCLConcept::AsOrdinal() {
  int64_t v = 0;
  if (GetCodeSystemText() == "ORDINAL") {
    const std::string code = GetCodeText();
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), v);
    // Checking the end position matters because from_chars stops at the first foreign character
    // and still reports success, so "3a" would otherwise count as 3.
    if (ec != std::errc() || end != code.data() + code.size()) v = 0;
  }
  return NewOCLInteger(v);
}

Ref<IOCLBoolean> TOCLConcept::HasRelationship(const Ref<IOCLCodedValue>&, const Ref<IOCLString>&) {
  return GetGelloGlobals()->False();
}

// Directional: this concept implies the other if they are equal or if this one is a descendant of
// the other. A parent does not imply its child. Outside SNOMED CT, equality is the whole test.
Ref<IOCLBoolean> TOCLConcept::Implies(const Ref<IOCLCodedValue>& other) {
  if (!other) RaiseInterfaceNotSupported();
  Ref<IOCLBoolean> result = Equals(Ref<IOCLAny>(other.get()));
  if (result->GetValue() == TOCLBool::oclTrue) return result;
  // Both systems must carry this literal name, in any letter case; the hashed forms that
  // ConceptEquals accepts do not lead to the cache. An empty code is never looked up.
  if (strcasecmp(codeSystem_.c_str(), "SNOMED-CT") == 0 &&
      strcasecmp(other->GetCodeSystemText().c_str(), "SNOMED-CT") == 0 && !code_.empty()) {
    if (GetSMCache()->GetConcept(code_)->IsDescendantOf(other->GetCodeText())) return NewOCLBoolean(TOCLBool::oclTrue);
  }
  // Still the answer from Equals, returned when subsumption adds no true.
  return result;
}

const IGelloValueClass& TOCLConceptRelationship::Class() {
  static const TGelloValueClassOf<TOCLConceptRelationship> cls("TOCLConceptRelationship");
  return cls;
}

// Expressions can read the second concept of a relationship, but no property is registered for the
// first.
Ref<IGelloType> TOCLConceptRelationship::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("ConceptRelationship", gkPlain, GelloAnyType, &Class(),
                                             IOCLConceptRelationship::IID);
  t->SetClassName("TOCLConceptRelationship");
  t->AddProperty("code", GelloStringType, RCodeP, nullptr);
  t->AddProperty("name", GelloStringType, RNameP, nullptr);
  t->AddProperty("code_system", GelloStringType, RCodeSystemP, nullptr);
  t->AddProperty("second_concept", registry->FindType("CodedValue"), RSecondP, nullptr);
  return t;
}

}  // namespace qv
