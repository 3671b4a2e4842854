/*
 * Builds GELLO type declarations and answers what members a type has and whether one type conforms
 * to another. A type holds its own symbol tables and a counted link to its parent; lookups try the
 * own table and then recurse into the parent, so a nearer declaration goes before an inherited
 * one. Evaluation and parsing get argument lists, scopes freed without recursion and uniquely
 * named temporary types. Two process-wide registries, the debug sink and the interface tests, each
 * have a lock that guards the entry but is released before the entry is called.
 */
#include "gello/values/gello_types.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/text_case.h"

namespace qv {

namespace {
std::mutex g_logLock;
std::function<void(const std::string&)>& DebugSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void SetGelloDebugLog(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> g(g_logLock);
  DebugSink() = std::move(sink);
}

void GelloDebugLog(const std::string& text) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> g(g_logLock);
    sink = DebugSink();
  }
  // Called on a copy after the lock is released, since std::mutex is not recursive: a sink that
  // logs again or installs another sink would otherwise deadlock. A sink replaced meanwhile may
  // still get this one entry.
  if (sink) sink(text);
}

void RaiseInterfaceNotSupported() { throw EGelloException("Interface not supported"); }

namespace {

Ref<ISymbolTable> NewTable(TSymbolDuplicates rule) {
  Ref<ISymbolTable> t(new TSymbolTable());
  t->SetDuplicates(rule);
  return t;
}

}  // namespace

TGelloType::TGelloType(const std::string& name, const IGelloValueClass* cls, uint8_t kind,
                       const Ref<IGelloType>& parent, const Ref<IGelloType>& elementType)
    : TGelloSymbolOf(name), parent_(parent), elementType_(elementType), kind_(kind), class_(cls) {
  MakeTables();
}

// The new tables get source's own symbol objects, not clones, so a callback later set on one of
// them shows through both types. Class name, GUID and the numeric flag are not taken over and
// start at their defaults.
TGelloType::TGelloType(const Ref<IGelloType>& source, const Ref<IGelloType>& elementType)
    : TGelloSymbolOf(source->GetName()),
      parent_(source),
      elementType_(elementType),
      kind_(source->GetKind()),
      class_(source->GetClass()) {
  MakeTables();
  for (int32_t i = 0, n = source->GetProperties()->Count(); i < n; ++i)
    properties_->Add(source->GetProperties()->GetItem(i));
  for (int32_t i = 0, n = source->GetMethods()->Count(); i < n; ++i)
    methods_->Add(source->GetMethods()->GetItem(i));
}

void TGelloType::MakeTables() {
  // Overloads share a name; a property name is declared once.
  methods_ = NewTable(dupAccept);
  properties_ = NewTable(dupError);
}

Ref<IGelloMethod> TGelloType::AddMethod(const std::string& name, const std::vector<std::string>& paramNames,
                                        const std::vector<Ref<IGelloType>>& paramTypes,
                                        const Ref<IGelloType>& resultType, TGelloMethodCallback callback) {
  if (paramNames.size() != paramTypes.size())
    throw EGelloClassError("parameter names and types count don't match.");
  Ref<IGelloMethod> m(new TGelloMethod(name, resultType));
  for (size_t i = 0; i < paramNames.size(); ++i)
    m->GetParams()->Add(Ref<ISymbol>(Ref<IGelloVar>(new TGelloVar(paramNames[i], paramTypes[i]))));
  m->SetCallback(callback);
  methods_->Add(m);
  return m;
}

Ref<IGelloMethod> TGelloType::AddMethodWithParams(const std::string& name, const Ref<ISymbolList>& params,
                                                  const Ref<IGelloType>& resultType,
                                                  TGelloMethodCallback callback) {
  Ref<IGelloMethod> m(new TGelloMethod(name, resultType));
  if (params) m->SetParams(params);
  m->SetCallback(callback);
  methods_->Add(m);
  return m;
}

Ref<IGelloProperty> TGelloType::AddProperty(const std::string& name, const Ref<IGelloType>& type,
                                            TGelloPropertyGetter getter, TGelloPropertySetter setter) {
  Ref<IGelloProperty> p(new TGelloProperty(name, type));
  properties_->Add(p);
  p->SetGetter(getter);
  p->SetSetter(setter);
  return p;
}

Ref<IGelloProperty> TGelloType::AddPropertyOfType(const std::string& name, const Ref<IGelloType>& type) {
  Ref<IGelloProperty> p(new TGelloProperty(name, type));
  properties_->Add(p);
  return p;
}

// Nested types are spelled out by recursion, as in "Sequence(Set(Integer))" or
// "Tuple{a:Integer,b:String}". A missing element type shows as "?"; elementType_ is read directly
// because GetElementType would raise.
std::string TGelloType::GetDisplayName() {
  auto element = [this] { return elementType_ ? elementType_->GetDisplayName() : std::string("?"); };
  switch (kind_) {
    case gkPlain: return GetName();
    case gkSet: return "Set(" + element() + ")";
    case gkBag: return "Bag(" + element() + ")";
    case gkSequence: return "Sequence(" + element() + ")";
    case gkTuple: {
      std::string s = "Tuple{";
      for (int32_t i = 0, n = properties_->Count(); i < n; ++i) {
        auto p = As<IGelloProperty>(properties_->GetItem(i));
        if (i > 0) s += ",";
        s += p->GetName() + ":" + (p->GetType() ? p->GetType()->GetDisplayName() : std::string("?"));
      }
      return s + "}";
    }
    default: return "unknown type";
  }
}

// Empties this type's own tables only; inherited members are still found through the parent.
void TGelloType::ClearMembers() {
  methods_->Clear();
  properties_->Clear();
}

Ref<IOCLAny> TGelloType::CreateInstance() {
  if (!class_) throw EGelloClassError("Type " + GetName() + " has no value class");
  Ref<IOCLAny> v = class_->Create();
  v->SetGelloType(Ref<IGelloType>(this));
  return v;
}

Ref<IGelloMethod> TGelloType::FindMethod(const std::string& name) {
  if (auto m = methods_->Find(name)) return As<IGelloMethod>(m);
  if (parent_) return parent_->FindMethod(name);
  // Reached by the last type of the parent chain, so the message names that root type and not the
  // one first asked.
  throw EGelloClassError("Unknown gello method \"" + GetName() + "." + name + "\"");
}

Ref<ISymbolList> TGelloType::FindMethods(const std::string& name) {
  Ref<ISymbolList> list = methods_->FindAll(name);
  if (parent_) list->AddList(parent_->FindMethods(name));
  return list;
}

Ref<IGelloProperty> TGelloType::FindProperty(const std::string& name) {
  if (auto p = properties_->Find(name)) return As<IGelloProperty>(p);
  if (parent_) return parent_->FindProperty(name);
  throw EGelloClassError("Unknown gello property \"" + GetName() + "." + name + "\"");
}

Ref<IGelloType> TGelloType::GetElementType() {
  if (!IsCollectionType()) return {};
  if (!elementType_) throw EGelloClassError("Collection defined without an element type.");
  return elementType_;
}

// The parameter type has to be the same object as argType; a conforming type is not enough. With
// f() and f(Integer) declared, no argument picks the first, Integer the second, and a type derived
// from Integer finds nothing.
bool TGelloType::FindMethodForArg(const std::string& name, const Ref<IGelloType>& argType,
                                  Ref<IGelloMethod>& method) {
  method.reset();
  Ref<ISymbolList> all = FindMethods(name);
  for (int32_t i = 0, n = all->Count(); i < n; ++i) {
    auto m = As<IGelloMethod>(all->GetItem(i));
    if (!argType) {
      if (m->ParamCount() == 0) {
        method = m;
        return true;
      }
    } else if (m->ParamCount() == 1) {
      auto param = As<IGelloVar>(m->GetParams()->GetItem(0));
      if (param->GetType() == argType) {
        method = m;
        return true;
      }
    }
  }
  return false;
}

bool TGelloType::InheritsFrom(const Ref<IGelloType>& other) {
  if (!other) return false;
  if (other == Ref<IGelloType>(this)) return true;
  return parent_ ? parent_->InheritsFrom(other) : false;
}

bool TGelloType::ConformsTo(const Ref<IGelloType>& other) {
  if (!other) return false;
  if (other == Ref<IGelloType>(this)) return true;
  // Kinds have to match exactly: a Set does not conform to a Bag, even if its parent is one.
  if (kind_ != other->GetKind()) return false;
  if (kind_ == gkPlain) return InheritsFrom(other);
  if (IsCollectionType()) {
    // Elements are compared in the same direction: if Integer descends from Real, Set(Integer)
    // conforms to Set(Real) but not the reverse. A missing element type on either side is accepted
    // as a match.
    if (elementType_ && other->HasElementType()) return elementType_->ConformsTo(other->GetElementType());
    return true;
  }
  if (kind_ == gkTuple) {
    // Fields are matched by name, so their order plays no part, while the count rules out extra
    // ones. HasProperty goes first because FindProperty raises for a missing name.
    if (PropertyCount() != other->PropertyCount()) return false;
    for (int32_t i = 0, n = properties_->Count(); i < n; ++i) {
      auto own = As<IGelloProperty>(properties_->GetItem(i));
      if (!other->HasProperty(own->GetName())) return false;
      auto theirs = other->FindProperty(own->GetName());
      if (!own->GetType() || !own->GetType()->ConformsTo(theirs->GetType())) return false;
    }
    return true;
  }
  return false;
}

// Strips layers of the given kind until the rest conforms, from its own side first. With
// gkSequence, Sequence(Sequence(Integer)) against Integer loses two layers and matches; Integer
// against Sequence(Integer) strips the other side instead. A layer without an element type matches
// at once.
bool TGelloType::ConformsToNested(const Ref<IGelloType>& other, uint8_t kind) {
  if (ConformsTo(other)) return true;
  if (IsCollectionType() && kind_ == kind) {
    if (!elementType_) return true;
    return elementType_->ConformsToNested(other, kind);
  }
  if (other && other->IsCollectionType() && other->GetKind() == kind) {
    if (!other->HasElementType()) return true;
    return ConformsToNested(other->GetElementType(), kind);
  }
  return false;
}

bool TGelloType::IsTemporary() { return GetName().rfind("$TempClass$", 0) == 0; }

bool TGelloType::HasMethod(const std::string& name) {
  if (methods_->Contains(name)) return true;
  return parent_ ? parent_->HasMethod(name) : false;
}

bool TGelloType::HasProperty(const std::string& name) {
  if (properties_->Contains(name)) return true;
  return parent_ ? parent_->HasProperty(name) : false;
}

TGelloMethod::TGelloMethod(const std::string& name, const Ref<IGelloType>& resultType)
    : TGelloSymbolOf(name), params_(new TSymbolList()), resultType_(resultType) {}

TGelloScope::TGelloScope() : types_(new TSymbolTable()), symbols_(new TSymbolTable()) {}

// Plain member destruction would nest one destructor call per scope and could exhaust the stack.
// For A inside B inside C, freeing A takes C out of B, frees B with no outer scope left, then
// frees C in the next round.
TGelloScope::~TGelloScope() {
  Ref<IGelloScope> next = std::move(outer_);
  while (auto* scope = ObjectOf<TGelloScope>(next)) {
    if (scope->GetRefCount() != 1) break;  // someone else keeps the rest alive
    // Taken out first, so the scope released below has no outer scope to free.
    Ref<IGelloScope> after = std::move(scope->outer_);
    next = std::move(after);
  }
}

Ref<IOCLAny> TGelloList::GetItem(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  const Ref<IOCLAny>& v = items_[static_cast<size_t>(index)];
  if (!v) throw EIntfCastError();
  return v;
}

// The count is taken once before the loop, so a list of 2 added to itself ends at 4 instead of
// growing without end. An empty item in other raises, with the items before it already added.
void TGelloList::AddAll(const Ref<IGelloList>& other) {
  if (!other) return;
  for (int32_t i = 0, n = other->Count(); i < n; ++i) items_.push_back(other->GetItem(i));
}

void TGelloList::LogItems(const std::string& caption) {
  GelloDebugLog(caption);
  for (auto& v : items_) GelloDebugLog(ClassName() + ":" + std::to_string(v ? v->GetHashCode() : 0));
}

// The atomic counter keeps names distinct across threads; the first is $TempClass$1. Base's
// members are not copied but found through the parent link. Without a base the type is plain and
// has no value class, so CreateInstance raises.
Ref<IGelloType> CreateTempGelloType(const Ref<IGelloType>& base, const Ref<IGelloType>& elementType) {
  static std::atomic<int32_t> counter{0};
  const int32_t n = ++counter;
  return Ref<IGelloType>(new TGelloType("$TempClass$" + std::to_string(n), base ? base->GetClass() : nullptr,
                                        base ? base->GetKind() : static_cast<uint8_t>(gkPlain), base, elementType));
}

namespace {
struct TInterfaceTests {
  std::mutex lock;
  std::map<std::string, std::function<bool(IOCLAny*)>, std::less<>> tests;
};
TInterfaceTests& InterfaceTests() {
  static TInterfaceTests t;
  return t;
}
}  // namespace

void RegisterGelloInterface(TGUID guid, std::function<bool(IOCLAny*)> test) {
  auto& t = InterfaceTests();
  std::lock_guard<std::mutex> g(t.lock);
  t.tests.emplace(AsciiUpper(guid.text), std::move(test));
}

bool SupportsGelloGUID(IOCLAny* value, TGUID guid) {
  if (!value) return false;
  std::function<bool(IOCLAny*)> test;
  {
    auto& t = InterfaceTests();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.tests.find(AsciiUpper(guid.text));
    if (it == t.tests.end()) return false;
    test = it->second;
  }
  // Run outside the lock, so a test may itself register or query interfaces.
  return test(value);
}

}  // namespace qv
