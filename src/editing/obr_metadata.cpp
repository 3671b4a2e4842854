/*
 * Reads and writes the OBR keys that do not map to one plain field. IsSpecial selects them by the
 * whole key; GetSpecial then finds the branch by the path, mostly, and wraps texts in a simple
 * data type, while SetSpecial covers the few keys that can be written. The display texts are
 * computed afresh on each read from the segment, the model's OBR or the staff cache, so nothing
 * here has to be kept in step after a write.
 */
#include "editing/obr_metadata.h"

#include <array>

#include "editing/hl7_field_link.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "platform/locale_dates.h"

namespace qv {

namespace {

// Every key from the request date on is special, and two before it.
constexpr std::array<const char*, 17> kSpecial = {
    "dtHL7ST:Priorty",
    "dtHL7TS:Requested_Date_Backward_Compatable_Only",
    "dtHL7TS:Request_Date",
    "dtHL7XCN:Principle_Result_Interpeter_Name",
    "dtHL7XCN:Ordering_Provider",
    "dtDisplay:Display_Ordering_Provider",
    "dtDisplay:Display_Ordering_Provider_Address",
    "dtDisplay:Display_Copy_Doctors",
    "dtDisplay:Principle_Result_Interpreter",
    "dtDisplay:Display_Ordering_Salut",
    "dtDisplay:Display_Observation_Date",
    "dtDisplay:Display_Observation_Date_Plus2",
    "dtDisplay:Display_Observation_Date_Plus4",
    "dtDisplay:Display_Observation_Date_Plus7",
    "dtDisplay:Display_Observation_Date_Plus14",
    "dtHL7XCN:Principle_Result_Interpeter_With_ID",
    "dtDisplay:Result_Status_Date_As_Date"};

// A null provider gives an empty text. The salutation is the only choice left to the callers, so
// the display keys with and without it cannot differ in anything else.
std::string DisplayName(const Ref<IHL7XCN>& xcn, bool salutation) {
  if (!xcn) return {};
  return XCNToDisplayText(xcn, false, false, salutation, true, false);
}

// The user's long date where the program has the Qt layer to give it; the
// fixed long pattern with the locale's names otherwise.
std::string LongDate(const std::string& ts) {
  // An empty date stays empty. A date that cannot be read, or a locale layer that answers with an
  // empty text, falls through to the fixed pattern at the end.
  if (ts.empty()) return {};
  const TDateTime date = HL7DateToDateTime(ts);
  if (date != HL7NullDateTime) {
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    std::string text = LocaleLongDate(year, month, day);
    if (!text.empty()) return text;
  }
  return FormatHL7Date(ts, "dddddd");
}

// The observation date some days on; empty when there is no readable date.
std::string ShiftedDate(const std::string& ts, int days) {
  if (ts.empty()) return {};
  const TDateTime date = HL7DateToDateTime(ts);
  if (date == HL7NullDateTime) return {};
  // Adding to a TDateTime counts whole days, so month ends and leap years come out right: 20240228
  // with 2 days gives 20240301. The cut to eight characters keeps year, month and day and drops
  // any time of day before the text is formatted.
  return LongDate(DateToHL7DT(date + days).substr(0, 8));
}

// Null when the segment has no interpreter. DisplayName turns that into an empty text, and the two
// interpreter keys pass the null on.
Ref<IHL7XCN> Interpreter(const Ref<IOBR>& obr) {
  Ref<IHL7CM_OBR32_33_34_35> interpreter = obr->GetPrincipal_Result_Interpreter();
  return interpreter ? interpreter->GetName() : nullptr;
}

}  // namespace

// Compares the type name as well as the path, so a key with the same path under another type name
// is not special. A key added to the list also needs a branch in GetSpecial, or it reads as null.
bool TOBRMetaData::IsSpecial(const std::string& key) const {
  for (const char* special : kSpecial)
    if (*special && SameText(key, special)) return true;
  return false;
}

void TOBRMetaData::GetSpecial(const std::string& key, const Ref<IInterface>& segment, Ref<IInterface>& value) {
  const Ref<IOBR> obr = As<IOBR>(segment);
  auto text = [&](const std::string& t) { value = MakeRef<TSimpleHL7DataType>(t); };
  const std::string path = key.substr(key.find(':') + 1);
  if (SameText(path, "Priorty")) return text(obr->GetQuantity_Timing(0)->GetPriority());
  if (SameText(path, "Requested_Date_Backward_Compatable_Only")) return text(obr->GetRequested_Date());
  if (SameText(path, "Request_Date")) {
    // The start date of the first quantity/timing wins and the older field only fills in for an
    // empty one. With an empty start date and a requested date of 20240105, the answer is
    // 20240105.
    const std::string start = obr->GetQuantity_Timing(0)->GetStartDate();
    return text(start.empty() ? obr->GetRequested_Date() : start);
  }
  // Both keys read the same provider, but SetSpecial accepts only the first, which makes the one
  // with the identifier read-only.
  if (SameText(path, "Principle_Result_Interpeter_Name") || SameText(path, "Principle_Result_Interpeter_With_ID")) {
    value = Interpreter(obr);
    return;
  }
  if (SameText(key, "dtHL7XCN:Ordering_Provider")) {
    value = obr->GetOrdering_Provider(0);
    return;
  }
  if (SameText(path, "Display_Ordering_Provider")) return text(DisplayName(obr->GetOrdering_Provider(0), false));
  if (SameText(path, "Display_Ordering_Salut")) return text(DisplayName(obr->GetOrdering_Provider(0), true));
  if (SameText(path, "Display_Ordering_Provider_Address"))
    return text(ProviderAddressText(obr->GetOrdering_Provider(0)));
  if (SameText(path, "Display_Copy_Doctors")) return text(CopyDoctorsText());
  if (SameText(path, "Principle_Result_Interpreter")) return text(DisplayName(Interpreter(obr), false));
  if (SameText(path, "Display_Observation_Date")) return text(LongDate(obr->GetObservation_Date()));
  if (SameText(path, "Result_Status_Date_As_Date")) return text(LongDate(obr->GetResult_Status_Date()));
  // The path is rebuilt for each number of days and compared whole: 7 gives
  // "Display_Observation_Date_Plus7". A new interval must be added both here and in the list of
  // special keys.
  for (int days : {2, 4, 7, 14})
    if (SameText(path, "Display_Observation_Date_Plus" + std::to_string(days)))
      return text(ShiftedDate(obr->GetObservation_Date(), days));
  value = nullptr;
}

// Reports no dependent fields to the caller. Keys without a branch are ignored without an error.
void TOBRMetaData::SetSpecial(const std::string& key, const Ref<IInterface>& segment, const Ref<IInterface>& value,
                              THL7Dependants&) {
  const Ref<IOBR> obr = As<IOBR>(segment);
  const std::string path = key.substr(key.find(':') + 1);
  // False means no value was given, and the field is then left alone. An empty text is still a
  // value and is written, which is how a field gets cleared.
  auto textOf = [&](std::string& t) {
    if (!value) return false;
    t = As<IHL7SimpleTypes>(value)->GetSimpleTypeValue();
    return true;
  };
  std::string t;
  if (SameText(path, "Priorty")) {
    if (textOf(t)) obr->GetQuantity_Timing(0)->SetPriority(t);
  } else if (SameText(path, "Requested_Date_Backward_Compatable_Only")) {
    if (textOf(t)) obr->SetRequested_Date(t);
  } else if (SameText(path, "Request_Date")) {
    if (textOf(t)) {
      // Both places are written, because a read prefers the start date; setting only the requested
      // date would leave an older start date showing.
      obr->GetQuantity_Timing(0)->SetStartDate(t);
      obr->SetRequested_Date(t);
    }
  } else if (SameText(path, "Principle_Result_Interpeter_Name")) {
    const Ref<IHL7XCN> xcn = As<IHL7XCN>(value);
    // The name is stored only when the segment supplies an interpreter object to hold it;
    // otherwise the write has no effect.
    if (Ref<IHL7CM_OBR32_33_34_35> interpreter = obr->GetPrincipal_Result_Interpreter())
      interpreter->SetName(xcn);
  } else if (SameText(key, "dtHL7XCN:Ordering_Provider")) {
    const Ref<IHL7XCN> xcn = As<IHL7XCN>(value);
    obr->SetOrdering_Provider(0, xcn);
  }
  // The display keys and the interpreter with identifier take nothing.
}

std::string TOBRMetaData::CopyDoctorsText() {
  // Uses the model's OBR, since this method is public and takes no segment; without one the text
  // is empty.
  const Ref<IOBR> obr = Model().GetOBR();
  std::string result;
  if (!obr) return result;
  const std::string ordering = obr->GetOrdering_Provider(0)->GetIDNumber();
  for (int i = 0, n = obr->GetResult_Copies_ToCount(); i < n; ++i) {
    const Ref<IHL7XCN> doctor = obr->GetResult_Copies_To(i);
    // The identifiers are compared exactly, case included. The ordering provider is left out
    // however often it is listed, while another doctor listed twice gets two lines.
    if (doctor->GetIDNumber() != ordering) result += "cc: " + DisplayName(doctor, false) + "\r\n";
  }
  return result;
}

std::string TOBRMetaData::ProviderAddressText(const Ref<IHL7XCN>& provider) {
  if (!IsCompleteXCN(provider)) return {};
  std::string result = DisplayName(provider, false) + "\r\n";
  // The name line is already in the result, so a provider without a staff record still gives that
  // one line.
  if (Ref<ISTF> staff = FindStaffSegment(provider->GetIDNumber()))
    if (Ref<IHL7XAD> address = staff->GetOffice_Home_Address_List()->ItemOfType(static_cast<TXADType>(1)))
      result += XADToMultiLineText(address);
  return result;
}

}  // namespace qv
