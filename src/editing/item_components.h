// What the special rows of the field metadata share: the text a written
// value carries, and rows that read and write one component of an item the
// row picks out of its segment (the first patient name, the home address,
// the work phone of a staff record). A component is reached by its
// published name through the item's field-access table.
//
//   const TComponentRow<ISTF> rows[] = {
//       {"Phone_Work", TypedItem<ISTF, &ISTF::GetPhone_List, xtWorkPhone>, "IHL7XTN", "PhoneNumber",
//        "Phone_List"}};
//   std::string component;
//   if (const auto* row = FindComponentRow(rows, "phone_work", component)) ...
#pragma once

#include <string>
#include <string_view>

#include "platform/interfaced.h"
#include "platform/text_case.h"

namespace qv {

// The path of a key: what follows its type name and colon.
inline std::string KeyPath(std::string_view key) { return std::string(key.substr(key.find(':') + 1)); }

// The text of a value written to a text key; false for no value. A value
// without IHL7SimpleTypes raises the interface-cast error.
bool ValueText(const Ref<IInterface>& value, std::string& text);

// Component Name of Owner, an object of the data-type interface Interface
// ("IHL7XTN"); the name must be one the interface's table has as text.
std::string ComponentText(const Ref<IInterface>& owner, std::string_view interface, std::string_view name);
void SetComponentText(const Ref<IInterface>& owner, std::string_view interface, std::string_view name,
                      const std::string& text);

// The item of a kind in the list view List of the segment: the first of
// that kind, else a new repetition appended, preset for the kind.
template <class S, auto List, auto Kind>
Ref<IInterface> TypedItem(const Ref<S>& segment) {
  return (segment.get()->*List)()->ItemOfType(Kind);
}

template <class S>
struct TComponentRow {
  // A path ending in "." stands for every path it begins, whose rest is
  // then the component.
  const char* Path;
  // The item, fetched afresh for each read and write: a typed item may be
  // appended by it.
  Ref<IInterface> (*Item)(const Ref<S>& segment);
  const char* Interface;
  const char* Component;
  // The repeating field a write changed, for the caller to reload.
  const char* Dependant = nullptr;
};

// The row of the path, and the component it names; null for none.
template <class S, size_t N>
const TComponentRow<S>* FindComponentRow(const TComponentRow<S> (&rows)[N], std::string_view path,
                                         std::string& component) {
  for (const TComponentRow<S>& row : rows) {
    const std::string_view p = row.Path;
    if (!p.empty() && p.back() == '.') {
      if (path.size() > p.size() && SameText(path.substr(0, p.size()), p)) {
        component = std::string(path.substr(p.size()));
        return &row;
      }
    } else if (SameText(path, p)) {
      component = row.Component;
      return &row;
    }
  }
  return nullptr;
}

}  // namespace qv
