// Hands the engine's notices to the framework: expected-token texts to the
// status manager, parse errors to the log. Installed when the library loads;
// a notice that arrives when the framework has gone is dropped.
#include "framework/framework.h"
#include "parser/parser_notices.h"

namespace qv {
namespace {

const bool installed = [] {
  SetParserStatusSink([](const std::string& text, int32_t imageIndex) {
    try {
      GetFramework()->GetStatusManager()->ShowText(text, imageIndex);
    } catch (const std::exception&) {
    }
  });
  SetParserDiagnosticSink([](const std::string& title, const std::string& message) {
    try {
      GetFramework()->GetLog()->LogMessage(2, title, message);
    } catch (const std::exception&) {
    }
  });
  return true;
}();

}  // namespace
}  // namespace qv
