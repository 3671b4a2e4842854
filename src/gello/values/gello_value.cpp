/*
 * Gives GELLO values their default behaviour: property access, XML and JSON forms, comparison, and
 * operators that raise until a type supplies its own. XML, JSON and equality all walk the
 * properties of the value's type and fetch each one through GetPropertyValue. TOCLAny serves
 * properties backed by a published table itself and hands the rest to the getter and setter
 * callbacks of TGelloValue. The Any type is set up by start-up steps, and a replaceable maker of
 * undefined observations is shared under a lock.
 */
#include "gello/values/gello_value.h"

#include <mutex>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "platform/text_case.h"

namespace qv {

namespace {

IGelloGlobals* Globals() { return GelloGlobalsHeld(); }

// A property is readable through a getter callback or through published property info; either is
// enough.
bool HasGetter(const Ref<IGelloProperty>& p) { return p->GetGetter() || p->GetPropInfo(); }

std::mutex g_observationLock;
// Being local to the function, the maker is built on first use, so it can be set during static
// start-up. Hold g_observationLock while using the returned reference.
TUndefinedObservationMaker& ObservationMaker() {
  static TUndefinedObservationMaker maker;
  return maker;
}

// Any is registered twice: anyDeclare makes the bare type so that others can refer to it, and
// anyStep registers it with its methods, whose signatures need the Boolean and String types. Both
// store the result in GelloAnyType.
const TGelloStartupStep anyStep(8, [](const Ref<IGelloRegistry>& r) { GelloAnyType = TOCLAny::RegisterType(r); });
const TGelloStartupStep anyDeclare(1, [](const Ref<IGelloRegistry>& r) {
  GelloAnyType = r->RegisterType("Any", gkPlain, nullptr, &TOCLAny::Class(), IOCLAny::IID);
});
const TGelloInterfaceRegistration<IOCLAny> anyInterface;
const TGelloInterfaceRegistration<IGelloValue> valueInterface;

}  // namespace

void WriteJSONNested(TJSONEncoder& encoder, const std::string& name, const std::function<void(TJSONEncoder&)>& body) {
  // An empty name stands for a value without a key, such as the top-level value AsJSON writes.
  if (name.empty()) encoder.Separate();
  else encoder.WriteName(name);
  {
    // The inner scope ends the child's life before the parent encoder is used again.
    TJSONEncoder child(&encoder);
    body(child);
  }
  // What the child wrote counts as this level's value.
  if (name.empty()) encoder.WriteName("");
}

// Replaces any earlier maker. The lock is the one AsObservation takes to copy it, so a reader gets
// either the old maker or the new one, whole.
void SetUndefinedObservationMaker(TUndefinedObservationMaker maker) {
  std::lock_guard<std::mutex> g(g_observationLock);
  ObservationMaker() = std::move(maker);
}

// ---- TGelloValue ----

std::string TGelloValue::GetTypeName() {
  Ref<IGelloType> t = GetGelloType();
  return t ? t->GetName() : std::string();
}

std::string TGelloValue::AsJSON() {
  TJSONEncoder encoder;
  WriteJSON(encoder, "");
  return encoder.GetText();
}

int32_t TGelloValue::GetHashCode() {
  // The object's address, folded to 32 bits: distinct live values differ in
  // all but pathological cases.
  const auto a = reinterpret_cast<uintptr_t>(static_cast<TObject*>(this));
  // Widening to 64 bits first keeps the shift by 32 defined where pointers have 32 bits. Address
  // 0x00007F1200001000 gives 0x00001000 ^ 0x00007F12 = 0x00006F12.
  return static_cast<int32_t>(static_cast<uint32_t>(a ^ (static_cast<uint64_t>(a) >> 32)));
}

// A property without a getter yields an empty reference, which callers treat as "no value". The
// dynamic_cast is needed because the getter takes an IOCLAny, which TGelloValue by itself is not
// known to be.
Ref<IOCLAny> TGelloValue::GetPropertyValue(const Ref<IGelloProperty>& property) {
  auto getter = property->GetGetter();
  if (!getter) return {};
  return getter(Ref<IOCLAny>(dynamic_cast<IOCLAny*>(this)));
}

// Without a setter the write is silently dropped.
void TGelloValue::SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) {
  if (auto setter = property->GetSetter()) setter(Ref<IOCLAny>(dynamic_cast<IOCLAny*>(this)), value);
}

// Each property with a value becomes an attribute or a child element. Children are written by the
// same method, so each normally carries its own gelloType, which ReadFromXML needs to create the
// right instance.
void TGelloValue::WriteToXML(TXMLNode* element) {
  Ref<IGelloType> type = GetGelloType();
  element->AddAttribute("gelloType", type ? type->GetName() : std::string());
  bool wrote = false;
  if (type) {
    Ref<ISymbolTable> props = type->GetProperties();
    for (int32_t i = 0, n = props->Count(); i < n; ++i) {
      auto p = As<IGelloProperty>(props->GetItem(i));
      if (!HasGetter(p)) continue;
      Ref<IOCLAny> v = GetPropertyValue(p);
      // A property without a value has no form here.
      if (!v) continue;
      Ref<IGelloType> vt = v->GetGelloType();
      auto* simple = dynamic_cast<TGelloValue*>(v.get());
      // An attribute records no type, so this short form is used only when the value's type is
      // exactly the declared one and has no inner structure. A value of a derived type goes to a
      // child element, or its real type would be lost.
      if (vt && vt->PropertyCount() == 0 && !vt->IsCollectionType() && vt == p->GetType() && simple)
        element->AddAttribute(p->GetName(), simple->XMLText());
      else
        v->WriteToXML(element->AddChild(p->GetName()));
      wrote = true;
    }
  }
  // With no property written, the value's own text is stored instead; ReadFromXML falls back to
  // the same attribute.
  if (!wrote) element->AddAttribute("gelloValue", XMLText());
}

// Fills this value from the form WriteToXML makes. Properties are set one at a time, so an
// exception part way leaves the earlier ones already changed.
void TGelloValue::ReadFromXML(TXMLNode* element) {
  Ref<IGelloType> type = GetGelloType();
  bool read = false;
  if (type) {
    Ref<ISymbolTable> props = type->GetProperties();
    for (int32_t i = 0, n = props->Count(); i < n; ++i) {
      auto p = As<IGelloProperty>(props->GetItem(i));
      // Properties that can be read but not set are passed over, although WriteToXML may have
      // written them.
      if (!((p->GetGetter() && p->GetSetter()) || p->GetPropInfo())) continue;
      Ref<IOCLAny> v;
      if (TXMLNode* child = element->FindChild(p->GetName())) {
        Ref<IGelloType> found = GetGelloRegistry()->FindType(child->GetAttribute("gelloType"));
        // The element may name a type derived from the declared one, but not an unrelated one. The
        // check comes before the instance is created.
        if (!found->InheritsFrom(p->GetType()))
          throw EGelloException("ReadFromXML: data types do not match for property " + p->GetName() +
                                ". Expected: " + p->GetType()->GetName() + ", got " + found->GetName());
        v = found->CreateInstance();
        v->ReadFromXML(child);
      } else {
        // A settable property must be present as a child or an attribute; absence raises instead
        // of keeping the old value.
        if (!element->HasAttribute(p->GetName()))
          throw EGelloException("ReadFromXML: data missing for property " + p->GetName() + ".");
        v = p->GetType()->CreateInstance();
        if (auto* g = dynamic_cast<TGelloValue*>(v.get())) g->SetFromXMLText(element->GetAttribute(p->GetName()));
        else v->SetFromString(element->GetAttribute(p->GetName()));
      }
      SetPropertyValue(p, v);
      read = true;
    }
  }
  if (!read) SetFromXMLText(element->GetAttribute("gelloValue"));
}

// Writes an object with one member per property that has a getter callback; a type without
// properties comes out as null.
void TGelloValue::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  Ref<IGelloType> type = GetGelloType();
  if (!type || type->PropertyCount() == 0) {
    encoder.WriteNull(name);
    return;
  }
  WriteJSONNested(encoder, name, [&](TJSONEncoder& object) {
    object.BeginObject();
    Ref<ISymbolTable> props = type->GetProperties();
    for (int32_t i = 0, n = props->Count(); i < n; ++i) {
      auto p = As<IGelloProperty>(props->GetItem(i));
      if (!p->GetGetter()) continue;
      // A property that cannot be read or written is written as null: its
      // value is written aside first, so a failure leaves nothing behind.
      std::string text = "null";
      try {
        if (Ref<IOCLAny> v = GetPropertyValue(p)) {
          TJSONEncoder aside;
          v->WriteJSON(aside, "");
          text = aside.GetText();
        }
      } catch (const std::exception&) {
        text = "null";
      }
      object.WriteName(p->GetName());
      // The text is already complete JSON, so it goes straight into the buffer; writing it as a
      // string value would quote it again.
      object.GetBuffer().Append(text);
    }
    object.EndObject();
  });
}

// ---- TOCLAny ----

const IGelloValueClass& TOCLAny::Class() {
  // A function-local static gives one descriptor with a stable address, ready whenever a start-up
  // step asks for it.
  static const TGelloValueClassOf<TOCLAny> cls("TOCLAny");
  return cls;
}

// Sets the flag that makes IsDefined answer false even for a value that is not null.
void TOCLAny::MarkUndefined(const Ref<IOCLAny>& value) {
  if (auto* a = ObjectOf<TOCLAny>(value)) a->undefined_ = true;
}

namespace {

// The functions below adapt the registry's callback form, a value and an argument list, to the
// virtual methods, so an override in a value class is also reached from GELLO expressions.
Ref<IOCLAny> FirstArg(const Ref<IGelloList>& args) { return args->GetItem(0); }

Ref<IOCLAny> AnyEquals(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return self->Equals(FirstArg(args));
}
Ref<IOCLAny> AnyNotEquals(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return self->NotEquals(FirstArg(args));
}
Ref<IOCLAny> AnyIsTypeOf(const Ref<IOCLAny>& self, const Ref<IGelloList>& args) {
  return self->IsTypeOfName(GelloCast<IOCLString>(FirstArg(args)));
}
Ref<IOCLAny> AnyIsUndefined(const Ref<IOCLAny>& self, const Ref<IGelloList>&) { return self->IsUndefined(); }
Ref<IOCLAny> AnyIsDefined(const Ref<IOCLAny>& self, const Ref<IGelloList>&) { return self->IsDefined(); }

}  // namespace

Ref<IGelloType> TOCLAny::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Any", gkPlain, nullptr, &Class(), IOCLAny::IID);
  t->SetNumeric(1);
  // The string and Boolean types may not be declared yet when Any is first
  // declared; the start-up order makes sure they are.
  Ref<IGelloType> b = GelloBooleanType ? GelloBooleanType : registry->FindType("Boolean");
  Ref<IGelloType> s = GelloStringType ? GelloStringType : registry->FindType("String");
  // Names that share a callback, such as isTypeOf and oclIsTypeOf, are synonyms and cannot drift
  // apart.
  t->AddMethod("equals", {"rhs"}, {t}, b, AnyEquals);
  t->AddMethod("not_equals", {"rhs"}, {t}, b, AnyNotEquals);
  t->AddMethod("isTypeOf", {"typename"}, {s}, b, AnyIsTypeOf);
  t->AddMethod("oclIsTypeOf", {"typename"}, {s}, b, AnyIsTypeOf);
  t->AddMethod("isUndefined", {}, {}, b, AnyIsUndefined);
  t->AddMethod("isDefined", {}, {}, b, AnyIsDefined);
  t->AddMethod("oclIsUndefined", {}, {}, b, AnyIsUndefined);
  return t;
}

// Published properties are read through the accessor in their table entry and wrapped in the OCL
// value for the entry's kind. Kinds not listed give an empty reference.
Ref<IOCLAny> TOCLAny::GetPropertyValue(const Ref<IGelloProperty>& property) {
  const TPropertyInfo* info = property->GetPropInfo();
  if (!info) return TGelloValue::GetPropertyValue(property);
  const std::string name = property->GetName();
  try {
    switch (info->type) {
      // std::get throws if the accessor delivers something other than the kind declared in the
      // entry; the handler below turns that into an error naming the property.
      case TPropType::ptInteger: return NewOCLInteger(std::get<int64_t>(info->get(*this)));
      case TPropType::ptFloat: return NewOCLReal(std::get<double>(info->get(*this)));
      case TPropType::ptString:
      case TPropType::ptDialog: return NewOCLString(std::get<std::string>(info->get(*this)));
      case TPropType::ptObject: {
        TObject* child = info->child ? info->child(*this) : nullptr;
        auto* v = dynamic_cast<IOCLAny*>(child);
        // An absent child raises too, so an object property never reads as empty here.
        if (!v || !SupportsGelloGUID(v, property->GetType()->GetGUID()))
          throw EGelloException("Unsupported interface reading GELLO property " + name + ".");
        return Ref<IOCLAny>(v);
      }
      default: return {};
    }
  } catch (const std::exception& e) {
    throw EGelloException("Exception reading GELLO property " + name + " (" + e.what() + ")");
  }
}

// Writes a published property after casting the value to the OCL type its kind requires. If the
// entry has no set function, the value is neither checked nor stored.
void TOCLAny::SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) {
  const TPropertyInfo* info = property->GetPropInfo();
  if (!info) return TGelloValue::SetPropertyValue(property, value);
  const std::string name = property->GetName();
  try {
    switch (info->type) {
      case TPropType::ptInteger:
        if (info->set) info->set(*this, GelloCast<IOCLInteger>(value)->GetInt64Value());
        break;
      case TPropType::ptFloat:
        if (info->set) info->set(*this, GelloCast<IOCLReal>(value)->GetValue());
        break;
      case TPropType::ptString:
      case TPropType::ptDialog:
        if (info->set) info->set(*this, GelloCast<IOCLString>(value)->GetValue());
        break;
      case TPropType::ptObject:
        // Child objects are reached, not replaced, through the published table.
        if (!value || !SupportsGelloGUID(value.get(), property->GetType()->GetGUID()))
          throw EGelloException("Unsupported interface writing GELLO property " + name + ".");
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    throw EGelloException("Exception writing GELLO property " + name + " (" + e.what() + ")");
  }
}

// Adds a GELLO property for each published entry of a supported kind. The global Integer, Real,
// String and Any types are read here, so they must be registered before this runs.
void TOCLAny::RegisterPublishedProperties(const Ref<IGelloRegistry>& registry, const Ref<IGelloType>& type,
                                          const TPropertyTable& table, const std::string& className) {
  for (const TPropertyInfo* info : table.All()) {
    Ref<IGelloType> gelloType;
    std::string typeName;
    switch (info->type) {
      case TPropType::ptInteger: gelloType = GelloIntegerType; typeName = "Int64"; break;
      case TPropType::ptFloat: gelloType = GelloRealType; typeName = "Double"; break;
      case TPropType::ptString:
      case TPropType::ptDialog: gelloType = GelloStringType; typeName = "string"; break;
      // The published table does not name a child's interface: Any.
      case TPropType::ptObject: gelloType = GelloAnyType; typeName = "IGelloValue"; break;
      // Skips the whole entry: kinds without a GELLO counterpart get no property.
      default: continue;
    }
    GelloDebugLog("property " + className + "." + info->name + ": " + typeName);
    // Attaching the entry is what makes GetPropertyValue and SetPropertyValue take the published
    // path instead of the callbacks.
    type->AddPropertyOfType(info->name, gelloType)->SetPropInfo(info);
  }
}

// Orders by identity, not content. Casting to const void* gives the address of the complete
// object, so two different interface pointers to one object compare as 0. A null counts as address
// 0, so any value sorts after it and the result is 1.
int32_t TOCLAny::Compare(const Ref<IOCLAny>& other) {
  IOCLAny* mine = this;
  IOCLAny* theirs = other.get();
  if (dynamic_cast<const void*>(mine) == (theirs ? dynamic_cast<const void*>(theirs) : nullptr)) return 0;
  const auto a = reinterpret_cast<uintptr_t>(dynamic_cast<const void*>(mine));
  const auto b = theirs ? reinterpret_cast<uintptr_t>(dynamic_cast<const void*>(theirs)) : 0;
  return a < b ? -1 : 1;
}

// Values are equal when their types are identical and their properties are equal in turn, nested
// values included. Two values of one type without properties, or two without a type, are therefore
// equal here whatever else they hold.
Ref<IOCLBoolean> TOCLAny::Equals(const Ref<IOCLAny>& other) {
  Ref<IGelloType> type = GetGelloType();
  if (!other || other->GetGelloType() != type) return Globals()->False();
  Ref<IOCLBoolean> result = Globals()->True();
  if (!type) return result;
  Ref<ISymbolTable> props = type->GetProperties();
  for (int32_t i = 0, n = props->Count(); i < n; ++i) {
    auto p = As<IGelloProperty>(props->GetItem(i));
    Ref<IOCLAny> mine = GetPropertyValue(p);
    Ref<IOCLAny> theirs = other->GetPropertyValue(p);
    Ref<IOCLBoolean> same;
    // Missing on both sides counts as equal, missing on one side as different.
    if (!mine || !theirs) same = Globals()->BooleanOf(!mine && !theirs);
    else same = mine->Equals(theirs);
    // Combined with the OCL logical "and", since a nested comparison may answer neither true nor
    // false. The walk stops at the first result that is not true.
    result = Globals()->FromOCLBool(OCLAnd(result->GetValue(), same->GetValue()));
    if (!result->IsTrue()) break;
  }
  return result;
}

// Derived from Equals, so a class that overrides Equals gets a matching NotEquals.
Ref<IOCLBoolean> TOCLAny::NotEquals(const Ref<IOCLAny>& other) {
  return Globals()->FromOCLBool(OCLNot(Equals(other)->GetValue()));
}

Ref<IOCLAny> TOCLAny::CallMethod(TGelloMethodCallback callback, const Ref<IGelloList>& args) {
  return callback(Ref<IOCLAny>(this), args);
}

namespace {
// A null operand is reported ahead of the missing operator, as the more useful cause. Unary
// operators pass no other operand. Since this never returns, the callers need no return statement.
[[noreturn]] void Unsupported(IOCLAny* self, const Ref<IOCLAny>* other, const char* op) {
  if (self->IsNull() || (other && *other && (*other)->IsNull()))
    throw EGelloException(std::string("null value in ") + op + ".");
  std::string name(op);
  // Turns the operator word into the method's name: "add" becomes "Add", giving "GenericAdd not
  // supported." The word must start with a lower-case letter.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  throw EGelloException("Generic" + name + " not supported.");
}
}  // namespace

Ref<IOCLAny> TOCLAny::GenericAdd(const Ref<IOCLAny>& other) { Unsupported(this, &other, "add"); }
Ref<IOCLAny> TOCLAny::GenericDivide(const Ref<IOCLAny>& other) { Unsupported(this, &other, "divide"); }
Ref<IOCLAny> TOCLAny::GenericMultiply(const Ref<IOCLAny>& other) { Unsupported(this, &other, "multiply"); }
Ref<IOCLAny> TOCLAny::GenericNegate() { Unsupported(this, nullptr, "negate"); }
Ref<IOCLAny> TOCLAny::GenericSqrt() { Unsupported(this, nullptr, "sqrt"); }
Ref<IOCLAny> TOCLAny::GenericSubtract(const Ref<IOCLAny>& other) { Unsupported(this, &other, "subtract"); }

// Returns this value if it is an observation, otherwise one from the installed maker, or an empty
// reference when none is installed.
Ref<IOCLObservation> TOCLAny::AsObservation() {
  if (auto* o = dynamic_cast<IOCLObservation*>(static_cast<IOCLAny*>(this))) return Ref<IOCLObservation>(o);
  TUndefinedObservationMaker maker;
  {
    std::lock_guard<std::mutex> g(g_observationLock);
    // The maker is copied under the lock and called outside it, so it may take its time or install
    // another maker without a deadlock.
    maker = ObservationMaker();
  }
  return maker ? maker() : Ref<IOCLObservation>();
}

// DataType, in any letter case, is the one name known here; other names give an empty reference.
Ref<IOCLAny> TOCLAny::GetNamedProperty(const std::string& name) {
  if (SameText(name, "DataType")) return NewOCLString(GetTypeName());
  return {};
}

// Against an interval the whole interval must lie below: with numeric ordering and an interval
// from 3 to 7, 8 is greater but 5 is not. The bound is passed back through this method as an
// ordinary value.
Ref<IOCLBoolean> TOCLAny::GreaterThan(const Ref<IOCLAny>& other) {
  if (auto i = Supports<IOCLInterval>(other)) return GreaterThan(i->GetHigh());
  return Globals()->BooleanOf(Compare(other) > 0);
}
Ref<IOCLBoolean> TOCLAny::GreaterOrEqual(const Ref<IOCLAny>& other) {
  if (auto i = Supports<IOCLInterval>(other)) return GreaterOrEqual(i->GetHigh());
  return Globals()->BooleanOf(Compare(other) >= 0);
}
// The mirror case uses the low bound: against 3 to 7, 2 is less but 5 is not, so a value inside
// the interval is neither less nor greater.
Ref<IOCLBoolean> TOCLAny::LessThan(const Ref<IOCLAny>& other) {
  if (auto i = Supports<IOCLInterval>(other)) return LessThan(i->GetLow());
  return Globals()->BooleanOf(Compare(other) < 0);
}
Ref<IOCLBoolean> TOCLAny::LessOrEqual(const Ref<IOCLAny>& other) {
  if (auto i = Supports<IOCLInterval>(other)) return LessOrEqual(i->GetLow());
  return Globals()->BooleanOf(Compare(other) <= 0);
}

bool TOCLAny::HasInterface(const Ref<IGelloType>& type) {
  return type && SupportsGelloGUID(this, type->GetGUID());
}

// Compares the exact type name, ignoring case; the name of a parent type does not match.
bool TOCLAny::IsTypeName(const std::string& name) {
  Ref<IGelloType> t = GetGelloType();
  return t && SameText(t->GetName(), name);
}

Ref<IOCLBoolean> TOCLAny::IsDefined() { return Globals()->BooleanOf(!IsNull() && !undefined_); }

// A match means equal hashes only; different values can share one.
bool TOCLAny::SameHash(const Ref<IOCLAny>& other) { return other && GetHashCode() == other->GetHashCode(); }

// Tests for the identical type; HasInterface is the looser test, by supported interface.
bool TOCLAny::IsOfType(const Ref<IGelloType>& type) { return type && GetGelloType() == type; }

// A collection is recognised by the interface id written here, so a collection value must answer
// to exactly this id.
bool TOCLAny::IsCollection() { return SupportsGelloGUID(this, TGUID{"{3EFF053C-E41C-4656-AC9C-7FC300B42451}"}); }

Ref<IOCLBoolean> TOCLAny::IsTypeOfName(const Ref<IOCLString>& name) {
  return Globals()->BooleanOf(IsTypeName(GelloCast<IOCLString>(name)->GetValue()));
}

Ref<IOCLBoolean> TOCLAny::IsUndefined() { return Globals()->BooleanOf(IsNull()); }

// Wraps AsString, so the two text forms agree.
Ref<IOCLString> TOCLAny::AsOCLString() { return NewOCLString(AsString()); }

}  // namespace qv
