// What the editing model asks of the reader of an imported RTF report: its
// text as HL7 formatted text, its document properties, whether it holds a
// patient header (and that patient and "DATE" value), its data tables and
// its form fields. The reports subsystem installs the full reader through
// SetRTFReportReaderMaker; the stand-in here gives the document's visible
// text, one line per paragraph, and nothing else.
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
  // Each data table that holds data writes itself into the model's OBX
  // items, their Set IDs counted on from NextSetID.
  virtual void WriteTables(THL7EditingModel& model, int32_t& nextSetID) = 0;
  // The form fields as name=value lines.
  virtual std::vector<std::string> GetFields() = 0;
};

using TRTFReportReaderMaker = std::function<Ref<IRTFReportReader>()>;
// An empty maker brings the stand-in back.
void SetRTFReportReaderMaker(TRTFReportReaderMaker maker);
Ref<IRTFReportReader> NewRTFReportReader();

}  // namespace qv
