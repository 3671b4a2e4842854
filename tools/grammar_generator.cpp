#include "grammar_generator.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bison_tables.h"
#include "grammar_definition.h"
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
      throw std::runtime_error(definitionFile + ": mode " + std::to_string(m) + ": " + e.what());
    }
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
  RunBison(bison, y.string(), xml.string(), c.string());
  TParseAutomaton a = ReadBisonReport(ReadFile(xml), g);

  TGeneratedTables t;
  t.scanner = WriteScannerTable(modes);
  t.parser = WriteParseTable(a.productions, a.rows);
  return t;
}

}  // namespace qv
