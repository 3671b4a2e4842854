/*
 * Holds one process-wide sink per kind of notice behind a shared mutex and forwards each notice to
 * the sink installed at that moment.
 */
#include "parser/parser_notices.h"

#include <mutex>

namespace qv {
namespace {

// Function-local, so a sink can be installed during another file's static initialization.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
TParserStatusSink& StatusSink() {
  static TParserStatusSink s;
  return s;
}
TParserDiagnosticSink& DiagnosticSink() {
  static TParserDiagnosticSink s;
  return s;
}

}  // namespace

TParserStatusSink SetParserStatusSink(TParserStatusSink sink) {
  std::lock_guard<std::mutex> g(Lock());
  std::swap(StatusSink(), sink);
  return sink;
}

TParserDiagnosticSink SetParserDiagnosticSink(TParserDiagnosticSink sink) {
  std::lock_guard<std::mutex> g(Lock());
  std::swap(DiagnosticSink(), sink);
  return sink;
}

void ShowParserStatusText(const std::string& text, int32_t imageIndex) {
  TParserStatusSink s;
  {
    std::lock_guard<std::mutex> g(Lock());
    s = StatusSink();
  }
  // Called on a copy outside the lock: a sink that itself sends or installs here would otherwise
  // deadlock on the mutex.
  if (s) s(text, imageIndex);
}

void ParserDiagnostic(const std::string& title, const std::string& message) {
  TParserDiagnosticSink s;
  {
    std::lock_guard<std::mutex> g(Lock());
    s = DiagnosticSink();
  }
  if (s) s(title, message);
}

}  // namespace qv
