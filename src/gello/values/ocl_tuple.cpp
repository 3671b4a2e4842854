#include "gello/values/ocl_tuple.h"

#include "gello/values/ocl_string.h"
#include "platform/text_case.h"

namespace qv {

namespace {
const TGelloStartupStep tupleStep(12, [](const Ref<IGelloRegistry>& r) { GelloTupleType = TOCLTuple::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLTuple> tupleInterface;
}  // namespace

const IGelloValueClass& TOCLTuple::Class() {
  static const TGelloValueClassOf<TOCLTuple> cls("TOCLTuple");
  return cls;
}

Ref<IGelloType> TOCLTuple::RegisterType(const Ref<IGelloRegistry>& registry) {
  return registry->RegisterType("Tuple", gkTuple, GelloAnyType, &Class(), IOCLTuple::IID);
}

std::string TOCLTuple::AsString() {
  std::string s = "Tuple{";
  for (int32_t i = 0; i < parts_.Count(); ++i) {
    if (i > 0) s += ", ";
    s += parts_.GetName(i) + "=" + As<IOCLAny>(parts_.GetItem(i))->AsString();
  }
  return s + "}";
}

void TOCLTuple::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  WriteJSONNested(encoder, name, [this](TJSONEncoder& object) {
    object.BeginObject();
    for (int32_t i = 0; i < parts_.Count(); ++i) As<IOCLAny>(parts_.GetItem(i))->WriteJSON(object, parts_.GetName(i));
    object.EndObject();
  });
}

Ref<IOCLAny> TOCLTuple::GetPropertyValue(const Ref<IGelloProperty>& property) { return FindPart(property->GetName()); }

void TOCLTuple::SetPropertyValue(const Ref<IGelloProperty>& property, const Ref<IOCLAny>& value) {
  SetPart(property->GetName(), value);
}

void TOCLTuple::AddPart(const std::string& name, const Ref<IOCLAny>& value) { parts_.Add(name, value); }

Ref<IOCLString> TOCLTuple::PartName(int32_t index) { return NewOCLString(parts_.GetName(index)); }

Ref<IOCLAny> TOCLTuple::GetPart(const std::string& name) {
  Ref<IInterface> v = parts_.Find(name);
  return v ? As<IOCLAny>(v) : Ref<IOCLAny>();
}

void TOCLTuple::SetPart(const std::string& name, const Ref<IOCLAny>& value) {
  const int32_t i = parts_.IndexOf(name);
  if (i >= 0) parts_.SetItem(i, name, value);
  else AddPart(name, value);
}

}  // namespace qv
