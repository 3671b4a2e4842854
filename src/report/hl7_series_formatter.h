// Prior results as plain text for a GELLO rule: one row per test, one
// column per date, aligned with blanks for a fixed-width font. The text
// comes from observations the rule holds, or from the patient's prior
// results of a list of test codes fetched from the server:
//
//   Ref<IHL7SeriesFormatter> f = new THL7SeriesFormatter();
//   f->FormatPriorResults(pid, codes, text, "", "", 3);  // the 3 latest columns
//
// The report library installs it as the GELLO model's formatter when it
// loads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gello/bindings/prior_results_formatter.h"
#include "report/obx_matrix.h"

namespace qv {

class IMESSAGE_ORX;

// The prior results of the codes for the patient from the server "DEFAULT"
// (the two request texts as the query's first and second limits); true
// with the reply text when the request succeeded. The messaging client's
// graph-data request belongs here; until it is installed no request is
// made and the answer is false.
using TGraphDataRequest = std::function<bool(const Ref<IPID>& Patient, const Ref<IHL7CEList>& Codes,
                                             const std::string& FirstRequest, const std::string& SecondRequest,
                                             int32_t Count, std::string& Reply)>;
void SetGraphDataRequest(TGraphDataRequest Request);

// Reads a result text: the cursor at its first message's first patient
// group, whose order groups are chosen by SetOBRIndex. Message processing
// installs its result walker; without one, reading raises "No result
// walker is installed".
using TResultReplyReader = std::function<Ref<IMESSAGE_ORX>(const std::string& Text)>;
void SetResultReplyReader(TResultReplyReader Reader);
Ref<IMESSAGE_ORX> ReadResultReply(const std::string& Text);

class THL7SeriesFormatter : public TebInterfacedObject, public IHL7SeriesFormatter {
 public:
  void FormatPriorResultsOfCodes(const Ref<IOCLPatient>& Patient, const Ref<IOCLCollection>& Codes,
                                 std::string& Text, const std::string& Before, int32_t Count) override;
  // The observations' columns latest first.
  void FormatObservations(const Ref<IOCLCollection>& Observations, std::string& Text) override;
  // "No prior results" when the request fails; an empty text when no group
  // of the reply holds one of the codes. The Count latest columns show,
  // earliest first.
  void FormatPriorResults(const Ref<IPID>& Patient, const Ref<IHL7CEList>& Codes, std::string& Text,
                          const std::string& FirstRequest, const std::string& SecondRequest,
                          int32_t Count) override;

  // The matrix as lines; the Count latest columns show.
  std::string FormatMatrix(int32_t Count);
  TOBXMatrix& GetMatrix() { return FMatrix; }

 private:
  void LoadReply(const Ref<IHL7CEList>& Codes);
  void MeasureColumns();

  std::string FReplyText;
  TOBXMatrix FMatrix;
  // 0 the titles, j + 1 display column j, then the units and the ranges;
  // never fewer than 101 entries.
  std::vector<int> FWidths;
};

}  // namespace qv
