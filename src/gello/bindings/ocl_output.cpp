/*
 * Makes two types known to GELLO: Provider, a set of identifier strings, and Output, with a text
 * and three send methods. Start-up steps call the two RegisterType methods, which fill the member
 * tables with the adapter functions. When an expression uses a member, its adapter casts the
 * receiver and arguments and calls the matching interface method. Provider has to be registered
 * before Output, because SendHL7 looks it up as its parameter type.
 */
#include "gello/bindings/ocl_output.h"

#include "platform/class_registry.h"

namespace qv {

namespace {

Ref<IOCLProvider> ProviderOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLProvider>(v); }
Ref<IOCLOutput> OutputOf(const Ref<IOCLAny>& v) { return GelloCast<IOCLOutput>(v); }

// One getter and one setter per identifier part.
#define QV_PROVIDER_PART(Part)                                                             \
  Ref<IOCLAny> Part##P(const Ref<IOCLAny>& s) { return ProviderOf(s)->Get##Part(); }       \
  void Set##Part##P(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {                        \
    ProviderOf(s)->Set##Part(GelloCast<IOCLString>(v));                                    \
  }
// This line defines IDNumberP, which calls GetIDNumber, and SetIDNumberP, which casts the value to
// a string and calls SetIDNumber. A new part needs a line here, the Get and Set pair on
// IOCLProvider and an AddProperty call in TOCLProvider::RegisterType.
QV_PROVIDER_PART(IDNumber)
QV_PROVIDER_PART(SourceTable)
QV_PROVIDER_PART(AssigningAuthority)
QV_PROVIDER_PART(NametypeCode)
QV_PROVIDER_PART(IdentifierCheckDigit)
QV_PROVIDER_PART(CheckDigitSchemeCode)
QV_PROVIDER_PART(IdentifierTypeCode)
QV_PROVIDER_PART(AssigningFacility)
#undef QV_PROVIDER_PART

Ref<IOCLAny> SendEmailM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  // Item 0 is the address and item 1 the subject, the order in which RegisterType declares them.
  return OutputOf(s)->SendEmail(GelloCast<IOCLString>(a->GetItem(0)), GelloCast<IOCLString>(a->GetItem(1)));
}
Ref<IOCLAny> SendHL7M(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return OutputOf(s)->SendHL7(GelloCast<IOCLProvider>(a->GetItem(0)));
}
Ref<IOCLAny> SendSMSM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return OutputOf(s)->SendSMS(GelloCast<IOCLString>(a->GetItem(0)));
}
Ref<IOCLAny> TextP(const Ref<IOCLAny>& s) { return OutputOf(s)->GetText(); }
void SetTextP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { OutputOf(s)->SetText(GelloCast<IOCLString>(v)); }

const TGelloStartupStep providerStep(46, [](const Ref<IGelloRegistry>& r) { TOCLProvider::RegisterType(r); });
const TGelloStartupStep outputStep(47, [](const Ref<IGelloRegistry>& r) { TOCLOutput::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLProvider> providerInterface;
const TGelloInterfaceRegistration<IOCLOutput> outputInterface;
const TClassRegistration<TOCLProvider> providerClass("TOCLProvider");
const TClassRegistration<TOCLOutput> outputClass("TOCLOutput");

}  // namespace

const IGelloValueClass& TOCLProvider::Class() {
  // Built on the first call and kept for the rest of the run, so the pointer RegisterType hands to
  // the registry stays valid.
  static const TGelloValueClassOf<TOCLProvider> cls("TOCLProvider");
  return cls;
}

Ref<IGelloType> TOCLProvider::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Provider", gkPlain, GelloAnyType, &Class(), IOCLProvider::IID);
  t->SetClassName("TOCLProvider");
  // The quoted name is what an expression writes. A getter paired with another part's setter would
  // still compile, as the parts share the same signatures.
  t->AddProperty("IDNumber", GelloStringType, IDNumberP, SetIDNumberP);
  t->AddProperty("SourceTable", GelloStringType, SourceTableP, SetSourceTableP);
  t->AddProperty("AssigningAuthority", GelloStringType, AssigningAuthorityP, SetAssigningAuthorityP);
  t->AddProperty("NametypeCode", GelloStringType, NametypeCodeP, SetNametypeCodeP);
  t->AddProperty("IdentifierCheckDigit", GelloStringType, IdentifierCheckDigitP, SetIdentifierCheckDigitP);
  t->AddProperty("CheckDigitSchemeCode", GelloStringType, CheckDigitSchemeCodeP, SetCheckDigitSchemeCodeP);
  t->AddProperty("IdentifierTypeCode", GelloStringType, IdentifierTypeCodeP, SetIdentifierTypeCodeP);
  t->AddProperty("AssigningFacility", GelloStringType, AssigningFacilityP, SetAssigningFacilityP);
  return t;
}

const IGelloValueClass& TOCLOutput::Class() {
  static const TGelloValueClassOf<TOCLOutput> cls("TOCLOutput");
  return cls;
}

Ref<IGelloType> TOCLOutput::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("Output", gkPlain, GelloAnyType, &Class(), IOCLOutput::IID);
  t->SetClassName("TOCLOutput");
  t->AddMethod("SendEmail", {"EmailAddress", "SubjectLine"}, {GelloStringType, GelloStringType}, GelloBooleanType,
               SendEmailM);
  t->AddMethod("SendHL7", {"Doctor"}, {registry->FindType("Provider")}, GelloBooleanType, SendHL7M);
  t->AddMethod("SendSMS", {"PhoneNumber"}, {GelloStringType}, GelloBooleanType, SendSMSM);
  // Text has a getter and a setter, so an expression can read and assign it; the send methods have
  // no parameter for it.
  t->AddProperty("Text", GelloStringType, TextP, SetTextP);
  return t;
}

}  // namespace qv
