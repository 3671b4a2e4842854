/*
 * Maps interface and block names to the registered field tables and finds a field's row by name,
 * following the chain of extended blocks. The map stores pointers into the caller's array, so that
 * array must outlive every lookup.
 */
#include "hl7types/hl7_field_access.h"

#include <map>
#include <mutex>

#include "platform/text_case.h"

namespace qv {

namespace {

// Filled at static initialisation, read afterwards only.
std::map<std::string, const THL7FieldAccessTable*, TTextLess>& Tables() {
  static std::map<std::string, const THL7FieldAccessTable*, TTextLess> tables;
  return tables;
}

}  // namespace

bool RegisterHL7FieldAccess(const THL7FieldAccessTable* tables, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // An interface name replaces any earlier entry, while a block name is added only if that key
    // is still free.
    Tables()[tables[i].Interface] = &tables[i];
    Tables().emplace(tables[i].Block, &tables[i]);
  }
  return true;
}

const THL7FieldAccessTable* FindHL7FieldAccess(std::string_view name) {
  auto it = Tables().find(std::string(name));
  return it == Tables().end() ? nullptr : it->second;
}

const THL7FieldAccess* THL7FieldAccessTable::Find(std::string_view name) const {
  // A block's own rows are searched before those it extends, so they win on equal names.
  for (const THL7FieldAccessTable* t = this; t;) {
    for (size_t i = 0; i < t->Count; ++i) {
      const THL7FieldAccess& row = t->Rows[i];
      if (SameText(row.Name, name) || (row.ListName[0] && SameText(row.ListName, name))) return &row;
    }
    t = t->Extends[0] ? FindHL7FieldAccess(t->Extends) : nullptr;
  }
  return nullptr;
}

}  // namespace qv
