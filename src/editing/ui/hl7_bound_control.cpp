/*
 * Ties a control to one field of an editing model through a field link. The model's broadcasts
 * arrive at the link as signal keys and become calls of the control's own Load, Save and Validate,
 * which use the helpers here to fetch the value, write it back and raise the form's events.
 */
#include "editing/ui/hl7_bound_control.h"

#include "hl7/hl7_datatypes.h"

namespace qv {

THL7BoundControl::THL7BoundControl(QObject* self, THL7DataTypes allowedTypes) : self_(self) {
  link_.AllowedTypes = allowedTypes;
  link_.OnSignalFired = [this](TCustomSigClient&, const std::string& key, ISignalServer&) {
    if (key == "LOAD")
      Load();
    else if (key == "SAVE")
      Save();
    else if (key == "VALIDATE")
      Validate();
  };
}

void THL7BoundControl::SetHL7Model(THL7EditingModelBase* model) {
  link_.SetServerComponent(model);
  Designed(bModel);
}

void THL7BoundControl::SetHL7Fieldname(const std::string& path) {
  link_.SetFieldName(path);
  Designed(bFieldname);
}

void THL7BoundControl::SetHL7Segment(THL7SegmentType segment) {
  link_.SetSegment(segment);
  Designed(bSegment);
}

void THL7BoundControl::Designed(TBinding binding) {
  if (Designing() && ShowsDesignTextFor(binding)) ShowDesignText(DesignText());
}

std::string THL7BoundControl::DesignText() const {
  std::string name = HL7SegmentTypeName(link_.GetSegment());
  if (name.empty()) name = HL7SegmentTypeName(sNone);
  return name + ":" + link_.GetFieldName();
}

Ref<IInterface> THL7BoundControl::FieldValue() {
  Ref<IInterface> value;
  link_.GetValue(value);
  return value;
}

// Leaves the text as the caller set it when there is no value, so a caller can preset what is to
// be shown for an unbound field.
bool THL7BoundControl::ReadFieldText(std::string& text) {
  Ref<IInterface> value = FieldValue();
  if (!value) return false;
  text = As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
  return true;
}

void THL7BoundControl::FireLoad(std::string& text) {
  if (GetHL7Model() && HL7Load) HL7Load(self_, GetHL7Model(), text);
}

bool THL7BoundControl::WriteFieldText(const std::string& text) {
  if (link_.SetValue(MakeRef<TSimpleHL7DataType>(text))) return true;
  FireSave(text);
  return false;
}

// Takes the text by value: the event may change its argument, but here the change goes nowhere,
// unlike in FireLoad. The model handed on can be nil.
void THL7BoundControl::FireSave(std::string text) {
  if (HL7Save) HL7Save(self_, GetHL7Model(), text);
}

void THL7BoundControl::FireValidate(const std::string& text) {
  THL7EditingModelBase* model = GetHL7Model();
  if (model && HL7Validate) HL7Validate(self_, model->ErrorHandler, text);
}

}  // namespace qv
