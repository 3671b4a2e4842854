// Segments of a parsed message for the display tests: each text is one
// segment after a fixed MSH, read back through its interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"

namespace qv::test {

class TSegmentMaker {
 public:
  template <class I>
  Ref<I> Make(const std::string& segment) {
    auto combo = std::make_unique<THL7ComboBase>();
    combo->SetMessageText("MSH|^~\\&|LAB|FAC|QV|QV|20240101120000||ORU^R01|1|P|2.3.1\r" + segment + "\r");
    Ref<I> result = As<I>(combo->GetHL7Decoder().GetSegment(1));
    combos_.push_back(std::move(combo));
    return result;
  }
  Ref<IOBX> OBX(const std::string& fields) { return Make<IOBX>("OBX|" + fields); }
  Ref<IPID> PID(const std::string& fields) { return Make<IPID>("PID|" + fields); }

 private:
  std::vector<std::unique_ptr<THL7ComboBase>> combos_;
};

}  // namespace qv::test
