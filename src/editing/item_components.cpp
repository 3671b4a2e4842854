/*
 * Reads and writes parts of HL7 values as text, finding the accessor by interface and component
 * name in the field access tables.
 */
#include "editing/item_components.h"

#include "hl7/hl7_datatypes.h"
#include "hl7types/hl7_field_access.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

const THL7FieldAccess& TextRow(std::string_view interface, std::string_view name) {
  const THL7FieldAccessTable* table = FindHL7FieldAccess(interface);
  const THL7FieldAccess* row = table ? table->Find(name) : nullptr;
  // A row must have both a getter and a setter, even when the caller only reads.
  Assert(row && row->GetText && row->SetText,
         "No text component " + std::string(name) + " of " + std::string(interface));
  return *row;
}

}  // namespace

bool ValueText(const Ref<IInterface>& value, std::string& text) {
  // A null value returns false and leaves the text as it was, so callers can tell it from an empty
  // value.
  if (!value) return false;
  text = As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
  return true;
}

std::string ComponentText(const Ref<IInterface>& owner, std::string_view interface, std::string_view name) {
  return TextRow(interface, name).GetText(owner);
}

void SetComponentText(const Ref<IInterface>& owner, std::string_view interface, std::string_view name,
                      const std::string& text) {
  TextRow(interface, name).SetText(owner, text);
}

}  // namespace qv
