/*
 * Reads and writes an object's published properties by name and converts their values to and from
 * text. Tables form a chain through parent_: listing starts at the root ancestor, while a search
 * starts at the object's own table.
 */
#include "platform/published.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "platform/text_case.h"

namespace qv {

std::vector<const TPropertyInfo*> TPropertyTable::All() const {
  std::vector<const TPropertyInfo*> out;
  if (parent_) out = parent_->All();
  // The pointers lead into the tables themselves, so they hold only while the tables exist
  // unchanged.
  for (auto& p : own_) out.push_back(&p);
  return out;
}

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  // Own properties are tried first, so a redeclared name hides the parent's.
  for (auto& p : own_)
    if (SameText(p.name, name)) return &p;
  return parent_ ? parent_->Find(name) : nullptr;
}

const TPropertyTable* PropertiesOf(const TObject& obj) {
  auto* pub = dynamic_cast<const IPublished*>(&obj);
  return pub ? pub->GetPropertyTable() : nullptr;
}

static const TPropertyInfo& Lookup(const TObject& obj, std::string_view name) {
  const TPropertyTable* t = PropertiesOf(obj);
  const TPropertyInfo* p = t ? t->Find(name) : nullptr;
  // A property without a getter counts as unknown, for SetPropValue too, which comes through here
  // before it checks the setter.
  if (!p || !p->get) throw std::invalid_argument("Unknown property " + std::string(name));
  return *p;
}

TPropValue GetPropValue(const TObject& obj, std::string_view name) { return Lookup(obj, name).get(obj); }

void SetPropValue(TObject& obj, std::string_view name, const TPropValue& value) {
  const TPropertyInfo& p = Lookup(obj, name);
  if (!p.set) throw std::logic_error("Property " + p.name + " is read-only");
  p.set(obj, value);
}

std::string PropValueToText(const TPropertyInfo& info, const TPropValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (auto* i = std::get_if<int64_t>(&value)) {
    // An enum value outside the names falls through to its number: with two names, 1 gives the
    // second name and 5 gives "5".
    if (info.type == TPropType::ptEnum && *i >= 0 && static_cast<size_t>(*i) < info.enumNames.size())
      return info.enumNames[static_cast<size_t>(*i)];
    return std::to_string(*i);
  }
  if (auto* d = std::get_if<double>(&value)) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, *d);  // locale-independent
    return std::string(buf, r.ptr);
  }
  return {};
}

TPropValue PropValueFromText(const TPropertyInfo& info, std::string_view text) {
  auto bad = [&] { return std::invalid_argument("'" + std::string(text) + "' is not a valid value for " + info.name); };
  switch (info.type) {
    case TPropType::ptString:
    case TPropType::ptDialog:
      return std::string(text);
    case TPropType::ptBoolean:
      if (SameText(text, "True") || text == "1") return true;
      if (SameText(text, "False") || text == "0") return false;
      throw bad();
    case TPropType::ptEnum:
      for (size_t i = 0; i < info.enumNames.size(); ++i)
        if (SameText(info.enumNames[i], text)) return static_cast<int64_t>(i);
      // Text that matches no name may still be a number, so the "5" written by PropValueToText
      // reads back as 5.
      [[fallthrough]];
    case TPropType::ptInteger: {
      int64_t v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // Parsing must use up the whole text: "12x" stops at the x and is refused, as is empty text.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) throw bad();
      return v;
    }
    case TPropType::ptFloat: {
      double v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) throw bad();
      return v;
    }
    // Objects have no text form, so they end in the throw below.
    case TPropType::ptObject:
      break;
  }
  throw bad();
}

}  // namespace qv
