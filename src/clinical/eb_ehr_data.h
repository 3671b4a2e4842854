// One patient's health record: a GELLO Model over the messages known for
// the patient, in which the past history is one archetyped result message.
// The record fetches the history from the server, lets the user edit it,
// sends it back and summarises it as a text table for reports.
//
//   Ref<IEHRObject> record = TEHRData::CreateForPatient(pid);
//   Ref<ITextTable> table;
//   record->PastHistoryTable(table);
#pragma once

#include <functional>
#include <string>

#include "archetype/archetype_library.h"
#include "archetype/embedded_archetypes.h"
#include "editing/ehr_record.h"

namespace qv {

inline constexpr const char* kPatientHistoryArchetype = "CEN-PatientHistory.v1";

// The history archetype's collection from the library. When the library
// does not hold it, the program's own copy from the store joins the library
// (kept in its cache folder) under the source name "Embedded" and is looked
// up again. Neither: EHL7FailedMethod "Archetype "CEN-PatientHistory.v1" is
// not available".
Ref<IArchetypeCollection> FindPastHistoryArchetype(IQvADLManager& library, IArchetypeFinder& store);

class IArchetypedEditingParams;

// Runs the archetype data-entry form on the parameters the record made (the
// history archetype, the record's Model, the report code; with existing,
// the history's observation to edit); true when the user confirmed it, the
// whole message then in the parameters' message holder.
using TPastHistoryEditor = std::function<bool(const Ref<IArchetypedEditingParams>& params, bool existing)>;
// Installed by the forms that edit the history; an empty editor removes it.
void SetPastHistoryEditor(TPastHistoryEditor editor);

class TEHRData : public TebInterfacedObject, public IEHRObject {
 public:
  // The record of a message that already holds the history; a second text,
  // when not empty, is added as a further message.
  static Ref<TEHRData> CreateFromMessage(const std::string& text, const std::string& second);
  // An unretrieved record over an MSH and a copy of the PID.
  static Ref<TEHRData> CreateForPatient(const Ref<IPID>& pid);

  Ref<IOCLModel> GetEMR() override;
  // Fetches the history first when it was not, then makes sure the process's
  // library holds the history archetype; raises EHL7FailedMethod when the
  // archetype or the history form is not available.
  bool EditPastHistory(std::string& text) override;
  bool GetCreateIfNull() override { return createIfNull_; }
  bool IsNullObject() override { return false; }
  void PastHistoryTable(Ref<ITextTable>& table) override;
  // As an ORU^W to "DEFAULT", control IDs marked "SYNC_"; an error reply raises.
  void SaveEditedMessage(const std::string& text) override;
  void SetCreateIfNull(bool value) override { createIfNull_ = value; }
  // Another patient (family, given name or birth date differ) starts over
  // with an empty Model.
  void UpdatePID(const Ref<IPID>& pid) override;

  bool GetRetrieved() const { return retrieved_; }
  bool GetEdited() const { return edited_; }

 private:
  bool HasHistory();
  // Asks the server once; a failure leaves the record unretrieved.
  void RetrieveHistory();
  void AddItems(const Ref<ITextTable>& table, const std::string& sectionPath);

  bool createIfNull_ = false;
  Ref<IOCLModel> emr_;
  bool retrieved_ = false;
  bool edited_ = false;
};

// Installs TEHRData as the editing model's record source.
void InstallEHRRecordSource();

}  // namespace qv
