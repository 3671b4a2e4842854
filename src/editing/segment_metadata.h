// The base of the per-segment field tables. A control names its field by a
// path of published property names ("Patients_Legal_Name.FamilyName") and
// the data types it can show; the segment's metadata keeps one key per
// field, a type name, a colon and the path ("dtHL7XPN:Patients_Legal_Name"),
// each with the ordinal its subclass dispatches reads and writes on. Keys
// compare without regard to case.
//
//   class TPIDMetaData : public TSegmentMetadata {
//     TPIDMetaData(THL7EditingModelBase* m) : TSegmentMetadata(m) { AddKey("dtHL7XPN:Patients_Legal_Name", 0); }
//     ...
//   };
//   int ordinal = metadata.FindField(HL7DataTypes({dtHL7XPN}), "Patients_Legal_Name");
#pragma once

#include <map>
#include <string>

#include "editing/editing_model_base.h"
#include "editing/hl7_list_filter.h"

namespace qv {

class TSegmentMetadata : public TObject {
 public:
  using TKeys = std::map<std::string, int32_t, TTextLess>;

  // Asserts a model.
  explicit TSegmentMetadata(THL7EditingModelBase* model);
  ~TSegmentMetadata() override = default;

  virtual void GetFieldValue(const THL7DataTypes& allowedTypes, const std::string& path, Ref<IInterface>& value) = 0;
  virtual void SetFieldValue(const THL7DataTypes& allowedTypes, const std::string& path, THL7Dependants& dependants,
                             const Ref<IInterface>& value) = 0;

  TKeys& GetKeys() { return keys_; }
  void AddKey(const std::string& key, int32_t ordinal) { keys_[key] = ordinal; }
  // The name of a data-type ordinal; Name unchanged for one beyond the types.
  static void TypeName(int32_t ordinal, std::string& name);
  // The ordinal of the field: the first allowed type in the types' order
  // (every type for dtHL7All) whose key holds the path, else the path's
  // simple-text key; an assertion failure "Invalid datatype for Field: "
  // and the path when neither is known.
  int32_t FindField(const THL7DataTypes& allowedTypes, const std::string& path) const;
  // Result becomes MaleText for "M", "MALE", "MAN" or "BOY", FemaleText for
  // "F", "FEMALE", "WOMAN" or "GIRL" (any letter case); else unchanged.
  static void SexText(const std::string& code, const std::string& maleText, std::string& result,
                      const std::string& femaleText);

  const Ref<IHL7ListFilter>& ListFilter() const { return listFilter_; }
  THL7EditingModelBase& Model() const { return *model_; }

 private:
  TKeys keys_;
  Ref<IHL7ListFilter> listFilter_;
  THL7EditingModelBase* model_;
};

}  // namespace qv
