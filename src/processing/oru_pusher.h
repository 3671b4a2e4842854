// The acknowledgement a result text would have had from its receiver, built
// here for routes that give none of their own (mail, a file drop): one
// positive acknowledgement per message, in one FHS/BHS batch.
//
//   TdmORUPusher pusher;
//   std::string ack = pusher.MakeAck(text, NowAsHL7TS(5, true), 0);   // kind 0: mail
#pragma once

#include <string>

#include "hl7/hl7_combo_base.h"

namespace qv {

class TdmORUPusher : public TObject {
 public:
  TdmORUPusher();

  // Kind 0: MSH-3 "EMAIL Auto Ack^EMAIL^L"; 1: "Route to File^FILEBASED^L";
  // any other: the registrar's application. Raises EHL7Exception "Empty
  // ORU Message" for text without segments; empty for segments without a
  // message.
  std::string MakeAck(const std::string& Text, const std::string& DateText, int Kind);

  THL7ComboBase ORU_In;
  THL7ComboBase ACK_Out;

 private:
  Ref<IFHS> fhs_;
  Ref<IBHS> bhs_;
  Ref<IBTS> bts_;
  Ref<IFTS> fts_;
  Ref<IHL7HD> sendingApp_;
};

}  // namespace qv
