/*
 * Presents an HL7 coded element as a GELLO coded value. When a CE is held, the getters read it
 * afresh on each call and the setters write into it; without one they fall back to the fields of
 * the TOCLConcept base. The constructor decides once whether reads use the primary or the
 * alternate components, and CodedValueFromCE relies on that choice when it picks the kind of value
 * to hand out.
 */
#include "gello/values/ocl_coded_value.h"

#include <charconv>
#include <stdexcept>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_snomed_expression.h"
#include "hl7/hl7_routines.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

const TClassRegistration<TOCLCodedvalue> codedValueClass("TOCLCodedvalue");

// The whole text must be a number that fits: "12" gives 12, while "12a", an empty text and an
// overflowing one give 0. A 0 therefore does not tell a real zero from unusable text.
int64_t OrdinalOf(const std::string& code) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), v);
  return ec != std::errc() || end != code.data() + code.size() ? 0 : v;
}

}  // namespace

const IGelloValueClass& TOCLCodedvalue::Class() {
  static const TGelloValueClassOf<TOCLCodedvalue> cls("TOCLCodedvalue");
  return cls;
}

// The alternate components are read only if the primary identifier is empty and the alternate one
// is not. The flag is not worked out again, so a later SetCode leaves the reading side unchanged.
TOCLCodedvalue::TOCLCodedvalue(const Ref<IHL7CE>& ce)
    : ce_(ce), useAlternate_(ce && ce->GetIdentifier().empty() && !ce->GetAlternateIdentifier().empty()) {}

std::string TOCLCodedvalue::AsString() {
  if (!ce_) return "null";
  return ce_->GetIdentifier() + "^" + ce_->GetText() + "^" + ce_->GetNameOfCodingSystem() + "^" +
         ce_->GetAlternateIdentifier() + "^" + ce_->GetAlternateText() + "^" + ce_->GetNameOfAlternateCodingSystem();
}

Ref<IOCLAny> TOCLCodedvalue::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  const std::string n = AsciiUpper(name);
  // The base class gets the first chance, with the name already in upper case. An empty result
  // means that nothing matched, so a method handled here must return a value and never an empty
  // Ref.
  Ref<IOCLAny> result = TOCLConcept::InvokeMethod(n, args);
  if (!result && !n.empty() && n[0] == 'G') {
    if (n == "GET_CODE") result = GetCode();
    else if (n == "GET_CODE_SYSTEM") result = GetCodeSystem();
    else if (n == "GET_NAME") result = GetConceptName();
  }
  if (!result) throw std::runtime_error("Unknown Method \"" + n + "\" or Invalid parameter list");
  return result;
}

std::string TOCLCodedvalue::GetCodeText() {
  if (!ce_) return TOCLConcept::GetCodeText();
  return useAlternate_ ? ce_->GetAlternateIdentifier() : ce_->GetIdentifier();
}

std::string TOCLCodedvalue::GetCodeSystemText() {
  if (!ce_) return TOCLConcept::GetCodeSystemText();
  return useAlternate_ ? ce_->GetNameOfAlternateCodingSystem() : ce_->GetNameOfCodingSystem();
}

std::string TOCLCodedvalue::GetConceptNameText() {
  if (!ce_) return TOCLConcept::GetConceptNameText();
  return useAlternate_ ? ce_->GetAlternateText() : ce_->GetText();
}

// Writes go to the primary components whatever the value reads from.
void TOCLCodedvalue::SetCode(const std::string& text) {
  if (ce_) ce_->SetIdentifier(text);
  else TOCLConcept::SetCode(text);
}

void TOCLCodedvalue::SetCodeSystem(const std::string& text) {
  if (ce_) ce_->SetNameOfCodingSystem(text);
  else TOCLConcept::SetCodeSystem(text);
}

void TOCLCodedvalue::SetConceptName(const std::string& text) {
  if (ce_) ce_->SetText(text);
  else TOCLConcept::SetConceptName(text);
}

Ref<IOCLBoolean> TOCLCodedvalue::ConceptEquals(const Ref<IOCLCodedValue>& other) {
  if (!ce_) return TOCLConcept::ConceptEquals(other);
  // The other value is dereferenced below, so an empty one has to be rejected first.
  if (!other) RaiseInterfaceNotSupported();
  const bool same = CEHasCodeInSystem(ce_, other->GetCode()->GetValue(), other->GetCodeSystem()->GetValue(), true);
  return same ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
}

// Looks for the system name "ORDINAL", matched exactly, in the primary components and then in the
// alternate ones, whichever side the other getters read. With no CE or no such system the answer
// is 0.
Ref<IOCLInteger> TOCLCodedvalue::AsOrdinal() {
  if (!ce_) return NewOCLInteger(0);
  if (ce_->GetNameOfCodingSystem() == "ORDINAL") return NewOCLInteger(OrdinalOf(ce_->GetIdentifier()));
  if (ce_->GetNameOfAlternateCodingSystem() == "ORDINAL") return NewOCLInteger(OrdinalOf(ce_->GetAlternateIdentifier()));
  return NewOCLInteger(0);
}

Ref<IOCLString> TOCLCodedvalue::GetCode() {
  if (!ce_) return TOCLConcept::GetCode();
  return NewOCLString(GetCodeText());
}

Ref<IOCLString> TOCLCodedvalue::GetCodeSystem() {
  if (!ce_) return TOCLConcept::GetCodeSystem();
  return NewOCLString(GetCodeSystemText());
}

// The name falls back to the primary text when the alternate one is empty.
Ref<IOCLString> TOCLCodedvalue::GetConceptName() {
  if (!ce_) return TOCLConcept::GetConceptName();
  const std::string alt = ce_->GetAlternateText();
  return NewOCLString(useAlternate_ && !alt.empty() ? alt : ce_->GetText());
}

// The plain value is built first so that its own choice of components decides the test: with an
// empty identifier and an alternate code in "SNOMED-CT", the expression is returned.
Ref<IOCLCodedValue> CodedValueFromCE(const Ref<IHL7CE>& ce) {
  Ref<IOCLCodedValue> value(new TOCLCodedvalue(ce));
  // Exactly "SNOMED-CT" (the alternate system when the value reads the alternate code).
  if (value->GetCodeSystem()->GetValue() == "SNOMED-CT") return Ref<IOCLCodedValue>(new TOCLSnomedUtterance(value));
  return value;
}

}  // namespace qv
