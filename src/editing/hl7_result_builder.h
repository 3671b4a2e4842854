// The writer of archetyped data into a result: what a data-entry form's
// nodes use while they write their OBX segments. One builder serves one
// write; its running number numbers the LOINC line codes of the headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app_identity.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class THL7EditingModelBase;

class IHL7ResultBuilder : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A78B0912-9F34-447E-B135-11BD20CA7312}"};
  // One line per written node, in writing order.
  virtual std::vector<std::string>& GetNotes() = 0;
  // The CE becomes the LOINC code of the next running number with "LN".
  virtual void NextObservationID(const Ref<IHL7CE>& CE) = 0;
  // 0, 1, 2 ... (post-increment).
  virtual int32_t NextLineNumber() = 0;
  virtual THl7Style GetHL7Style() = 0;
  // The model that receives the segments.
  virtual THL7EditingModelBase& GetEditingModel() = 0;
  virtual std::string GetLanguage() = 0;
  virtual std::string GetTerminology() = 0;
  virtual bool GetUseArchetypeHash() = 0;
  virtual bool GetUseATCodes() = 0;
  virtual bool GetUseFullPath() = 0;
  virtual bool GetUseRPSegment() = 0;
};

}  // namespace qv
