// What the generated list copies share (included by them and by the
// hand-written copies only).
#pragma once

#include <vector>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"

namespace qv::detail {

// Source's items are taken aside before Dest is emptied: two views of the
// same field are different list objects, and emptying one empties the other.
template <class V, class L, class I>
void CopyListItems(const Ref<L>& Source, const Ref<L>& Dest, void (*copy)(const Ref<I>&, const Ref<I>&)) {
  if (!Dest || Source == Dest) return;
  std::vector<Ref<I>> items;
  if (Source) {
    for (int i = 0, n = Source->Count(); i < n; ++i) {
      Ref<I> item = MakeRef<V>();
      copy(Source->Item(i), item);
      items.push_back(item);
    }
  }
  for (int i = Dest->Count() - 1; i >= 0; --i) Dest->Delete(i);
  for (size_t i = 0; i < items.size(); ++i) copy(items[i], Dest->Item(static_cast<int>(i)));
}

// A scratch CX that keeps every component (the preset CX values answer
// empty check digits).
class TScratchCX : public TebInterfacedObject, public IHL7CX {
 public:
  std::string GetIDNumber() override { return idNumber_; }
  void SetIDNumber(const std::string& Value) override { idNumber_ = Value; }
  std::string GetCheckDigit() override { return checkDigit_; }
  void SetCheckDigit(const std::string& Value) override { checkDigit_ = Value; }
  std::string GetCheckDigitSchemeCode() override { return checkDigitSchemeCode_; }
  void SetCheckDigitSchemeCode(const std::string& Value) override { checkDigitSchemeCode_ = Value; }
  Ref<IHL7HD> GetAssigningAuthority() override { return authority_; }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, authority_); }
  std::string GetIdentifierTypeCode() override { return identifierTypeCode_; }
  void SetIdentifierTypeCode(const std::string& Value) override { identifierTypeCode_ = Value; }
  Ref<IHL7HD> GetAssigningFacility() override { return facility_; }
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, facility_); }

 private:
  std::string idNumber_, checkDigit_, checkDigitSchemeCode_, identifierTypeCode_;
  Ref<IHL7HD> authority_ = MakeRef<TDefaultHD>();
  Ref<IHL7HD> facility_ = MakeRef<TDefaultHD>();
};

}  // namespace qv::detail
