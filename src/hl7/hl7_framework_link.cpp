// Sends the HL7 core's log notices to the framework's log; installed when the
// library loads. A notice that arrives when the framework has gone is dropped.
#include "framework/framework.h"
#include "hl7/hl7_services.h"

namespace qv {
namespace {

const bool installed = [] {
  SetHL7LogHook([](int level, std::string_view category, std::string_view text) {
    try {
      GetFramework()->GetLog()->LogMessage(level, category, text);
    } catch (const std::exception&) {
    }
  });
  return true;
}();

}  // namespace
}  // namespace qv
