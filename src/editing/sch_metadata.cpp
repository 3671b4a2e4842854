#include "editing/sch_metadata.h"

#include "editing/hl7_field_link.h"
#include "hl7types/hl7_field_access.h"

namespace qv {

namespace {

constexpr std::string_view kPerson = "Placer_Contact_Person";

// The path below the placer contact person ("AssigningAuthority.UniversalID";
// empty for the person itself); false for a key of another field.
bool PersonPath(const std::string& key, std::string_view& rest) {
  std::string_view path = std::string_view(key).substr(key.find(':') + 1);
  if (path.size() < kPerson.size() || !SameText(path.substr(0, kPerson.size()), kPerson)) return false;
  rest = path.substr(kPerson.size());
  if (rest.empty()) return true;
  if (rest[0] != '.') return false;
  rest.remove_prefix(1);
  return true;
}

// The row the rest of the path names below the first person, and the
// object that owns it; null when the path names no field.
const THL7FieldAccess* PersonRow(std::string_view rest, const Ref<ISCH>& sch, Ref<IInterface>& owner) {
  owner = sch->GetPlacer_Contact_Person(0);
  const THL7FieldAccessTable* table = FindHL7FieldAccess("IHL7XCN");
  for (;;) {
    const size_t dot = rest.find('.');
    const THL7FieldAccess* row = table ? table->Find(rest.substr(0, dot)) : nullptr;
    if (!row || dot == std::string_view::npos) return row;
    if (!row->GetChild) return nullptr;
    owner = row->GetChild(owner);
    table = FindHL7FieldAccess(row->Interface);
    rest.remove_prefix(dot + 1);
  }
}

}  // namespace

bool TSCHMetaData::IsSpecial(const std::string& key) const {
  std::string_view rest;
  return PersonPath(key, rest);
}

void TSCHMetaData::GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  const Ref<ISCH> sch = As<ISCH>(segment);
  std::string_view rest;
  PersonPath(key, rest);
  if (rest.empty()) {
    value = sch->GetPlacer_Contact_Person(0);
    return;
  }
  Ref<IInterface> owner;
  const THL7FieldAccess* row = PersonRow(rest, sch, owner);
  if (!row)
    value = nullptr;
  else if (row->Kind == THL7FieldKind::Text)
    value = MakeRef<TSimpleHL7DataType>(row->GetText(owner));
  else
    value = row->GetChild(owner);
}

void TSCHMetaData::SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants&) {
  const Ref<ISCH> sch = As<ISCH>(segment);
  std::string_view rest;
  PersonPath(key, rest);
  if (rest.empty()) {
    const Ref<IHL7XCN> person = As<IHL7XCN>(value);
    sch->SetPlacer_Contact_Person(0, person);
    return;
  }
  Ref<IInterface> owner;
  const THL7FieldAccess* row = PersonRow(rest, sch, owner);
  if (!row) return;
  if (row->Kind != THL7FieldKind::Text) {
    row->SetChild(owner, value);
  } else if (value) {  // as any text key: no value writes nothing
    row->SetText(owner, As<IHL7SimpleTypes>(value)->GetSimpleTypeValue());
  }
}

}  // namespace qv
