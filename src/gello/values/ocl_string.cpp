/*
 * Implements the GELLO Boolean and String values and puts them into the type registry. Static
 * startup objects register the types, interfaces and classes; the methods a GELLO expression can
 * call on a String reach it through small adapters that cast the receiver and arguments and pass
 * them on. Connectives and text operations answer new values and leave the receiver unchanged,
 * while equality tests get their Boolean from the globals. Text is kept as UTF-8 bytes: comparison
 * and hashing work on the bytes, but size and positions count characters.
 */
#include "gello/values/ocl_string.h"

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

IGelloGlobals* Globals() { return GelloGlobalsHeld(); }

Ref<IOCLAny> StringConcat(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return GelloCast<IOCLString>(self)->Concat(GelloCast<IOCLString>(args->GetItem(0)));
}
Ref<IOCLAny> StringSize(const Ref<IOCLAny>& self, const Ref<IGelloList>&) { return GelloCast<IOCLString>(self)->Size(); }
Ref<IOCLAny> StringToLower(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLString>(self)->ToLower();
}
Ref<IOCLAny> StringToUpper(const Ref<IOCLAny>& self, const Ref<IGelloList>&) {
  return GelloCast<IOCLString>(self)->ToUpper();
}
// Item 0 is the start and item 1 the length, the order in which RegisterType declares the
// parameters; the two places must change together.
Ref<IOCLAny> StringSubstring(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return GelloCast<IOCLString>(self)->Substring(GelloCast<IOCLInteger>(args->GetItem(0)),
                                                GelloCast<IOCLInteger>(args->GetItem(1)));
}

// A first registration without parent type or methods, so that steps between this one and step 7
// can already name GelloStringType. Step 7 registers the name again with its parent and methods.
const TGelloStartupStep stringDeclare(2, [](const Ref<IGelloRegistry>& r) {
  GelloStringType = r->RegisterType("String", gkPlain, nullptr, &TOCLString::Class(), IOCLString::IID);
});
const TGelloStartupStep booleanStep(6, [](const Ref<IGelloRegistry>& r) {
  GelloBooleanType = TOCLBoolean::RegisterType(r);
});
const TGelloStartupStep stringStep(7, [](const Ref<IGelloRegistry>& r) { GelloStringType = TOCLString::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLBoolean> booleanInterface;
const TGelloInterfaceRegistration<IOCLString> stringInterface;
const TClassRegistration<TOCLBoolean> booleanClass("TOCLBoolean");
const TClassRegistration<TOCLString> stringClass("TOCLString");

}  // namespace

Ref<IOCLString> NewOCLString(const std::string& text) { return Ref<IOCLString>(new TOCLString(text)); }
Ref<IOCLBoolean> NewOCLBoolean(TOCLBool value) { return Ref<IOCLBoolean>(new TOCLBoolean(value)); }

// ---- TOCLBoolean ----

const IGelloValueClass& TOCLBoolean::Class() {
  // A function-local static is built on first use, so startup objects in other source files can
  // ask for it whatever order statics are constructed in.
  static const TGelloValueClassOf<TOCLBoolean> cls("TOCLBoolean");
  return cls;
}

Ref<IOCLBoolean> TOCLBoolean::CreateFromBoolean(bool value) {
  return NewOCLBoolean(value ? TOCLBool::oclTrue : TOCLBool::oclFalse);
}

Ref<IGelloType> TOCLBoolean::RegisterType(const Ref<IGelloRegistry>& registry) {
  return registry->RegisterType("Boolean", gkPlain, GelloAnyType, &Class(), IOCLBoolean::IID);
}

void TOCLBoolean::SetFromString(const std::string& text) {
  const int v = StrToOCLBool(text);
  // A negative answer means the text names no truth value. The throw comes before the assignment,
  // so the old value survives a failed call.
  if (v < 0) throw EConvertError("'" + text + "' is not a valid boolean value");
  value_ = static_cast<TOCLBool>(v);
}

int32_t TOCLBoolean::GetHashCode() {
  switch (value_) {
    case TOCLBool::oclFalse: return 0;
    case TOCLBool::oclTrue: return 1;
    default: return 2;
  }
}

void TOCLBoolean::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  // JSON has no third truth value, so unknown is written as null.
  if (value_ == TOCLBool::oclUnknown) encoder.WriteNull(name);
  else encoder.WriteBoolean(name, value_ == TOCLBool::oclTrue);
}

// Compares the stored states, so two unknowns are equal and the answer itself is never unknown.
Ref<IOCLBoolean> TOCLBoolean::Equals(const Ref<IOCLAny>& other) {
  auto b = GelloKindCast<IOCLBoolean>(other.get());
  return Globals()->BooleanOf(b && b->GetValue() == value_);
}

// Not the negation of Equals: for a value that is no Boolean both answer False.
Ref<IOCLBoolean> TOCLBoolean::NotEquals(const Ref<IOCLAny>& other) {
  auto b = GelloKindCast<IOCLBoolean>(other.get());
  return Globals()->BooleanOf(b && b->GetValue() != value_);
}

// Unknown has no bool to stand for it and raises, so code that branches on IsTrue must expect an
// exception as a third outcome.
bool TOCLBoolean::IsTrue() {
  if (value_ == TOCLBool::oclFalse) return false;
  if (value_ == TOCLBool::oclTrue) return true;
  throw EGelloException("unknown boolean result");
}

// The connectives read the operand with GetValue, not IsTrue, so an unknown operand takes part in
// the three-valued logic instead of raising.
Ref<IOCLBoolean> TOCLBoolean::And(const Ref<IOCLBoolean>& other) {
  return NewOCLBoolean(OCLAnd(value_, GelloCastHeld<IOCLBoolean>(other)->GetValue()));
}
Ref<IOCLBoolean> TOCLBoolean::Implies(const Ref<IOCLBoolean>& other) {
  return NewOCLBoolean(OCLImplies(value_, GelloCastHeld<IOCLBoolean>(other)->GetValue()));
}
Ref<IOCLBoolean> TOCLBoolean::Not() { return NewOCLBoolean(OCLNot(value_)); }
Ref<IOCLBoolean> TOCLBoolean::Or(const Ref<IOCLBoolean>& other) {
  return NewOCLBoolean(OCLOr(value_, GelloCastHeld<IOCLBoolean>(other)->GetValue()));
}
Ref<IOCLBoolean> TOCLBoolean::Xor(const Ref<IOCLBoolean>& other) {
  return NewOCLBoolean(OCLXor(value_, GelloCastHeld<IOCLBoolean>(other)->GetValue()));
}

// ---- TOCLString ----

const IGelloValueClass& TOCLString::Class() {
  static const TGelloValueClassOf<TOCLString> cls("TOCLString");
  return cls;
}

Ref<IGelloType> TOCLString::RegisterType(const Ref<IGelloRegistry>& registry) {
  // GelloIntegerType is read while the methods are added, so the Integer type must have been set
  // by an earlier step.
  Ref<IGelloType> t = registry->RegisterType("String", gkPlain, GelloAnyType, &Class(), IOCLString::IID);
  t->AddMethod("concat", {"rhs"}, {t}, t, StringConcat);
  t->AddMethod("size", {}, {}, GelloIntegerType, StringSize);
  t->AddMethod("toLower", {}, {}, t, StringToLower);
  t->AddMethod("toUpper", {}, {}, t, StringToUpper);
  t->AddMethod("substring", {"Start", "Length"}, {GelloIntegerType, GelloIntegerType}, t, StringSubstring);
  return t;
}

// Shifts the hash left by one bit and mixes in the next byte: "ab" gives 97, then 194 ^ 98 = 160.
// Unsigned arithmetic lets high bits drop off without undefined behaviour, which also means only
// the last 32 bytes affect the result.
int32_t TOCLString::GetHashCode() {
  uint32_t h = 0;
  for (unsigned char c : value_) h = (h << 1) ^ c;
  return static_cast<int32_t>(h);
}

void TOCLString::WriteJSON(TJSONEncoder& encoder, const std::string& name) { encoder.WriteString(name, value_); }

// UTF-8 byte order is also code point order, so nothing needs decoding. Case counts: "B" (66)
// sorts before "a" (97).
int32_t TOCLString::Compare(const Ref<IOCLAny>& other) {
  const std::string o = GelloCastHeld<IOCLString>(other)->GetValue();
  const int c = value_.compare(o);  // unsigned bytes; a prefix sorts first
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Ref<IOCLBoolean> TOCLString::Equals(const Ref<IOCLAny>& other) {
  auto s = GelloKindCast<IOCLString>(other.get());
  return Globals()->BooleanOf(s && s->GetValue() == value_);
}

Ref<IOCLBoolean> TOCLString::NotEquals(const Ref<IOCLAny>& other) {
  auto s = GelloKindCast<IOCLString>(other.get());
  return Globals()->BooleanOf(s && s->GetValue() != value_);
}

Ref<IOCLInteger> TOCLString::Size() {
  Ref<IOCLInteger> n = NewOCLInteger(0);
  n->SetIntegerValue(static_cast<int32_t>(CharCount(value_)));
  return n;
}

Ref<IOCLString> TOCLString::Concat(const Ref<IOCLString>& other) {
  return NewOCLString(value_ + GelloCastHeld<IOCLString>(other)->GetValue());
}

// A start below 1 becomes 1 without shortening the length, so start -2 and length 3 on "abcde"
// give "abc". A start past the end or a negative length gives an empty text, not an error.
Ref<IOCLString> TOCLString::Substring(const Ref<IOCLInteger>& start, const Ref<IOCLInteger>& length) {
  int64_t s = GelloCastHeld<IOCLInteger>(start)->GetIntegerValue();
  const int64_t l = GelloCastHeld<IOCLInteger>(length)->GetIntegerValue();
  if (value_.empty()) return NewOCLString("");
  if (s < 1) s = 1;
  const int64_t n = static_cast<int64_t>(CharCount(value_));
  if (s > n || l < 0) return NewOCLString("");
  // Walk whole characters to the byte range.
  size_t pos = 0;
  // The check above keeps this walk inside the text. For "aéb" with start 2 and length 1, pos
  // moves to byte 1 and end to byte 3, so the two bytes of "é" stay together.
  for (int64_t i = 1; i < s; ++i) pos += CharLengthAt(value_, pos);
  size_t end = pos;
  // Stopping at the end of the text lets a length that is too large answer the rest of it.
  for (int64_t i = 0; i < l && end < value_.size(); ++i) end += CharLengthAt(value_, end);
  return NewOCLString(value_.substr(pos, end - pos));
}

Ref<IOCLString> TOCLString::ToUpper() { return NewOCLString(AsciiUpper(value_)); }
Ref<IOCLString> TOCLString::ToLower() { return NewOCLString(AsciiLower(value_)); }

}  // namespace qv
