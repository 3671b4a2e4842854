/*
 * Checks the path from grammar text and scan rules to the packed tables that the scanner and the
 * parser run on. Tables stored as resources are compared with the calc grammar's expected figures
 * and with freshly generated ones. Faulty definitions and patterns must end in an exception. The
 * scanner tests build a one-mode table in memory and read the resulting tokens back as text, so
 * they need no definition file.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine_fixture.h"
#include "grammar_definition.h"
#include "grammar_generator.h"
#include "parser/calc/calc_grammar.h"
#include "platform/resources.h"

namespace qv::test {
namespace {

TEST(CalcGrammarTables, HaveTheGrammarsFigures) {
  auto lex = SSLexTable::CreateFromResource("BIN", "CALCLEX");
  auto yacc = SSYaccTable::CreateFromResource("BIN", "CALCYACC");
  EXPECT_EQ(lex->Count(), 2);
  EXPECT_EQ(yacc->StateCount(), 32);
  ASSERT_EQ(yacc->ProductionCount(), 18);
  EXPECT_EQ(yacc->ConflictCount(), 0);
  // (length, left side) of every production, as the definition numbers them.
  const std::pair<int32_t, int32_t> productions[] = {
      {2, 0},     {2, 16385}, {0, 16385}, {2, 16386}, {2, 16386}, {3, 16387},
      {3, 16387}, {1, 16387}, {3, 16388}, {3, 16388}, {1, 16388}, {1, 16389},
      {1, 16389}, {4, 16389}, {3, 16389}, {2, 16389}, {1, 16390}, {3, 16390}};
  for (int32_t p = 0; p < 18; ++p) {
    EXPECT_EQ(yacc->ProductionLength(p), productions[p].first) << p;
    EXPECT_EQ(yacc->ProductionLhs(p), productions[p].second) << p;
  }
  // The tokens the scanner hands out and those the parse rows act on.
  std::set<int32_t> scanned, skipped, parsed, gotos;
  for (int32_t m = 0; m < lex->Count(); ++m) {
    const SSLexExpressionList& l = lex->GetList(m);
    for (int32_t s = 0; s < l.StateCount(); ++s) {
      if (!(l.Flags(s) & kSSLexFinal)) continue;
      ((l.Flags(s) & kSSLexIgnore) ? skipped : scanned).insert(l.Token(s));
    }
  }
  EXPECT_EQ(scanned, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(skipped, (std::set<int32_t>{0, 20, 21, 22, 23, 24, 25, 26}));  // 0: start of input
  int errorRows = 0;
  for (int32_t s = 0; s < yacc->StateCount(); ++s) {
    const SSYaccTable::TRow& r = yacc->Row(s);
    for (uint32_t k = 0; k < r.actionCount; ++k) parsed.insert(r.actions[k].symbol);
    for (uint32_t k = 0; k < r.gotoCount; ++k) gotos.insert(r.gotos[k].symbol);
    if (r.error) ++errorRows;
  }
  EXPECT_EQ(parsed, (std::set<int32_t>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // These six are the left sides of productions 1 to 17; 0, the left side of production 0, never
  // appears among the gotos.
  EXPECT_EQ(gotos, (std::set<int32_t>{16386, 16387, 16388, 16389, 16390, 16385}));
  EXPECT_EQ(errorRows, 1);  // "statement -> error ;" is entered from one state
}

TEST(CalcGrammarTables, GenerationIsRepeatableAndMatchesTheBuild) {
  const std::string def = std::string(QV_SOURCE_DIR) + "/grammars/calc.grammar";
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto work = std::filesystem::temp_directory_path() / ("qv_gen_" + std::to_string(::getpid()));
  TGeneratedTables a = GenerateGrammarTables(def, QV_BISON_PATH, work.string());
  TGeneratedTables b = GenerateGrammarTables(def, QV_BISON_PATH, work.string());
  // Both results are strings in memory, so the files can go before the comparison.
  std::filesystem::remove_all(work);
  EXPECT_EQ(a.scanner, b.scanner);
  EXPECT_EQ(a.parser, b.parser);
  EXPECT_EQ(a.scanner, std::string(*FindResource("BIN", "CALCLEX")));
  EXPECT_EQ(a.parser, std::string(*FindResource("BIN", "CALCYACC")));
}

TEST(GrammarDefinition, FaultsAreReportedWithTheirLine) {
  const std::string head = "token 1 A\nnonterminal 100 s\nmode 0\nmatch 1 : a\n";
  const std::pair<std::string, std::string> cases[] = {
      {"token 1 A\ntoken 1 B\n", "t.g:2: token 1 declared twice"},
      {"token x A\n", "t.g:1: 'x' is not a number"},
      {"match 1 : a\n", "t.g:1: a rule outside a mode"},
      {"mode 1\n", "t.g:1: modes are numbered from 0 in order"},
      {"mode 0\nmatch 9 : a\n", "t.g:2: token 9 is not declared"},
      {"mode 0\nskip 9 jump : a\n", "t.g:2: unknown action 'jump'"},
      {"mode 0\nskip 9 push 4 : a\nproduction 0 start -> s eof\n", "a rule pushes mode 4, which does not exist"},
      {head + "production 0 start -> s eof\nproduction 2 s -> A\n", "t.g:6: productions are numbered from 0 in order"},
      {head + "production 0 start -> s\n", "t.g:5: production 0 must be 'start -> S eof'"},
      {head + "production 0 start -> s eof\nproduction 1 s -> B\n", "t.g:6: 'B' is not a declared token or non-terminal"},
      {head + "production 0 start -> s eof\nproduction 1 t -> A\n", "t.g:6: 't' is not a declared non-terminal"},
      {head + "production 0 start -> s eof\nproduction 1 s -> A eof\n", "t.g:6: eof appears only in production 0"},
      {"frobnicate\n", "t.g:1: unknown keyword 'frobnicate'"},
  };
  for (const auto& [text, want] : cases) {
    std::istringstream in(text);
    try {
      ReadGrammarDefinition(in, "t.g");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
    }
  }
}

TEST(GrammarDefinition, UselessProductionIsRefusedNotRenumbered) {
  // Numbering and declarations are in order here; the fault is that nothing reachable from start
  // uses non-terminal 101. Dropping production 2 silently would leave the tables with fewer
  // productions than the definition.
  const std::string text =
      "token 1 A\nnonterminal 100 s\nnonterminal 101 unused\nmode 0\nmatch 1 : a\n"
      "production 0 start -> s eof\nproduction 1 s -> A\nproduction 2 unused -> A\n";
  auto dir = std::filesystem::temp_directory_path() / ("qv_useless_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto def = dir / "useless.grammar";
  // The unnamed stream closes at the end of this statement, so the whole text is written before
  // the generator opens the file.
  std::ofstream(def) << text;
  EXPECT_THROW(GenerateGrammarTables(def.string(), QV_BISON_PATH, dir.string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}

// Scans text with one mode built from the rules; answers "token:text" items.
std::vector<std::string> Scan(const std::vector<TScanRule>& rules, const std::string& text) {
  auto table = LexTableOf(std::vector<std::vector<TScanRule>>{rules});
  SSLexStringConsumer c(text);
  // The scanner gets raw pointers to the consumer and the table, so both must live until LexAll is
  // done.
  TTestLex lex(&c, table.get());
  std::vector<std::string> r;
  for (const TLexed& l : LexAll(lex)) r.push_back(std::to_string(l.token) + ":" + l.text);
  return r;
}

TEST(ScannerBuilder, PatternsMatchLongestAndEarlierRuleWinsATie) {
  // Token 9 is matched and dropped, so blanks split words without showing up in the wanted lists.
  const TScanRule blank{"[ \\t\\n]+", 9, true};
  struct Case {
    std::vector<TScanRule> rules;
    std::string input;
    std::vector<std::string> want;
  };
  // The longest match wins, and the order of rules decides only between equal lengths. In "if iffy
  // i" both rules match the two letters of if, so the earlier one gives token 1, while iffy is
  // matched whole only by the second rule and gives 2. A slash adds text that must follow but is
  // not consumed: in 1..2 the first rule takes just 1, and the two dots are scanned next.
  const Case cases[] = {
      {{{"if", 1}, {"[a-z]+", 2}, blank}, "if iffy i", {"1:if", "2:iffy", "2:i"}},
      {{{"[a-z]+", 2}, {"if", 1}, blank}, "if", {"2:if"}},
      {{{"\"<!--\"", 1}, {"<", 2}, {"<!", 3}}, "<<!--<!", {"2:<", "1:<!--", "3:<!"}},
      {{{"[^<]+", 1}, {"<", 2}}, "ab\ncd<e", {"1:ab\ncd", "2:<", "1:e"}},
      {{{"\\x41|\\t", 1}, {"[\\x42-\\x44]+", 2}}, "A\tBCD", {"1:A", "1:\t", "2:BCD"}},
      {{{"a(bc)*d?", 1}, blank}, "a abcbc abcd ad", {"1:a", "1:abcbc", "1:abcd", "1:ad"}},
      {{{"[0-9]+/\\.\\.", 1}, {"[0-9]+(\\.[0-9]+)?", 2}, {"\\.\\.", 3}}, "1..2 1.5",
       {"1:1", "3:..", "2:2"}},  // stops at the blank: checked apart
      {{{".", 1}}, "x\xff", {"1:x", "1:\xff"}},
      // The line feed before a line-start match is not part of it, on line 1 too.
      {{{"^#", 1}, {"#", 2}, {"\\n", 3, true}}, "#\n##\n\n#", {"1:#", "1:#", "2:#", "1:#"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string input = c.input;
    // This case has no rule for a blank, so it scans only the text in front of it.
    if (i == 6) input = "1..2";
    EXPECT_EQ(Scan(c.rules, input), c.want) << "case " << i;
  }
}

TEST(ScannerBuilder, BadPatternsAreRefused) {
  // Besides broken brackets and escapes, the list holds patterns that can match no text at all,
  // such as x* and the empty quotes. A match of length zero would leave the scanner where it
  // stands.
  const std::string bad[] = {"(ab", "[a-", "a|", "x*", "\"\"", "a b", "a{2}", "[z-a]", "\\x4", "a/", "/a", ")"};
  for (const std::string& p : bad)
    EXPECT_THROW(BuildScannerMode({{p, 1}}), std::runtime_error) << p;
}

// After a and after c just b is left to match, with the same token, which makes the two states
// equivalent.
TEST(ScannerBuilder, EquivalentStatesAreMerged) {
  // "ab|cb" needs one state after either first letter.
  TLexList l = BuildScannerMode({{"ab|cb", 1}});
  EXPECT_EQ(l.size(), 4u);  // start, after a or c, final, after the start-of-input pseudo character
}

}  // namespace
}  // namespace qv::test
