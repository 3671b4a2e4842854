// A referral seen as a read-only translator: its segments collected once,
// in message order, from the referral's cursors, so that what reads a
// translator reads a referral too.
//
//   TREFTranslator t(referral);
//   reader->ReadTranslator(t);
#pragma once

#include <string>

#include "hl7/hl7_msg_intf.h"
#include "hl7/hl7_object.h"
#include "hl7/interface_map.h"

namespace qv {

class TREFTranslator : public THL7Translator {
 public:
  // Collects MSH, RF1, the PRDs, PID, the AL1s, each history group (ORC
  // when it has one, OBR, its OBXs), PV1 when there is one, and each
  // medication order (ORC, RXO, its RXRs). A segment the referral counts but
  // does not give is an internal error.
  explicit TREFTranslator(const Ref<IMESSAGE_REF>& Referral);

  std::string GetTranslatorName() override { return "HL7Interface2Translator"; }
  int GetSegmentCount() override { return map_.Count(); }
  Ref<IInterface> GetSegment(int Index) override;
  std::string GetSegmentName(int Index) override { return map_.GetName(Index); }
  // Raises EHL7AccessException "Cannot access message here".
  Ref<IHL7Message> GetHL7Message() override;
  void ReadMessage() override {}
  void Clear() override { map_.Clear(); }
  // Adds every segment to Dest in order, then runs Dest's Changed.
  void CopyTo(THL7Translator& Dest) override;
  void Changed() override {}
  // Raises EHL7AccessException "Can only read from this atm".
  int AddSegment(const std::string& Name) override;
  // Nothing: the text lives in the referral.
  std::string GetMessageString() override { return {}; }
  // Raises EHL7AccessException "Read only Translator".
  void AddSegmentFrom(const std::string& Name, const Ref<IInterface>& Source, Ref<IInterface>& Segment) override;
  Ref<IFHS> GetFHS() override { return nullptr; }
  // Raises std::runtime_error "SwapSegment not implemented in TREFTranslator".
  void SwapSegments(int Index1, int Index2) override;

 private:
  TInterfaceMap map_;
};

}  // namespace qv
