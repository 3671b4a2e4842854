// A tabular response batch: FHS, BHS, then responses of MSH (TBR), MSA,
// QAK, an optional ERR, RDF (the columns) and RDT rows, then BTS and FTS.
// The thread manager's "Thread Status" reply is written with it.
//
//   TdmTBR tbr;
//   Ref<IRDF> rdf;
//   tbr.AddResponse("AA", nullptr, false, rdf);
//   Ref<IRDT> row;
//   tbr.AddRow(row);  row->SetColumnValue(0, "x");
//   std::string text = tbr.GetText();   // ends the batch once
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/thread_manager.h"
#include "hl7/hl7_combo_base.h"

namespace qv {

class TdmTBR : public TebInterfacedObject {
 public:
  TdmTBR();

  // An empty batch again: FHS and BHS only.
  void Reset();
  // A new response: MSH (TBR), MSA (the code), QAK (its tag from the query
  // source's QRD-4 or VTQ-1 when one is given), ERR when asked, RDF.
  void AddResponse(const std::string& AckCode, const Ref<IInterface>& QuerySource, bool WithError, Ref<IRDF>& RDF);
  void AddRow(Ref<IRDT>& RDT);
  int32_t RowCount() const { return rowCount_; }

  Ref<IMSH> GetMSH();
  // Assert that their segment was added.
  Ref<IMSA> GetMSA();
  Ref<IRDF> GetRDF();
  Ref<IRDT> GetRDT();
  // Empty when the response has none.
  Ref<IQAK> GetQAK();
  Ref<IERR> GetERR();

  // Adds BTS and FTS, once.
  void Close();
  // Close, then the text (segments ended by CR).
  std::string GetText();

  THL7ComboBase& Combo() { return combo_; }

 private:
  // The segment of the current message at Index, or empty for -1.
  Ref<IInterface> SegmentAt(int32_t Index);
  int32_t Add(const std::string& Name);

  THL7ComboBase combo_;
  int32_t rowCount_ = 0;
  int32_t rdtIndex_ = -1, rdfIndex_ = -1, msaIndex_ = -1, qakIndex_ = -1, errIndex_ = -1;
  bool closed_ = false;
};

// The thread manager's status reply: acknowledgement "AA", QAK-1 "Thread
// Status", QAK-2 "OK", the columns of ThreadStatusColumns() and one row per
// task. FillMessage writes the columns and rows into a TdmTBR given as the
// message (a response is added when it has none).
class TThreadStatusTBRWriter : public IThreadStatusWriter {
 public:
  std::string BuildReply(const std::vector<TThreadStatusRow>& rows) override;
  void FillMessage(const Ref<IInterface>& message, const std::vector<TThreadStatusRow>& rows) override;
};

}  // namespace qv
