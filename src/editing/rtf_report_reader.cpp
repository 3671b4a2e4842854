/*
 * Turns an RTF report into HL7 text and writes its tables into an editing model as OBX segments or
 * medication orders. TRTFReportReader hands the RTF to its converter in Read and answers the other
 * calls from what that converter then holds, so Read comes first. WriteTables takes the tables by
 * index through WriteHeading and WriteRow, which pick a plain, archetyped or medication form from
 * the table's kind and the settings. One Set ID counter passes by reference through the OBX
 * writers. The installed maker is process-wide state, reached only under its lock.
 */
#include "editing/rtf_report_reader.h"

#include <mutex>
#include <string_view>

#include "config/editing_config.h"
#include "config/framework_config.h"
#include "editing/editing_model.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "report/rtf2qv.h"
#include "util/string_utils.h"

namespace qv {

namespace {

Ref<IHL7EditingConfig> EditingConfig() { return GetFrameworkConfig()->GetHL7EditingConfig(); }

// Uses the counter before raising it: a counter of 5 gives Set ID "5" and leaves 6. Writers that
// return before calling this use up no number.
Ref<IOBX> NextOBX(THL7EditingModel& model, const std::string& valueType, const std::string& subID, int32_t& counter) {
  Ref<IOBX> obx = model.AddOBX();
  obx->SetSet_ID(std::to_string(counter++));
  obx->SetValue_Type(valueType);
  obx->SetObservation_SubID(subID);
  return obx;
}

// The interface asked for has to match the segment's value type: callers use IHL7RP on an "RP"
// segment and IHL7CE on a "CE" one.
template <class I>
Ref<I> FirstValueAs(const Ref<IOBX>& obx) {
  return As<I>(As<IOBXValues>(obx)->GetObservationValue(0));
}

void SetCE(const Ref<IHL7CE>& ce, const std::string& id, const std::string& text, const std::string& system,
           const std::string& altID = {}, const std::string& altSystem = {}) {
  ce->SetIdentifier(id);
  ce->SetText(text);
  ce->SetNameOfCodingSystem(system);
  ce->SetAlternateIdentifier(altID);
  ce->SetNameOfAlternateCodingSystem(altSystem);
}

// The table's name in bold under the code of its numbered section.
void WriteBaseHeading(THL7EditingModel& model, int32_t number, const std::string& name, const std::string& subID,
                      int32_t& counter) {
  Ref<IOBX> obx = NextOBX(model, "ST", subID, counter);
  SetCE(obx->GetObservation_Identifier(), GetHL7Registrar()->GetLineLOINCCode(number), "", "LN");
  obx->SetObservation_Value(0, "\x02" + name + "\x03");
}

// Writes row 0 too, which the archetyped and medication writers leave out.
void WriteBaseRow(THL7EditingModel& model, IDataTable& table, int32_t row, const std::string& subID,
                  int32_t& counter) {
  Ref<IOBX> obx = NextOBX(model, "ST", subID, counter);
  obx->SetObserv_Results_Status("F");
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  table.FillIdentifier(row, id);
  obx->SetObservation_Identifier(id);
  obx->SetDate_Of_Observation(table.RowDate(row));
  obx->SetObservation_Value(0, table.RowText(row));
}

// The entry of the legacy-history archetype and its cluster.
void WriteArchetypedHeading(THL7EditingModel& model, const std::string& subID, int32_t& counter) {
  // The entry takes the table's sub-ID and the cluster the next level down, "3" and "3.1" for
  // table 3, so this heading uses two Set IDs.
  Ref<IOBX> entry = NextOBX(model, "RP", subID, counter);
  SetCE(entry->GetObservation_Identifier(), "ENTRY", "", "EN 13606");
  Ref<IHL7RP> rp = FirstValueAs<IHL7RP>(entry);
  rp->SetPointer("CEN-LegacyHistory.v1");
  Ref<IHL7HD> application = rp->GetApplicationID();
  application->SetNameSpaceID("Legacy History");
  application->SetUniversalID("CEN-LegacyHistory.v1");
  application->SetUniversalIDType("L");
  rp->SetTypeOfData("TX");
  rp->SetSubType("Octet-stream");
  entry->SetObserv_Results_Status("F");

  Ref<IOBX> cluster = NextOBX(model, "CE", subID + ".1", counter);
  SetCE(cluster->GetObservation_Identifier(), "15431-0", "", "LN", "CLUSTER", "EN 13606");
  SetCE(FirstValueAs<IHL7CE>(cluster), "", "Patient History", "", "at0005", "CEN-LegacyHistory.v1");
  cluster->SetObserv_Results_Status("F");
}

void WriteArchetypedRow(THL7EditingModel& model, IDataTable& table, int32_t row, const std::string& subID,
                        int32_t& counter) {
  if (row == 0) return;  // the table's own header row
  // Row 2 of table 3 gets "3.1.1.1.2.1", which places it under the cluster "3.1".
  Ref<IOBX> obx = NextOBX(model, "CE", subID + ".1.1.1." + std::to_string(row) + ".1", counter);
  SetCE(FirstValueAs<IHL7CE>(obx), "", table.RowText(row), "");
  SetCE(obx->GetObservation_Identifier(), "11348-0", "", "LN", "at0004", "CEN-LegacyHistory.v1");
  obx->SetObserv_Results_Status("F");
  obx->SetDate_Of_Observation(table.RowDate(row));
}

// Runs of digits and decimal points; "2 x 5mg" and "1-2 tabs" hold two.
int NumberCount(const std::string& dose) {
  // "2.5mg" is one run because the point continues it, "1,000" is two because the comma ends it,
  // and an empty dose has none.
  int runs = 0;
  bool inRun = false;
  for (char c : dose) {
    const bool part = (c >= '0' && c <= '9') || c == '.';
    if (part && !inRun) ++runs;
    inRun = part;
  }
  return runs;
}

struct TRoute {
  const char* Word;
  const char* ID;
  const char* Text;
};

// Reads drug, dose and directions from columns 0, 1 and 2. It takes no Set ID counter, as the
// result is an order and not an OBX.
void WriteMedicationOrder(THL7EditingModel& model, IDataTable& table, int32_t row) {
  if (row == 0) return;
  const std::string drug = table.Cell(row, 0), dose = table.Cell(row, 1), directions = table.Cell(row, 2);
  Ref<IebMedication> order;
  // The reference goes in empty and is used on the next line, so Add has to hand the new
  // medication back through it.
  model.GetMedications()->Add(order);
  Ref<IRXO> rxo = order->GetRXO();
  Ref<IORC> orc = order->GetRXO_ORC();
  SetCE(rxo->GetRequested_Give_Code(), drug, drug, "MD");
  orc->GetQuantity()->GetInterval()->SetRepeatPattern(directions);
  orc->SetOrder_Control("RE");
  // With at most one number the dose splits into amount and unit: "500 mg" gives "500" and "mg",
  // written both to the order's quantity and to the requested give fields.
  if (NumberCount(dose) <= 1) {
    std::string number;
    for (char c : dose)
      if (std::string_view("+-.0123456789").find(c) != std::string_view::npos) number += c;
    const std::string unit = RemoveChars(dose, " 1234567890.-");
    orc->GetQuantity()->GetQuantity()->SetQuantity(number);
    orc->GetQuantity()->GetQuantity()->GetUnits()->SetIdentifier(unit);
    rxo->SetRequested_Give_Amount_Minimum(number);
    SetCE(rxo->GetRequested_Give_Units(), unit, unit, "L");
  } else {
    // Two numbers make no amount; the dose is kept as written.
    rxo->GetRequested_Give_Units()->SetText(dose);
  }
  static const TRoute routes[] = {{"TABLET", "PO", "Per Oral"},
                                  {"CAPSULE", "PO", "Per Oral"},
                                  {"CREAM", "AP", "Apply Externally"},
                                  {"EYE DROPS", "OP", "Opthalmic"},
                                  {"SUPPOSITORY", "PR", "Rectal"}};
  const std::string upper = AsciiUpper(drug);
  Ref<IHL7CE> route = order->GetRXR()->GetRoute();
  bool found = false;
  // The first word found anywhere in the name wins, so the table's order decides for a name that
  // holds two: "TABLET" is tried before "CREAM".
  for (const TRoute& r : routes) {
    if (upper.find(r.Word) == std::string::npos) continue;
    SetCE(route, r.ID, r.Text, "HL70162");
    found = true;
    break;
  }
  if (!found) route->SetText("Not specified");
}

// Tests the same kind and setting as WriteRow, so that archetyped rows get an archetyped heading;
// a change to that condition has to be made in both. Medications captured as orders still get the
// plain heading if their table asks for one.
void WriteHeading(THL7EditingModel& model, IDataTable& table, int32_t number, const std::string& subID,
                  int32_t& counter) {
  if (!table.WritesHeading()) return;
  if (table.Kind() == TDataTableKind::PastHistory && EditingConfig()->GetAllowEHREdit())
    WriteArchetypedHeading(model, subID, counter);
  else
    WriteBaseHeading(model, number, table.GetName(), subID, counter);
}

void WriteRow(THL7EditingModel& model, IDataTable& table, int32_t row, const std::string& subID, int32_t& counter) {
  if (!table.WritesRows()) return;
  if (table.Kind() == TDataTableKind::PastHistory && EditingConfig()->GetAllowEHREdit())
    WriteArchetypedRow(model, table, row, subID, counter);
  else if (table.Kind() == TDataTableKind::CurrentMedications && EditingConfig()->GetCaptureAsREF())
    WriteMedicationOrder(model, table, row);
  else
    WriteBaseRow(model, table, row, subID, counter);
}

class TRTFReportReader : public TebInterfacedObject, public IRTFReportReader {
 public:
  void Read(const std::string& rtf) override { text_ = reader_.Convert(rtf); }
  std::string GetHL7Text() override { return text_; }
  bool GetDocumentProperty(const std::string& name, std::string& value) override {
    if (!reader_.HasProperty(name)) return false;
    value = reader_.GetProperty(name);
    return true;
  }
  bool HasPatientHeader() override { return reader_.HasPatientFields(); }
  void FillPID(const Ref<IPID>& pid) override { reader_.FillPID(pid); }
  std::string GetDateValue() override { return reader_.FieldValueByName("DATE"); }
  void WriteTables(THL7EditingModel& model, int32_t& nextSetID) override {
    for (int32_t i = 0; i < reader_.TableCount(); ++i) {
      Ref<IDataTable> table = reader_.GetTable(i);
      // A table that writes no rows gets no heading either, but still counts: if table 0 is
      // skipped, table 1 keeps sub-ID "1" and the section code for 1.
      if (!table->WritesRows()) continue;
      const std::string subID = std::to_string(i);
      WriteHeading(model, *table, i, subID, nextSetID);
      for (int32_t row = 0; row < table->RowCount(); ++row) WriteRow(model, *table, row, subID, nextSetID);
    }
  }
  std::vector<std::string> GetFields() override {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < reader_.FieldCount(); ++i) {
      Ref<IRTFField> field = reader_.GetField(i);
      lines.push_back(Trim(field->GetName()) + "=" + field->GetResult());
    }
    return lines;
  }

 private:
  TRTF2Qv reader_;
  std::string text_;
};

std::mutex& MakerLock() {
  static std::mutex lock;
  return lock;
}
// Callers hold MakerLock while they use the reference.
TRTFReportReaderMaker& Maker() {
  static TRTFReportReaderMaker maker;
  return maker;
}

}  // namespace

void SetRTFReportReaderMaker(TRTFReportReaderMaker maker) {
  std::lock_guard<std::mutex> g(MakerLock());
  Maker() = std::move(maker);
}

Ref<IRTFReportReader> NewRTFReportReader() {
  // The maker is copied under the lock and run after its release; run inside, a maker that called
  // either function here would lock the same mutex twice, which std::mutex does not allow.
  TRTFReportReaderMaker maker;
  {
    std::lock_guard<std::mutex> g(MakerLock());
    maker = Maker();
  }
  Ref<IRTFReportReader> reader = maker ? maker() : nullptr;
  // A maker that returns null also falls back to the converter.
  return reader ? reader : MakeRef<TRTFReportReader>();
}

}  // namespace qv
