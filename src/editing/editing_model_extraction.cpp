// The model's side of report text extraction: what the extractors found is
// written into the model's empty fields, and the patient and providers are
// looked up.
#include "config/framework_config.h"
#include "editing/editing_model.h"
#include "editing/report_extraction.h"
#include "framework/thread_report.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Texts this long are not described in the log, only their exception.
constexpr size_t kLoggedTextLimit = 100000;

// The log names the failure and the text's size, never the report's words.
void LogExtractionFailure(const char* what, const std::string& text, const std::exception& e) {
  if (text.size() < kLoggedTextLimit)
    ThreadLogMessage(2, "Report extraction",
                     std::string(what) + " (text of " + std::to_string(text.size()) + " characters)");
  ThreadLogException(e);
}

// Cache entries that yield no provider are dropped, so PracticeDoctor can read the ID of each
// entry without a nil test.
std::vector<Ref<IHL7XCN>> PracticeDoctors() {
  std::vector<Ref<IHL7XCN>> doctors;
  for (const std::string& text : GetSTFCache()->PracticeDoctors())
    if (Ref<IHL7XCN> xcn = XCNFromText(text)) doctors.push_back(xcn);
  return doctors;
}

// The ID must match exactly, case included; nil means the ID is not a practice doctor's, which
// ExtractProviders uses as a yes/no test.
Ref<IHL7XCN> PracticeDoctor(const std::vector<Ref<IHL7XCN>>& practice, const std::string& id) {
  for (const Ref<IHL7XCN>& xcn : practice)
    if (xcn->GetIDNumber() == id) return xcn;
  return {};
}

}  // namespace

// An exception is logged and goes no further, but fields written before it keep their new values.
// Load is not called here.
void THL7EditingModel::ExtractPatient() {
  const std::string text = GetOBXText();
  if (text.empty()) return;
  try {
    Ref<TPIDExtractGeneric> extractor = MakeRef<TPIDExtractGeneric>();
    extractor->Extract(text);
    Ref<IPID> found = extractor->GetPID();
    Ref<IHL7XPN> name = found->GetPatient_Name(0);
    const std::string family = Trim(name->GetFamilyName()), given = Trim(name->GetGivenName());
    const std::string middle = Trim(name->GetMiddleName()), prefix = Trim(name->GetPrefix());
    const std::string birth = found->GetDate_Of_Birth();
    const std::string reference = Trim(found->GetInternal_ID(0)->GetIDNumber());
    // Both names are required, and the test comes before the first write: a text giving only a
    // family name leaves the PID as it was.
    if (family.empty() || given.empty()) return;
    Ref<IPID> pid = GetPID();
    Ref<IHL7XPN> mine = pid->GetPatient_Name(0);
    mine->SetFamilyName(family);
    mine->SetGivenName(given);
    mine->SetMiddleName(middle);
    mine->SetPrefix(prefix);
    // Without a reference in the text the patient's first identifier is left alone; with one, it
    // is replaced by an identifier of the other-surgery kind.
    if (!reference.empty()) {
      Ref<TSpecificCX> id = MakeRef<TSpecificCX>(cxOtherSurgeryReference);
      id->SetIDNumber(reference);
      id->SetAssigningAuthority(GetFrameworkConfig()->GetGeneralConfig()->GetPIDEntityIdentifierHD());
      CopyCX(id, pid->GetInternal_ID(0));
    }
    pid->SetDate_Of_Birth(birth);
    // The lookup comes last, so the PID already holds the extracted details if an answer arrives
    // before Find returns.
    if (PatientLookup) PatientFinder().Find(family, given, birth);
  } catch (const std::exception& e) {
    LogExtractionFailure("Error extracting demographics", text, e);
  }
}

void THL7EditingModel::OnHaveFoundPatient(const Ref<IPID>& found) {
  if (!found) return;
  Ref<IPID> pid = GetPID();
  CopyXAD(found->GetPatient_Address(0), pid->GetPatient_Address(0));
  CopyCX(found->GetInternal_ID_List()->ItemOfType(cxMedicare), pid->GetInternal_ID(0));
  // The SSN number is only a fallback, so this must follow the Medicare copy: it is used when the
  // first identifier still has no number.
  if (!found->GetSSN_Number().empty() && pid->GetInternal_ID(0)->GetIDNumber().empty())
    pid->GetInternal_ID(0)->SetIDNumber(found->GetSSN_Number());
  pid->SetDate_Of_Birth(found->GetDate_Of_Birth());
  // A sex already entered is kept, unlike the date of birth above, which the found patient's
  // replaces.
  if (pid->GetSex().empty()) pid->SetSex(found->GetSex());
  Load();
}

// The address found at position i overwrites the patient's address at i: two found addresses write
// positions 0 and 1, and later ones stay.
void THL7EditingModel::ExtractAddresses() {
  const std::string text = GetOBXText();
  if (text.empty()) return;
  try {
    Ref<TXADExtract> extractor = MakeRef<TXADExtract>();
    extractor->Extract(text);
    Ref<IPID> pid = GetPID();
    // Only the addresses: a letter's "Tel:" would land in whatever kind of
    // phone the patient's list holds at that position.
    for (int32_t i = 0; i < extractor->GetCount(); ++i) CopyXAD(extractor->GetXAD(i), pid->GetPatient_Address(i));
  } catch (const std::exception& e) {
    LogExtractionFailure("Error extracting address", text, e);
  }
}

// Shares the IDs found in the text among three roles, each filled only if the OBR has no valid
// entry for it. With A and C outside the practice, B inside, and the OBR empty, the IDs A, B, C
// make A the ordering provider, B the interpreter and C a copy recipient. B is copied at once from
// the practice list, while A and C are looked up and reach the OBR through OnHaveFoundProvider.
void THL7EditingModel::ExtractProviders(bool synchronous) {
  try {
    // Cleared before the text is read, so IDs of an earlier extraction cannot be matched even when
    // this text has none.
    extractedProviders_.clear();
    Ref<TXCNExtract> extractor = MakeRef<TXCNExtract>();
    extractor->Extract(GetOBXText());
    const std::vector<std::string> ids = extractor->GetIDList();
    if (ids.empty()) return;
    const std::vector<Ref<IHL7XCN>> practice = PracticeDoctors();
    auto inPractice = [&](const std::string& id) { return static_cast<bool>(PracticeDoctor(practice, id)); };
    Ref<IOBR> obr = GetOBR();
    std::string ordering;
    if (!IsValidXCN(obr->GetOrdering_Provider(0))) {
      for (const std::string& id : ids)
        if (!inPractice(id)) {
          ordering = id;
          // Recorded before the lookup starts, because OnHaveFoundProvider compares the answer
          // with the front of this list and may run before FindProvider returns.
          extractedProviders_.push_back(id);
          ProviderFinder().FindProvider(id, !synchronous);
          break;
        }
    }
    Ref<IHL7XCN> interpreter = obr->GetPrincipal_Result_Interpreter()->GetName();
    if (!IsValidXCN(interpreter)) {
      for (const std::string& id : ids)
        if (Ref<IHL7XCN> doctor = PracticeDoctor(practice, id)) {
          CopyXCN(doctor, interpreter);
          break;
        }
    }
    bool anyCopy = false;
    // One valid copy recipient is enough to suppress all copy lookups, so an existing list is not
    // added to.
    for (int i = 0; i < obr->GetResult_Copies_ToCount(); ++i) anyCopy |= IsValidXCN(obr->GetResult_Copies_To(i));
    if (!anyCopy) {
      for (const std::string& id : ids) {
        if (inPractice(id) || SameText(id, ordering)) continue;
        // An ID that occurs twice in the text is looked up once, which avoids a duplicate
        // recipient.
        if (std::find(extractedProviders_.begin(), extractedProviders_.end(), id) != extractedProviders_.end())
          continue;
        extractedProviders_.push_back(id);
        ProviderFinder().FindProvider(id, !synchronous);
      }
    }
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
}

void THL7EditingModel::OnHaveFoundProvider(const Ref<IHL7XCN>& found) {
  if (!found || found->GetIDNumber().empty()) return;
  Ref<IOBR> obr = GetOBR();
  if (extractedProviders_.empty() || found->GetIDNumber() != extractedProviders_.front()) {
    // The count is the index just past the last recipient, so with two present the found provider
    // goes to index 2 and none is overwritten.
    CopyXCN(found, obr->GetResult_Copies_To(obr->GetResult_Copies_ToCount()));
    Load();
  } else if (!IsValidXCN(obr->GetOrdering_Provider(0))) {
    CopyXCN(found, obr->GetOrdering_Provider(0));
    Load();
  }
}

}  // namespace qv
