// The patient-history record of the patient an editing model holds, as the
// field metadata reads it: the past history as a text table. The clinical
// records provide the record; until they install its source every model's
// record is the null object, whose past history is a new, empty table.
//
//   SetEHRRecordSource([](const Ref<IPID>& pid) { return MakeRecordFor(pid); });
//   Ref<ITextTable> table;
//   GetEHRObject(model)->PastHistoryTable(table);
#pragma once

#include <functional>

#include "editing/editing_model_base.h"
#include "framework/text_table.h"
#include "gello/bindings/ocl_model.h"

namespace qv {

class IEHRObject : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{54A971CA-5F82-49EE-B29D-4CBD5B6035BE}"};
  // The record's GELLO Model over the patient's messages.
  virtual Ref<IOCLModel> GetEMR() = 0;
  // True when the user confirmed the history form; text is then the
  // edited history message.
  virtual bool EditPastHistory(std::string& text) = 0;
  virtual bool GetCreateIfNull() = 0;
  virtual bool IsNullObject() = 0;
  virtual void PastHistoryTable(Ref<ITextTable>& table) = 0;
  // Sends an edited history message to the default server.
  virtual void SaveEditedMessage(const std::string& text) = 0;
  // Whether PastHistoryTable may open the editor for a patient without history.
  virtual void SetCreateIfNull(bool value) = 0;
  // The record follows the model's current patient.
  virtual void UpdatePID(const Ref<IPID>& pid) = 0;
};

// Stands in where no patient is known, so callers never test for a record.
class TEHRDataNullObject : public TebInterfacedObject, public IEHRObject {
 public:
  // Its own empty Model, made on first use.
  Ref<IOCLModel> GetEMR() override;
  // Raises EHL7FailedMethod: there is no patient to edit.
  bool EditPastHistory(std::string& text) override;
  bool GetCreateIfNull() override { return false; }
  bool IsNullObject() override { return true; }
  void PastHistoryTable(Ref<ITextTable>& table) override { table = NewTextTable(); }
  void SaveEditedMessage(const std::string&) override {}
  void SetCreateIfNull(bool) override {}
  void UpdatePID(const Ref<IPID>&) override {}

 private:
  Ref<IOCLModel> emr_;
};

// Makes the record of a patient; nil answers no record.
using TEHRRecordSource = std::function<Ref<IEHRObject>(const Ref<IPID>& pid)>;
// An empty source brings the null object back.
void SetEHRRecordSource(TEHRRecordSource source);
// For a model whose patient has a name and a date of birth, the installed
// source's record; else the null object. The record is then given the
// model's PID.
Ref<IEHRObject> GetEHRObject(THL7EditingModelBase& model);

}  // namespace qv
