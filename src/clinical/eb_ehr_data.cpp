/*
 * Holds a patient's clinical record as a model fed by messages, and turns its past-history
 * archetype into a summary table. PastHistoryTable drives the flow: it retrieves a missing
 * history, offers the editing form if there is still none and creation is allowed, sends what was
 * entered, then reads the sections into rows. Retrieval is repeated until it succeeds once, and
 * starts afresh when the patient changes. The form is a function installed from outside and shared
 * under a lock.
 */
#include "clinical/eb_ehr_data.h"

#include <mutex>

#include "editing/hl7_result_builder.h"
#include "gello/values/ocl_number.h"
#include "hl7/hl7_combo.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "messaging/common_server.h"
#include "messaging/hl7_request_jobs.h"
#include "util/exceptions.h"

namespace qv {

namespace {

// The job tag a history retrieval carries; nobody is notified of it here.
constexpr int32_t kRetrieveHistoryTag = 2;
// The name the program's own copy of the history archetype joins the library under.
constexpr const char* kEmbeddedSource = "Embedded";

std::mutex g_editorLock;
TPastHistoryEditor g_editor;

// Returns a copy, so the lock is not held while the form is open.
TPastHistoryEditor Editor() {
  std::lock_guard<std::mutex> guard(g_editorLock);
  return g_editor;
}

// An observation can be absent in two ways, as a null reference or as a null value; both count as
// not found.
bool Found(const Ref<IOCLObservation>& obs) { return obs && !obs->IsNull(); }

std::string StringOf(const Ref<IOCLObservation>& obs) {
  if (!Found(obs)) return {};
  Ref<IOCLString> value = obs->GetValueAsString();
  return value && !value->IsNull() ? value->GetValue() : std::string();
}

// The key a record follows its patient by.
bool SamePatient(const Ref<IPID>& a, const Ref<IPID>& b) {
  // Only the first name entry is compared, and exactly: a different spelling or letter case makes
  // it another patient.
  return a->GetPatient_Name(0)->GetFamilyName() == b->GetPatient_Name(0)->GetFamilyName() &&
         a->GetPatient_Name(0)->GetGivenName() == b->GetPatient_Name(0)->GetGivenName() &&
         a->GetDate_Of_Birth() == b->GetDate_Of_Birth();
}

}  // namespace

// An edit already under way keeps the copy it took. An empty function makes EditPastHistory throw.
void SetPastHistoryEditor(TPastHistoryEditor editor) {
  std::lock_guard<std::mutex> guard(g_editorLock);
  g_editor = std::move(editor);
}

Ref<TEHRData> TEHRData::CreateFromMessage(const std::string& text, const std::string& second) {
  Ref<TEHRData> record = MakeRef<TEHRData>();
  // The messages given are taken as the whole record, so RetrieveHistory will not ask the server.
  record->retrieved_ = true;
  record->emr_ = TOCLModel::CreateFromMessage(text);
  if (!second.empty()) record->emr_->AddMessageText(second);
  return record;
}

// The model is built from message text, so a minimal message of MSH and PID is composed to carry
// the patient.
Ref<TEHRData> TEHRData::CreateForPatient(const Ref<IPID>& pid) {
  THL7ComboBase scratch;
  scratch.AddSegment("MSH");
  CopyPID(pid, As<IPID>(scratch.AddSegment("PID")));
  Ref<TEHRData> record = CreateFromMessage(scratch.GetMessageText(), "");
  CopyPID(pid, record->GetEMR()->GetPatient()->GetPID());
  // CreateFromMessage set this to true, but no history has been asked for yet.
  record->retrieved_ = false;
  return record;
}

// Creates an empty model on first use, so callers may use the result without a null check.
Ref<IOCLModel> TEHRData::GetEMR() {
  if (!emr_) emr_ = MakeRef<TOCLModel>();
  return emr_;
}

bool TEHRData::HasHistory() { return Found(GetEMR()->FindArchetype(kPatientHistoryArchetype)); }

void TEHRData::RetrieveHistory() {
  if (retrieved_) return;
  auto job = MakeRef<TRetrievePatientHistory>(kRetrieveHistoryTag, GetEMR()->GetPatient()->GetPID());
  try {
    // A job that reports failure leaves retrieved_ false as well, so the next call tries again.
    if (!job->Execute()) return;
  } catch (const std::exception& e) {
    // The table is then built from what the Model holds; the next caller asks again.
    MessagingFramework()->GetLog()->LogException(e);
    return;
  }
  GetEMR()->AddMessageText(job->GetResponse());
  // Set only once the reply is in the model. An error while adding it passes to the caller and
  // leaves the flag false.
  retrieved_ = true;
}

// The library is asked before the store, and a stored document is added to the library, so later
// calls find it there. Never returns null: it throws instead.
Ref<IArchetypeCollection> FindPastHistoryArchetype(IQvADLManager& library, IArchetypeFinder& store) {
  if (Ref<IArchetypeCollection> found = library.FindByID(kPatientHistoryArchetype)) return found;
  std::string text;
  Ref<IArchetypeCollection> found;
  if (store.FindArchetype(kPatientHistoryArchetype, text)) {
    library.AddCollectionFromXML(text, kEmbeddedSource, true);
    found = library.FindByID(kPatientHistoryArchetype);
  }
  // A store document that does not hold the archetype is as good as none.
  if (!found)
    throw EHL7FailedMethod("Archetype \"" + std::string(kPatientHistoryArchetype) + "\" is not available");
  return found;
}

// False means the form was not accepted; text and edited_ are then unchanged. The result goes into
// the model but is not sent, which is left to the caller through SaveEditedMessage.
bool TEHRData::EditPastHistory(std::string& text) {
  Ref<TArchetypedEditingParams> params = MakeRef<TArchetypedEditingParams>();
  params->SetEMR(Ref<IInterface>(GetEMR().get()));
  // Off: a new history's form hides the archetype headers as an existing one's does.
  params->SetFlag(false);
  Ref<IHL7CE> report = MakeRef<TDefaultCE>();
  report->SetIdentifier("417662000");
  report->SetText("Past Medical History");
  report->SetNameOfCodingSystem("SNOMED-CT");
  params->SetReportType(report);
  // Has to come before the lookup below, or a history held only on the server would open as a new
  // one.
  RetrieveHistory();
  params->SetArchetypes(FindPastHistoryArchetype(*GetArchetypeManager(), *CreateArchetypeFinder()));
  params->GetLines().push_back(kPatientHistoryArchetype);
  const Ref<IOCLObservation> existing = GetEMR()->FindArchetype(kPatientHistoryArchetype);
  if (Found(existing)) params->GetValues()->Append(existing);
  const TPastHistoryEditor editor = Editor();
  if (!editor) throw EHL7FailedMethod("The past history form is not available");
  if (!editor(params, Found(existing))) return false;
  const std::string edited = params->GetMessage()->GetMessageText();
  GetEMR()->AddMessageText(edited);
  text = edited;
  edited_ = true;
  return true;
}

void TEHRData::SaveEditedMessage(const std::string& text) {
  THL7Combo combo;
  combo.SetMessageText(text);
  combo.SetSyncMessage(true);
  std::string reply;
  combo.SendTo(mtORU_W, "DEFAULT", reply);
  // The reply is read into an object of its own, so that CheckReply judges the answer and not the
  // message sent.
  THL7ComboBase answer;
  answer.SetMessageText(reply);
  answer.CheckReply();
}

// Adds a row of two cells, name and details, for each item that has a finding; a missing section
// adds nothing.
void TEHRData::AddItems(const Ref<ITextTable>& table, const std::string& sectionPath) {
  Ref<IOCLObservation> section = GetEMR()->FindArchetypeObservationText(kPatientHistoryArchetype, sectionPath);
  if (!Found(section)) return;
  const int64_t count = section->GetComponentCount()->GetInt64Value();
  for (int64_t i = 0; i < count; ++i) {
    Ref<IOCLObservation> item = section->GetComponent(NewOCLInteger(i));
    if (!Found(item)) continue;
    Ref<IOCLObservation> finding = item->FindObservation(NewOCLString("1.4.1.1"));
    // A finding position the message only padded holds no finding.
    if (!Found(finding) || !finding->GetOBX()) continue;
    const std::string notes = StringOf(item->FindObservation(NewOCLString("1.4.2")));
    Ref<ITextRow> row = table->AddRow();
    Ref<IOCLCodedValue> code = finding->GetValueAsCodedValue();
    // A finding without a code still gets an empty cell, which keeps the details in the second
    // column.
    row->AddCell()->SetCellText(code && !code->IsNull() ? code->GetConceptNameText() : std::string());
    std::string year;
    if (Ref<IOBX> obx = finding->GetOBX(); obx && !obx->GetDate_Of_Observation().empty())
      year = FormatHL7Date(obx->GetDate_Of_Observation(), "yyyy");
    // Year "2015" and notes "left knee" give "2015, left knee"; either one alone stands without
    // the comma.
    std::string second = year;
    if (!notes.empty()) second = year.empty() ? notes : year + ", " + notes;
    row->AddCell()->SetCellText(second);
  }
}

void TEHRData::PastHistoryTable(Ref<ITextTable>& table) {
  if (!HasHistory()) {
    RetrieveHistory();
    std::string text;
    // The order of the conditions matters: the form opens only when retrieval brought no history
    // and creation is allowed, and only an accepted edit is sent.
    if (!HasHistory() && createIfNull_ && EditPastHistory(text)) SaveEditedMessage(text);
  }
  // Replaces the caller's table in any case, so without a history it receives an empty table, not
  // null.
  table = NewTextTable();
  if (!HasHistory()) return;
  table->AddRow()->AddCell()->SetCellText("A summary of the patient's medical problems is:");
  AddItems(table, "1.1.1.1");
  AddItems(table, "1.2.1.1");
  Ref<IOCLObservation> family = GetEMR()->FindArchetypeObservationText(kPatientHistoryArchetype, "1.3.1.1");
  // An empty family section gets neither the blank row nor the heading.
  if (Found(family) && family->GetComponentCount()->GetInt64Value() > 0) {
    table->AddRow()->AddCell()->SetCellText("");
    table->AddRow()->AddCell()->SetCellText("Family History:");
    AddItems(table, "1.3.1.1");
  }
}

// The same patient keeps the model and any edits in it; another one gets a new model, with the
// flags reset so that the history is asked for again.
void TEHRData::UpdatePID(const Ref<IPID>& pid) {
  if (!pid || SamePatient(pid, GetEMR()->GetPatient()->GetPID())) return;
  emr_ = TOCLModel::CreateFromPID(pid);
  retrieved_ = false;
  edited_ = false;
}

void InstallEHRRecordSource() {
  SetEHRRecordSource([](const Ref<IPID>& pid) -> Ref<IEHRObject> { return TEHRData::CreateForPatient(pid); });
}

namespace {
// Wherever the clinical records are linked, an editing model's patient gets one.
const bool installed = [] {
  InstallEHRRecordSource();
  return true;
}();
}  // namespace

}  // namespace qv
