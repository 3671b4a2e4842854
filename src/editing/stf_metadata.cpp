/*
 * Serves the staff fields that are not plain rows: the practice address, items picked by kind from
 * a repeating list, and titled read-only texts. IsSpecial claims a key if the address path or one
 * of the two tables knows it, and GetSpecial and SetSpecial then look the path up again. A titled
 * path is first turned into its source path, so titled and untitled texts are both read through
 * kComponents.
 */
#include "editing/stf_metadata.h"

#include "editing/hl7_field_link.h"
#include "editing/item_components.h"

namespace qv {

namespace {

const char* const kPracticeAddress = "Practice_Address";

template <TXTNType Kind>
constexpr auto Telecom = TypedItem<ISTF, &ISTF::GetPhone_List, Kind>;
template <TCXType Kind>
constexpr auto Identifier = TypedItem<ISTF, &ISTF::GetStaff_ID_Code_List, Kind>;

// Several rows can share one item and differ only in the component: "Phone_Work" and
// "Phone_Work_Area_Code" both use the work phone. The address row gives no list name, so its
// writes add no dependant.
const TComponentRow<ISTF> kComponents[] = {
    {"Practice_Address.", [](const Ref<ISTF>& stf) -> Ref<IInterface> { return stf->GetOffice_Home_Address(0); },
     "IHL7XAD", ""},
    {"Quorvane_ID", Identifier<cxQuorvane>, "IHL7CX", "IDNumber", "Staff_ID_Code_List"},
    {"Australian_Provider_No", Identifier<cxProviderNumber>, "IHL7CX", "IDNumber", "Staff_ID_Code_List"},
    {"Phone_Work", Telecom<xtWorkPhone>, "IHL7XTN", "PhoneNumber", "Phone_List"},
    {"Phone_Mobile", Telecom<xtWorkMobile>, "IHL7XTN", "PhoneNumber", "Phone_List"},
    {"Beeper", Telecom<xtBeeper>, "IHL7XTN", "PhoneNumber", "Phone_List"},
    {"Email_Address", Telecom<xtEMail>, "IHL7XTN", "EmailAddress", "Phone_List"},
    {"Fax_Number", Telecom<xtWorkFax>, "IHL7XTN", "PhoneNumber", "Phone_List"},
    {"Phone_Work_Area_Code", Telecom<xtWorkPhone>, "IHL7XTN", "AreaCode", "Phone_List"},
    {"Fax_Number_Area_Code", Telecom<xtWorkFax>, "IHL7XTN", "AreaCode", "Phone_List"},
};

// Read-only: the title and the text of a component row.
struct TTitledRow {
  const char* Path;
  const char* Title;
  const char* Source;
};

// Each Source has to be a path in kComponents, because GetSpecial uses the row it finds there
// without a test.
const TTitledRow kTitled[] = {
    {"Titled_Phone_Work", "Work Phone:", "Phone_Work"},
    {"Titled_Phone_Mobile", "Work Mobile:", "Phone_Mobile"},
    {"Titled_Beeper", "Beeper:", "Beeper"},
    {"Titled_Email_Address", "EMail:", "Email_Address"},
    {"Titled_Fax_Number", "Fax:", "Fax_Number"},
};

const TTitledRow* FindTitled(std::string_view path) {
  for (const TTitledRow& row : kTitled)
    if (SameText(path, row.Path)) return &row;
  return nullptr;
}

}  // namespace

bool TSTFMetaData::IsSpecial(const std::string& key) const {
  const std::string path = KeyPath(key);
  std::string component;
  return SameText(path, kPracticeAddress) || FindComponentRow(kComponents, path, component) || FindTitled(path);
}

void TSTFMetaData::GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  const Ref<ISTF> stf = As<ISTF>(segment);
  std::string path = KeyPath(key), title, component;
  if (SameText(path, kPracticeAddress)) {
    value = stf->GetOffice_Home_Address(0);
    return;
  }
  // "Titled_Phone_Work" becomes the title "Work Phone:" and the path "Phone_Work"; for other paths
  // the title stays empty.
  if (const TTitledRow* titled = FindTitled(path)) {
    title = titled->Title;
    path = titled->Source;
  }
  const TComponentRow<ISTF>* row = FindComponentRow(kComponents, path, component);
  value = MakeRef<TSimpleHL7DataType>(ComponentText(row->Item(stf), row->Interface, component), title);
}

void TSTFMetaData::SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants& dependants) {
  const Ref<ISTF> stf = As<ISTF>(segment);
  const std::string path = KeyPath(key);
  std::string component, text;
  if (SameText(path, kPracticeAddress)) {
    const Ref<IHL7XAD> address = As<IHL7XAD>(value);
    stf->SetOffice_Home_Address(0, address);
  } else if (const TComponentRow<ISTF>* row = FindComponentRow(kComponents, path, component)) {
    // The value is read before the item is fetched, since fetching can append an item to the
    // record; a value that yields no text thus adds none.
    if (!ValueText(value, text)) return;
    SetComponentText(row->Item(stf), row->Interface, component, text);
    if (row->Dependant) dependants.insert(row->Dependant);
  }
  // The titled rows take nothing.
}

}  // namespace qv
