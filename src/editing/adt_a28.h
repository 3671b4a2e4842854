// A batch of ADT^A28 messages (add person information) for the "DEFAULT"
// server: FHS, BHS, then MSH, EVN and PID for each patient, then BTS and
// FTS, the headers and trailers with the translator's defaults. The batch
// closes when its text is first taken; a closed batch takes no patient.
//
//   TdmADTA28 batch;
//   CopyPID(model.GetPID(), batch.AddPatient(true));
//   batch.Send();                       // raises on a rejecting reply
#pragma once

#include <cstdint>
#include <string>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"

namespace qv {

class TdmADTA28 {
 public:
  TdmADTA28();
  TdmADTA28(const TdmADTA28&) = delete;
  TdmADTA28& operator=(const TdmADTA28&) = delete;

  // An empty open batch: FHS and BHS.
  void Reset();
  // A new MSH, EVN and PID; EVN-4 is "03" for census management, else
  // "02". Answers the PID for the caller to fill.
  Ref<IPID> AddPatient(bool censusManagement);
  void CloseBatch();
  bool IsClosed() const { return closed_; }
  // Closes the batch; every segment ended by CR.
  std::string GetText();
  // The batch to the "DEFAULT" server; the reply is checked.
  void Send();
  Ref<IMSH> GetMSH();
  Ref<IEVN> GetEVN();
  Ref<IPID> GetPID();

 private:
  THL7Combo combo_;
  int32_t pidIndex_ = -1;
  int32_t evnIndex_ = -1;
  bool closed_ = false;
};

}  // namespace qv
