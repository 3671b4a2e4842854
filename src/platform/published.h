// Published properties: what the inspector shows, what a segment class
// publishes per field and what the field metadata binds to. Each class keeps
// one table of name, type, getter and setter, built once, chained to its base
// class's table.
//
//   const TPropertyTable& TDataElement::PropertyTable() {
//     static const TPropertyTable t = TPropertyTableBuilder<TDataElement>(&TDataItem::PropertyTable())
//         .Str("Name", &TDataElement::GetName, &TDataElement::SetName)
//         .Int("MinOccurs", &TDataElement::GetMin, &TDataElement::SetMin)
//         .Enum("Kind", {"mtAny", "mtText"}, &TDataElement::GetKind, &TDataElement::SetKind)
//         .Build();
//     return t;
//   }
//   const TPropertyTable* TDataElement::GetPropertyTable() const { return &PropertyTable(); }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

enum class TPropType {
  ptString,   // std::string
  ptInteger,  // int64_t
  ptFloat,    // double
  ptBoolean,  // bool
  ptEnum,     // int64_t index into enumNames
  ptObject,   // a child object, reached through GetChild
  ptDialog,   // text shown in the grid, edited through a dialog ("..." button)
};

using TPropValue = std::variant<std::monostate, std::string, int64_t, double, bool>;

struct TPropertyInfo {
  std::string name;
  TPropType type = TPropType::ptString;
  std::vector<std::string> enumNames;
  std::function<TPropValue(const TObject&)> get;
  std::function<void(TObject&, const TPropValue&)> set;  // empty: read-only
  std::function<TObject*(TObject&)> child;               // ptObject only
  // A ptFloat that holds a date and time (days since 1899-12-30, the day's
  // fraction the time): shown and typed as a date where text is edited.
  bool dateTime = false;

  bool ReadOnly() const { return !set; }
};

class TPropertyTable {
 public:
  TPropertyTable() = default;
  TPropertyTable(const TPropertyTable* parent, std::vector<TPropertyInfo> own)
      : parent_(parent), own_(std::move(own)) {}

  // Every property, the base class's first.
  std::vector<const TPropertyInfo*> All() const;
  // The property of that name, without regard to case, or null.
  const TPropertyInfo* Find(std::string_view name) const;
  const std::vector<TPropertyInfo>& Own() const { return own_; }
  const TPropertyTable* Parent() const { return parent_; }

 private:
  const TPropertyTable* parent_ = nullptr;
  std::vector<TPropertyInfo> own_;
};

// The published properties of an object (null when it publishes none).
const TPropertyTable* PropertiesOf(const TObject& obj);
// Reading and writing by name; an unknown name raises std::invalid_argument,
// writing a read-only property raises std::logic_error.
TPropValue GetPropValue(const TObject& obj, std::string_view name);
void SetPropValue(TObject& obj, std::string_view name, const TPropValue& value);
// The value as text for display and for text-typed callers: integers in
// decimal, Booleans "True"/"False", enumerations by name, floats with ".".
std::string PropValueToText(const TPropertyInfo& info, const TPropValue& value);
// Parses text into the property's type; raises std::invalid_argument on bad text.
TPropValue PropValueFromText(const TPropertyInfo& info, std::string_view text);

// Objects that publish properties derive from this and override
// GetPropertyTable.
class IPublished {
 public:
  virtual ~IPublished() = default;
  virtual const TPropertyTable* GetPropertyTable() const = 0;
};

template <class C>
class TPropertyTableBuilder {
 public:
  explicit TPropertyTableBuilder(const TPropertyTable* parent = nullptr) : parent_(parent) {}

  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& Str(std::string name, G getter, S setter = nullptr) {
    return Add<std::string>(std::move(name), TPropType::ptString, getter, setter);
  }
  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& Int(std::string name, G getter, S setter = nullptr) {
    return Add<int64_t>(std::move(name), TPropType::ptInteger, getter, setter);
  }
  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& Float(std::string name, G getter, S setter = nullptr) {
    return Add<double>(std::move(name), TPropType::ptFloat, getter, setter);
  }
  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& DateTime(std::string name, G getter, S setter = nullptr) {
    Add<double>(std::move(name), TPropType::ptFloat, getter, setter);
    props_.back().dateTime = true;
    return *this;
  }
  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& Bool(std::string name, G getter, S setter = nullptr) {
    return Add<bool>(std::move(name), TPropType::ptBoolean, getter, setter);
  }
  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& Enum(std::string name, std::vector<std::string> names, G getter, S setter = nullptr) {
    Add<int64_t>(std::move(name), TPropType::ptEnum, getter, setter);
    props_.back().enumNames = std::move(names);
    return *this;
  }
  template <class G, class S = std::nullptr_t>
  TPropertyTableBuilder& Dialog(std::string name, G getter, S setter = nullptr) {
    return Add<std::string>(std::move(name), TPropType::ptDialog, getter, setter);
  }
  // A child object (a composite field, a nested value) reached by a getter
  // that returns a pointer or a Ref.
  template <class G>
  TPropertyTableBuilder& Object(std::string name, G getter) {
    TPropertyInfo p;
    p.name = std::move(name);
    p.type = TPropType::ptObject;
    p.child = [getter](TObject& o) -> TObject* {
      auto&& r = std::invoke(getter, static_cast<C&>(o));
      if constexpr (std::is_pointer_v<std::decay_t<decltype(r)>>) return dynamic_cast<TObject*>(r);
      else return r ? dynamic_cast<TObject*>(r.get()) : nullptr;
    };
    props_.push_back(std::move(p));
    return *this;
  }

  TPropertyTable Build() { return TPropertyTable(parent_, std::move(props_)); }

 private:
  template <class V, class G, class S>
  TPropertyTableBuilder& Add(std::string name, TPropType type, G getter, S setter) {
    TPropertyInfo p;
    p.name = std::move(name);
    p.type = type;
    p.get = [getter](const TObject& o) -> TPropValue {
      return V(static_cast<V>(std::invoke(getter, static_cast<const C&>(o))));
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      p.set = [setter](TObject& o, const TPropValue& v) {
        using Arg = typename SetterArg<S>::type;
        std::invoke(setter, static_cast<C&>(o), static_cast<Arg>(std::get<V>(v)));
      };
    }
    props_.push_back(std::move(p));
    return *this;
  }

  template <class S>
  struct SetterArg;
  template <class R, class K, class A>
  struct SetterArg<R (K::*)(A)> { using type = std::decay_t<A>; };
  template <class R, class K, class A>
  struct SetterArg<R (K::*)(A) noexcept> { using type = std::decay_t<A>; };
  template <class R, class K, class A>
  struct SetterArg<R (*)(K&, A)> { using type = std::decay_t<A>; };

  const TPropertyTable* parent_;
  std::vector<TPropertyInfo> props_;
};

}  // namespace qv
