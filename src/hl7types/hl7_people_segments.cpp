// The person views of the provider (PRD) and staff (STF) segments.
//
// A PRD is itself a person: its XCN operations read and write the first
// provider name and the first provider identifier as they stand. An STF
// builds a free-standing person on request from its provider identifiers
// and its name.
#include "hl7/hl7_copy.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {

namespace {

const std::string kUPIN = "UPIN";
// The provider-number authority, preferred among a staff member's numbers.
const std::string kProviderAuthority = "AUSHICPR";
// The placeholder provider number and the namespace of a local identifier.
const std::string kNoProviderNumber = "0000000Y";
const std::string kLocalNamespace = "L";

}  // namespace

// ---- THL7PRD as IHL7XCN

std::string THL7PRD::GetFamilyName() { return GetProvider_Name(0)->GetFamilyName(); }
void THL7PRD::SetFamilyName(const std::string& Value) { GetProvider_Name(0)->SetFamilyName(Value); }
std::string THL7PRD::GetGivenName() { return GetProvider_Name(0)->GetGivenName(); }
void THL7PRD::SetGivenName(const std::string& Value) { GetProvider_Name(0)->SetGivenName(Value); }
std::string THL7PRD::GetMiddleName() { return GetProvider_Name(0)->GetMiddleName(); }
void THL7PRD::SetMiddleName(const std::string& Value) { GetProvider_Name(0)->SetMiddleName(Value); }
std::string THL7PRD::GetSuffix() { return GetProvider_Name(0)->GetSuffix(); }
void THL7PRD::SetSuffix(const std::string& Value) { GetProvider_Name(0)->SetSuffix(Value); }
std::string THL7PRD::GetPrefix() { return GetProvider_Name(0)->GetPrefix(); }
void THL7PRD::SetPrefix(const std::string& Value) { GetProvider_Name(0)->SetPrefix(Value); }
std::string THL7PRD::GetDegree() { return GetProvider_Name(0)->GetDegree(); }
void THL7PRD::SetDegree(const std::string& Value) { GetProvider_Name(0)->SetDegree(Value); }

std::string THL7PRD::GetIDNumber() { return GetProvider_Identifiers(0)->GetIDNumber(); }
void THL7PRD::SetIDNumber(const std::string& Value) { GetProvider_Identifiers(0)->SetIDNumber(Value); }

std::string THL7PRD::GetIdentifierTypeCode() { return IsProviderNumber(GetIDNumber()) ? kUPIN : std::string(); }
void THL7PRD::SetIdentifierTypeCode(const std::string&) {}

// A copy: changing the HD handed out leaves the segment alone.
Ref<IHL7HD> THL7PRD::GetAssigningAuthority() {
  Ref<TDefaultHD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(GetProvider_Identifiers(0)->GetOtherQualifyingInfo());
  return hd;
}

void THL7PRD::SetAssigningAuthority(const Ref<IHL7HD>& Value) {
  GetProvider_Identifiers(0)->SetOtherQualifyingInfo(Value ? Value->GetNameSpaceID() : std::string());
}

Ref<IHL7HD> THL7PRD::GetAssigningFacility() { return MakeRef<TDefaultHD>(); }
void THL7PRD::SetAssigningFacility(const Ref<IHL7HD>&) {}

// A provider record carries none of these.
std::string THL7PRD::GetSourceTable() { return {}; }
void THL7PRD::SetSourceTable(const std::string&) {}
std::string THL7PRD::GetNameTypeCode() { return {}; }
void THL7PRD::SetNameTypeCode(const std::string&) {}
std::string THL7PRD::GetIdentifierCheckDigit() { return {}; }
void THL7PRD::SetIdentifierCheckDigit(const std::string&) {}
std::string THL7PRD::GetCheckDigitSchemeCode() { return {}; }
void THL7PRD::SetCheckDigitSchemeCode(const std::string&) {}

// ---- THL7STF as a person

Ref<IHL7XCN> THL7STF::MakeXCN() {
  Ref<TDefaultXCN> view = MakeRef<TDefaultXCN>();
  // The first accepted number under the provider-number authority, else
  // the last accepted one; long identifiers count only when no number
  // passes the provider-number check.
  auto pass = [&](bool (*Accepts)(const std::string&)) {
    bool found = false;
    for (int i = 0, n = GetStaff_ID_CodeCount(); i < n; ++i) {
      Ref<IHL7CX> item = GetStaff_ID_Code(i);
      const std::string id = item->GetIDNumber();
      if (!Accepts(id)) continue;
      CopyHD(item->GetAssigningAuthority(), view->GetAssigningAuthority());
      view->SetIDNumber(id);
      view->SetIdentifierTypeCode(kUPIN);
      found = true;
      if (view->GetAssigningAuthority()->GetNameSpaceID() == kProviderAuthority) break;
    }
    return found;
  };
  if (!pass([](const std::string& id) { return IsProviderNumber(id); }) &&
      !pass([](const std::string& id) { return IsValidLongProviderNumber(id, false); })) {
    view->SetIDNumber(kNoProviderNumber);
    view->GetAssigningAuthority()->SetNameSpaceID(kLocalNamespace);
  }
  Ref<IHL7XPN> name = GetStaff_Name();
  view->SetNameTypeCode(name->GetNameTypeCode());
  view->SetFamilyName(name->GetFamilyName());
  view->SetGivenName(name->GetGivenName());
  view->SetMiddleName(name->GetMiddleName());
  view->SetSuffix(name->GetSuffix());
  view->SetPrefix(name->GetPrefix());
  view->SetDegree(name->GetDegree());
  return view;
}

}  // namespace qv
