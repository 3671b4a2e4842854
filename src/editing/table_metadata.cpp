/*
 * Loads a segment's field keys from a resource and serves reads and writes of a field by its path.
 * FindField turns the path into an ordinal and KeyOf turns that into the key. The key then goes to
 * the subclass if IsSpecial claims it, or else through Walk, which follows the dotted names from
 * one field access table to the next. The type in front of the key's colon decides which accessors
 * the last name needs.
 */
#include "editing/table_metadata.h"

#include <charconv>

#include "editing/hl7_field_link.h"
#include "platform/resources.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// KeyOf returns a reference, so an ordinal out of range needs an empty string that outlives the
// call.
const std::string kNoKey;


}  // namespace

// A line such as "dtHL7XPN:Patients_Legal_Name 7" becomes that key with ordinal 7. Ordinals may
// leave gaps, which stay empty in byOrdinal_. Two keys with one ordinal both resolve to the key of
// the later line.
TTableSegmentMetadata::TTableSegmentMetadata(THL7EditingModelBase* model, const std::string& segment)
    : TSegmentMetadata(model), segment_(segment) {
  const auto table = FindResource("HL7FIELDKEYS", segment);
  Assert(table.has_value(), "No field keys for segment " + segment);
  std::string_view rest = *table;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.rfind(' ');
    // Stays -1 when no number follows the blank, which the assertion below catches.
    int32_t ordinal = -1;
    if (blank != std::string_view::npos)
      std::from_chars(line.data() + blank + 1, line.data() + line.size(), ordinal);
    Assert(blank != std::string_view::npos && ordinal >= 0, "Bad field key line: " + std::string(line));
    const std::string key(line.substr(0, blank));
    AddKey(key, ordinal);
    if (byOrdinal_.size() <= static_cast<size_t>(ordinal)) byOrdinal_.resize(static_cast<size_t>(ordinal) + 1);
    byOrdinal_[static_cast<size_t>(ordinal)] = key;
  }
}

const std::string& TTableSegmentMetadata::KeyOf(int32_t ordinal) const {
  if (ordinal < 0 || static_cast<size_t>(ordinal) >= byOrdinal_.size()) return kNoKey;
  return byOrdinal_[static_cast<size_t>(ordinal)];
}

// A type that is neither listed here nor ends in "List" counts as a composite, so a new simple
// type has to join the text list.
TTableSegmentMetadata::TKeyKind TTableSegmentMetadata::KindOf(const std::string& key) {
  const std::string type = key.substr(0, key.find(':'));
  for (const char* text : {"dtHL7ST", "dtHL7NM", "dtHL7TS", "dtHL7IS", "dtHL7ID", "dtHL7SI", "dtHL7FT", "dtHL7DT",
                           "dtHL7TM"})
    if (SameText(type, text)) return TKeyKind::Text;
  for (const char* readOnly : {"dtDisplay", "dtTextTable", "dtHL7ListFilter", "dtHL7Null", "dtHL7All"})
    if (SameText(type, readOnly)) return TKeyKind::ReadOnly;
  if (type.size() > 4 && SameText(type.substr(type.size() - 4), "List")) return TKeyKind::List;
  return TKeyKind::Composite;
}

// For "Patients_Legal_Name.FamilyName" the first name needs a child accessor and leads to the
// table for the second, and the owner becomes the name object. With a null owner only the tables
// are followed and no object is touched.
const THL7FieldAccess* TTableSegmentMetadata::Walk(const std::string& key, const Ref<IInterface>& segment,
                                                    Ref<IInterface>* owner) const {
  const TKeyKind kind = KindOf(key);
  if (kind == TKeyKind::ReadOnly) return nullptr;
  const THL7FieldAccessTable* table = FindHL7FieldAccess("I" + segment_);
  Ref<IInterface> at = segment;
  std::string_view path = std::string_view(key).substr(key.find(':') + 1);
  while (table) {
    const size_t dot = path.find('.');
    const THL7FieldAccess* row = table->Find(path.substr(0, dot));
    if (!row) return nullptr;
    if (dot == std::string_view::npos) {
      // Getter and setter must both exist, so a field lacking one is refused for reads as well as
      // writes.
      const bool fits = kind == TKeyKind::Text        ? row->GetText && row->SetText
                        : kind == TKeyKind::Composite ? row->GetChild && row->SetChild
                                                      : row->GetList && row->SetList;
      if (!fits) return nullptr;
      if (owner) *owner = at;
      return row;
    }
    if (!row->GetChild) return nullptr;
    if (owner) at = row->GetChild(at);
    table = FindHL7FieldAccess(row->Interface);
    path = path.substr(dot + 1);
  }
  return nullptr;
}

void TTableSegmentMetadata::GetFieldValue(const THL7DataTypes& allowedTypes, const std::string& path,
                                          Ref<IInterface>& value) {
  const Ref<IInterface> segment = GetSegment();
  // Without a segment the value stays as it was, whereas an unreachable field sets it to null.
  if (!segment) return;
  const std::string& key = KeyOf(FindField(allowedTypes, path));
  if (IsSpecial(key)) {
    GetSpecial(key, segment, value);
    return;
  }
  Ref<IInterface> owner;
  const THL7FieldAccess* row = Walk(key, segment, &owner);
  if (!row) {
    value = nullptr;
    return;
  }
  switch (KindOf(key)) {
    case TKeyKind::Text: value = MakeRef<TSimpleHL7DataType>(row->GetText(owner)); break;
    case TKeyKind::Composite: value = row->GetChild(owner); break;
    case TKeyKind::List: value = row->GetList(owner); break;
    case TKeyKind::ReadOnly: value = nullptr; break;
  }
}

void TTableSegmentMetadata::SetFieldValue(const THL7DataTypes& allowedTypes, const std::string& path,
                                          THL7Dependants& dependants, const Ref<IInterface>& value) {
  const Ref<IInterface> segment = GetSegment();
  if (!segment) return;
  const std::string& key = KeyOf(FindField(allowedTypes, path));
  if (IsSpecial(key)) {
    SetSpecial(key, segment, value, dependants);
    return;
  }
  const TKeyKind kind = KindOf(key);
  if (kind == TKeyKind::ReadOnly) return;
  if (kind == TKeyKind::Text) {
    // The text first: a value that is none raises before the walk.
    if (!value) return;
    const std::string text = As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
    Ref<IInterface> owner;
    if (const THL7FieldAccess* row = Walk(key, segment, &owner)) row->SetText(owner, text);
    return;
  }
  // Unlike text, a null composite or list is passed on to the setter.
  Ref<IInterface> owner;
  const THL7FieldAccess* row = Walk(key, segment, &owner);
  if (!row) return;
  if (kind == TKeyKind::Composite)
    row->SetChild(owner, value);
  else
    row->SetList(owner, value);
}

// Lists the plain keys whose path or accessors do not resolve, checked without a segment. Empty
// keys are gaps in the numbering.
std::vector<std::string> TTableSegmentMetadata::UnreachableKeys() const {
  std::vector<std::string> missing;
  for (const std::string& key : byOrdinal_) {
    if (key.empty() || IsSpecial(key) || KindOf(key) == TKeyKind::ReadOnly) continue;
    if (!Walk(key, nullptr, nullptr)) missing.push_back(key);
  }
  return missing;
}

// With this default the field methods above never call the two below; a subclass that claims keys
// here has to override those as well.
bool TTableSegmentMetadata::IsSpecial(const std::string&) const { return false; }
void TTableSegmentMetadata::GetSpecial(const std::string&, const Ref<IInterface>&, Ref<IInterface>& value) {
  value = nullptr;
}
void TTableSegmentMetadata::SetSpecial(const std::string&, const Ref<IInterface>&, const Ref<IInterface>&,
                                       THL7Dependants&) {}

}  // namespace qv
