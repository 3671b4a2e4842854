/*
 * Offers the HD value to GELLO through one property table: PropertyTable describes the text
 * fields, RegisterType publishes them on the type "HD", and the startup step keeps that type in
 * GelloHDType.
 */
#include "gello/bindings/ocl_hd_value.h"

#include "platform/class_registry.h"

namespace qv {

namespace {

const TGelloStartupStep hdStep(54, [](const Ref<IGelloRegistry>& r) { GelloHDType = THDValue::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLHD> hdInterface;
const TClassRegistration<THDValue> hdClass("THDValue");

}  // namespace

const IGelloValueClass& THDValue::Class() {
  static const TGelloValueClassOf<THDValue> cls("THDValue");
  return cls;
}

const TPropertyTable& THDValue::PropertyTable() {
  // Built on the first call and shared by all values afterwards. The readers are the const Text
  // methods, which return a reference where the interface's Get methods return a copy.
  static const TPropertyTable t = TPropertyTableBuilder<THDValue>()
                                      .Str("NameSpaceID", &THDValue::NameSpaceIDText, &THDValue::SetNameSpaceID)
                                      .Str("UniversalID", &THDValue::UniversalIDText, &THDValue::SetUniversalID)
                                      .Str("UniversalIDType", &THDValue::UniversalIDTypeText,
                                           &THDValue::SetUniversalIDType)
                                      .Build();
  return t;
}

Ref<IGelloType> THDValue::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("HD", gkPlain, GelloAnyType, &Class(), IOCLHD::IID);
  t->SetClassName("THDValue");
  // The properties come from the table, so a row added there needs no change here.
  RegisterPublishedProperties(registry, t, PropertyTable(), "THDValue");
  return t;
}

}  // namespace qv
