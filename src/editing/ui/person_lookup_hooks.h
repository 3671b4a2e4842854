// The look-ups of people that the name and provider editors open: the staff
// directory, the doctors already stored, the patients, and a facility's
// routing record. The directories install the real ones with the setters;
// until then (or after an empty hook is set) each finds nothing and answers
// false, so the editors change nothing.
//
//   SetStaffLookupHook([](const TStaffLookupRequest& r, std::vector<Ref<ISTF>>& chosen) {...});
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"

namespace qv {

// How a staff look-up is opened.
struct TStaffLookupRequest {
  std::string SearchText;
  int SearchKind = 0;
  bool MultiSelect = false;
  bool ShowInactiveCheckbox = false;
  // Search the central staff server rather than the local one.
  bool UseCentralStaffServer = false;
};

// True with the chosen staff records (at least one) on OK.
using TStaffLookupHook = std::function<bool(const TStaffLookupRequest& request, std::vector<Ref<ISTF>>& chosen)>;
void SetStaffLookupHook(TStaffLookupHook hook);
TStaffLookupHook GetStaffLookupHook();

// The staff record editor on a new record; true with the record on OK.
using TStaffAddHook = std::function<bool(Ref<ISTF>& created)>;
void SetStaffAddHook(TStaffAddHook hook);
TStaffAddHook GetStaffAddHook();

// The doctors already stored; true with the chosen doctor as a new XCN.
using TDoctorLookupHook = std::function<bool(Ref<IHL7XCN>& chosen)>;
void SetDoctorLookupHook(TDoctorLookupHook hook);
TDoctorLookupHook GetDoctorLookupHook();

// The patient look-up with a search text and a match mode ("Partial");
// true with the chosen patient's PID.
using TPatientLookupHook =
    std::function<bool(const std::string& searchText, const std::string& matchMode, Ref<IPID>& chosen)>;
void SetPatientLookupHook(TPatientLookupHook hook);
TPatientLookupHook GetPatientLookupHook();

// A facility's routing record; nil when there is none.
using TRoutingRecordHook = std::function<Ref<IZDL>(const Ref<IHL7HD>& facility)>;
void SetRoutingRecordHook(TRoutingRecordHook hook);
TRoutingRecordHook GetRoutingRecordHook();

}  // namespace qv
