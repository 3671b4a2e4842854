/*
 * Turns one grammar definition into the bytes of a scanner table and a parse table, along two
 * similar paths for two table formats. Each path builds the scanner in this process first, so a
 * fault in the scanner rules stops the run before bison starts. The grammar then goes out as a .y
 * file in the work directory, bison answers with an XML report, and the parse table is made from
 * that report together with the same definition. The work files are named after the definition's
 * stem, so runs for two definitions of one stem must not share a work directory at the same time.
 */
#include "grammar_generator.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "bison_tables.h"
#include "grammar_definition.h"
#include "lex_yacc_writer.h"
#include "scanner_builder.h"

namespace qv {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TGeneratedTables GenerateGrammarTables(const std::string& definitionFile, const std::string& bison,
                                       const std::string& workDir) {
  std::ifstream in(definitionFile);
  if (!in) throw std::runtime_error("cannot read " + definitionFile);
  TGrammarDefinition g = ReadGrammarDefinition(in, definitionFile);

  std::vector<TLexList> modes;
  for (size_t m = 0; m < g.modes.size(); ++m) {
    try {
      modes.push_back(BuildScannerMode(g.modes[m]));
    } catch (const std::runtime_error& e) {
      // The message gets the file and the mode's number, counted from 0 in definition order, since
      // the builder is given just the one mode.
      throw std::runtime_error(definitionFile + ": mode " + std::to_string(m) + ": " + e.what());
    }
  }

  std::filesystem::path dir(workDir);
  std::filesystem::create_directories(dir);
  std::string stem = std::filesystem::path(definitionFile).stem().string();
  std::filesystem::path y = dir / (stem + ".y"), xml = dir / (stem + ".xml"), c = dir / (stem + ".tab.c");
  {
    // The inner scope closes the stream before RunBison, so bison reads the whole grammar and not
    // a file whose end is still in the buffer.
    std::ofstream out(y, std::ios::binary | std::ios::trunc);
    out << WriteBisonGrammar(g);
    if (!out) throw std::runtime_error("cannot write " + y.string());
  }
  RunBison(bison, y.string(), xml.string(), c.string());
  TParseAutomaton a = ReadBisonReport(ReadFile(xml), g);

  TGeneratedTables t;
  t.scanner = WriteScannerTable(modes);
  t.parser = WriteParseTable(a.productions, a.rows);
  return t;
}

TGeneratedTables GenerateLexYaccTables(const std::string& definitionFile, const std::string& bison,
                                       const std::string& workDir, TLexYaccFigures* figures) {
  std::ifstream in(definitionFile);
  if (!in) throw std::runtime_error("cannot read " + definitionFile);
  TGrammarDefinition g = ReadGrammarDefinition(in, definitionFile);
  if (g.lexRules.empty()) throw std::runtime_error(definitionFile + ": no numbered scanner rules");

  std::vector<TLexYaccRule> rules;
  for (const TGrammarLexRule& r : g.lexRules) {
    TLexYaccRule y;
    y.pattern = r.pattern;
    // A rule marked all applies under each condition of the grammar; otherwise it keeps its own
    // list.
    y.startStates = r.all ? g.conditions : r.conditions;
    rules.push_back(y);
  }
  std::vector<TLexYaccState> states;
  try {
    states = BuildLexYaccScanner(rules, static_cast<int>(g.conditions.size()));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(definitionFile + ": " + e.what());
  }

  std::filesystem::path dir(workDir);
  std::filesystem::create_directories(dir);
  std::string stem = std::filesystem::path(definitionFile).stem().string();
  std::filesystem::path y = dir / (stem + ".y"), xml = dir / (stem + ".xml"), c = dir / (stem + ".tab.c");
  {
    std::ofstream out(y, std::ios::binary | std::ios::trunc);
    out << WriteBisonGrammar(g);
    if (!out) throw std::runtime_error("cannot write " + y.string());
  }
  // The conflicts are expected and counted into the table; the test of each
  // grammar checks their numbers.
  RunBison(bison, y.string(), xml.string(), c.string(), {"-Wno-conflicts-sr", "-Wno-conflicts-rr"});
  std::string report = ReadFile(xml);
  TParseAutomaton a = ReadBisonReport(report, g);
  TBisonConflicts conflicts = CountBisonConflicts(report);

  TGeneratedTables t;
  t.scanner = WriteLexYaccScanner(states, static_cast<int>(g.conditions.size()), static_cast<int>(rules.size()));
  t.parser = WriteLexYaccParser(g, a, conflicts);
  if (figures) {
    figures->states = static_cast<int>(a.rows.size());
    figures->productions = static_cast<int>(a.productions.size());
    // The set starts with 0, so number 0 counts even when no production has it on the left; left
    // sides 1, 1 and 2 give {0, 1, 2}, three nonterminals.
    std::set<int32_t> nts{0};
    for (const TGrammarProduction& p : g.productions) nts.insert(p.lhs.number);
    figures->nonterminals = static_cast<int>(nts.size());
    figures->shiftReduce = conflicts.shiftReduce;
    figures->reduceReduce = conflicts.reduceReduce;
  }
  return t;
}

}  // namespace qv
