#include "config/config_codecs.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"

namespace qv::cfg {

Ref<IHL7HD> HDFromText(const std::string& text) { return THDToText().TextToHD(text); }

std::string HDToText(const Ref<IHL7HD>& hd) { return hd ? THDToText().HDToText(hd) : std::string(); }

Ref<IHL7XCN> XCNFromText(const std::string& text) { return qv::XCNFromText(text); }

std::string XCNToText(const Ref<IHL7XCN>& xcn) { return qv::XCNToText(xcn); }

Ref<IHL7HDList> HDListFromText(const std::string& text) { return MakeRef<THDDecoder>(text); }

std::string HDListToText(const Ref<IHL7HDList>& list) {
  // A codec gives its text; any other list is copied into one first.
  if (Ref<IHDEdit> edit = Supports<IHDEdit>(list)) return edit->GetText();
  Ref<THDDecoder> codec = MakeRef<THDDecoder>();
  if (list) CopyHDList(list, codec);
  return codec->GetText();
}

Ref<IHL7XCNList> XCNListFromText(const std::string& text) { return MakeRef<TXCNDecoder>(text); }

std::string XCNListToText(const Ref<IHL7XCNList>& list) {
  if (Ref<TXCNDecoder> codec = Supports<TXCNDecoder>(list)) return codec->GetText();
  Ref<TXCNDecoder> codec = MakeRef<TXCNDecoder>();
  if (list) CopyXCNList(list, codec);
  return codec->GetText();
}

Ref<IHL7CEList> CEListFromText(const std::string& text) { return MakeRef<TCEDecoder>(text); }

}  // namespace qv::cfg
