// Finding a node of the archetype model and showing what a number
// constraint holds, for tests that compare constraints across roads.
#pragma once

#include <sstream>
#include <string>

#include "archetype/adl_base.h"
#include "archetype/domain_data_type.h"

namespace qv::test {

// The first node of type T at or below a model node, in tree order.
template <class T>
T* FirstBelow(TADLBase* node) {
  if (auto* t = dynamic_cast<T*>(node)) return t;
  for (int i = 0; node && i < node->GetChildCount(); ++i)
    if (T* t = FirstBelow<T>(node->GetChild(i))) return t;
  return nullptr;
}

// What a number constraint of the model holds, as one text: "op value",
// the list items separated by blanks, or "low..high".
inline std::string NumberValues(TDomainDataType* d) {
  auto join = [](const TADLStrings& list) {
    std::string t;
    for (const std::string& item : list.Items()) t += (t.empty() ? "" : " ") + item;
    return t;
  };
  auto real = [](double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  if (auto* c = dynamic_cast<TNumericalComparatorData*>(d)) return c->GetOperator() + " " + real(c->GetValue());
  if (auto* l = dynamic_cast<TIntegerListData*>(d)) return join(l->GetIntegers());
  if (auto* r = dynamic_cast<TExtendedRangeData*>(d)) return real(r->GetRangeLow()) + ".." + real(r->GetRangeHigh());
  if (auto* l = dynamic_cast<TExtendedListData*>(d)) return join(l->GetValues());
  if (auto* r = dynamic_cast<TIntegerRangeData*>(d))
    return std::to_string(r->GetRangeLow()) + ".." + std::to_string(r->GetRangeHigh());
  return d ? d->ClassName() : "no constraint";
}

}  // namespace qv::test
