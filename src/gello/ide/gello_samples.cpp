/*
 * Supplies two ready-made GELLO scripts as starting points for decisions. Each text is built on
 * the first call and lives until the program ends, so callers get a reference they need not free.
 */
#include "gello/ide/gello_samples.h"

namespace qv {

// The pieces join into one string, so each must carry its own line end; without it, a line after a
// // comment would become part of that comment. The script tests for unknown first, so the inner
// test meets only true or false. As it stands, answer is true and the first result is returned.
const std::string& GelloSampleGLIF() {
  static const std::string text =
      "/*\r\n"
      "  A GLIF decision answers four things:\r\n"
      "    question - the question the decision asks;\r\n"
      "    answer   - true when the condition passed, false when it failed,\r\n"
      "               unknown when the data do not decide;\r\n"
      "    reason   - an informative text saying why;\r\n"
      "    weight   - from 0 to 100, for answers the data do not decide:\r\n"
      "               0 means no, 100 means yes and 50 \"don't know\".\r\n"
      "*/\r\n"
      "\r\n"
      "// The question this decision answers\r\n"
      "let question:string = 'Enter your question here...'\r\n"
      "\r\n"
      "// The answer: replace true with the condition to test\r\n"
      "//let answer:boolean = patient.age >= 18\r\n"
      "let answer:boolean = true\r\n"
      "\r\n"
      "// A variable may be assigned only once, so each outcome returns its own result\r\n"
      "if answer <> unknown then\r\n"
      "  if answer then\r\n"
      "    factory.GLIFDecisionResult(question,answer,'Enter you reason for acceptance here...',50)\r\n"
      "  else\r\n"
      "    factory.GLIFDecisionResult(question,answer,'Enter your reason for failure here...',50)\r\n"
      "  endif\r\n"
      "else\r\n"
      "  factory.GLIFDecisionResult(question,answer,'Enter your reason for failure here...',50)\r\n"
      "endif\r\n";
  return text;
}

// The script shows how a missing observation is carried through. If o is undefined, o2 falls back
// to o, answer becomes unknown and reason says that none was passed in. If o is defined but the
// search below it finds nothing, answer is unknown too, but reason says the target was not found.
const std::string& GelloSampleArchetype() {
  static const std::string text =
      "// Archetype decision sample\r\n"
      "\r\n"
      "// The first parameter (declared as Any) is the observation of the archetype node\r\n"
      "let o:observation = parameter[1]\r\n"
      "\r\n"
      "// Find the observation the rule is about below it\r\n"
      "let o2: Observation = if o.isdefined() then o.find_observation('1.2.1') else o endif\r\n"
      "\r\n"
      "// The answer: unknown when there is nothing to test\r\n"
      "let answer:boolean = if o2.isDefined() then\r\n"
      "    if o2.code.code = 'blah' then true else false endif\r\n"
      "  else\r\n"
      "    unknown\r\n"
      "  endif\r\n"
      "\r\n"
      "// Why the answer is what it is\r\n"
      "let reason:string = if answer = unknown then\r\n"
      "    if o.isdefined() then 'Target observation not found' else 'No Observation passed in' endif\r\n"
      "  else\r\n"
      "    if answer then 'Enter you reason for acceptance here...' else 'Enter your reason for failure here...' endif\r\n"
      "  endif\r\n"
      "\r\n"
      "factory.annotatedboolean(answer,reason)\r\n"
      "// or return the answer alone:\r\n"
      "// answer\r\n";
  return text;
}

}  // namespace qv
