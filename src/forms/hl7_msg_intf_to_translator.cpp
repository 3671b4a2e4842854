/*
 * Flattens a referral into one ordered list of named segments and serves it through the translator
 * interface. The constructor does the collecting; afterwards GetSegment and CopyTo read the list
 * without moving the referral's cursors again. Calls that would add or swap segments, or hand out
 * the message, raise instead.
 */
#include "forms/hl7_msg_intf_to_translator.h"

#include <stdexcept>

#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"

namespace qv {

TREFTranslator::TREFTranslator(const Ref<IMESSAGE_REF>& Referral) {
  Assert(Referral != nullptr);
  IMESSAGE_REF& ref = *Referral;
  map_.Add("MSH", ref.GetMSH());
  map_.Add("RF1", ref.GetRF1());
  for (int32_t i = 0; i < ref.GetPRDCount(); ++i) map_.Add("PRD", ref.GetPRD(i));
  map_.Add("PID", ref.GetPID());
  for (int32_t i = 0; i < ref.GetAL1Count(); ++i) map_.Add("AL1", ref.GetAL1(i));
  for (int32_t g = 0; g < ref.GetHistoryCount(); ++g) {
    // The cursor has to stand on the group first: the ORC, OBR and OBX calls below take no group
    // number and read the current one.
    ref.SetHistoryIndex(g);
    if (ref.GetORCCount() > 0) map_.Add("ORC", ref.GetORC());
    map_.Add("OBR", ref.GetOBR());
    for (int32_t o = 0; o < ref.GetOBXCount(); ++o) {
      ref.SetOBXIndex(o);
      map_.Add("OBX", ref.GetOBX());
    }
  }
  if (ref.GetPV1Count() > 0) map_.Add("PV1", ref.GetPV1());
  for (int32_t d = 0; d < ref.GetDrugCount(); ++d) {
    ref.SetDrugIndex(d);
    // Filed under the same name as a history group's ORC, so the place in the list, just before
    // its RXO, tells the two apart.
    map_.Add("ORC", ref.GetRXO_ORC());
    map_.Add("RXO", ref.GetRXO());
    for (int32_t r = 0; r < ref.GetRXRCount(); ++r) {
      ref.SetRXRIndex(r);
      map_.Add("RXR", ref.GetRXR());
    }
  }
}

Ref<IInterface> TREFTranslator::GetSegment(int Index) {
  Ref<IInterface> segment;
  map_.GetItem(Index, segment);
  return segment;
}

Ref<IHL7Message> TREFTranslator::GetHL7Message() {
  ExceptionFactory().RaiseError<EHL7AccessException>(this, "Cannot access message here");
}

void TREFTranslator::CopyTo(THL7Translator& Dest) {
  for (int32_t i = 0; i < map_.Count(); ++i) {
    Ref<IInterface> added;
    Dest.AddSegmentFrom(map_.NameAt(i), GetSegment(i), added);
  }
  // Runs once after the last segment, not per segment.
  Dest.Changed();
}

int TREFTranslator::AddSegment(const std::string&) {
  ExceptionFactory().RaiseError<EHL7AccessException>(this, "Can only read from this atm");
}

void TREFTranslator::AddSegmentFrom(const std::string&, const Ref<IInterface>&, Ref<IInterface>&) {
  ExceptionFactory().RaiseError<EHL7AccessException>(this, "Read only Translator");
}

void TREFTranslator::SwapSegments(int, int) {
  throw std::runtime_error("SwapSegment not implemented in TREFTranslator");
}

}  // namespace qv
