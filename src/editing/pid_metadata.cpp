/*
 * Serves the patient keys that need more than a plain field: display texts, single components of a
 * name, address, phone or identifier, and a few whole objects. The constructor collects them by
 * their ordinal in the key table, and IsSpecial looks them up there. GetSpecial searches the
 * display rows, then the component rows, then the remaining paths by name; SetSpecial first turns
 * away the read-only ordinals and then uses the same component rows. Because typed items may be
 * appended when they are fetched, even a read can add a repetition to the segment.
 */
#include "editing/pid_metadata.h"

#include "editing/ehr_record.h"
#include "editing/hl7_field_link.h"
#include "editing/item_components.h"
#include "framework/app_identity.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"

namespace qv {

namespace {

// Both limits are ordinals in the key table, so inserting or removing a row ahead of them means
// changing them too. Ordinal 67 is still a plain row, 68 to 94 are handled here for reading and
// writing, and from 95 on a write is ignored.
constexpr int32_t kFirstOwn = 68;       // the legal name
constexpr int32_t kFirstReadOnly = 95;  // the legal name's display text
// The application server shows the past history; no other program does.
constexpr TApplicationKind kApplicationServer = 5;

Ref<IHL7XPN> LegalName(const Ref<IPID>& pid) { return pid->GetPatient_Name_List()->ItemOfType(xpnLegal); }
// A current, permanent or home address, else the first, else a new current.
Ref<IHL7XAD> HomeAddress(const Ref<IPID>& pid) { return pid->GetPatient_Address_List()->ItemOfType(xadCurrent); }

// Each of these three templates gives a plain function for one list and one kind, which is what
// the Item column of a component row holds.
template <TXTNType Kind>
constexpr auto HomePhone = TypedItem<IPID, &IPID::GetPhone_Number_Home_List, Kind>;
template <TXTNType Kind>
constexpr auto BusinessPhone = TypedItem<IPID, &IPID::GetPhone_Number_Business_List, Kind>;
template <TCXType Kind>
constexpr auto Identifier = TypedItem<IPID, &IPID::GetInternal_ID_List, Kind>;

// The two paths ending in a dot match by prefix: "Home_Address.City" picks the address row with
// "City" as the component. The others must match whole, so "Phone_Home" does not catch
// "Phone_Home_AreaCode" and their order is free. The name row works on the first patient name,
// whereas the key without the dot reads the legal name.
const TComponentRow<IPID> kComponents[] = {
    {"Patients_Legal_Name.", [](const Ref<IPID>& pid) -> Ref<IInterface> { return pid->GetPatient_Name(0); }, "IHL7XPN",
     ""},
    {"Home_Address.", [](const Ref<IPID>& pid) -> Ref<IInterface> { return HomeAddress(pid); }, "IHL7XAD", ""},
    {"Phone_Home_AreaCode", HomePhone<xtHomePhone>, "IHL7XTN", "AreaCode"},
    {"Phone_Home", HomePhone<xtHomePhone>, "IHL7XTN", "PhoneNumber"},
    {"Phone_Mobile", HomePhone<xtHomeMobile>, "IHL7XTN", "PhoneNumber"},
    {"Email_Address", HomePhone<xtEMail>, "IHL7XTN", "EmailAddress"},
    {"Phone_Work_AreaCode", BusinessPhone<xtWorkPhone>, "IHL7XTN", "AreaCode"},
    {"Phone_Work", BusinessPhone<xtWorkPhone>, "IHL7XTN", "PhoneNumber"},
    {"Medicare_Number", Identifier<cxMedicare>, "IHL7CX", "IDNumber"},
    {"Veterans_DVA_Number", Identifier<cxDVA>, "IHL7CX", "IDNumber"},
    {"Primary_Alias.GivenName", TypedItem<IPID, &IPID::GetPatient_Alias_List, xpnAlias>, "IHL7XPN", "GivenName"},
};

// The path must be one that kComponents knows, because the row is used without a test. Callers
// pass fixed paths from that table, so the titled display rows show the same item as the editable
// key.
std::string Component(const Ref<IPID>& pid, std::string_view path) {
  std::string component;
  const TComponentRow<IPID>* row = FindComponentRow(kComponents, path, component);
  return ComponentText(row->Item(pid), row->Interface, component);
}

std::string DisplayDOB(const Ref<IPID>& pid) { return FormatHL7Date(pid->GetDate_Of_Birth(), "d?m?yyyy"); }

std::string Sex(const Ref<IPID>& pid, const char* male, const char* female) {
  std::string word;
  TSegmentMetadata::SexText(pid->GetSex(), male, word, female);
  return word;
}

// The texts of the display rows, titled rows by their title.
struct TDisplayRow {
  const char* Path;
  // Handed to the data type as a separate argument and not joined to the text, so the text stays
  // the bare value; empty for rows without a title.
  const char* Title;
  std::string (*Text)(const Ref<IPID>& pid);
};

const TDisplayRow kDisplays[] = {
    {"Patients_Legal_Name.DisplayOnly", "", [](const Ref<IPID>& pid) { return XPNToDisplayText(LegalName(pid)); }},
    {"Display_DOB", "", DisplayDOB},
    {"Display_Patientname", "", [](const Ref<IPID>& pid) { return XPNToDisplayText(pid->GetPatient_Name(0)); }},
    {"Display_Address", "", [](const Ref<IPID>& pid) { return XADToDisplayText(HomeAddress(pid), false); }},
    {"Display_Address_Label", "",
     [](const Ref<IPID>& pid) {
       // The name takes the first line and the address lines follow, each part formatted by its
       // own routine.
       return XPNToDisplayText(pid->GetPatient_Name(0)) + "\r\n" + XADToMultiLineText(HomeAddress(pid));
     }},
    {"He_or_She", "", [](const Ref<IPID>& pid) { return Sex(pid, "he", "she"); }},
    {"Titled_Nationality", "Nationality :", [](const Ref<IPID>& pid) { return pid->GetNationality()->GetText(); }},
    {"Titled_Primary_Language",
     "Primary Language :", [](const Ref<IPID>& pid) { return pid->GetPrimary_Language()->GetText(); }},
    {"Titled_Gender", "Gender :", [](const Ref<IPID>& pid) { return Sex(pid, "Male", "Female"); }},
    {"Titled_Medicare_No", "Medicare :", [](const Ref<IPID>& pid) { return Component(pid, "Medicare_Number"); }},
    // Named for the social security number, it shows the pension number.
    {"Titled_Social_Security_No", "Pension :",
     [](const Ref<IPID>& pid) { return pid->GetInternal_ID_List()->ItemOfType(cxPension)->GetIDNumber(); }},
    {"Titled_DVA_No", "DVA :", [](const Ref<IPID>& pid) { return Component(pid, "Veterans_DVA_Number"); }},
    {"Titled_DOB", "Date Of Birth :", DisplayDOB},
    {"Titled_Home_Phone", "Home Phone :", [](const Ref<IPID>& pid) { return Component(pid, "Phone_Home"); }},
    {"Titled_Mobile_Phone", "Mobile Phone :", [](const Ref<IPID>& pid) { return Component(pid, "Phone_Mobile"); }},
    {"Titled_Email", "Email :", [](const Ref<IPID>& pid) { return Component(pid, "Email_Address"); }},
    {"Titled_Work_Phone", "Work Phone :", [](const Ref<IPID>& pid) { return Component(pid, "Phone_Work"); }},
};

// Either source naming the application server is enough, the running program or the registrar. The
// table is still null for another program, or when the record supplies none, and a new one is then
// returned in its place.
Ref<ITextTable> PastHistory(THL7EditingModelBase& model) {
  Ref<ITextTable> table;
  if (RunningApplicationKind() == kApplicationServer || ApplicationKindFromRegistrar() == kApplicationServer)
    GetEHRObject(model)->PastHistoryTable(table);
  return table ? table : NewTextTable();
}

}  // namespace

TPIDMetaData::TPIDMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "PID") {
  // Special keys are chosen by position and not by name, so a row added at or after the first own
  // ordinal lands in GetSpecial without further change. Unless it gets a branch there, it reads as
  // the whole identifier list.
  for (const auto& [key, ordinal] : GetKeys())
    if (ordinal >= kFirstOwn) own_[key] = ordinal;
  // The filter over the identifiers that the list-filter row names.
  std::string filter;
  ListFilter()->Setup("Internal_ID_List", dtHL7CX, filter, "UserDefinedID");
}

bool TPIDMetaData::IsSpecial(const std::string& key) const { return own_.count(key) > 0; }

void TPIDMetaData::GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  const Ref<IPID> pid = As<IPID>(segment);
  const std::string path = KeyPath(key);
  // The display rows have to come before the component rows. "Patients_Legal_Name.DisplayOnly"
  // also begins with "Patients_Legal_Name.", so the component search would take it for a component
  // called "DisplayOnly".
  for (const TDisplayRow& row : kDisplays)
    if (SameText(path, row.Path)) {
      value = MakeRef<TSimpleHL7DataType>(row.Text(pid), row.Title);
      return;
    }
  std::string component;
  if (const TComponentRow<IPID>* row = FindComponentRow(kComponents, path, component))
    value = MakeRef<TSimpleHL7DataType>(ComponentText(row->Item(pid), row->Interface, component));
  else if (SameText(path, "Patients_Legal_Name"))
    value = LegalName(pid);
  else if (SameText(path, "Home_Address"))
    value = HomeAddress(pid);
  else if (SameText(path, "Citizenship_List"))
    value = pid->GetCitizenship_List();
  else if (SameText(path, "Past_History"))
    value = PastHistory(Model());
  else  // the list filter: the caller picks the entry out of the whole list
    value = pid->GetInternal_ID_List();
}

void TPIDMetaData::SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants&) {
  // This test must stay ahead of the component search for the same reason: a write to the legal
  // name's display text would otherwise reach the name row. The lookup throws for a key that
  // IsSpecial does not accept.
  if (own_.at(key) >= kFirstReadOnly) return;
  const Ref<IPID> pid = As<IPID>(segment);
  const std::string path = KeyPath(key);
  std::string component, text;
  if (const TComponentRow<IPID>* row = FindComponentRow(kComponents, path, component)) {
    // With no value the item is not even fetched, so a write without a value does not append an
    // empty phone or identifier to the segment.
    if (ValueText(value, text)) SetComponentText(row->Item(pid), row->Interface, component, text);
  } else if (SameText(path, "Patients_Legal_Name")) {
    // Read as the legal name, written as the first name.
    const Ref<IHL7XPN> name = As<IHL7XPN>(value);
    pid->SetPatient_Name(0, name);
  } else {
    // Takes every writable key that no branch above has claimed and expects an address. A new
    // writable key therefore needs its own branch ahead of this one.
    const Ref<IHL7XAD> address = As<IHL7XAD>(value);
    // Stored under the same kind that HomeAddress asks for, so the next read looks for the address
    // where this write put it.
    pid->GetPatient_Address_List()->AssignOfType(xadCurrent, address);
  }
}

}  // namespace qv
