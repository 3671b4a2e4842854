// Field metadata read from a segment's key table. The table (a resource of
// type "HL7FIELDKEYS" named after the segment, from src/editing/metadata)
// holds one key and its ordinal per line. A plain key walks the published
// names of its path through the field-access tables of the segment and
// data-type classes: text keys read and write the text, composite keys hand
// out the segment's own object and copy a given one in, list keys hand out a
// list view and copy a given list in. Only the special rows of a segment are
// code, in its subclass.
//
//   TZDLMetaData zdl(&model);
//   Ref<IInterface> v;
//   zdl.GetFieldValue(HL7DataTypes({dtHL7ST}), "Practice_ID.NameSpaceID", v);
#pragma once

#include <string>
#include <vector>

#include "editing/segment_metadata.h"
#include "hl7types/hl7_field_access.h"

namespace qv {

class TTableSegmentMetadata : public TSegmentMetadata {
 public:
  // Segment is the key table's name and the segment's block ("ZDL").
  TTableSegmentMetadata(THL7EditingModelBase* model, const std::string& segment);

  void GetFieldValue(const THL7DataTypes& allowedTypes, const std::string& path, Ref<IInterface>& value) override;
  void SetFieldValue(const THL7DataTypes& allowedTypes, const std::string& path, THL7Dependants& dependants,
                     const Ref<IInterface>& value) override;

  // The key of an ordinal; empty for a gap.
  const std::string& KeyOf(int32_t ordinal) const;
  // Walks every key that no special row answers through the field-access
  // tables; answers those that reach no field of their kind.
  std::vector<std::string> UnreachableKeys() const;

 protected:
  // The segment of the edited message (the model raises when it is absent).
  virtual Ref<IInterface> GetSegment() = 0;
  // A special row's read or write; false leaves the key to the plain walk.
  virtual bool IsSpecial(const std::string& key) const;
  virtual void GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value);
  virtual void SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                          THL7Dependants& dependants);

 private:
  enum class TKeyKind { Text, Composite, List, ReadOnly };
  static TKeyKind KindOf(const std::string& key);
  // The row at the end of the key's path and the object that owns it; null
  // when the path reaches no row of the key's kind.
  const THL7FieldAccess* Walk(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>* owner) const;

  std::string segment_;
  std::vector<std::string> byOrdinal_;
};

class TZDLMetaData : public TTableSegmentMetadata {
 public:
  explicit TZDLMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "ZDL") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetZDL(); }
};

class TMSHMetaData : public TTableSegmentMetadata {
 public:
  explicit TMSHMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "MSH") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetMSH(); }
};

}  // namespace qv
