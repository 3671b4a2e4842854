// The binding of one HL7-bound control to one field of an editing model. The
// link subscribes "LOAD", "SAVE", "VALIDATE" and its own field path at the
// model's signal server; a signal of its own path (another control wrote the
// same field, or a field it depends on changed) reaches the control as
// "LOAD". TSimpleHL7DataType carries the text of a simple field.
//
//   THL7FieldLink link;
//   link.SetServerComponent(&model);
//   link.SetSegment(sPID);
//   link.SetFieldName("Patients_Legal_Name.FamilyName");
//   link.AllowedTypes = HL7DataTypes({dtHL7ST});
//   link.OnSignalFired = [&](TCustomSigClient&, const std::string& key, ISignalServer&) {
//     if (key == "LOAD") { Ref<IInterface> v; link.GetValue(v); ... }
//   };
#pragma once

#include <string>

#include "editing/editing_model_base.h"
#include "framework/signal_server.h"

namespace qv {

class TSimpleHL7DataType : public TebInterfacedObject, public IHL7SimpleTypes {
 public:
  // With a prefix and a value: prefix, one blank, value; an empty value
  // stays empty.
  explicit TSimpleHL7DataType(const std::string& value = {}, const std::string& prefix = {});
  std::string GetSimpleTypeValue() override { return text_; }
  void SetSimpleTypeValue(const std::string& value) override { text_ = value; }

 private:
  std::string text_;
};

class THL7FieldLink : public TSigClient {
 public:
  THL7FieldLink();

  const std::string& GetFieldName() const { return fieldName_; }
  // The path joins the keys of interest, upper-cased.
  void SetFieldName(const std::string& path);
  THL7SegmentType GetSegment() const { return segment_; }
  // Another segment clears the path while the owner is being designed; while
  // a form loads the path stays.
  void SetSegment(THL7SegmentType segment);
  // The owner's design state, which SetSegment reads.
  bool Designing = false;
  // The types the control can show; fixed by the control's class.
  THL7DataTypes AllowedTypes;
  // Paths that reload after this field was written; the metadata adds to it.
  THL7Dependants Dependants;

  // The model's value of the field, or nil while the link is unbound or
  // shows nothing (AllowedTypes exactly [dtHL7Null]).
  void GetValue(Ref<IInterface>& value);
  // Writes the value through the model, then signals the path and its
  // dependants; false (and nothing signalled) for nil or an unbound link.
  bool SetValue(const Ref<IInterface>& value);
  void SignalDependants();

  // The model the link is attached to, if any.
  THL7EditingModelBase* Model() const;

  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;

 private:
  bool Bound() const;

  std::string fieldName_;
  THL7SegmentType segment_ = sNone;
};

}  // namespace qv
