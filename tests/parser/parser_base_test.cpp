/*
 * Drives the parser base through the calculator grammar, whose recorded results show what was
 * parsed. The tests cover several texts on one parser, the token and error events, failures for
 * wrong class names and missing tables, and tables read from files instead of resources.
 * Diagnostics go through a sink shared by the program, so the test that replaces it puts the old
 * one back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "parser/calc/calc_grammar.h"
#include "parser/parser_notices.h"
#include "platform/resources.h"

namespace qv::test {
namespace {

// The object belongs to the parser and is used again, so Results must be read before the next
// Parse clears them.
TCalcYacc& CalcYacc(const Ref<IParser>& p) { return *dynamic_cast<TCalcYacc*>(p->GetYacc()); }

TEST(ParserBase, ParsesTextsInTurnWithOneParserAndANewScanner) {
  Ref<IParser> p = NewCalcParser();
  EXPECT_TRUE(p->Parse("1+2;"));
  SSYacc* first = p->GetYacc();
  EXPECT_EQ(CalcYacc(p).Results, std::vector<double>{3});
  EXPECT_TRUE(p->Parse("2*5;\n7;"));
  EXPECT_EQ(p->GetYacc(), first);
  // Only the second text's values: the 3 from before is gone.
  EXPECT_EQ(CalcYacc(p).Results, (std::vector<double>{10, 7}));
  // The scanner is the second text's.
  EXPECT_TRUE(p->GetLex()->Consumer()->AtEnd());
  EXPECT_EQ(p->GetLex()->Consumer()->StartLine(), 2);
  // An empty text runs the grammar on the end of input alone.
  EXPECT_TRUE(p->Parse(""));
  EXPECT_TRUE(CalcYacc(p).Results.empty());
  EXPECT_EQ(CalcYacc(p).Lookahead()->Token(), -1);
  EXPECT_FALSE(CalcYacc(p).ErrorFlag());
  EXPECT_EQ(p->GetTokenKind(kCalcNum), 0);
}

TEST(ParserBase, TokenEventTakesEffectAtTheNextParse) {
  Ref<IParser> p = NewCalcParser();
  std::vector<std::string> tokens;
  EXPECT_TRUE(p->Parse("1;"));
  p->SetOnToken([&](const std::string& text, int32_t line, int32_t token, int32_t offset) {
    tokens.push_back(text + "@" + std::to_string(line) + ":" + std::to_string(offset) + "#" + std::to_string(token));
  });
  EXPECT_TRUE(tokens.empty());
  EXPECT_TRUE(p->Parse("4;\n x;"));
  // The first line's offsets start at 0 and those after a line feed at 1, so x behind one blank is
  // at 2:2. Blanks and line feeds raise no event.
  EXPECT_EQ(tokens, (std::vector<std::string>{"4@1:0#1", ";@1:1#10", "x@2:2#2", ";@2:3#10"}));
  EXPECT_TRUE(p->GetOnToken());
}

TEST(ParserBase, ParseErrorGoesToTheDiagnosticsAndTheEvent) {
  Ref<IParser> p = NewCalcParser();
  std::vector<std::string> diagnostics, errors;
  TParserDiagnosticSink old = SetParserDiagnosticSink(
      [&](const std::string& title, const std::string& message) { diagnostics.push_back(title + "|" + message); });
  p->SetOnParseError([&](const std::string& text, int32_t line, int32_t token, int32_t offset) {
    errors.push_back(text + "@" + std::to_string(line) + ":" + std::to_string(offset) + "#" + std::to_string(token));
  });
  // The grammar recovers at ";"; the parser base still answers true.
  EXPECT_TRUE(p->Parse("1 + ;\n2;"));
  SetParserDiagnosticSink(old);
  // Token 10 is the ";" that arrives where an operand is due, at offset 4 of "1 + ;".
  EXPECT_EQ(diagnostics, std::vector<std::string>{"Parse Error: 10|Line: 1 Offset: 4 Value: ;"});
  EXPECT_EQ(errors, std::vector<std::string>{";@1:4#10"});
  // The broken statement still yields a result, NaN, and the statement after it is evaluated as
  // usual.
  ASSERT_EQ(CalcYacc(p).Results.size(), 2u);
  EXPECT_TRUE(std::isnan(CalcYacc(p).Results[0]));
  EXPECT_TRUE(CalcYacc(p).ErrorFlag());
  // Engine errors propagate.
  EXPECT_EQ(CodeOf([&] { p->Parse("1 $ 2;"); }), kSSErrInvalidToken);
}

class TBadNames : public TParserBase {
 public:
  TBadNames(const char* parserClass, const char* scannerClass)
      : TParserBase("CALCLEX", parserClass, scannerClass, "CALCYACC") {}
};

TEST(ParserBase, UnknownClassNamesAndMissingTablesAreRefused) {
  // The last pair names registered classes in each other's place, so a name that exists but is of
  // the wrong kind is refused as well.
  for (auto [parserClass, scannerClass] : {std::pair{"TCalcYacc", "TNoSuchLex"}, std::pair{"TNoSuchYacc", "TCalcLex"},
                                           std::pair{"TCalcLex", "TCalcYacc"}}) {
    Ref<IParser> p = MakeParser<TBadNames>(parserClass, scannerClass);
    try {
      // Wrong class names show only at Parse, since the parser is made outside the try block;
      // missing tables already fail in the constructor, as below.
      p->Parse("1;");
      ADD_FAILURE() << parserClass << " " << scannerClass;
    } catch (const EParserAssertion& e) {
      EXPECT_STREQ(e.what(), "Assertion failure");
    }
  }
  EXPECT_EQ(CodeOf([] { TParserBase p("NOSUCHLEX", "TCalcYacc", "TCalcLex", "CALCYACC"); }), kSSErrLexResource);
  EXPECT_EQ(CodeOf([] { TParserBase p("CALCLEX", "TCalcYacc", "TCalcLex", "NOSUCHYACC"); }), kSSErrYaccResource);
}

TEST(ParserBase, TablesFromFiles) {
  // Writes the built-in tables out unchanged, so both ways of loading work from the same bytes.
  auto lexFile = TempFile("calc.lex", std::string(*FindResource("BIN", "CALCLEX")));
  auto yaccFile = TempFile("calc.yacc", std::string(*FindResource("BIN", "CALCYACC")));
  // The tag argument selects the constructor that takes file paths in place of resource names.
  Ref<TParserBase> p =
      MakeRef<TParserBase>(TParserBase::TFromFiles{}, lexFile, "TCalcYacc", "TCalcLex", yaccFile);
  EXPECT_TRUE(p->Parse("6*7;"));
  EXPECT_EQ(dynamic_cast<TCalcYacc*>(p->GetYacc())->Results, std::vector<double>{42});
  std::filesystem::remove(lexFile);
  std::filesystem::remove(yaccFile);
}

}  // namespace
}  // namespace qv::test
