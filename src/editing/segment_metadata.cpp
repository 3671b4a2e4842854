/*
 * Resolves a control's path and allowed types to a field ordinal by probing the key map, and holds
 * two text helpers for the segment classes.
 */
#include "editing/segment_metadata.h"

#include "platform/sys_exceptions.h"

namespace qv {

TSegmentMetadata::TSegmentMetadata(THL7EditingModelBase* model)
    : listFilter_(MakeRef<THL7ListFilter>()), model_(model) {
  Assert(model != nullptr, "segment metadata needs a model");
}

void TSegmentMetadata::TypeName(int32_t ordinal, std::string& name) {
  if (ordinal >= 0 && ordinal < kHL7DataTypeCount) name = HL7DataTypeName(ordinal);
}

int32_t TSegmentMetadata::FindField(const THL7DataTypes& allowedTypes, const std::string& path) const {
  const bool all = allowedTypes.test(dtHL7All);
  for (int32_t ordinal = 0; ordinal < kHL7DataTypeCount; ++ordinal) {
    if (!all && !allowedTypes.test(static_cast<size_t>(ordinal))) continue;
    // With XPN allowed, the path "Patients_Legal_Name" probes "dtHL7XPN:Patients_Legal_Name"; when
    // several allowed types hold the path, the lowest type ordinal wins, whatever order the keys
    // were added in.
    auto it = keys_.find(HL7DataTypeName(ordinal) + ":" + path);
    if (it != keys_.end()) return it->second;
  }
  // A control asking for a composite still reaches the path's text.
  auto it = keys_.find("dtHL7ST:" + path);
  if (it != keys_.end()) return it->second;
  Assert(false, "Invalid datatype for Field: " + path);
  return -1;
}

// The result stands between the two texts, so swapped string arguments can still compile. An empty
// or unknown code writes nothing, so the caller sets any fallback beforehand.
void TSegmentMetadata::SexText(const std::string& code, const std::string& maleText, std::string& result,
                               const std::string& femaleText) {
  if (code.empty()) return;
  for (const char* male : {"M", "MALE", "MAN", "BOY"})
    if (SameText(code, male)) {
      result = maleText;
      return;
    }
  for (const char* female : {"F", "FEMALE", "WOMAN", "GIRL"})
    if (SameText(code, female)) {
      result = femaleText;
      return;
    }
}

}  // namespace qv
