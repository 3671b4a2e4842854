/*
 * Holds SNOMED CT expressions as script values: focus concepts, attributes and attribute groups,
 * made from a code or by an installed parser and written back as text. Script calls enter through
 * small functions that cast the receiver and forward to it. FormatExpression is the centre: it
 * walks the parts, recurses through attribute values into nested expressions, and its text decides
 * equality. An expression also acts as a coded value by passing such questions to its focus
 * concept, or to a concept made from its own text. A parser maker must be installed before any
 * text other than plain digits is read.
 */
#include "gello/values/ocl_snomed_expression.h"

#include <charconv>
#include <mutex>
#include <strings.h>

#include "gello/values/gello_globals.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// Brings the result of std::string::compare, of which only the sign is defined, to -1, 0 or 1.
// Codes are ordered as text and not as numbers, so "100" comes before "99".
int32_t Ordinal(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Empty text answers false although the loop finds nothing wrong with it, so SetFromString sends
// it to the parser instead of making a concept with an empty code.
bool AllDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// An attribute without a name yields empty text, which sorts before any real code, so comparing
// groups needs no null check.
std::string NameCodeOf(const Ref<IOCLSnomedAttribute>& a) {
  Ref<IOCLCodedValue> name = a->GetName();
  return name ? name->GetCodeText() : std::string();
}

// A null list counts as empty. The lists of an utterance are created on first need, and counting
// must not be what creates them.
int32_t CountOf(const Ref<TOCLSequence>& list) { return list ? list->Count() : 0; }

Ref<IOCLSnomedUtterance> SD(const Ref<IOCLAny>& v) { return GelloCast<IOCLSnomedUtterance>(v); }
Ref<IOCLAny> ValidateM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return SD(s)->validate(); }
Ref<IOCLAny> VerboseFormM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return SD(s)->verbose_form(); }
// Reading item 0 relies on the registration below, which declares exactly one parameter for this
// method.
Ref<IOCLAny> ImpliesIdM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return SD(s)->implies(GelloCast<IOCLString>(a->GetItem(0)));
}
// The second script method called implies; it differs from the one above in taking an expression
// where that one takes a concept id as text.
Ref<IOCLAny> ImpliesSDM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return SD(s)->implies(SD(a->GetItem(0))); }
Ref<IOCLAny> CanonicalFormM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return SD(s)->get_canonical_form(); }
Ref<IOCLAny> ConceptsP(const Ref<IOCLAny>& s) { return SD(s)->concepts(); }
Ref<IOCLAny> CountP(const Ref<IOCLAny>& s) { return SD(s)->count(); }
Ref<IOCLAny> GroupsP(const Ref<IOCLAny>& s) { return SD(s)->groups(); }
Ref<IOCLAny> GroupCountP(const Ref<IOCLAny>& s) { return SD(s)->group_count(); }
Ref<IOCLAny> AttributesP(const Ref<IOCLAny>& s) { return SD(s)->attributes(); }
Ref<IOCLAny> AttributeCountP(const Ref<IOCLAny>& s) { return SD(s)->attribute_count(); }
Ref<IOCLAny> SynonymsP(const Ref<IOCLAny>& s) { return SD(s)->synonyms(); }
Ref<IOCLAny> PreferredNameP(const Ref<IOCLAny>& s) { return SD(s)->preferred_name(); }
Ref<IOCLAny> TopLevelP(const Ref<IOCLAny>& s) { return SD(s)->top_level_concept_id(); }

Ref<IOCLSnomedAttribute> SA(const Ref<IOCLAny>& v) { return GelloCast<IOCLSnomedAttribute>(v); }
Ref<IOCLAny> ACodeP(const Ref<IOCLAny>& s) { return SA(s)->code(); }
Ref<IOCLAny> ANameP(const Ref<IOCLAny>& s) { return SA(s)->name(); }
Ref<IOCLAny> ACodeSystemP(const Ref<IOCLAny>& s) { return SA(s)->code_system(); }
Ref<IOCLAny> AFirstP(const Ref<IOCLAny>& s) { return SA(s)->first_concept(); }
Ref<IOCLAny> ASecondP(const Ref<IOCLAny>& s) { return SA(s)->second_concept(); }

Ref<IOCLSnomedAttributeGroup> SG(const Ref<IOCLAny>& v) { return GelloCast<IOCLSnomedAttributeGroup>(v); }
Ref<IOCLAny> GAttributesP(const Ref<IOCLAny>& s) { return SG(s)->attributes(); }
Ref<IOCLAny> GCountP(const Ref<IOCLAny>& s) { return SG(s)->count(); }
Ref<IOCLAny> GGroupIDP(const Ref<IOCLAny>& s) { return SG(s)->groupID(); }

// Only this step keeps its type in a shared variable; the steps for attributes and groups discard
// what RegisterType returns.
const TGelloStartupStep sdStep(27, [](const Ref<IGelloRegistry>& r) { GelloSDType = TOCLSnomedUtterance::RegisterType(r); });
const TGelloStartupStep attributeStep(28, [](const Ref<IGelloRegistry>& r) { TOCLSnomedAttribute::RegisterType(r); });
const TGelloStartupStep groupStep(29, [](const Ref<IGelloRegistry>& r) { TOCLSnomedAttributeGroup::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLSnomedUtterance> sdInterface;
const TGelloInterfaceRegistration<IOCLSnomedAttribute> attributeInterface;
const TGelloInterfaceRegistration<IOCLSnomedAttributeGroup> groupInterface;
const TClassRegistration<TOCLSnomedUtterance> sdClass("TOCLSnomedUtterance");
const TClassRegistration<TOCLSnomedAttribute> attributeClass("TOCLSnomedAttribute");
const TClassRegistration<TOCLSnomedAttributeGroup> groupClass("TOCLSnomedAttributeGroup");

// Guards the maker held by ParserMaker(). Both functions that touch it take this lock first, and
// new ones must do the same.
std::mutex g_parserLock;
TSnomedCTParserMaker& ParserMaker() {
  // Built on first use, so a maker can be installed during static initialisation of another source
  // file.
  static TSnomedCTParserMaker maker;
  return maker;
}

}  // namespace

Ref<ISnomedCTParser> CreateSnomedCTParser() {
  TSnomedCTParserMaker maker;
  {
    std::lock_guard<std::mutex> g(g_parserLock);
    // Copies the maker under the lock and calls it after the lock is released. The mutex is not
    // recursive, so a maker that itself called SetSnomedCTParserMaker would otherwise deadlock.
    // The copy also stays usable if another thread installs a new maker meanwhile.
    maker = ParserMaker();
  }
  if (!maker) throw EGelloException("No SNOMED CT expression parser is installed");
  return maker();
}

// Returns the maker that was in place, so a caller can install its own for a while and put the old
// one back afterwards.
TSnomedCTParserMaker SetSnomedCTParserMaker(TSnomedCTParserMaker maker) {
  std::lock_guard<std::mutex> g(g_parserLock);
  TSnomedCTParserMaker old = std::move(ParserMaker());
  ParserMaker() = std::move(maker);
  return old;
}

// ---- SD ----

TOCLSnomedUtterance::TOCLSnomedUtterance(const Ref<IOCLCodedValue>& codedValue) : focus_(codedValue) {
  // The concept goes into the list as well as into focus_. The coded-value methods use the focus,
  // while count and FormatExpression read the list; without this step the expression would print
  // as empty text.
  List(concepts_)->Add(codedValue);
}

TOCLSnomedUtterance::TOCLSnomedUtterance(const std::string& code, const std::string& term)
    : focus_(new TOCLConcept(code, term, "SNOMED-CT")) {
  List(concepts_)->Add(focus_);
}

// Hands back an object even when the parser refuses the text, so a non-null result does not show
// that the text was understood; the concept count does, being zero then. A missing parser raises
// an exception.
Ref<TOCLSnomedUtterance> TOCLSnomedUtterance::CreateFromText(const std::string& text) {
  Ref<TOCLSnomedUtterance> v(new TOCLSnomedUtterance());
  v->SetFromString(text);
  return v;
}

const IGelloValueClass& TOCLSnomedUtterance::Class() {
  static const TGelloValueClassOf<TOCLSnomedUtterance> cls("TOCLSnomedUtterance");
  return cls;
}

Ref<IGelloType> TOCLSnomedUtterance::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("SD", gkPlain, GelloAnyType, &Class(), IOCLSnomedUtterance::IID);
  t->SetClassName("TOCLSnomedUtterance");
  t->AddMethod("validate", {}, {}, GelloBooleanType, ValidateM);
  t->AddMethod("verbose_form", {}, {}, GelloStringType, VerboseFormM);
  t->AddMethod("implies", {"conceptid"}, {GelloStringType}, GelloBooleanType, ImpliesIdM);
  // The parameter type is SD itself, so this overload can be added only once RegisterType has
  // returned t.
  t->AddMethod("implies", {"other_concept"}, {t}, GelloBooleanType, ImpliesSDM);
  t->AddMethod("get_canonical_form", {}, {}, GelloStringType, CanonicalFormM);
  t->AddProperty("concepts", GelloSequenceType, ConceptsP, nullptr);
  t->AddProperty("count", GelloIntegerType, CountP, nullptr);
  t->AddProperty("groups", GelloSequenceType, GroupsP, nullptr);
  t->AddProperty("group_count", GelloIntegerType, GroupCountP, nullptr);
  t->AddProperty("attributes", GelloSequenceType, AttributesP, nullptr);
  t->AddProperty("attribute_count", GelloIntegerType, AttributeCountP, nullptr);
  t->AddProperty("synonyms", GelloBagType, SynonymsP, nullptr);
  t->AddProperty("preferred_name", GelloStringType, PreferredNameP, nullptr);
  t->AddProperty("top_level_concept_id", GelloStringType, TopLevelP, nullptr);
  return t;
}

// Takes the member by reference so that the new list lands in the field itself. Go through here
// before adding to a list or indexing it, as the field may still be null.
Ref<TOCLSequence>& TOCLSnomedUtterance::List(Ref<TOCLSequence>& list) {
  if (!list) list = NewOCLSequenceValue();
  return list;
}

void TOCLSnomedUtterance::SetFromString(const std::string& text) {
  Ref<IOCLCodedValue> focus(new TOCLConcept(text, "", "SNOMED-CT"));
  // A plain code needs no parser: "123" becomes one concept with that code, even when no parser is
  // installed.
  if (AllDigits(text)) {
    focus_ = focus;
    List(concepts_)->Add(focus);
    return;
  }
  // A text the parser refuses leaves the value as it was.
  Ref<ISnomedCTParser> parser = CreateSnomedCTParser();
  const bool parsed = parser->Parse(text);
  // The focus takes the whole text as its code, and does so before the outcome is checked. After a
  // refused text the three lists are unchanged, yet GetFocusConcept already answers with the new
  // text.
  focus_ = focus;
  if (!parsed) return;
  Ref<IOCLSnomedUtterance> built = parser->GetExpression();
  if (!built) return;
  // The parser builds an expression of its own, and its parts are added to this object's lists one
  // by one, so this object keeps its identity and its own lists.
  Ref<IOCLSequence> parts = built->concepts();
  for (int i = 0, n = parts->Count(); i < n; ++i) List(concepts_)->Add(parts->Element(i));
  // Asking for the count first keeps attributes_ null when there are none; the groups below are
  // treated alike.
  if (built->attribute_count()->GetIntegerValue() > 0) {
    parts = built->attributes();
    for (int i = 0, n = parts->Count(); i < n; ++i) List(attributes_)->Add(parts->Element(i));
  }
  if (built->group_count()->GetIntegerValue() > 0) {
    parts = built->groups();
    for (int i = 0, n = parts->Count(); i < n; ++i) List(groups_)->Add(parts->Element(i));
  }
}

// Orders by the first focus concept alone, in whatever order the list is in now. Two expressions
// with the same first concept and different refinements compare as 0 though Equals tells them
// apart. If either side has no concept, the base class decides.
int32_t TOCLSnomedUtterance::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLSnomedUtterance> o = Supports<IOCLSnomedUtterance>(other);
  if (o && CountOf(concepts_) > 0 && o->count()->GetIntegerValue() > 0)
    return Ordinal(GetConcept(0)->GetCodeText(), o->GetConcept(0)->GetCodeText());
  return TOCLAny::Compare(other);
}

// Compares the terse texts, so 2+1 matches 1+2 because formatting sorts the focus concepts; both
// lists stay sorted afterwards. Attributes and groups are not sorted here, so the same refinements
// in another order differ unless SortParts has been run on both sides.
Ref<IOCLBoolean> TOCLSnomedUtterance::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLSnomedUtterance> o = Supports<IOCLSnomedUtterance>(other);
  const bool same = o && o->FormatExpression(false) == FormatExpression(false);
  return same ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
}

void TOCLSnomedUtterance::AssignFrom(const Ref<IOCLAny>& value) {
  // A value that is not a string is ignored without an error, and the expression stays as it was.
  if (Ref<IOCLString> s = Supports<IOCLString>(value)) SetFromString(s->GetValue());
}

// With concepts 1 and 2, an attribute 3=4 and a group holding 5=6, the result is 1+2:3=4{5=6}.
// Commas separate attributes, but nothing stands between the attributes and the first group or
// between two groups. Without concepts or refinements the text is empty.
std::string TOCLSnomedUtterance::FormatExpression(bool verbose) {
  std::string out;
  out.reserve(4096);
  // Every text form lists the focus concepts sorted, and leaves them so.
  if (concepts_) concepts_->Sort();
  for (int32_t i = 0, n = CountOf(concepts_); i < n; ++i) {
    if (i > 0) out += '+';
    const std::string code = GetConcept(i)->GetCodeText();
    out += code;
    // The verbose term is looked up in the cache by code; the name stored with the concept itself
    // is not used.
    if (verbose) out += "|" + GetSMCache()->GetConcept(code)->GetText() + "|";
  }
  if (HasRefinement()) {
    out += ':';
    for (int32_t i = 0, n = CountOf(attributes_); i < n; ++i) {
      if (i > 0) out += ',';
      out += GetAttribute(i)->FormatAttribute(verbose);
    }
    for (int32_t i = 0, n = CountOf(groups_); i < n; ++i) out += GetGroup(i)->FormatGroup(verbose);
  }
  return out;
}

// The three indexed getters go through List, so on a null field the index meets an empty list and
// not a null pointer.
Ref<IOCLSnomedAttribute> TOCLSnomedUtterance::GetAttribute(int32_t index) {
  return GelloCast<IOCLSnomedAttribute>(List(attributes_)->GetItem(index));
}

Ref<IOCLCodedValue> TOCLSnomedUtterance::GetConcept(int32_t index) {
  return GelloCast<IOCLCodedValue>(List(concepts_)->GetItem(index));
}

Ref<IOCLSnomedAttributeGroup> TOCLSnomedUtterance::GetGroup(int32_t index) {
  return GelloCast<IOCLSnomedAttributeGroup>(List(groups_)->GetItem(index));
}

// Hands out the list itself, creating it if needed, so what a caller adds to it becomes part of
// this expression. The count methods do not create one.
Ref<IOCLSequence> TOCLSnomedUtterance::attributes() { return List(attributes_); }
Ref<IOCLInteger> TOCLSnomedUtterance::attribute_count() { return NewOCLInteger(CountOf(attributes_)); }
Ref<IOCLSequence> TOCLSnomedUtterance::concepts() { return List(concepts_); }
Ref<IOCLInteger> TOCLSnomedUtterance::count() { return NewOCLInteger(CountOf(concepts_)); }
Ref<IOCLSequence> TOCLSnomedUtterance::groups() { return List(groups_); }
Ref<IOCLInteger> TOCLSnomedUtterance::group_count() { return NewOCLInteger(CountOf(groups_)); }

// Decides whether a colon is printed, whether a nested value gets parentheses, and whether
// GetCodeText may answer a bare code. A list that exists but is empty does not count as a
// refinement.
bool TOCLSnomedUtterance::HasRefinement() { return CountOf(groups_) > 0 || CountOf(attributes_) > 0; }

void TOCLSnomedUtterance::SetAttribute(int32_t index, const Ref<IOCLSnomedAttribute>& value) {
  List(attributes_)->SetItem(index, value);
}

void TOCLSnomedUtterance::SetConcept(int32_t index, const Ref<IOCLAny>& value) { List(concepts_)->SetItem(index, value); }

void TOCLSnomedUtterance::SetGroup(int32_t index, const Ref<IOCLAny>& value) { List(groups_)->SetItem(index, value); }

// Sorts this level only: neither the attributes inside a group nor the expressions used as
// attribute values are put in order. Attributes go by the code of their name, groups by that of
// their first attribute. The concept list is created if missing, the other two are left null.
void TOCLSnomedUtterance::SortParts() {
  List(concepts_)->Sort();
  if (groups_) groups_->Sort();
  if (attributes_) attributes_->Sort();
}

std::string TOCLSnomedUtterance::FirstFocusCode() {
  // Guards the index below: without a concept there is no first code to give. The list is not
  // sorted here, so the answer depends on its present order.
  Assert(CountOf(concepts_) > 0, "No Parent Concepts");
  return GetConcept(0)->GetCodeText();
}

// The CodedValue face. An SD the parser built has no focus; it then answers
// as a concept of its own text in SNOMED CT with an empty name.
namespace {
Ref<IOCLCodedValue> FocusOf(TOCLSnomedUtterance* sd) {
  if (Ref<IOCLCodedValue> f = sd->GetFocusConcept()) return f;
  // The new concept is not stored, so it follows later changes to the lists, at the price of
  // formatting the expression again on each call.
  return Ref<IOCLCodedValue>(new TOCLConcept(sd->FormatExpression(false), "", "SNOMED-CT"));
}
}  // namespace

// Compares as a coded value and not by structure: the focus concept answers, and for a parsed text
// its code is the whole text. Equals is the test that looks at the parts.
Ref<IOCLBoolean> TOCLSnomedUtterance::ConceptEquals(const Ref<IOCLCodedValue>& other) {
  return FocusOf(this)->ConceptEquals(other);
}

std::string TOCLSnomedUtterance::GetCodeText() {
  // Only a single unrefined concept answers with its own code; otherwise the focus does. After
  // parsing 2+1 that is the text as given, "2+1", whereas FormatExpression writes 1+2.
  if (HasRefinement() || CountOf(concepts_) != 1) return FocusOf(this)->GetCodeText();
  return GetConcept(0)->GetCodeText();
}

std::string TOCLSnomedUtterance::GetCodeSystemText() { return FocusOf(this)->GetCodeSystemText(); }
std::string TOCLSnomedUtterance::GetConceptNameText() { return FocusOf(this)->GetConceptNameText(); }

// Answers 0 for a code system other than ORDINAL as well as for a code that is not a number, so 0
// by itself does not prove an ordinal of zero.
Ref<IOCLInteger> TOCLSnomedUtterance::AsOrdinal() {
  int64_t v = 0;
  if (GetCodeSystemText() == "ORDINAL") {
    const std::string code = GetCodeText();
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), v);
    // The whole code must be a number: for "12a" the conversion stores 12 and stops at the letter,
    // and this test sets it back to 0. A number too large for 64 bits also ends as 0.
    if (ec != std::errc() || end != code.data() + code.size()) v = 0;
  }
  return NewOCLInteger(v);
}

Ref<IOCLString> TOCLSnomedUtterance::GetCodeSystem() { return FocusOf(this)->GetCodeSystem(); }
Ref<IOCLString> TOCLSnomedUtterance::GetConceptName() { return FocusOf(this)->GetConceptName(); }

Ref<IOCLBoolean> TOCLSnomedUtterance::HasRelationship(const Ref<IOCLCodedValue>& other,
                                                      const Ref<IOCLString>& relationship) {
  return FocusOf(this)->HasRelationship(other, relationship);
}

Ref<IOCLBoolean> TOCLSnomedUtterance::Implies(const Ref<IOCLCodedValue>& other) {
  // The operand is dereferenced below, so null is turned into an error here.
  if (!other) RaiseInterfaceNotSupported();
  // Equality is tried first because an expression implies itself. Only without a True does the
  // question go on to implies with the code of the other concept, and only if that concept is in
  // SNOMED-CT, in upper or lower case. For another code system the answer of Equals stands.
  Ref<IOCLBoolean> result = Equals(Ref<IOCLAny>(other.get()));
  if (result->GetValue() != TOCLBool::oclTrue && strcasecmp(other->GetCodeSystemText().c_str(), "SNOMED-CT") == 0)
    result = implies(NewOCLString(other->GetCodeText()));
  return result;
}

void TOCLSnomedUtterance::SetCode(const std::string& text) {
  // A parser-built expression has no focus, and a change made to the temporary concept would be
  // lost, so it is stored first. From then on the focus no longer follows the lists: its code
  // stays as set even if concepts are added. The two setters below work alike.
  if (!focus_) focus_ = FocusOf(this);
  focus_->SetCode(text);
}

void TOCLSnomedUtterance::SetCodeSystem(const std::string& text) {
  if (!focus_) focus_ = FocusOf(this);
  focus_->SetCodeSystem(text);
}

void TOCLSnomedUtterance::SetConceptName(const std::string& text) {
  if (!focus_) focus_ = FocusOf(this);
  focus_->SetConceptName(text);
}

// ---- SnomedAttribute ----

const IGelloValueClass& TOCLSnomedAttribute::Class() {
  static const TGelloValueClassOf<TOCLSnomedAttribute> cls("TOCLSnomedAttribute");
  return cls;
}

Ref<IGelloType> TOCLSnomedAttribute::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t =
      registry->RegisterType("SnomedAttribute", gkPlain, GelloAnyType, &Class(), IOCLSnomedAttribute::IID);
  t->SetClassName("TOCLSnomedAttribute");
  t->AddProperty("code", GelloStringType, ACodeP, nullptr);
  t->AddProperty("name", GelloStringType, ANameP, nullptr);
  t->AddProperty("code_system", GelloStringType, ACodeSystemP, nullptr);
  t->AddProperty("first_concept", GelloCodedValueType, AFirstP, nullptr);
  t->AddProperty("second_concept", GelloCodedValueType, ASecondP, nullptr);
  return t;
}

// Attributes with the same name and different values compare as 0, so sorting does not settle
// their order. If either name is missing, the base class decides.
int32_t TOCLSnomedAttribute::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLSnomedAttribute> o = Supports<IOCLSnomedAttribute>(other);
  if (o && name_ && o->GetName()) return Ordinal(name_->GetCodeText(), o->GetName()->GetCodeText());
  return TOCLAny::Compare(other);
}

Ref<IOCLString> TOCLSnomedAttribute::code() { return GelloCast<IOCLCodedValue>(name_)->GetCode(); }
// Comes from the globals and not from the name concept, so it stays the default even if that
// concept carries another code system.
Ref<IOCLString> TOCLSnomedAttribute::code_system() { return GetGelloGlobals()->DefaultCodeSystem(); }
Ref<IOCLString> TOCLSnomedAttribute::name() { return GelloCast<IOCLCodedValue>(name_)->GetConceptName(); }
// Null in two cases: the attribute has no value, or its value is an expression without a focus
// concept, such as one the parser built.
Ref<IOCLCodedValue> TOCLSnomedAttribute::second_concept() { return value_ ? value_->GetFocusConcept() : nullptr; }

// Works with FormatExpression by mutual recursion, so an attribute must not contain itself through
// its value, or the calls would not end. An attribute 3 with the plain value 4 gives 3=4, and
// without a value it gives 3= with nothing after it.
std::string TOCLSnomedAttribute::FormatAttribute(bool verbose) {
  const std::string code = GelloCast<IOCLCodedValue>(name_)->GetCodeText();
  std::string out = code;
  if (verbose) out += "|" + GetSMCache()->GetConcept(code)->GetText() + "|";
  out += '=';
  if (value_) {
    // A value with refinements of its own needs the parentheses: in 3=(4:5=6),7=8 they show that
    // 7=8 belongs to the outer expression and not to the value 4.
    if (value_->HasRefinement()) out += "(" + value_->FormatExpression(verbose) + ")";
    else out += value_->FormatExpression(verbose);
  }
  return out;
}

// ---- SnomedAttributeGroup ----

TOCLSnomedAttributeGroup::TOCLSnomedAttributeGroup() : attributes_(NewOCLSequenceValue()) {}

const IGelloValueClass& TOCLSnomedAttributeGroup::Class() {
  static const TGelloValueClassOf<TOCLSnomedAttributeGroup> cls("TOCLSnomedAttributeGroup");
  return cls;
}

Ref<IGelloType> TOCLSnomedAttributeGroup::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("SnomedAttributeGroup", gkPlain, GelloAnyType, &Class(),
                                             IOCLSnomedAttributeGroup::IID);
  t->SetClassName("TOCLSnomedAttributeGroup");
  t->AddProperty("attributes", GelloSequenceType, GAttributesP, nullptr);
  t->AddProperty("count", GelloIntegerType, GCountP, nullptr);
  t->AddProperty("groupID", GelloStringType, GGroupIDP, nullptr);
  return t;
}

// Looks at the first attribute of each group only, so the result depends on how the attributes are
// ordered at present. An empty group on either side leaves the decision to the base class.
int32_t TOCLSnomedAttributeGroup::Compare(const Ref<IOCLAny>& other) {
  Ref<IOCLSnomedAttributeGroup> o = Supports<IOCLSnomedAttributeGroup>(other);
  if (o && attributes_->Count() > 0 && o->attributes()->Count() > 0)
    return Ordinal(NameCodeOf(GetAttribute(0)), NameCodeOf(o->GetAttribute(0)));
  return TOCLAny::Compare(other);
}

// Needs no null check, since the constructor creates the list; the other methods of the group
// count on that too.
Ref<IOCLInteger> TOCLSnomedAttributeGroup::count() { return NewOCLInteger(attributes_->Count()); }

// Keeps the attributes in their stored order, so groups that differ only in order give different
// texts and make the expressions around them unequal. An empty group prints as {}.
std::string TOCLSnomedAttributeGroup::FormatGroup(bool verbose) {
  std::string out = "{";
  for (int32_t i = 0, n = attributes_->Count(); i < n; ++i) {
    if (i > 0) out += ',';
    out += GetAttribute(i)->FormatAttribute(verbose);
  }
  return out + "}";
}

Ref<IOCLSnomedAttribute> TOCLSnomedAttributeGroup::GetAttribute(int32_t index) {
  return GelloCast<IOCLSnomedAttribute>(attributes_->GetItem(index));
}

void TOCLSnomedAttributeGroup::SetAttribute(int32_t index, const Ref<IOCLSnomedAttribute>& value) {
  attributes_->SetItem(index, value);
}

}  // namespace qv
