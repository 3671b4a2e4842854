// The lines of observations that carry data: encapsulated data, reference
// pointers and waveforms.
#include "report/obx_html_line_kinds.h"

namespace qv {

Ref<TOBXHtmlLine> MakeEDLine(const Ref<IOBX>&, const Ref<IMESSAGE_ORX>&, const std::string&) { return {}; }
Ref<TOBXHtmlLine> MakeRPLine(const Ref<IOBX>&, const Ref<IMESSAGE_ORX>&, const std::string&) { return {}; }
Ref<TOBXHtmlLine> MakeCDLine(const Ref<IOBX>&, const Ref<IMESSAGE_ORX>&, const std::string&) { return {}; }

}  // namespace qv
