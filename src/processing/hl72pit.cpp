#include "processing/hl72pit.h"

#include <charconv>
#include <cmath>
#include <set>

#include "config/framework_config.h"
#include "config/messaging_config.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/message_map.h"
#include "hl7types/hl7_datatype_support.h"
#include "platform/sys_exceptions.h"
#include "processing/oru_process.h"
#include "processing/pit_line_factory.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"

namespace qv {

namespace {

const std::string kRule(75, '-');

// PV1 is optional in a result, but the listing cannot do without it.
constexpr std::string_view kNoVisit =
    "No PV1 segment to address message: the PIT text needs the patient visit (PV1) of each result, whose "
    "consulting doctor (PV1-9) it is addressed to and whose VIP indicator (PV1-16) marks it confidential";

void AddLine(std::string& Buffer, std::string_view Line) {
  Buffer += Line;
  Buffer += "\r\n";
}

// The first character, whole when it is a multi-byte one.
std::string Initial(const std::string& Name) { return Name.empty() ? std::string() : Name.substr(0, CharLengthAt(Name, 0)); }

// Trims what is built so far and appends one blank and the part.
void AddPart(std::string& Name, const std::string& Part) { Name = Trim(Name) + " " + Part; }

TDateTime DateOrNow(const std::string& TS) { return HL7TSToDateTimeDef(TS, Now()); }

std::string HourMinute(TDateTime Value) { return FormatDateTimeWith("hh:nn", Value, TDateFormatSettings()); }

// The run number given, or FHS-11 of the batch (1 when it is no number),
// kept to four digits.
int RunNumberOf(int Given, const Ref<IFHS>& FHS) {
  long long n = Given;
  if (Given == -1) {
    const std::string text = FHS ? FHS->GetControl_ID() : std::string();
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    n = (ec == std::errc() && end == text.data() + text.size() && !text.empty()) ? value : 1;
  }
  return static_cast<int>((n + 10000) % 10000);
}

// The last part of a name from outside, so that the caller's folder stays
// the one it writes in; "." and ".." are no names.
std::string NamePart(const std::string& Name) {
  const size_t slash = Name.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? Name : Name.substr(slash + 1);
  return name == "." || name == ".." ? std::string() : name;
}

// FHS-9 with the extension ".PIT" in place of its own.
std::string WithPITExtension(const std::string& Name) {
  const std::string name = NamePart(Name);
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".PIT";
}

std::string CXOfType(const Ref<IPID>& PID, TCXType Type) {
  for (int i = 0, n = PID->GetInternal_IDCount(); i < n; ++i) {
    const Ref<IHL7CX> cx = PID->GetInternal_ID(i);
    if (cx && GetCXType(cx) == Type) return cx->GetIDNumber();
  }
  return {};
}

std::string YourReference(const Ref<IPID>& PID) { return PID ? CXOfType(PID, cxOtherSurgeryReference) : ""; }

std::string PatientName(const Ref<IPID>& PID) {
  const Ref<IHL7XPN> name = PID && PID->GetPatient_NameCount() > 0 ? PID->GetPatient_Name(0) : Ref<IHL7XPN>();
  return name ? name->GetFamilyName() + "," + name->GetGivenName() : ",";
}

std::string FillerNumber(const Ref<IOBR>& OBR) {
  const Ref<IHL7EI> filler = OBR->GetFiller_Order_No();
  return filler ? filler->GetEntityIdentifier() : std::string();
}

std::string LabReference(const Ref<IOBR>& OBR) {
  const Ref<IHL7OBR20QLD> values = Supports<IHL7OBR20QLD>(OBR);
  if (!values) return FillerNumber(OBR);
  for (const std::string& entry : values->GetValues())
    if (entry.starts_with("LN=")) return entry.substr(3);
  return {};
}

std::string TestName(const Ref<IOBR>& OBR) {
  const Ref<IHL7CE> test = OBR->GetUniversal_Service_ID();
  return test ? test->GetText() : std::string();
}

std::string Address(const Ref<IPID>& PID) {
  if (PID->GetPatient_AddressCount() == 0) return {};
  const Ref<IHL7XAD> a = PID->GetPatient_Address(0);
  if (!a) return {};
  const std::string text =
      Trim(a->GetStreetAddress() + ", " + a->GetCity() + " " + a->GetState() + " " + a->GetPostCode());
  return text == "," ? std::string() : text;
}

std::string HomePhone(const Ref<IPID>& PID) {
  for (int i = 0, n = PID->GetPhone_Number_HomeCount(); i < n; ++i) {
    const Ref<IHL7XTN> xtn = PID->GetPhone_Number_Home(i);
    if (!xtn || GetXTNType(xtn) != xtHomePhone) continue;
    return Trim(xtn->GetPhoneNumber()).empty() ? std::string() : xtn->GetAreaCode() + " " + xtn->GetPhoneNumber();
  }
  return {};
}

std::string Medicare(const Ref<IPID>& PID) {
  const std::string id = CXOfType(PID, cxMedicare);
  return Trim(id).empty() ? PID->GetSSN_Number() : id;
}

Ref<IHL7XCN> FirstOf(int Count, const Ref<IHL7XCN>& First) { return Count > 0 ? First : Ref<IHL7XCN>(); }

class THL72PIT : public TebInterfacedObject, public IHL72PIT {
 public:
  THL72PIT(std::string LabName, int RunNumber) : FLabName(std::move(LabName)), FRunNumber(RunNumber) {}

  void ConvertToPIT(const std::string& Text, const std::string& SurgeryCode, std::string& PITText, bool Rerun,
                    std::string& FileName) override;
  std::string ConvertPatientSection(const std::string& Text) override;

 private:
  void CollectAddressees();
  void WriteListing(std::string& Buffer);
  void WriteReport(const Ref<IORUSegments>& Segments, std::string& Buffer);
  void WriteResultLines(const Ref<IORUSegments>& Segments, std::string& Buffer);
  std::string Doctorname(const Ref<IHL7XCN>& XCN) const;
  std::string Age(const Ref<IPID>& PID, const Ref<IOBR>& OBR) const;

  Ref<IProcessORU> FProcessor;
  Ref<IFHS> FHeader;
  const std::string FFixed07 = "07";
  std::string FLabName;
  std::string FSurgeryCode;
  const std::string FFixedDate = "01/07/1996";
  TDateTime FEarliest = HL7NullDateTime;
  TDateTime FLatest = HL7NullDateTime;
  std::string FRerun;
  Ref<TXCNDecoder> FAddressees;
  TPITLineFactory FFactory;
  int FRunNumber;
  int FNameMode = 0;
};

std::string THL72PIT::Doctorname(const Ref<IHL7XCN>& XCN) const {
  Assert(static_cast<bool>(XCN), "THL72PIT.Doctorname");
  return PITDoctorName(XCN, FNameMode);
}

std::string THL72PIT::Age(const Ref<IPID>& PID, const Ref<IOBR>& OBR) const {
  const std::string birth = Trim(PID->GetDate_Of_Birth());
  const std::string report = Trim(OBR->GetResult_Status_Date());
  if (birth.empty() || report.empty()) return {};
  return PITAge(HL7TSToDateTime(birth), HL7TSToDateTime(report));
}

void THL72PIT::ConvertToPIT(const std::string& Text, const std::string& SurgeryCode, std::string& PITText, bool Rerun,
                            std::string& FileName) {
  FileName.clear();
  PITText.clear();
  FSurgeryCode = SurgeryCode;
  FRerun = Rerun ? "Rerun" : "";
  FProcessor = CreateORUProcess();
  FProcessor->LoadMessage(Text);
  if (FProcessor->MessageCount() == 0) return;
  FHeader = FProcessor->GetBatchHeader();
  const std::string fileID = FHeader->GetName_ID();
  if (!fileID.empty())
    FileName = WithPITExtension(fileID);
  else
    FileName = NamePart(FProcessor->SelectMessage(0)->GetMSH()->GetMessage_Control_ID()) + ".PIT";
  FNameMode = GetFrameworkConfig()->GetServerParameters()->GetPITDrNameDisplayMode();
  CollectAddressees();
  std::string buffer;
  buffer.reserve(Text.size() + 1024);
  WriteListing(buffer);
  PITText = std::move(buffer);
}

std::string THL72PIT::ConvertPatientSection(const std::string& Text) {
  std::string listing, fileName;
  ConvertToPIT(Text, "xxx", listing, false, fileName);
  std::string section;
  bool inside = false;
  for (size_t start = 0; start < listing.size();) {
    const size_t end = listing.find("\r\n", start);
    const size_t next = end == std::string::npos ? listing.size() : end + 2;
    const std::string_view line(listing.data() + start, next - start);
    if (!inside && line.starts_with("100")) inside = true;
    if (inside) {
      section += line;
      if (line.starts_with("390")) break;
    }
    start = next;
  }
  return section;
}

void THL72PIT::CollectAddressees() {
  FEarliest = FLatest = HL7NullDateTime;
  FAddressees = MakeRef<TXCNDecoder>();
  std::set<std::string> seen;
  for (int i = 0, n = FProcessor->MessageCount(); i < n; ++i) {
    // The map refuses a message that stops before its patient or result.
    const Ref<IORUSegments> oru = FProcessor->SelectMessage(i);
    const Ref<IOBR> obr = oru->GetOBR();
    const TDateTime t = DateOrNow(obr->GetResult_Status_Date());
    if (FEarliest == HL7NullDateTime || FEarliest > t) FEarliest = t;
    if (FLatest == HL7NullDateTime || FLatest < t) FLatest = t;
    Assert(oru->PV1Count() > 0, kNoVisit);
    const Ref<IPV1> pv1 = oru->GetPV1();
    const Ref<IHL7XCN> a = FirstOf(pv1->GetConsulting_DoctorCount(), pv1->GetConsulting_Doctor(0));
    if (!a) continue;
    const std::string id = a->GetIDNumber();
    if (id.empty() || !seen.insert(id).second) continue;
    FAddressees->SetItem(FAddressees->Count(), a);
  }
}

void THL72PIT::WriteListing(std::string& Buffer) {
  const int run = RunNumberOf(FRunNumber, FHeader);
  const std::string runText = MadPad(std::to_string(run), 4);
  const TDateTime created = DateOrNow(FHeader->GetCreation_Date());
  AddLine(Buffer, "001 " + MadPad(FLabName, 58) + " " + FFixed07 + " " + FFixedDate);
  AddLine(Buffer, "002   ");
  AddLine(Buffer, MadPad("003 Report Run Number: " + runText, 28) + "Created:   " + PITDate(created) + "     at    " +
                      PITTime(created));
  AddLine(Buffer, "004 Surgery: " + MadPad(FSurgeryCode, 5) + "  Reports: " + PITDate(FEarliest) + " " +
                      PITTime(FEarliest) + "  to  " + PITDate(FLatest) + " " + PITTime(FLatest) + "  " +
                      MadPad(FRerun, 5));
  AddLine(Buffer, "009 " + kRule);
  for (int i = 0, n = FAddressees->Count(); i < n; ++i) {
    const Ref<IHL7XCN> a = FAddressees->Item(i);
    AddLine(Buffer, "010 " + MadPad(Doctorname(a), 32) + std::string(13, ' ') + a->GetIDNumber());
  }
  AddLine(Buffer, "019 " + kRule);
  AddLine(Buffer, "020 Your Ref.   Patient Name                   Lab Ref.        Test");
  const int count = FProcessor->MessageCount();
  for (int i = 0; i < count; ++i) {
    const Ref<IORUSegments> oru = FProcessor->SelectMessage(i);
    const Ref<IPID> pid = oru->GetPID();
    const Ref<IOBR> obr = oru->GetOBR();
    AddLine(Buffer, "021 " + MadPad(YourReference(pid), 11) + " " + MadPad(PatientName(pid), 31) +
                        MadPad(LabReference(obr), 12) + "    " + TestName(obr));
  }
  AddLine(Buffer, "029 " + kRule);
  for (int i = 0; i < count; ++i) WriteReport(FProcessor->SelectMessage(i), Buffer);
  const TDateTime now = Now();
  AddLine(Buffer, MadPad("999 END OF LISTING - Run Number:", 32) + runText + "  " + PITDate(now) + "  " +
                      PITTime(now));
}

void THL72PIT::WriteReport(const Ref<IORUSegments>& Segments, std::string& Buffer) {
  const Ref<IPID> pid = Segments->GetPID();
  const Ref<IOBR> obr = Segments->GetOBR();
  const Ref<IPV1> pv1 = Segments->GetPV1();
  Assert(static_cast<bool>(pv1), kNoVisit);
  const std::string birth = pid->GetDate_Of_Birth();
  const std::string address = Address(pid);
  AddLine(Buffer, "100 Start Patient  :      " + MadPad(PatientName(pid), 32));
  AddLine(Buffer, MadPad("101", 26) + MadPad(address.empty() ? "Not supplied" : address, 53));
  AddLine(Buffer, "104                       Birthdate: " + PITDate(HL7TSToDateTime(Trim(birth))) +
                      "    Age: " + MadPad(Age(pid, obr), 4) + "   Sex: " + MadPad(pid->GetSex(), 1));
  AddLine(Buffer, "105                       Telephone: " + MadPad(HomePhone(pid), 16));
  AddLine(Buffer, "109   ");
  AddLine(Buffer, "110 Your Reference :      " + MadPad(YourReference(pid), 11));
  AddLine(Buffer, std::string("111 ") + "QV " + " Reference  :      " + FillerNumber(obr));
  AddLine(Buffer, "112 Medicare Number:      " + MadPad(Medicare(pid), 10));
  {
    const Ref<IHL7CM_OBR32_33_34_35> interpreter = obr->GetPrincipal_Result_Interpreter();
    const Ref<IHL7XCN> n = interpreter ? interpreter->GetName() : Ref<IHL7XCN>();
    std::string x, y;
    if (n && IsProviderNumber(n->GetIDNumber())) {
      x = n->GetGivenName();
      y = n->GetFamilyName();
    } else if (n) {
      x = XCNToDisplayText(n, true, true, false, false, false);
      y = n->GetIDNumber();
    }
    AddLine(Buffer, "115 Phone Enquiries:      " + MadPad(x, 32) + " " + MadPad(y, 12));
  }
  AddLine(Buffer, "119   ");
  const Ref<IHL7XCN> ordering = obr->GetOrdering_Provider(0);
  const std::string referred = Doctorname(ordering);
  if (!referred.empty()) AddLine(Buffer, "121 Referred by    :      " + MadPad(referred, 32));
  const std::string orderingID = ordering->GetIDNumber();
  for (int i = 0, n = obr->GetResult_Copies_ToCount(); i < n; ++i) {
    const Ref<IHL7XCN> copy = obr->GetResult_Copies_To(i);
    if (!copy) continue;
    const std::string id = copy->GetIDNumber();
    if (id == orderingID && id != "0000000Y") continue;
    const std::string name = Doctorname(copy);
    if (!name.empty()) AddLine(Buffer, "122 Copy to        :      " + MadPad(name, 32));
  }
  const Ref<IHL7XCN> addressee = pv1->GetConsulting_Doctor(0);
  const std::string addresseeName = Doctorname(addressee);
  if (!addresseeName.empty())
    AddLine(Buffer, "123 Addressee      :      " + MadPad(addresseeName, 32) + "  " + addressee->GetIDNumber());
  AddLine(Buffer, "129   ");
  AddLine(Buffer, "200 Start of Result:");
  {
    const Ref<IHL7CM_OBR15> source = obr->GetSpecimen_Source();
    const Ref<IHL7CE> specimen = source ? source->GetSpecimenSourceName() : Ref<IHL7CE>();
    AddLine(Buffer, "201 Specimen       :      " + (specimen ? specimen->GetText() : std::string()));
  }
  const Ref<IHL7TQ> timing = obr->GetQuantity_Timing(0);
  const std::string start = timing ? Trim(timing->GetStartDate()) : std::string();
  const TDateTime collected = DateOrNow(obr->GetObservation_Date());
  AddLine(Buffer, "203 Requested      :      " + PITDate(start.empty() ? collected : DateOrNow(start)));
  AddLine(Buffer, "204 Collected      :      " + PITDate(collected) + "  " + HourMinute(collected));
  AddLine(Buffer, "205 Name of Test   :      " + MadPad(TestName(obr), 53));
  const TDateTime reported = DateOrNow(obr->GetResult_Status_Date());
  AddLine(Buffer, "206 Reported       :      " + PITDate(reported) + "  " + HourMinute(reported));
  AddLine(Buffer, std::string("207 Confidential   :      ") + (pv1->GetVIP_Indicator() == "V1" ? "Y" : "N"));
  const std::string priority = timing ? timing->GetPriority() : std::string();
  const std::string category = priority == "S" ? "U" : priority == "R" ? "R" : "";
  if (!category.empty()) AddLine(Buffer, "208 Test Category  :      " + MadPad(category, 1));
  AddLine(Buffer, "209   ");
  const std::string normal = Trim(FFactory.NormalResult(Segments));
  if (!normal.empty()) AddLine(Buffer, "210 Normal Result  :      " + normal);
  AddLine(Buffer, "299   ");
  WriteResultLines(Segments, Buffer);
  AddLine(Buffer, "309   ");
  AddLine(Buffer, "319   ");
  AddLine(Buffer, "390 End of Report  :");
  AddLine(Buffer, "399 " + kRule);
}

void THL72PIT::WriteResultLines(const Ref<IORUSegments>& Segments, std::string& Buffer) {
  const int count = Segments->OBXCount();
  if (count == 0) return;
  Segments->SetOBXIndex(count - 1);
  const Ref<IOBX> last = Segments->GetOBX();
  if (!last || !IsPITHD(last->GetObservation_Identifier())) {
    FFactory.WriteResults(Segments, Buffer);
    return;
  }
  // The report carries its PIT display already: its result lines as they are.
  const Ref<IOBXValues> values = Supports<IOBXValues>(last);
  const Ref<IHL7FreeText> text = As<IHL7FreeText>(values ? values->GetObservationValue(0) : Ref<IInterface>());
  if (!text) throw EAssertionFailed("PIT display without formatted text");
  for (const std::string& line : SplitTextLines(text->GetFreeText()))
    if (line.starts_with("301") || line.starts_with("309") || line.starts_with("311") || line.starts_with("319"))
      AddLine(Buffer, line);
}

}  // namespace

Ref<IHL72PIT> CreatePITConverter(const std::string& LabName, int RunNumber) {
  return MakeRef<THL72PIT>(LabName, RunNumber);
}

std::string PITDoctorName(const Ref<IHL7XCN>& XCN, int Mode) {
  const std::string p = XCN->GetPrefix(), g = XCN->GetGivenName(), m = XCN->GetMiddleName(),
                    f = XCN->GetFamilyName();
  std::string name;
  switch (Mode) {
    case 1: name = p; AddPart(name, g); AddPart(name, f); break;
    case 2: name = p; AddPart(name, Initial(g)); AddPart(name, Initial(m)); AddPart(name, f); break;
    case 3: name = p; AddPart(name, Initial(g)); AddPart(name, f); break;
    case 4: name = f + ", " + p; AddPart(name, Trim(g)); AddPart(name, Trim(Initial(m))); break;
    case 5: name = f + ", " + p; AddPart(name, Trim(g)); break;
    case 6: name = f + ", " + p; AddPart(name, Trim(Initial(g))); AddPart(name, Trim(Initial(m))); break;
    case 7: name = f + ", " + p; AddPart(name, Trim(Initial(g))); break;
    default: name = p; AddPart(name, g); AddPart(name, Initial(m)); AddPart(name, f); break;
  }
  return Trim(name);
}

std::string PITAge(TDateTime Birth, TDateTime Report) {
  const double days = std::fabs(Report - Birth);
  std::string age = "Y" + std::to_string(static_cast<long long>(days / 365.25));
  if (age == "Y0") age = "M" + std::to_string(static_cast<long long>(days / 30.4375));
  if (age == "M0") age = "D" + std::to_string(static_cast<long long>(days));
  return age;
}

}  // namespace qv
