// The HL7 field texts that settings hold: one HD or XCN, or a repeating list
// of HDs, XCNs or CEs, through the HL7 data-type text codecs.
#pragma once

#include <string>

#include "hl7/hl7_datatypes.h"

namespace qv::cfg {

// The first HD of the text as a new free-standing value; nothing when the
// text holds none.
Ref<IHL7HD> HDFromText(const std::string& text);
// Namespace, universal ID and its type; empty for nothing.
std::string HDToText(const Ref<IHL7HD>& hd);
Ref<IHL7XCN> XCNFromText(const std::string& text);
std::string XCNToText(const Ref<IHL7XCN>& xcn);

// The codecs over the text, as lists; asking for item Count adds one.
Ref<IHL7HDList> HDListFromText(const std::string& text);
std::string HDListToText(const Ref<IHL7HDList>& list);
Ref<IHL7XCNList> XCNListFromText(const std::string& text);
std::string XCNListToText(const Ref<IHL7XCNList>& list);
Ref<IHL7CEList> CEListFromText(const std::string& text);

}  // namespace qv::cfg
