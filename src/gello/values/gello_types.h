// The declarations of the GELLO type system: types with their methods and
// properties, method parameters, the parser's scopes and argument lists.
// Every declaration is a symbol, so the registry and the types keep them in
// symbol tables sorted by name and compared without regard to case.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "archetype/gello_link.h"
#include "parser/symbol_table.h"
#include "platform/published.h"

namespace qv {

// Run-time errors of values and evaluation.
class EGelloException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Unknown type, method and property names; bad declarations.
class EGelloClassError : public EGelloException {
 public:
  using EGelloException::EGelloException;
};
// Parse and type errors of GELLO text.
class EGelloError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Diagnostic entries; nothing reads them back. Without a sink they go nowhere.
void GelloDebugLog(const std::string& text);
// An empty function switches logging off. The sink runs outside the internal lock, so calls from
// several threads can overlap and it has to guard its own state.
void SetGelloDebugLog(std::function<void(const std::string&)> sink);

// A value lacking the interface a callback casts it to.
[[noreturn]] void RaiseInterfaceNotSupported();
// The kinds a value answers for itself (IOCLAny::AsBooleanValue and the rest).
template <class I>
struct TGelloKindOf {
  // Interfaces not listed below keep this value, which sends GelloKindCast straight to
  // dynamic_cast.
  static constexpr bool known = false;
};
// Each use ties one interface to the IOCLAny function that answers for it, so GelloKindCast can
// pick that function by type at compile time. A further kind needs such a function in IOCLAny and
// a line here.
#define QV_GELLO_KIND(I, Ask)                                       \
  template <>                                                       \
  struct TGelloKindOf<I> {                                          \
    static constexpr bool known = true;                             \
    static I* Of(IOCLAny* v) { return v->Ask(); }                   \
  };
QV_GELLO_KIND(IOCLBoolean, AsBooleanValue)
QV_GELLO_KIND(IOCLReal, AsRealValue)
QV_GELLO_KIND(IOCLInteger, AsIntegerValue)
QV_GELLO_KIND(IOCLCollection, AsCollectionValue)
QV_GELLO_KIND(IOCLTuple, AsTupleValue)
QV_GELLO_KIND(IOCLString, AsStringValue)
#undef QV_GELLO_KIND

// dynamic_cast<I*>, answered by the value itself for the kinds it knows.
template <class I, class U>
I* GelloKindCast(U* v) {
  if (!v) return nullptr;
  // Settled at compile time: for a U not derived from IOCLAny the block is dropped, as the
  // conversion inside it would not compile.
  if constexpr (TGelloKindOf<I>::known && std::is_base_of_v<IOCLAny, U>) {
    IOCLAny* a = v;
    if (I* p = TGelloKindOf<I>::Of(a)) return p;
    if (a->AnswersKinds()) return nullptr;
  }
  return dynamic_cast<I*>(v);
}

// As<I>, but a refusal raises "Interface not supported" (so does an empty value).
template <class I, class U>
Ref<I> GelloCast(const Ref<U>& v) {
  I* p = v ? GelloKindCast<I>(v.get()) : nullptr;
  if (!p) RaiseInterfaceNotSupported();
  // Takes its own count, so the result stays valid after v is released. GelloCastHeld gives a bare
  // pointer instead, good only while a reference to the value lasts.
  return Ref<I>(p);
}

// GelloCast without taking a count, for a value the caller holds.
template <class I, class U>
I* GelloCastHeld(const Ref<U>& v) {
  I* p = GelloKindCast<I>(v.get());
  if (!p) RaiseInterfaceNotSupported();
  return p;
}

using TGelloPropertyGetter = Ref<IOCLAny> (*)(const Ref<IOCLAny>& self);
using TGelloPropertySetter = void (*)(const Ref<IOCLAny>& self, const Ref<IOCLAny>& value);

class IGelloValueClass;
class IGelloMethod;
class IGelloProperty;
class IGelloVar;

// The kinds of a type.
enum : uint8_t { gkPlain = 0, gkSet = 1, gkBag = 2, gkSequence = 3, gkTuple = 4 };

// The Has and Find functions search the parent chain, whereas the counts and tables cover the
// type's own declarations alone. A missing name makes FindMethod and FindProperty raise
// EGelloClassError, so HasMethod or HasProperty comes first where absence is normal. Inheritance
// compares type objects, not names, so two separate types of equal name do not inherit from each
// other by that name.
class IGelloType : public virtual ISymbol {
 public:
  static constexpr TGUID IID{"{A008D05F-1D21-47DC-96D2-7FC56C5268A1}"};
  // paramNames and paramTypes are paired by index; unequal lengths raise before the type is
  // changed. The method returned is the object put in the table, so it can still be adjusted.
  virtual Ref<IGelloMethod> AddMethod(const std::string& name, const std::vector<std::string>& paramNames,
                                      const std::vector<Ref<IGelloType>>& paramTypes,
                                      const Ref<IGelloType>& resultType, TGelloMethodCallback callback) = 0;
  // params is shared, not copied: later changes to the list change the method. An empty reference
  // gives a method without parameters.
  virtual Ref<IGelloMethod> AddMethodWithParams(const std::string& name, const Ref<ISymbolList>& params,
                                                const Ref<IGelloType>& resultType,
                                                TGelloMethodCallback callback) = 0;
  virtual Ref<IGelloProperty> AddProperty(const std::string& name, const Ref<IGelloType>& type,
                                          TGelloPropertyGetter getter, TGelloPropertySetter setter) = 0;
  virtual Ref<IGelloProperty> AddPropertyOfType(const std::string& name, const Ref<IGelloType>& type) = 0;
  virtual std::string GetDisplayName() = 0;
  virtual void ClearMembers() = 0;
  // Raises when the type has no value class. The new value is told this type, since several types
  // can share one class, such as a temporary type and its base.
  virtual Ref<IOCLAny> CreateInstance() = 0;
  virtual Ref<IGelloMethod> FindMethod(const std::string& name) = 0;
  // Collects the type's own overloads, then those of the parent chain. A name found nowhere gives
  // an empty list, not an error, unlike FindMethod.
  virtual Ref<ISymbolList> FindMethods(const std::string& name) = 0;
  virtual Ref<IGelloProperty> FindProperty(const std::string& name) = 0;
  virtual Ref<IGelloType> GetParent() = 0;
  virtual std::string GetClassName() = 0;
  virtual TGUID GetGUID() = 0;
  // Empty for a type that is no collection, even if an element type is stored. A collection
  // without one raises, so HasElementType is asked first where that can happen.
  virtual Ref<IGelloType> GetElementType() = 0;
  virtual bool IsNumeric() = 0;
  virtual Ref<ISymbolTable> GetMethods() = 0;
  virtual Ref<ISymbolTable> GetProperties() = 0;
  virtual uint8_t GetKind() = 0;
  virtual const IGelloValueClass* GetClass() = 0;
  virtual bool HasElementType() = 0;
  // An empty argType asks for the overload without parameters. False leaves method empty;
  // overloads with two or more parameters are not considered.
  virtual bool FindMethodForArg(const std::string& name, const Ref<IGelloType>& argType,
                                Ref<IGelloMethod>& method) = 0;
  virtual bool IsCollectionType() = 0;
  // Directional: if B's parent is A, both plain, B conforms to A but A does not conform to B. An
  // empty other gives false.
  virtual bool ConformsTo(const Ref<IGelloType>& other) = 0;
  // kind names the collection layer that may be looked through on either side; layers of another
  // kind still have to match.
  virtual bool ConformsToNested(const Ref<IGelloType>& other, uint8_t kind) = 0;
  // Judged by the name's prefix alone, with regard to case, so a copy of a temporary type, which
  // keeps the name, counts as well.
  virtual bool IsTemporary() = 0;
  virtual bool InheritsFrom(const Ref<IGelloType>& other) = 0;
  virtual int32_t MethodCount() = 0;
  virtual bool HasMethod(const std::string& name) = 0;
  virtual int32_t PropertyCount() = 0;
  virtual bool HasProperty(const std::string& name) = 0;
  // The chain of parents must not loop: the lookups recurse along it with no check for a type met
  // before.
  virtual void SetParent(const Ref<IGelloType>& parent) = 0;
  virtual void SetClassName(const std::string& name) = 0;
  virtual void SetGUID(TGUID guid) = 0;
  virtual void SetElementType(const Ref<IGelloType>& type) = 0;
  virtual void SetNumeric(uint8_t on) = 0;
  // Replaces the table together with its duplicates rule. Overloads need a table that accepts
  // equal names, and the reference must not be empty, as lookups and counts use it unchecked.
  virtual void SetMethods(const Ref<ISymbolTable>& table) = 0;
  virtual void SetProperties(const Ref<ISymbolTable>& table) = 0;
  virtual void SetKind(uint8_t kind) = 0;
  virtual void SetClass(const IGelloValueClass* cls) = 0;
};

class IGelloMethod : public virtual ISymbol {
 public:
  static constexpr TGUID IID{"{00983050-A740-4656-883B-1C3A02A059B6}"};
  virtual TGelloMethodCallback GetCallback() = 0;
  virtual Ref<ISymbolList> GetParams() = 0;
  virtual Ref<IGelloType> GetResultType() = 0;
  virtual int32_t ParamCount() = 0;
  virtual void SetCallback(TGelloMethodCallback callback) = 0;
  virtual void SetParams(const Ref<ISymbolList>& params) = 0;
  virtual void SetResultType(const Ref<IGelloType>& type) = 0;
};

class IGelloProperty : public virtual ISymbol {
 public:
  static constexpr TGUID IID{"{36EF3E1D-0C2B-4A78-9D2F-F94C24FD99E4}"};
  // The published property that serves it, or null.
  virtual const TPropertyInfo* GetPropInfo() = 0;
  virtual Ref<IGelloType> GetType() = 0;
  virtual TGelloPropertyGetter GetGetter() = 0;
  virtual TGelloPropertySetter GetSetter() = 0;
  virtual void SetPropInfo(const TPropertyInfo* info) = 0;
  virtual void SetType(const Ref<IGelloType>& type) = 0;
  virtual void SetGetter(TGelloPropertyGetter getter) = 0;
  virtual void SetSetter(TGelloPropertySetter setter) = 0;
};

// A name with a type. AddMethod makes one for each parameter, and FindMethodForArg reads the type
// back from the method's list.
class IGelloVar : public virtual ISymbol {
 public:
  static constexpr TGUID IID{"{6D0A089C-7FB3-4D54-84AF-05032DD1B7FA}"};
  virtual Ref<IGelloType> GetType() = 0;
  virtual void SetType(const Ref<IGelloType>& type) = 0;
};

// One level of nesting with its own types and symbols. The link goes from inner to outer scope, so
// holding the innermost keeps the whole chain alive.
class IGelloScope : public virtual ISymbol {
 public:
  static constexpr TGUID IID{"{AD801601-E23D-4BF8-A73F-1EFE686D04CE}"};
  virtual Ref<ISymbolTable> GetTypes() = 0;
  virtual Ref<IGelloScope> GetOuter() = 0;
  virtual Ref<ISymbolTable> GetSymbols() = 0;
  virtual void SetTypes(const Ref<ISymbolTable>& table) = 0;
  virtual void SetOuter(const Ref<IGelloScope>& outer) = 0;
  virtual void SetSymbols(const Ref<ISymbolTable>& table) = 0;
};

// The argument list of a method call.
class IGelloList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7EF0A5E9-8A62-4B10-B4D1-9182CBED5F9A}"};
  // Raises std::out_of_range outside 0 to Count() - 1, and EIntfCastError for an empty value,
  // which Add does accept. With two items, 0 and 1 are in range and 2 raises.
  virtual Ref<IOCLAny> GetItem(int32_t index) = 0;
  virtual void Add(const Ref<IOCLAny>& value) = 0;
  virtual void AddAll(const Ref<IGelloList>& other) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  virtual void LogItems(const std::string& caption) = 0;
};

// A value class as a class reference: its name, its virtual constructor and
// its class-level RegisterType.
class IGelloValueClass {
 public:
  virtual ~IGelloValueClass() = default;
  virtual std::string Name() const = 0;
  virtual Ref<IOCLAny> Create() const = 0;
  virtual Ref<IOCLAny> CreateUndefined() const = 0;
  virtual Ref<IGelloType> RegisterType(const Ref<class IGelloRegistry>& registry) const = 0;
};

// The named-object part of every declaration (one ISymbol per object).
template <class I>
class TGelloSymbolOf : public TebInterfacedObject, public I {
 public:
  explicit TGelloSymbolOf(std::string name = {}) : name_(std::move(name)) {}
  std::string GetName() const override { return name_; }
  // Only the stored name changes. Symbol tables are sorted by name and are not told, so a symbol
  // is renamed before it is added to one.
  void SetName(const std::string& name) override { name_ = name; }

 private:
  std::string name_;
};

// Keeps counted references to its parent and element type, and its methods and properties refer to
// types in turn. A method returning its own type thus closes a cycle that counting alone does not
// free; ClearMembers opens it.
class TGelloType : public TGelloSymbolOf<IGelloType> {
 public:
  TGelloType(const std::string& name, const IGelloValueClass* cls, uint8_t kind, const Ref<IGelloType>& parent,
             const Ref<IGelloType>& elementType);
  // A copy of Source under its name, with Source as parent and Source's
  // members added to its own tables.
  TGelloType(const Ref<IGelloType>& source, const Ref<IGelloType>& elementType);

  void Clear() override { ClearMembers(); }

  Ref<IGelloMethod> AddMethod(const std::string& name, const std::vector<std::string>& paramNames,
                              const std::vector<Ref<IGelloType>>& paramTypes, const Ref<IGelloType>& resultType,
                              TGelloMethodCallback callback) override;
  Ref<IGelloMethod> AddMethodWithParams(const std::string& name, const Ref<ISymbolList>& params,
                                        const Ref<IGelloType>& resultType, TGelloMethodCallback callback) override;
  Ref<IGelloProperty> AddProperty(const std::string& name, const Ref<IGelloType>& type, TGelloPropertyGetter getter,
                                  TGelloPropertySetter setter) override;
  Ref<IGelloProperty> AddPropertyOfType(const std::string& name, const Ref<IGelloType>& type) override;
  std::string GetDisplayName() override;
  void ClearMembers() override;
  Ref<IOCLAny> CreateInstance() override;
  Ref<IGelloMethod> FindMethod(const std::string& name) override;
  Ref<ISymbolList> FindMethods(const std::string& name) override;
  Ref<IGelloProperty> FindProperty(const std::string& name) override;
  Ref<IGelloType> GetParent() override { return parent_; }
  std::string GetClassName() override { return className_; }
  TGUID GetGUID() override { return guid_; }
  Ref<IGelloType> GetElementType() override;
  bool IsNumeric() override { return numeric_ != 0; }
  Ref<ISymbolTable> GetMethods() override { return methods_; }
  Ref<ISymbolTable> GetProperties() override { return properties_; }
  uint8_t GetKind() override { return kind_; }
  const IGelloValueClass* GetClass() override { return class_; }
  bool HasElementType() override { return static_cast<bool>(elementType_); }
  bool FindMethodForArg(const std::string& name, const Ref<IGelloType>& argType, Ref<IGelloMethod>& method) override;
  // Relies on set, bag and sequence being numbered 1 to 3 in a row, with plain 0 and tuple 4
  // outside. A new collection kind has to fall inside the tested range.
  bool IsCollectionType() override { return kind_ >= gkSet && kind_ <= gkSequence; }
  bool ConformsTo(const Ref<IGelloType>& other) override;
  bool ConformsToNested(const Ref<IGelloType>& other, uint8_t kind) override;
  bool IsTemporary() override;
  bool InheritsFrom(const Ref<IGelloType>& other) override;
  int32_t MethodCount() override { return methods_->Count(); }
  bool HasMethod(const std::string& name) override;
  int32_t PropertyCount() override { return properties_->Count(); }
  bool HasProperty(const std::string& name) override;
  void SetParent(const Ref<IGelloType>& parent) override { parent_ = parent; }
  void SetClassName(const std::string& name) override { className_ = name; }
  void SetGUID(TGUID guid) override { guid_ = guid; }
  void SetElementType(const Ref<IGelloType>& type) override { elementType_ = type; }
  void SetNumeric(uint8_t on) override { numeric_ = on; }
  void SetMethods(const Ref<ISymbolTable>& table) override { methods_ = table; }
  void SetProperties(const Ref<ISymbolTable>& table) override { properties_ = table; }
  void SetKind(uint8_t kind) override { kind_ = kind; }
  void SetClass(const IGelloValueClass* cls) override { class_ = cls; }

 private:
  void MakeTables();
  Ref<IGelloType> parent_;
  std::string className_;
  TGUID guid_{};
  Ref<IGelloType> elementType_;
  uint8_t numeric_ = 0;
  Ref<ISymbolTable> methods_;
  Ref<ISymbolTable> properties_;
  uint8_t kind_ = gkPlain;
  // Not owned: the value class object has to outlive the types that point to it.
  const IGelloValueClass* class_ = nullptr;
};

// The constructor gives each method an empty parameter list, so ParamCount works at once.
// SetParams needs a real list, as ParamCount and Clear use it unchecked.
class TGelloMethod : public TGelloSymbolOf<IGelloMethod> {
 public:
  TGelloMethod(const std::string& name, const Ref<IGelloType>& resultType);
  // Empties the list itself, so another method given the same list through AddMethodWithParams
  // loses its parameters too.
  void Clear() override { params_->Clear(); }
  TGelloMethodCallback GetCallback() override { return callback_; }
  Ref<ISymbolList> GetParams() override { return params_; }
  Ref<IGelloType> GetResultType() override { return resultType_; }
  int32_t ParamCount() override { return params_->Count(); }
  void SetCallback(TGelloMethodCallback callback) override { callback_ = callback; }
  void SetParams(const Ref<ISymbolList>& params) override { params_ = params; }
  void SetResultType(const Ref<IGelloType>& type) override { resultType_ = type; }

 private:
  TGelloMethodCallback callback_ = nullptr;
  Ref<ISymbolList> params_;
  Ref<IGelloType> resultType_;
};

class TGelloProperty : public TGelloSymbolOf<IGelloProperty> {
 public:
  TGelloProperty(const std::string& name, const Ref<IGelloType>& type) : TGelloSymbolOf(name), type_(type) {}
  void Clear() override {}
  const TPropertyInfo* GetPropInfo() override { return info_; }
  Ref<IGelloType> GetType() override { return type_; }
  TGelloPropertyGetter GetGetter() override { return getter_; }
  TGelloPropertySetter GetSetter() override { return setter_; }
  void SetPropInfo(const TPropertyInfo* info) override { info_ = info; }
  void SetType(const Ref<IGelloType>& type) override { type_ = type; }
  void SetGetter(TGelloPropertyGetter getter) override { getter_ = getter; }
  void SetSetter(TGelloPropertySetter setter) override { setter_ = setter; }

 private:
  const TPropertyInfo* info_ = nullptr;
  Ref<IGelloType> type_;
  TGelloPropertyGetter getter_ = nullptr;
  TGelloPropertySetter setter_ = nullptr;
};

class TGelloVar : public TGelloSymbolOf<IGelloVar> {
 public:
  TGelloVar(const std::string& name, const Ref<IGelloType>& type) : TGelloSymbolOf(name), type_(type) {}
  void Clear() override {}
  Ref<IGelloType> GetType() override { return type_; }
  void SetType(const Ref<IGelloType>& type) override { type_ = type; }

 private:
  Ref<IGelloType> type_;
};

class TGelloScope : public TGelloSymbolOf<IGelloScope> {
 public:
  TGelloScope();
  // Frees a chain of outer scopes held only here one by one: a text may
  // open thousands of scopes before the parse ends.
  ~TGelloScope() override;
  // Does nothing: types, symbols and the outer scope stay until they are replaced or the scope is
  // released.
  void Clear() override {}
  Ref<ISymbolTable> GetTypes() override { return types_; }
  Ref<IGelloScope> GetOuter() override { return outer_; }
  Ref<ISymbolTable> GetSymbols() override { return symbols_; }
  void SetTypes(const Ref<ISymbolTable>& table) override { types_ = table; }
  void SetOuter(const Ref<IGelloScope>& outer) override { outer_ = outer; }
  void SetSymbols(const Ref<ISymbolTable>& table) override { symbols_ = table; }

 private:
  Ref<ISymbolTable> types_;
  Ref<IGelloScope> outer_;
  Ref<ISymbolTable> symbols_;
};

class TGelloList : public TebInterfacedObject, public IGelloList {
 public:
  TGelloList() = default;
  TGelloList(std::initializer_list<Ref<IOCLAny>> items) : items_(items) {}
  Ref<IOCLAny> GetItem(int32_t index) override;
  void Add(const Ref<IOCLAny>& value) override { items_.push_back(value); }
  void AddAll(const Ref<IGelloList>& other) override;
  void Clear() override { items_.clear(); }
  int32_t Count() override { return static_cast<int32_t>(items_.size()); }
  void LogItems(const std::string& caption) override;

 private:
  std::vector<Ref<IOCLAny>> items_;
};

// A new type "$TempClass$<n>" with the class and kind of Base, Base as
// parent and the element type given; not registered.
Ref<IGelloType> CreateTempGelloType(const Ref<IGelloType>& base, const Ref<IGelloType>& elementType);

// Whether a value answers the interface a GUID names. Value classes enter
// their interfaces at start-up; an unknown GUID is answered no.
bool SupportsGelloGUID(IOCLAny* value, TGUID guid);
// The first test registered for a GUID stays and later ones are ignored. The GUID's text is
// compared without regard to case.
void RegisterGelloInterface(TGUID guid, std::function<bool(IOCLAny*)> test);
template <class I>
struct TGelloInterfaceRegistration {
  TGelloInterfaceRegistration() {
    RegisterGelloInterface(I::IID, [](IOCLAny* v) { return dynamic_cast<I*>(v) != nullptr; });
  }
};

}  // namespace qv
