/*
 * Answers the rules' questions about one data object by two routes. Typed values, components, code
 * and date are read from the data object at each call, while display text, value type, reference
 * range and SNOMED value come from an OBX that GetOBX writes once and keeps. A value changed after
 * that first write therefore shows in the first group but not in the second. The data object is
 * held by plain pointer and must outlive the observation.
 */
#include "forms/data_object_observation.h"

#include "editing/editing_model_base.h"
#include "forms/archetype_result_writer.h"
#include "gello/bindings/obx_value_display.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_concept.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_physical_quantity.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"

namespace qv {

TDataObjectObservation::TDataObjectObservation(TArchetypeData* Data) : data_(Data) { Assert(Data != nullptr); }

// Has the data object write its value through a new builder, then takes the first OBX of the
// resulting message. A null OBX is not remembered, so the next call builds again; callers test for
// null.
Ref<IOBX> TDataObjectObservation::GetOBX() {
  if (obx_) return obx_;
  TDataItem* item = data_->GetItem();
  Ref<IHL7ResultBuilder> builder = NewArchetypeResultBuilder(item ? item->GetCollection() : nullptr, 4);
  builder_ = builder;
  data_->WriteOwnValue(*builder, "");
  obx_ = builder->GetModel().GetOBXItem(0);
  return obx_;
}

std::string TDataObjectObservation::AsString() {
  if (Ref<IOBX> obx = GetOBX()) return ObservationValueText(obx);
  return THL7RIM::AsString();
}

std::string TDataObjectObservation::AsShortString() {
  std::string text = AsString();
  if (text.size() > 20) text = text.substr(0, 17) + "...";
  return text;
}

// The six fields are copied into a new CE, so the result does not share the data object's term.
Ref<IOCLCodedValue> TDataObjectObservation::GetObservationCode() {
  const Ref<IHL7CE>& t = data_->GetTerm();
  return MakeRef<TOCLCodedvalue>(MakeRef<TDefaultCE>(t->GetIdentifier(), t->GetText(), t->GetNameOfCodingSystem(),
                                                     t->GetAlternateIdentifier(), t->GetAlternateText(),
                                                     t->GetNameOfAlternateCodingSystem()));
}

Ref<IOCLInteger> TDataObjectObservation::GetComponentCount() { return NewOCLInteger(data_->GetChildCount()); }

Ref<IOCLAbsoluteTime> TDataObjectObservation::GetObservationDate() {
  return TOCLAbsoluteTime::CreateFromText(data_->GetObservationDate());
}

Ref<IOCLObservation> TDataObjectObservation::GetComponent(const Ref<IOCLInteger>& Index) {
  // Indexes start at 0, and a null index becomes -1 so that it fails the same range check: with
  // three children 0 to 2 pass, while null throws with "(-1)" in the message.
  const int64_t i = Index ? Index->GetInt64Value() : -1;
  if (i < 0 || i >= data_->GetChildCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return data_->GetChild(static_cast<int32_t>(i))->CreateObservation();
}

Ref<IOCLObservation> TDataObjectObservation::FindObservation(const Ref<IOCLString>& Path) {
  return FindObservationByPath(Ref<IOCLObservation>(this), Path ? Path->GetValue() : std::string());
}

Ref<IOCLString> TDataObjectObservation::GetArchetypeId() {
  return NewOCLString(data_->GetItem() ? data_->GetItem()->GetArchetypeID() : std::string());
}

Ref<IOCLObservationSequence> TDataObjectObservation::GetComponents() {
  auto list = MakeRef<TOCLObservationList>();
  for (int32_t i = 0; i < data_->GetChildCount(); ++i) list->AddElement(data_->GetChild(i)->CreateObservation());
  return list;
}

// A value of another type gives a default-made time rather than null, so the caller always gets an
// object. The coded value, quantity, real and string getters below follow the same rule.
Ref<IOCLAbsoluteTime> TDataObjectObservation::GetValueAsAbsoluteTime() {
  if (Ref<IOCLAbsoluteTime> v = Supports<IOCLAbsoluteTime>(data_->GetValue())) return v;
  return MakeRef<TOCLAbsoluteTime>();
}

Ref<IOCLCodedValue> TDataObjectObservation::GetValueAsCodedValue() {
  if (Ref<IOCLCodedValue> v = Supports<IOCLCodedValue>(data_->GetValue())) return v;
  return MakeRef<TOCLConcept>();
}

Ref<IOCLPhysicalQuantity> TDataObjectObservation::GetValueAsPQ() {
  if (Ref<IOCLPhysicalQuantity> v = Supports<IOCLPhysicalQuantity>(data_->GetValue())) return v;
  return MakeRef<TOCLPhysicalQuantity>();
}

Ref<IOCLReal> TDataObjectObservation::GetValueAsReal() {
  if (Ref<IOCLReal> v = Supports<IOCLReal>(data_->GetValue())) return v;
  return MakeRef<TOCLReal>();
}

// Reads the coded value from the OBX and prefers its main coding. If only the alternate coding
// system is "SNOMED-CT", the alternate identifier and text are used; with neither, or a value type
// not read as "CE", the result is a default-made utterance.
Ref<IOCLSnomedUtterance> TDataObjectObservation::GetValueAsSD() {
  Ref<IOBX> obx = GetOBX();
  if (obx && ValueTypeReadAs(obx->GetValue_Type()) == "CE") {
    if (Ref<IOBXValues> values = Supports<IOBXValues>(obx)) {
      if (Ref<IHL7CE> ce = Supports<IHL7CE>(values->GetObservationValue(0))) {
        if (ce->GetNameOfCodingSystem() == "SNOMED-CT")
          return MakeRef<TOCLSnomedUtterance>(ce->GetIdentifier(), ce->GetText());
        if (ce->GetNameOfAlternateCodingSystem() == "SNOMED-CT")
          return MakeRef<TOCLSnomedUtterance>(ce->GetAlternateIdentifier(), ce->GetAlternateText());
      }
    }
  }
  return MakeRef<TOCLSnomedUtterance>();
}

Ref<IOCLString> TDataObjectObservation::GetValueAsString() {
  if (Ref<IOCLString> v = Supports<IOCLString>(data_->GetValue())) return v;
  return MakeRef<TOCLString>();
}

Ref<IOCLString> TDataObjectObservation::GetDisplayString(const Ref<IOCLBoolean>&) {
  Ref<IOBX> obx = GetOBX();
  return NewOCLString("TBA for " + (obx ? obx->GetValue_Type() : std::string()));
}

Ref<IOCLBoolean> TDataObjectObservation::GetNoSubIDFlag() {
  return NewOCLBoolean(data_->GetChildCount() == 0 ? TOCLBool::oclTrue : TOCLBool::oclFalse);
}

Ref<IOCLAny> TDataObjectObservation::GetReferenceRange() {
  Ref<IOBX> obx = GetOBX();
  return NewOCLString(obx ? obx->GetReferences_Range() : std::string());
}

Ref<IOCLAny> TDataObjectObservation::GetObservationValue() { return data_->GetValue(); }

Ref<IOCLString> TDataObjectObservation::GetValueType() {
  Ref<IOBX> obx = GetOBX();
  return NewOCLString(obx ? obx->GetValue_Type() : std::string());
}

// Writes into the data object's own term, so the change outlasts this observation. The alternate
// coding stays as it was, and a null code changes nothing.
void TDataObjectObservation::SetObservationCode(const Ref<IOCLCodedValue>& Code) {
  if (!Code) return;
  const Ref<IHL7CE>& t = data_->GetTerm();
  t->SetIdentifier(Code->GetCodeText());
  t->SetText(Code->GetConceptNameText());
  t->SetNameOfCodingSystem(Code->GetCodeSystemText());
}

}  // namespace qv
