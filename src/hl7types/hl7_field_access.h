// The fields of each segment and data-type block by name, written by
// qv_hl7typegen beside the classes: what the field metadata walks when a
// path ("Practice_ID.NameSpaceID") names a field. Every accessor takes the
// owner through IInterface and casts it to the block's interface; the
// setters of composites and lists cast the value first (As<I>), so a value
// of the wrong interface raises before anything is written.
//
//   const THL7FieldAccessTable* zdl = FindHL7FieldAccess("IZDL");
//   const THL7FieldAccess* row = zdl->Find("Practice_ID");
//   Ref<IInterface> hd = row->GetChild(segment);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/interfaced.h"

namespace qv {

enum class THL7FieldKind { Text, Composite, List };

struct THL7FieldAccess {
  const char* Name;
  THL7FieldKind Kind;
  // A composite's interface, or the interface of a list's items (empty for
  // a list of texts).
  const char* Interface;
  std::string (*GetText)(const Ref<IInterface>& owner);
  void (*SetText)(const Ref<IInterface>& owner, const std::string& value);
  Ref<IInterface> (*GetChild)(const Ref<IInterface>& owner);
  // Copies the value into the field.
  void (*SetChild)(const Ref<IInterface>& owner, const Ref<IInterface>& value);
  // The published name of the list view ("Doctors_List"); empty without one.
  const char* ListName;
  Ref<IInterface> (*GetList)(const Ref<IInterface>& owner);
  // Empties the field, then copies every item of the value in.
  void (*SetList)(const Ref<IInterface>& owner, const Ref<IInterface>& value);
};

struct THL7FieldAccessTable {
  const char* Block;      // "ZDL", "HD"
  const char* Interface;  // "IZDL", "IHL7HD"
  const char* Extends;    // the interface whose rows this block also has, or ""
  const THL7FieldAccess* Rows;
  size_t Count;

  // The row of that name (or list name), without regard to case, here or
  // in the blocks this one extends; null when there is none.
  const THL7FieldAccess* Find(std::string_view name) const;
};

// Called by the generated files at static initialisation.
bool RegisterHL7FieldAccess(const THL7FieldAccessTable* tables, size_t count);
// The table of a block by its interface ("IHL7PL") or its name ("PL").
const THL7FieldAccessTable* FindHL7FieldAccess(std::string_view name);

}  // namespace qv
