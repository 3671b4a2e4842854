/*
 * Ties one control to one model field. A write goes through the model and then out as signals,
 * while an arriving signal is handed to the control through OnSignalFired. Reads and writes both
 * pass the Bound test, so nothing moves until segment, model and path are all set.
 */
#include "editing/hl7_field_link.h"

namespace qv {

TSimpleHL7DataType::TSimpleHL7DataType(const std::string& value, const std::string& prefix) : text_(value) {
  if (!text_.empty() && !prefix.empty()) text_ = prefix + " " + value;
}

THL7FieldLink::THL7FieldLink() { SetKeysofInterest({"LOAD", "SAVE", "VALIDATE"}); }

void THL7FieldLink::SetFieldName(const std::string& path) {
  fieldName_ = path;
  if (!path.empty()) AddKeyOfInterest(path);
}

// Leaving sNone keeps the path even while designing, so a path set before the first segment
// survives.
void THL7FieldLink::SetSegment(THL7SegmentType segment) {
  if (segment == segment_) return;
  // The key already subscribed for the old path stays.
  if (segment_ != sNone && Designing) fieldName_.clear();
  segment_ = segment;
}

THL7EditingModelBase* THL7FieldLink::Model() const { return dynamic_cast<THL7EditingModelBase*>(ServerComponent()); }

bool THL7FieldLink::Bound() const { return segment_ != sNone && Model() && !fieldName_.empty(); }

void THL7FieldLink::GetValue(Ref<IInterface>& value) {
  if (!Bound() || AllowedTypes == HL7DataTypes({dtHL7Null})) return;
  Model()->GetFieldValue(segment_, AllowedTypes, value, fieldName_);
}

bool THL7FieldLink::SetValue(const Ref<IInterface>& value) {
  if (!value || !Bound() || AllowedTypes.none() || AllowedTypes == HL7DataTypes({dtHL7Null})) return false;
  // The model is written before the signals go out, because a listener that reloads must find the
  // new value there.
  Model()->SetFieldValue(segment_, AllowedTypes, Dependants, value, fieldName_);
  SignalDependants();
  return true;
}

void THL7FieldLink::SignalDependants() {
  if (!GetSignalServer()) return;
  if (!fieldName_.empty()) Signal(fieldName_);
  // The field's own path has gone out already, so a dependant equal to it is not signalled again.
  for (const std::string& path : Dependants)
    if (path != fieldName_) Signal(path);
}

void THL7FieldLink::SignalFired(const std::string& key, const Ref<ISignalServer>& server) {
  if (!OnSignalFired) return;
  if (key == fieldName_)
    OnSignalFired(*this, "LOAD", *server);
  else
    OnSignalFired(*this, key, *server);
}

}  // namespace qv
