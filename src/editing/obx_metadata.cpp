#include "editing/obx_metadata.h"

#include <stdexcept>

#include "editing/hl7_field_link.h"
#include "editing/item_components.h"
#include "hl7types/hl7_datatype_support.h"

namespace qv {

namespace {

const char* const kFreeText = "dtHL7FT:Freetext_value";
const char* const kAbnormalFlag = "dtHL7ST:Abnormal_Flags";
const char* const kSuffix = "dtHL7ST:ObservationIDSuffix";

std::string FreeText(const Ref<IOBX>& obx) {
  // Exact: "ft" or "FT " is no free text.
  const std::string type = obx->GetValue_Type();
  if (type != "FT" && type != "ST") return "Unsupported OBX Type: " + type;
  const Ref<IInterface> first = As<IOBXValues>(obx)->GetObservationValue(0);
  if (const Ref<IHL7FreeText> text = Supports<IHL7FreeText>(first)) return text->GetFreeText();
  return As<IHL7SimpleTypes>(first)->GetSimpleTypeValue();
}

}  // namespace

bool TOBXMetaData::IsSpecial(const std::string& key) const {
  return SameText(key, kFreeText) || SameText(key, kAbnormalFlag) || SameText(key, kSuffix);
}

void TOBXMetaData::GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  const Ref<IOBX> obx = As<IOBX>(segment);
  if (SameText(key, kFreeText))
    value = MakeRef<TSimpleHL7DataType>(FreeText(obx));
  else if (SameText(key, kSuffix))
    value = MakeRef<TSimpleHL7DataType>(As<IOBXSuffix>(obx)->GetObservationIDSuffix());
  else
    value = MakeRef<TSimpleHL7DataType>(obx->GetAbnormal_Flags(0));
}

void TOBXMetaData::SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants&) {
  const Ref<IOBX> obx = As<IOBX>(segment);
  if (SameText(key, kFreeText)) {
    // The segment serves an empty value type by its null value, which would
    // drop the text without a word; a free text needs a type to go in.
    const std::string type = obx->GetValue_Type();
    if (type.empty()) throw std::runtime_error("Unknown OBX datatype: " + type);
    // The value type's wrapper reads the value as it can.
    As<IOBXValues>(obx)->SetObservationValue(0, value);
    return;
  }
  std::string text;
  if (!ValueText(value, text)) return;
  if (SameText(key, kSuffix))
    As<IOBXSuffix>(obx)->SetObservationIDSuffix(text);
  else
    obx->SetAbnormal_Flags(0, text);
}

}  // namespace qv
