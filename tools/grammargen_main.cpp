// qv_grammargen --bison PATH --work DIR --lex OUT --yacc OUT DEFINITION
// Writes the scanner and parse tables of a grammar definition.
// --format lexyacc writes the tables of the ADL readers' lex/yacc run time
// instead; --report FILE then also writes bison's figures, one per line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "grammar_generator.h"

namespace {

// Written beside the target and renamed over it, so a failed run leaves no
// half-written table behind.
void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string bison = "bison", work = ".", lex, yacc, definition, format, report;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--bison") bison = value();
      else if (a == "--work") work = value();
      else if (a == "--lex") lex = value();
      else if (a == "--yacc") yacc = value();
      else if (a == "--format") format = value();
      else if (a == "--report") report = value();
      else definition = a;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "qv_grammargen: %s\n", e.what());
      return 2;
    }
  }
  if (definition.empty() || lex.empty() || yacc.empty()) {
    std::fprintf(stderr, "usage: qv_grammargen --bison PATH --work DIR --lex OUT --yacc OUT DEFINITION\n");
    return 2;
  }
  try {
    if (format == "lexyacc") {
      qv::TLexYaccFigures f;
      qv::TGeneratedTables t = qv::GenerateLexYaccTables(definition, bison, work, &f);
      WriteFileAtomically(lex, t.scanner);
      WriteFileAtomically(yacc, t.parser);
      if (!report.empty())
        WriteFileAtomically(report, "states " + std::to_string(f.states) + "\nproductions " +
                                        std::to_string(f.productions) + "\nnonterminals " +
                                        std::to_string(f.nonterminals) + "\nshift/reduce " +
                                        std::to_string(f.shiftReduce) + "\nreduce/reduce " +
                                        std::to_string(f.reduceReduce) + "\n");
    } else if (!format.empty()) {
      std::fprintf(stderr, "qv_grammargen: unknown format %s\n", format.c_str());
      return 2;
    } else {
      qv::TGeneratedTables t = qv::GenerateGrammarTables(definition, bison, work);
      WriteFileAtomically(lex, t.scanner);
      WriteFileAtomically(yacc, t.parser);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_grammargen: %s\n", e.what());
    return 1;
  }
  return 0;
}
