// Where the engine's notices go: status texts (the expected tokens of
// SSYaccX) and diagnostic messages (parse errors of TParserBase). The status
// manager and the log install their routines here when they start; until
// then the notices are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

using TParserStatusSink = std::function<void(const std::string& text, int32_t imageIndex)>;
using TParserDiagnosticSink = std::function<void(const std::string& title, const std::string& message)>;

// Installs a routine (an empty one drops the notices again); answers the old one.
TParserStatusSink SetParserStatusSink(TParserStatusSink sink);
TParserDiagnosticSink SetParserDiagnosticSink(TParserDiagnosticSink sink);

void ShowParserStatusText(const std::string& text, int32_t imageIndex);
void ParserDiagnostic(const std::string& title, const std::string& message);

}  // namespace qv
