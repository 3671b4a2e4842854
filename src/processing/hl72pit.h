// The PIT report text of an HL7 v2 result text (ORU^R01 messages, alone or
// in an FHS/BHS batch): a listing whose lines each begin with a three-digit
// code, a header with the run number, the addressees and one line per
// report, then one report block per message and a closing line. Every line
// ends with CR LF.
//
//   Ref<IHL72PIT> pit = CreatePITConverter("Central Lab", -1);  // run number from FHS-11
//   std::string text, file;
//   pit->ConvertToPIT(oru, "S01", text, false, file);          // file: FHS-9 as .PIT
#pragma once

#include <memory>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"
#include "util/date_time.h"

namespace qv {

class IHL72PIT : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8A65F638-6C67-4738-929D-2DF2B86DAD42}"};
  // A text without messages gives an empty listing and file name. A message
  // without PV1, or one that does not fit ORU_R01, fails the conversion.
  virtual void ConvertToPIT(const std::string& Text, const std::string& SurgeryCode, std::string& PITText,
                            bool Rerun, std::string& FileName) = 0;
  // Lines 100 to 390 of the listing: the patient and results of the first
  // report.
  virtual std::string ConvertPatientSection(const std::string& Text) = 0;
};

// RunNumber -1 takes the run number from the batch header's FHS-11.
Ref<IHL72PIT> CreatePITConverter(const std::string& LabName, int RunNumber);

// A provider's name in one of the PIT name modes (SERVER/
// PIT_DR_NAME_DISPLAY_MODE): 0 (and any mode outside 1 to 7) "Dr John A
// Smith", 1 "Dr John Smith", 2 "Dr J A Smith", 3 "Dr J Smith", 4 "Smith, Dr
// John A", 5 "Smith, Dr John", 6 "Smith, Dr J A", 7 "Smith, Dr J".
std::string PITDoctorName(const Ref<IHL7XCN>& XCN, int Mode);

// The age text of the report: "Y" years, else "M" months, else "D" days.
std::string PITAge(TDateTime Birth, TDateTime Report);

}  // namespace qv
