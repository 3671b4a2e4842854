// Queries of the server's virtual tables: a batch holding one VQQ^Q01 whose
// VTQ names the query and its selection criteria, sent to "DEFAULT"; the
// reply's RDT segments are the rows.
//
//   TdmVQQ q;
//   q.MasterTableQuery(411);
//   for (int i = q.Execute(daDOZ_A); i >= 0 && i <= q.LastRow(); ++i)
//     ... q.GetRDT(i)->GetColumnValue(0) ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"

namespace qv {

class TdmVQQ : public THL7Combo {
 public:
  int32_t FirstRow() const { return firstRow_; }
  int32_t LastRow() const { return lastRow_; }

  // Each starts a new batch. Lines are "name=value".
  void ProvidersQuery(const std::vector<std::string>& Criteria);
  void MasterTableQuery(int32_t TableNumber);
  void LoincCodesQuery();
  void LoincSearchQuery(const std::string& Text, int32_t Number);
  void CESearchQuery(const Ref<IHL7CE>& Value, int32_t Number);
  // Kind 1 "GENERIC", 2 "TRADENAME", 3 "ABBREV", else "FULLALL".
  void ProductNameQuery(const std::string& ProductName, int32_t Kind, int32_t Number, bool SoundsLike);
  void AbbrevProductByCodeQuery(const std::string& ProductCode);
  void InteractionsQuery(const std::vector<std::string>& Lines);

  // Sends the batch to "DEFAULT" for the role, checks the reply and answers
  // FirstRow.
  int32_t Execute(THL7MessageType MsgType);
  int32_t LocateRows();
  Ref<IRDT> GetRDT(int32_t Index);
  // The VTQ of the batch being built.
  Ref<IVTQ> GetVTQ();

  void Clear() override;
  void CheckReply() override;

 private:
  Ref<IVTQ> Begin(const std::string& QueryName);
  void SetCriterion(int32_t Index, const std::string& Value);

  int32_t firstRow_ = -1;
  int32_t lastRow_ = -1;
};

}  // namespace qv
