// What the editing model asks of the reader of an imported RTF report: its
// text as HL7 formatted text, its document properties, whether it holds a
// patient header (and that patient and "DATE" value), its data tables and
// its form fields. The reader made here is the reports' converter (TRTF2Qv)
// with the tables written as OBX segments (or medication orders); another
// can be installed through SetRTFReportReaderMaker.
//
//   Ref<IRTFReportReader> reader = NewRTFReportReader();
//   reader->Read(rtf);
//   model.SetOBXText(reader->GetHL7Text());
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class THL7EditingModel;

class IRTFReportReader : public virtual IInterface {
 public:
  virtual void Read(const std::string& rtf) = 0;
  virtual std::string GetHL7Text() = 0;
  // False when the document has no property of that name.
  virtual bool GetDocumentProperty(const std::string& name, std::string& value) = 0;
  // A form field named with a patient field path was found.
  virtual bool HasPatientHeader() = 0;
  virtual void FillPID(const Ref<IPID>& pid) = 0;
  // The form field "DATE" as an HL7 date; empty without one.
  virtual std::string GetDateValue() = 0;
  // Each past-history or current-medications table writes itself into the
  // model's OBX items, their Set IDs counted on from NextSetID (or, when
  // medications are captured as orders, into the model's medications).
  virtual void WriteTables(THL7EditingModel& model, int32_t& nextSetID) = 0;
  // The form fields as name=value lines.
  virtual std::vector<std::string> GetFields() = 0;
};

using TRTFReportReaderMaker = std::function<Ref<IRTFReportReader>()>;
// An empty maker brings the converter back.
void SetRTFReportReaderMaker(TRTFReportReaderMaker maker);
Ref<IRTFReportReader> NewRTFReportReader();

}  // namespace qv
