// What an SD asks the concept cache about its meaning: canonical form,
// synonyms, preferred name and hierarchy, subsumption and validation against
// the concept model.
#include <algorithm>

#include "gello/values/gello_cts.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_snomed_expression.h"
#include "hl7/comma_text.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

Ref<IOCLBoolean> Truth(bool value) { return value ? GetGelloGlobals()->True() : GetGelloGlobals()->False(); }

// Other's canonical form found in Self's, subsumption allowed.
bool CanonicalFormsImply(const Ref<IsmCanonicalList>& self, const Ref<IsmCanonicalList>& other) {
  return other->AllFoundIn(self, true);
}

}  // namespace

// The form starts as that of the first focus concept, takes in the forms of the other focus
// concepts, and then gains one item for each attribute, ungrouped ones before grouped ones. With
// concepts A and B, one ungrouped attribute and a group of two, A's form is merged with B's and
// three items are added. The flag only goes to the cache look-ups and plays no part in the
// attribute items.
Ref<IsmCanonicalList> TOCLSnomedUtterance::GetCanonicalForm(bool flag) {
  const std::string first = FirstFocusCode();
  Ref<ISMCache> cache = GetSMCache();
  Ref<IsmCanonicalList> result = cache->GetCanonicalForm(first, flag);
  // Starts at 1 because concept 0 already supplied the base form; with one concept or none the
  // loop does nothing.
  for (int32_t i = 1, n = count()->GetIntegerValue(); i < n; ++i)
    result->Merge(cache->GetCanonicalForm(GetConcept(i)->GetCodeText(), flag));
  // Groups and deeper refinements of values are flattened away.
  auto add = [&](const Ref<IOCLSnomedAttribute>& a) {
    // The attribute's name picks the relationship and the first concept of its value is the
    // target. A value without concepts makes GetConcept(0) raise, which ends the whole
    // computation.
    const TsmRelationShip rel = cache->RelationshipOf(GelloCast<IOCLCodedValue>(a->GetName())->GetCodeText());
    Ref<IOCLSnomedUtterance> value = GelloCast<IOCLSnomedUtterance>(a->GetValue());
    result->Add(cache->NewCanonicalItem(rel, value->GetConcept(0)->GetCodeText()));
  };
  for (int32_t i = 0, n = attribute_count()->GetIntegerValue(); i < n; ++i) add(GetAttribute(i));
  for (int32_t g = 0, n = group_count()->GetIntegerValue(); g < n; ++g) {
    Ref<IOCLSnomedAttributeGroup> group = GetGroup(g);
    for (int32_t i = 0, m = group->count()->GetIntegerValue(); i < m; ++i) add(group->GetAttribute(i));
  }
  return result;
}

// Asks for the form with the flag true, while both implies methods pass false, so this text need
// not show the form that subsumption compares.
Ref<IOCLString> TOCLSnomedUtterance::get_canonical_form() {
  std::vector<std::string> lines;
  GetCanonicalForm(true)->WriteLines(lines);
  return NewOCLString(WriteCommaText(lines));
}

// The cache is asked once and later calls answer from the kept list. Only an SD with exactly one
// concept is looked up; for none or several an empty list is kept and the bag comes out empty.
Ref<IOCLBag> TOCLSnomedUtterance::synonyms() {
  if (!synonyms_) {
    // A failed look-up leaves the list unmade, so the next call asks again.
    auto list = std::make_unique<std::vector<std::string>>();
    if (count()->GetIntegerValue() == 1) GetSMCache()->GetSynonyms(GetConcept(0)->GetCodeText(), *list);
    synonyms_ = std::move(list);
  }
  // Each call fills a new bag, so a caller that changes its bag leaves the kept list as it was.
  Ref<TOCLBag> bag(new TOCLBag());
  for (const std::string& s : *synonyms_) bag->Add(NewOCLString(s));
  return bag;
}

Ref<IOCLString> TOCLSnomedUtterance::preferred_name() {
  return NewOCLString(GetSMCache()->GetConcept(FirstFocusCode())->GetText());
}

Ref<IOCLString> TOCLSnomedUtterance::top_level_concept_id() {
  return NewOCLString(GetSMCache()->GetConcept(FirstFocusCode())->GetTopLevelId());
}

// Tries the cheap test first: one concept lying below the target is enough, so with concepts A and
// B where only B descends from it the answer is True at i = 1. Canonical forms are built only when
// no concept matched and this SD is refined.
Ref<IOCLBoolean> TOCLSnomedUtterance::implies(const Ref<IOCLString>& conceptid) {
  const std::string target = GelloCast<IOCLString>(conceptid)->GetValue();
  Ref<ISMCache> cache = GetSMCache();
  for (int32_t i = 0, n = count()->GetIntegerValue(); i < n; ++i)
    if (cache->GetConcept(GetConcept(i)->GetCodeText())->IsDescendantOf(target)) return Truth(true);
  if (!HasRefinement()) return Truth(false);
  cache->GetConcept(target);
  // Both forms must be asked with the same flag, or the comparison would set unlike forms against
  // each other.
  Ref<IsmCanonicalList> other = cache->GetCanonicalForm(target, false);
  return Truth(CanonicalFormsImply(GetCanonicalForm(false), other));
}

// The order of the tests matters. Equality settles the simplest case, and a refined Other goes
// straight to canonical forms, since a hierarchy test on its concept code alone would ignore its
// refinements. An unrefined Other gets the hierarchy test, then the form comparison if this SD is
// refined.
Ref<IOCLBoolean> TOCLSnomedUtterance::implies(const Ref<IOCLSnomedUtterance>& other) {
  if (!other) RaiseInterfaceNotSupported();
  if (Equals(Ref<IOCLAny>(other.get()))->IsTrue()) return Truth(true);
  if (other->HasRefinement()) return Truth(CanonicalFormsImply(GetCanonicalForm(false), other->GetCanonicalForm(false)));
  const std::string target = other->GetConcept(0)->GetCodeText();
  Ref<ISMCache> cache = GetSMCache();
  for (int32_t i = 0, n = count()->GetIntegerValue(); i < n; ++i)
    if (cache->GetConcept(GetConcept(i)->GetCodeText())->IsDescendantOf(target)) return Truth(true);
  if (!HasRefinement()) return Truth(false);
  // As for a refined Other: Other's form must be found in this one's.
  return Truth(CanonicalFormsImply(GetCanonicalForm(false), other->GetCanonicalForm(false)));
}

Ref<IOCLBoolean> TOCLSnomedUtterance::validate() {
  Ref<IOCLBoolean> result = Truth(true);
  // Read before the try block, so an error raised here reaches the caller instead of turning into
  // False.
  Ref<IOCLString> focus = NewOCLString(FirstFocusCode());
  try {
    // The concept itself is not used; if the look-up raises EHL7FailedMethod, the catch below
    // answers False.
    GetSMCache()->GetConcept(focus->GetValue());
    for (int32_t i = 0, n = attribute_count()->GetIntegerValue(); i < n; ++i) {
      // This recurses: the attribute validates its value, which is an SD again, so nested
      // refinements are checked level by level, each against the focus of its own SD.
      GetAttribute(i)->ValidateForParent(focus, result);
      if (!result->IsTrue()) return result;
    }
    for (int32_t i = 0, n = group_count()->GetIntegerValue(); i < n; ++i) {
      GetGroup(i)->ValidateForParent(focus, result);
      if (!result->IsTrue()) return result;
    }
  } catch (const EHL7FailedMethod&) {
    result = Truth(false);
  }
  return result;
}

// Walks the parts in the same order as validate() but checks the focus code's check digit first
// and records why it failed. A rejected attribute or group is reported as E010 on an attribute
// name; an EHL7FailedMethod from any step is reported as E005 on the SD itself.
Ref<IOCLBoolean> TOCLSnomedUtterance::ValidateWithDetail(int32_t& errors, int32_t& warnings,
                                                         const Ref<IOCLSequence>& detail) {
  (void)warnings;  // nothing here warns
  Ref<IOCLBoolean> result = Truth(true);
  Ref<IOCLString> focus = NewOCLString(FirstFocusCode());
  auto invalidQualifier = [&](const Ref<IOCLSnomedAttribute>& a) {
    ++errors;
    AddValidationError(detail, a->GetName(), Truth(true), "E010", "Invalid qualifier");
  };
  try {
    // Raised inside the try on purpose: the catch below turns it into the E005 entry, with this
    // message as its text.
    if (!IsValidSnomedCheckDigit(focus->GetValue()))
      ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Invalid Snomed Check digit check");
    GetSMCache()->GetConcept(focus->GetValue());
    for (int32_t i = 0, n = attribute_count()->GetIntegerValue(); i < n; ++i) {
      Ref<IOCLSnomedAttribute> a = GetAttribute(i);
      a->ValidateForParent(focus, result);
      if (!result->IsTrue()) {
        invalidQualifier(a);
        return result;
      }
    }
    for (int32_t i = 0, n = group_count()->GetIntegerValue(); i < n; ++i) {
      Ref<IOCLSnomedAttributeGroup> g = GetGroup(i);
      g->ValidateForParent(focus, result);
      if (!result->IsTrue()) {
        // Attribute 0 exists here, because a group without attributes validates as True and never
        // reaches this line.
        invalidQualifier(g->GetAttribute(0));
        return result;
      }
    }
  } catch (const EHL7FailedMethod& e) {
    result = Truth(false);
    ++errors;
    AddValidationError(detail, Ref<IOCLAny>(static_cast<IOCLCodedValue*>(this)), Truth(true), "E005", e.what());
  }
  return result;
}

// Two checks decide the result, and the caller's old value is overwritten either way. The
// attribute's name must be among those permitted for the top-level concept of the focus; then the
// value must be valid by itself. If A and B are permitted, an attribute named C gives False and
// its value is not looked at.
void TOCLSnomedAttribute::ValidateForParent(const Ref<IOCLString>& focusCode, Ref<IOCLBoolean>& result) {
  const std::string focus = GelloCast<IOCLString>(focusCode)->GetValue();
  Ref<ISMCache> cache = GetSMCache();
  std::vector<std::string> permitted;
  cache->GetPermittedAttributes(cache->GetConcept(focus)->GetTopLevelId(), permitted);
  Ref<IOCLCodedValue> name = GelloCast<IOCLCodedValue>(name_);
  if (std::find(permitted.begin(), permitted.end(), name->GetCodeText()) == permitted.end()) {
    result = Truth(false);
    GelloDebugLog("Failed for Parent: " + focus + ": " + name->AsString() + "; permitted: " + WriteCommaText(permitted));
    return;
  }
  result = GelloCast<IOCLSnomedUtterance>(value_)->validate();
}

// Each member is checked against the same focus as an ungrouped attribute would be. The first
// failure ends the loop, and an empty group is valid.
void TOCLSnomedAttributeGroup::ValidateForParent(const Ref<IOCLString>& focusCode, Ref<IOCLBoolean>& result) {
  result = Truth(true);
  for (int32_t i = 0, n = attributes_->Count(); i < n; ++i) {
    GetAttribute(i)->ValidateForParent(focusCode, result);
    if (!result->IsTrue()) return;
  }
}

}  // namespace qv
