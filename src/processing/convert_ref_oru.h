// A referral (REF^I12) rewritten as a result (ORU^R01), for receivers that
// take results only: one ORC and one OBR for the whole referral, then
// observation sections for the allergies, the clinical history, the regular
// medication and the referral information, each led by a heading
// observation coded with the numbered-line LOINC table.
//
//   Ref<IConvertREFToORU> c = CreateREFToORUConverter();
//   c->ConvertTextToCombo(referralText, combo, false);
//
// Errors of the referral model propagate (a text that is no referral, an
// index that has no segment).
#pragma once

#include <string>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_msg_intf.h"

namespace qv {

class IConvertREFToORU : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{FC7DCFC1-4D94-4089-8EDF-73DE86D44AC4}"};
  // Every referral of the text, enveloped in a new file and batch, as text.
  virtual std::string ConvertTextToText(const std::string& Text) = 0;
  // Every referral of the text appended to Combo; with WithBatch an FHS/BHS
  // envelope is added unless the combo already starts with a file header.
  virtual void ConvertTextToCombo(const std::string& Text, THL7ComboBase& Combo, bool WithBatch) = 0;
  // One referral; with WithBatch always enveloped.
  virtual void ConvertToCombo(const Ref<IMESSAGE_REF>& Referral, THL7ComboBase& Combo, bool WithBatch) = 0;
  // The result segments of one referral appended to Translator.
  virtual void ConvertToTranslator(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator) = 0;
};

class TConvertREF_ORU : public TebInterfacedObject, public IConvertREFToORU {
 public:
  std::string ConvertTextToText(const std::string& Text) override;
  void ConvertTextToCombo(const std::string& Text, THL7ComboBase& Combo, bool WithBatch) override;
  void ConvertToCombo(const Ref<IMESSAGE_REF>& Referral, THL7ComboBase& Combo, bool WithBatch) override;
  void ConvertToTranslator(const Ref<IMESSAGE_REF>& Referral, THL7Translator& Translator) override;
};

Ref<IConvertREFToORU> CreateREFToORUConverter();

}  // namespace qv
