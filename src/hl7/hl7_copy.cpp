// The copy routines written by hand: those whose rule is no plain field
// by field copy (the tables name them "byhand"), the list copies, and the
// hooks the generated segment copies call.
#include "hl7/hl7_copy.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_copy_lists.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_services.h"
#include "hl7/hl7_values.h"

namespace qv {

void CopyQIP(const Ref<IHL7QIP>& Source, const Ref<IHL7QIP>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetFieldName(Source->GetFieldName());
  Dest->SetValueList(Source->GetValueList());
}


void ClearHD(const Ref<IHL7HD>& HD) {
  if (!HD) RaiseHL7Assertion(__FILE__, __LINE__);
  HD->SetNameSpaceID({});
  HD->SetUniversalID({});
  HD->SetUniversalIDType({});
}

void CopyHDToInterface(const Ref<IHL7HD>& Source, const Ref<IInterface>& Dest) {
  CopyHD(Source, As<IHL7HD>(Dest));
}

void CopyCM_ORC8(const Ref<IHL7CM_ORC8>& Source, const Ref<IHL7CM_ORC8>& Dest) {
  // IHL7CM_ORC8 converts to the type shared with OBR-29, so one routine serves both.
  CopyCM_ORC8_OBR29(Source, Dest);
}

void CopyPRD_ID(const Ref<IHL7PRD_ID>& Source, const Ref<IHL7PRD_ID>& Dest) {
  // Unlike most routines here, a missing Dest is an assertion failure and not a quiet return; a
  // missing Source empties all three components.
  if (!Dest) RaiseHL7Assertion(__FILE__, __LINE__);
  if (Source) {
    Dest->SetIDNumber(Source->GetIDNumber());
    Dest->SetOtherQualifyingInfo(Source->GetOtherQualifyingInfo());
    Dest->SetTypeOfIDNumber(Source->GetTypeOfIDNumber());
  } else {
    Dest->SetIDNumber({});
    Dest->SetOtherQualifyingInfo({});
    Dest->SetTypeOfIDNumber({});
  }
}

void CopyCM(const Ref<IHL7CM>& Source, const Ref<IHL7CM>& Dest) {
  if (!Source || !Dest) return;
  // Dest is not emptied first. With 2 items in Source and 5 in Dest, items 2 to 4 of Dest keep
  // their old values.
  for (int i = 0, n = Source->Count(); i < n; ++i) Dest->SetItem(i, Source->GetItem(i));
}

void CopyMA(const Ref<IHL7MA>& Source, const Ref<IHL7MA>& Dest) {
  if (!Source || !Dest) return;
  // Removes samples beyond Source's count. Source and Dest must be different objects, because the
  // count is read after this.
  Dest->Clear();
  for (int i = 0, n = Source->Count(); i < n; ++i) Dest->SetSample(i, Source->GetSample(i));
}

void CopyNA(const Ref<IHL7NA>& Source, const Ref<IHL7NA>& Dest) { CopyMA(Source, Dest); }

// A missing Source switches the flag off. Dest is used untested, so the caller must supply one.
void CopySMAFlag(const Ref<IHL7SMA>& Source, const Ref<IHL7SMA>& Dest) { Dest->SetFlag(Source && Source->IsFlagSet()); }

void CopySMAValues(const Ref<IHL7SMA>& Source, const Ref<IHL7SMA>& Dest) {
  // Done before Source is tested, so a missing Source leaves Dest without values.
  Dest->Clear();
  if (!Source) return;
  for (int i = 0, n = Source->ValueCount(); i < n; ++i) Dest->SetValue(i, Source->GetValue(i));
}

namespace {
// The provider-number authority, whose source table, point of care and
// location type are not carried over into result interpreters.
constexpr std::string_view kProviderAuthority = "AUSHICPR";
}  // namespace

void CopyCM_OBR32_33_34_35(const Ref<IHL7CM_OBR32_33_34_35>& Source, const Ref<IHL7CM_OBR32_33_34_35>& Dest) {
  if (!Source || !Dest) return;
  Ref<IHL7XCN> from = Source->GetName();
  Ref<IHL7XCN> to = Dest->GetName();
  // The name is copied only when both sides have one; the dates and location below are copied
  // regardless.
  if (from && to) {
    to->SetIDNumber(from->GetIDNumber());
    to->SetFamilyName(from->GetFamilyName());
    to->SetGivenName(from->GetGivenName());
    to->SetMiddleName(from->GetMiddleName());
    to->SetSuffix(from->GetSuffix());
    to->SetPrefix(from->GetPrefix());
    to->SetDegree(from->GetDegree());
    // A skipped value is not blanked: when Source holds the provider authority, Dest keeps
    // whatever source table it had. The point of care and location type below follow the same
    // rule.
    if (std::string table = from->GetSourceTable(); table != kProviderAuthority) to->SetSourceTable(table);
    Ref<IHL7HD> fromAuthority = from->GetAssigningAuthority();
    Ref<IHL7HD> toAuthority = to->GetAssigningAuthority();
    // Only the namespace ID is carried over; Dest's universal ID and its type stay as they were.
    if (fromAuthority && toAuthority) toAuthority->SetNameSpaceID(fromAuthority->GetNameSpaceID());
  }
  Dest->SetStartDate(Source->GetStartDate());
  Dest->SetEndDate(Source->GetEndDate());
  if (std::string point = Source->GetPointOfCare(); point != kProviderAuthority) Dest->SetPointOfCare(point);
  Dest->SetRoom(Source->GetRoom());
  Dest->SetBed(Source->GetBed());
  Dest->SetFacility(Source->GetFacility());
  Dest->SetLocationStatus(Source->GetLocationStatus());
  if (std::string type = Source->GetPatientLocationType(); type != kProviderAuthority) Dest->SetPatientLocationType(type);
  Dest->SetBuilding(Source->GetBuilding());
  Dest->SetFloor(Source->GetFloor());
}

// ---------------------------------------------------------------- lists

Ref<IHL7CX> detail::DetachedCopyOfCX(const Ref<IHL7CX>& Source) {
  // The scratch object stands outside any list, so the copy survives deletion of the item it was
  // made from.
  Ref<IHL7CX> copy = MakeRef<detail::TScratchCX>();
  CopyCX(Source, copy);
  return copy;
}

void CopyStringList(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest) {
  // Without the second test, copying a list onto itself would delete and rebuild it for nothing.
  if (!Dest || Source == Dest) return;
  // The texts are read in full before anything is deleted. The test above only catches the same
  // object, so this also covers a Source that is another view of Dest's data.
  std::vector<std::string> texts;
  if (Source)
    for (int i = 0, n = Source->Count(); i < n; ++i) texts.push_back(Source->Get(i));
  // Deleting from the end keeps the remaining indexes valid: three items go as 2, 1, 0. Counting
  // upwards, item 1 would slide to 0 and be missed.
  for (int i = Dest->Count() - 1; i >= 0; --i) Dest->Delete(i);
  // The list is empty by now, so each Set writes one past the current end and relies on the list
  // growing by that item.
  for (size_t i = 0; i < texts.size(); ++i) Dest->Set(static_cast<int>(i), texts[i]);
}

void CopyStringListA(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest) {
  CopyStringList(Source, Dest);
}

// ---------------------------------------------------------------- segment hooks

namespace {

bool HasContent(const Ref<IHL7HD>& HD) {
  return HD && !(HD->GetNameSpaceID().empty() && HD->GetUniversalID().empty() && HD->GetUniversalIDType().empty());
}

bool HasContent(const Ref<IHL7CX>& CX) {
  // An identifier with no number still has content if its assigning authority or facility has any
  // component filled.
  return CX && !(CX->GetIDNumber().empty() && CX->GetCheckDigit().empty() && CX->GetCheckDigitSchemeCode().empty() &&
                 CX->GetIdentifierTypeCode().empty() && !HasContent(CX->GetAssigningAuthority()) &&
                 !HasContent(CX->GetAssigningFacility()));
}

}  // namespace

void CopyPIDIdentifiers(const Ref<IPID>& Source, const Ref<IPID>& Dest) {
  // Every identifier of Source is gathered into Dest's internal list. They
  // are taken aside first: Source may be Dest itself.
  std::vector<Ref<IHL7CX>> ids;
  auto keep = [&ids](const Ref<IHL7CX>& id) {
    // A copy is kept, not the reference, because the item may belong to the list emptied below.
    ids.push_back(detail::DetachedCopyOfCX(id));
  };
  // The order of gathering fixes the positions in Dest: 2 internal, 1 alternate and a filled
  // external identifier end up as 0 and 1, 2, and 3. Empty internal and alternate entries are
  // kept; only the external one is tested.
  for (int i = 0, n = Source->GetInternal_IDCount(); i < n; ++i) keep(Source->GetInternal_ID(i));
  for (int i = 0, n = Source->GetAlternate_IDCount(); i < n; ++i) keep(Source->GetAlternate_ID(i));
  // An absent external identifier would only add an empty repetition.
  if (Ref<IHL7CX> external = Source->GetExternal_ID(); HasContent(external)) keep(external);
  Ref<IHL7CXList> internal = Dest->GetInternal_ID_List();
  // Without this, a Dest with more identifiers than were gathered would keep its surplus at the
  // end.
  for (int i = internal->Count() - 1; i >= 0; --i) internal->Delete(i);
  for (size_t i = 0; i < ids.size(); ++i) Dest->SetInternal_ID(static_cast<int>(i), ids[i]);
  // A missing Source makes the list copy just empty Dest. When Source is Dest, the alternates
  // would otherwise stand in both lists.
  CopyCXList(nullptr, Dest->GetAlternate_ID_List());
}

void CopyOBXFirstValue(const Ref<IOBX>& Source, const Ref<IOBX>& Dest) {
  const int values = Source->GetObservation_ValueCount();
  if (values > 1) HL7Log(2, "", "Multiple OBX Values Warning");
  // The value as an object of its type keeps its components (a CE's code,
  // text and system); the text accessor gives the first component only.
  Ref<IOBXValues> from = Supports<IOBXValues>(Source), to = Supports<IOBXValues>(Dest);
  if (values > 0 && from && to) {
    // A value that yields no object falls through to the text copy below.
    if (Ref<IInterface> value = from->GetObservationValue(0)) {
      to->SetObservationValue(0, value);
      return;
    }
  }
  // With no value in Source an empty text is written, so Dest's former first value does not
  // survive.
  Dest->SetObservation_Value(0, values > 0 ? Source->GetObservation_Value(0) : std::string());
}

void CopyOBXSuffix(const Ref<IOBX>& Source, const Ref<IOBX>& Dest) {
  Ref<IOBXSuffix> from = Supports<IOBXSuffix>(Source);
  Ref<IOBXSuffix> to = Supports<IOBXSuffix>(Dest);
  // If either side lacks the interface, Dest's suffix is left unchanged.
  if (from && to) to->SetObservationIDSuffix(from->GetObservationIDSuffix());
}

void CopyRDTColumns(const Ref<IRDT>& Source, const Ref<IRDT>& Dest) {
  // Columns of Dest beyond Source's count stay: with 3 against 5, columns 3 and 4 are untouched.
  for (int i = 0, n = Source->ColumnCount(); i < n; ++i) Dest->SetColumnValue(i, Source->GetColumnValue(i));
}

void RaiseUnsuitableSegmentSource(std::string_view InterfaceName, bool Strict) {
  const std::string name(InterfaceName);
  // This must throw on every path: HL7AssignSegment goes straight on to the copy after calling it
  // for a Source without the interface. "IORC" with Strict gives "Source should support IORC";
  // "IPID" without it gives "No IPID interface".
  throw std::runtime_error(Strict ? "Source should support " + name : "No " + name + " interface");
}

}  // namespace qv
