/*
 * Runs small hand-made parse tables and the calc grammar through the parser and checks what each
 * parse reports. Table builders return the bytes of a table; TLetterParse and TCalcRun join a
 * table, a scanner and a parser over one input, and a test sets its callbacks, calls Parse and
 * then reads the reductions, results and errors. Parse answers false for a clean input and true
 * after a recovery, and raises a coded error when it cannot recover. The last tests check loading
 * limits, refused tables and the use counts of stack elements.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "parser/calc/calc_grammar.h"
#include "parser/parser_notices.h"
#include "platform/resources.h"

namespace qv::test {
namespace {

// An action entry is one of these kinds or-ed with a number: S | 1 shifts and goes to state 1, R |
// 2 reduces by production 2. A carries no number.
constexpr uint32_t S = kSSYaccShift, R = kSSYaccReduce, A = kSSYaccAccept;

// Scanner of single letters: a=1, b=2, c=3, x=4; blanks skipped.
std::unique_ptr<SSLexTable> LetterTable() {
  return LexTableOf(std::vector<std::vector<TScanRule>>{
      {{"a", 1}, {"b", 2}, {"c", 3}, {"x", 4}, {"[ ]+", 9, true}}});
}

// The order of the members matters: they are initialised as declared, and lex takes pointers to
// the consumer and the scanner table, yacc to lex and the parser table. Moving lex or yacc up
// would hand out pointers to members not yet made.
struct TLetterParse {
  std::unique_ptr<SSLexTable> lexTable = LetterTable();
  std::unique_ptr<SSYaccTable> yaccTable;
  SSLexStringConsumer consumer;
  TTestLex lex;
  TTestYacc yacc;
  TLetterParse(const std::string& bytes, const std::string& input)
      : yaccTable(YaccTableOf(bytes)), consumer(input), lex(&consumer, lexTable.get()), yacc(&lex, yaccTable.get()) {}
};

// s -> a : no synchronisation information anywhere.
std::string SingleTokenTable() {
  // A production is its length and left side; a row is its flags, its actions by token and its
  // gotos by symbol. For "a": state 0 shifts to 1, the end of input (-1) reduces production 1
  // there, the goto on 16385 leads to 2, and state 2 accepts.
  return WriteParseTable({{2, 0}, {1, 16385}},
                         {{0, {{S | 1, 1}}, {{2, 16385}}},
                          {0, {{R | 1, -1}}, {}},
                          {0, {{A, -1}}, {}}});
}

// Needs the same member order as TLetterParse. Each run has its own parser, so Variables and
// Results start afresh for every input.
struct TCalcRun {
  std::unique_ptr<SSLexTable> lexTable = SSLexTable::CreateFromResource("BIN", "CALCLEX");
  std::unique_ptr<SSYaccTable> yaccTable = SSYaccTable::CreateFromResource("BIN", "CALCYACC");
  SSLexStringConsumer consumer;
  TCalcLex lex;
  TCalcYacc yacc;
  explicit TCalcRun(const std::string& text)
      : consumer(text), lex(&consumer, lexTable.get()), yacc(&lex, yaccTable.get()) {}
};

TEST(Yacc, ParsesAndReducesTheTestGrammar) {
  struct Case {
    std::string input;
    std::vector<double> results;  // NaN: a statement the recovery skipped
    bool errors;
  };
  // A skipped statement still takes a place in the results: "1+;2;" gives two entries, NaN and 2,
  // so later statements keep their positions.
  const double nan = std::nan("");
  const Case cases[] = {
      {"1+2*3;", {7}, false},
      {"(1+2)*3; 8/4-1;", {9, 1}, false},
      {"-4--2;", {-2}, false},
      {"sum(1,2,3); max (4, 9, 2); count(7);", {6, 9, 1}, false},
      {"x*2;", {10}, false},
      {"", {}, false},
      {"1+;2;", {nan, 2}, true},
      {"1 2 3; 4;", {nan, 4}, true},
  };
  for (const Case& c : cases) {
    TCalcRun run(c.input);
    run.yacc.Variables["x"] = 5;
    EXPECT_EQ(run.yacc.Parse(), c.errors) << c.input;
    // Fatal on purpose: the loop below indexes Results by the expected size.
    ASSERT_EQ(run.yacc.Results.size(), c.results.size()) << c.input;
    for (size_t i = 0; i < c.results.size(); ++i) {
      // NaN compares unequal even to itself, so it needs a test of its own.
      if (std::isnan(c.results[i])) EXPECT_TRUE(std::isnan(run.yacc.Results[i])) << c.input;
      else EXPECT_DOUBLE_EQ(run.yacc.Results[i], c.results[i]) << c.input;
    }
  }
}

TEST(Yacc, EmptyInputParsesToTheEndOfInputLexeme) {
  TCalcRun run("");
  EXPECT_FALSE(run.yacc.Parse());
  ASSERT_NE(run.yacc.Lookahead(), nullptr);
  EXPECT_EQ(run.yacc.Lookahead()->Token(), -1);
  EXPECT_EQ(run.yacc.Lookahead()->Text(), "eof");
  EXPECT_EQ(run.yacc.Lookahead()->Line(), 0);
  EXPECT_EQ(run.yacc.Reductions, std::vector<int32_t>{2});  // list -> (empty)
  // The result element is the start symbol's.
  ASSERT_NE(run.yacc.ResultElement(), nullptr);
  // The stack's bottom and the element of the start symbol.
  EXPECT_EQ(run.yacc.StackCount(), 2u);
}

TEST(Yacc, UnexpectedTokenWithoutSynchronisationReportsThenFails) {
  TLetterParse p(SingleTokenTable(), "a b");
  std::vector<std::string> events;
  // The names are logged before the error itself, and the expected list below fixes that order.
  // Only "eof" is named because state 1, reached after "a", has a single action, the reduction at
  // the end of input.
  p.yacc.OnExpectedTokens = [&](const std::vector<std::string>& names) {
    for (const auto& n : names) events.push_back("expected " + n);
  };
  p.yacc.OnError = [&](SSLexLexeme& l) {
    // Lines count from 1 and offsets from 0: in "a b" the b is at 1,2.
    events.push_back("error " + l.Text() + " at " + std::to_string(l.Line()) + "," + std::to_string(l.Offset()));
  };
  std::string msg;
  EXPECT_EQ(CodeOf([&] { p.yacc.Parse(); }, &msg), kSSErrSyncNoToken);
  EXPECT_EQ(msg, "SSYacc0105e: SyncErr failed, no valid token");
  EXPECT_EQ(events, (std::vector<std::string>{"expected eof", "error b at 1,2"}));
  // The flag stays set although Parse raised instead of answering.
  EXPECT_TRUE(p.yacc.ErrorFlag());
}

TEST(Yacc, ExtendedParserShowsExpectedTokensAsStatusTexts) {
  std::vector<std::string> shown;
  // The sink outlives this test unless it is put back, and it refers to the local vector shown.
  // The old one is therefore restored before the first ASSERT, which could leave the test early.
  TParserStatusSink old = SetParserStatusSink([&](const std::string& text, int32_t image) {
    EXPECT_EQ(image, 25);
    shown.push_back(text);
  });
  TCalcRun run("1 2;");
  // Recovered through "statement -> error ;".
  EXPECT_TRUE(run.yacc.Parse());
  SetParserStatusSink(old);
  // Also guards the searches below, which start two entries in, after the heading and the blank.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Valid tokens are:");
  EXPECT_EQ(shown[1], " ");
  // After a factor: the operators and the statement end, in row order.
  EXPECT_NE(std::find(shown.begin() + 2, shown.end(), ";"), shown.end());
  EXPECT_NE(std::find(shown.begin() + 2, shown.end(), "*"), shown.end());
  EXPECT_EQ(std::find(shown.begin() + 2, shown.end(), "NUM"), shown.end());
}

// l -> l a | (empty); state 1 takes part in the recovery as its flags say.
std::string ListTable(uint32_t state1Flags, uint32_t aSync, uint32_t eofSync) {
  // State 0 reduces the empty list before anything is shifted, which is why each case's reductions
  // begin with 2. State 1 holds a list and either accepts or shifts an "a" into state 2, where
  // production 1 reduces it.
  return WriteParseTable({{2, 0}, {2, 16385}, {0, 16385}},
                         {{0, {{R | 2, -1}, {R | 2, 1}}, {{1, 16385}}},
                          {state1Flags, {{A | eofSync, -1}, {S | 2 | aSync, 1}}, {}},
                          {0, {{R | 1, -1}, {R | 1, 1}}, {}}});
}

TEST(Yacc, SynchronisationTokensOfTheRowsOnTheStack) {
  struct Case {
    const char* what;
    uint32_t flags, aSync, eofSync;
    std::string input;
    std::vector<int32_t> reductions;
    int32_t code;  // -1: the parse recovers and answers true
  };
  // First case traced: 2 makes the empty list, "a" is shifted, x is an error in state 2. Unwinding
  // to state 1 loses that "a", x and b are skipped, and the last "a" is shifted and reduced by 1,
  // giving {2, 1}. In the second case only the end of input synchronises, so both later a's are
  // skipped and no 1 follows.
  const Case cases[] = {
      // The error is met in state 2; unwinding drops the "a" shifted there.
      {"every action token synchronises", kSSYaccRowAllSync, 0, 0, "a x b a", {2, 1}, -1},
      {"marked end of input only", kSSYaccRowSyncMarked, 0, kSSYaccSync, "a x a a", {2}, -1},
      {"marked token, none follows", kSSYaccRowSyncMarked, kSSYaccSync, 0, "a x", {2}, kSSErrReadPastEof},
      {"marks ignored without the row flag", 0, kSSYaccSync, kSSYaccSync, "a x", {2}, kSSErrSyncNoToken},
  };
  for (const Case& c : cases) {
    TLetterParse p(ListTable(c.flags, c.aSync, c.eofSync), c.input);
    std::vector<std::string> errors;
    p.yacc.OnError = [&](SSLexLexeme& l) { errors.push_back(l.Text()); };
    // The inner check is reached only if Parse returns; when it raises, the code compared below
    // decides the case.
    int32_t code = CodeOf([&] { EXPECT_TRUE(p.yacc.Parse()) << c.what; });
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(p.yacc.reductions, c.reductions) << c.what;
    EXPECT_EQ(errors, std::vector<std::string>{"x"}) << c.what;
  }
}

// The automaton reads tokens by ranges (low, high, next state). Its two final states carry the
// production to reduce by, 3 or 4, which must match the numbering in ConflictTable.
TLexList ConflictList() {
  return {{0, 0, 0, {{4, 4, 1}}},             // on x
          {0, 0, 0, {{2, 2, 2}, {3, 3, 3}}},  // then b or c
          {3, 0, kSSLexFinal | kSSLexReduce, {}},  // reduce A -> a
          {4, 0, kSSLexFinal | kSSLexReduce, {}}}; // reduce B -> a
}

// s -> A x b | B x c ; A -> a ; B -> a : after "a" the second token decides.
std::string ConflictTable() {
  // State 1 has no plain action on x but refers to conflict list 0. For "a x b" the list reads x
  // and b and picks production 3; the goto on 16386 leads to state 3, then x and b are shifted
  // through 5 to 7, where production 1 reduces at the end of input.
  TLexList decide = ConflictList();
  return WriteParseTable({{2, 0}, {3, 16385}, {3, 16385}, {1, 16386}, {1, 16387}},
                         {{0, {{S | 1, 1}}, {{2, 16385}, {3, 16386}, {4, 16387}}},
                          {0, {{kSSYaccConflict | 0, 4}}, {}},
                          {0, {{A, -1}}, {}},
                          {0, {{S | 5, 4}}, {}},
                          {0, {{S | 6, 4}}, {}},
                          {0, {{S | 7, 2}}, {}},
                          {0, {{S | 8, 3}}, {}},
                          {0, {{R | 1, -1}}, {}},
                          {0, {{R | 2, -1}}, {}}},
                         {decide});
}

TEST(Yacc, ConflictAutomatonDecidesOnTheFollowingTokens) {
  struct Case {
    std::string input;
    std::vector<int32_t> reductions;
    std::string readAhead;
  };
  const Case cases[] = {{"a x b", {3, 1}, "b"}, {"a x c", {4, 2}, "c"}};
  for (const Case& c : cases) {
    TLetterParse p(ConflictTable(), c.input);
    EXPECT_FALSE(p.yacc.Parse()) << c.input;
    EXPECT_EQ(p.yacc.reductions, c.reductions) << c.input;
    // The token read ahead came back through the cache.
    EXPECT_EQ(p.yacc.checked, std::vector<std::string>{c.readAhead}) << c.input;
  }
  // Neither b nor c follows, so the automaton finds no reduction. The error names x, the
  // look-ahead at the conflict, not the second "a" that was read beyond it.
  TLetterParse p(ConflictTable(), "a x a");
  std::vector<std::string> errors;
  p.yacc.OnError = [&](SSLexLexeme& l) { errors.push_back(l.Text()); };
  EXPECT_EQ(CodeOf([&] { p.yacc.Parse(); }), kSSErrSyncNoToken);
  EXPECT_EQ(errors, std::vector<std::string>{"x"});
}

TEST(Yacc, RowLookupsAgreeForNearAndFarSymbolNumbers) {
  // s -> a b. The symbols of the far table span more than a lookup by
  // number holds, so its rows are scanned; the answers must be the same. A
  // second action on b in state 1 is never taken: the first entry wins.
  struct Case {
    // The token of b, the symbol of s, and a goto symbol that no production yields. A lookup that
    // confused the two gotos of state 0 would land in state 2 instead of the accepting state 3.
    int32_t b, s, unused;
  };
  const Case tables[] = {{2, 16385, 16386}, {9000, 16385, 30000}};
  for (const Case& k : tables) {
    // The scanner must give b the same number as the parser table, so it is built anew for each
    // case.
    auto lexTable = LexTableOf(std::vector<std::vector<TScanRule>>{{{"a", 1}, {"b", k.b}, {"[ ]+", 9, true}}});
    auto yaccTable = YaccTableOf(WriteParseTable({{2, 0}, {2, k.s}},
                                                 {{0, {{S | 1, 1}}, {{3, k.s}, {2, k.unused}}},
                                                  {0, {{S | 2, k.b}, {R | 1, k.b}}, {}},
                                                  {0, {{R | 1, -1}}, {}},
                                                  {0, {{A, -1}}, {}}}));
    // The two failing inputs miss in different rows: "a a" in state 1, "b" in state 0.
    const std::pair<std::string, bool> inputs[] = {{"a b", true}, {"a a", false}, {"b", false}};
    for (const auto& [input, parses] : inputs) {
      SSLexStringConsumer consumer(input);
      TTestLex lex(&consumer, lexTable.get());
      TTestYacc yacc(&lex, yaccTable.get());
      if (parses) {
        EXPECT_FALSE(yacc.Parse()) << input << " " << k.b;
        EXPECT_EQ(yacc.reductions, std::vector<int32_t>{1}) << k.b;
        ASSERT_NE(yacc.ResultElement(), nullptr);
        EXPECT_EQ(yacc.ResultElement()->Symbol, k.s);
      } else {
        EXPECT_EQ(CodeOf([&] { yacc.Parse(); }), kSSErrSyncNoToken) << input << " " << k.b;
      }
    }
  }
}

TEST(Yacc, ProductionElementsAreReachableOnlyInsideTheProduction) {
  TLetterParse p(SingleTokenTable(), "a");
  std::string text;
  int32_t code = 0;
  // The elements are read inside the callback because the production's right side is on the stack
  // only then. The valid indexes are 0 to length - 1, here just 0, so asking for length raises.
  // CodeOf catches that, and the reduction goes on.
  p.yacc.onReduce = [&](int32_t, int32_t length) {
    text = p.yacc.ElementFromProduction(0)->Lexeme()->Text();
    code = CodeOf([&] { p.yacc.ElementFromProduction(length); });
  };
  EXPECT_FALSE(p.yacc.Parse());
  EXPECT_EQ(text, "a");
  EXPECT_EQ(code, kSSErrInvalidIndex);
  // The tree element of s holds the shifted "a".
  SSYaccStackElement* s = p.yacc.ResultElement();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Symbol, 16385);
  ASSERT_EQ(s->ChildCount(), 1);
  EXPECT_EQ(s->GetChild(0)->Lexeme()->Text(), "a");
  // Children behave differently from production elements: an index past the end answers null, and
  // SetChild answers false, without raising.
  EXPECT_EQ(s->GetChild(1), nullptr);
  EXPECT_FALSE(s->SetChild(s->GetChild(0), 1));
}

TEST(Yacc, AnActionThatMakesTheParserAnewBuildsTheTreeElementOfItsOwnProduction) {
  // The action gives the parser another table, whose production of the same
  // number is longer and of another left side: the tree element it builds
  // next is still that of the production being reduced.
  class TRemade final : public SSYacc {
   public:
    using SSYacc::SSYacc;
    SSYaccStackElementRef Reduce(int32_t, int32_t) override {
      // Replaces the table and the stack while Parse is still in the middle of this reduction.
      Create(Lex(), other);
      SSYaccStackElementRef e = CreateTreeElement();
      symbol = e->Symbol;
      children = e->ChildCount();
      return e;
    }
    const SSYaccTable* other = nullptr;
    int32_t symbol = 0, children = -1;
  };
  const std::unique_ptr<SSLexTable> lexTable = LetterTable();
  const std::unique_ptr<SSYaccTable> table = YaccTableOf(SingleTokenTable());
  // Production 1 here has three elements and left side 16390, against one element and 16385 in the
  // first table, so the values checked below tell which table the tree element came from.
  const std::unique_ptr<SSYaccTable> other = YaccTableOf(WriteParseTable(
      {{2, 0}, {3, 16390}}, {{0, {{S | 1, 1}}, {{2, 16390}}}, {0, {{R | 1, -1}}, {}}, {0, {{A, -1}}, {}}}));
  SSLexStringConsumer consumer("a");
  TTestLex lex(&consumer, lexTable.get());
  TRemade yacc(&lex, table.get());
  // Must be set before Parse, since the first reduction passes it to Create.
  yacc.other = other.get();
  // The new stack is its bottom alone, which the answer's pop takes.
  EXPECT_EQ(CodeOf([&] { yacc.Parse(); }), kSSErrNoTop);
  EXPECT_EQ(yacc.symbol, 16385);
  EXPECT_EQ(yacc.children, 1);
}

TEST(Yacc, ResetAllowsASecondParseOnTheSameObject) {
  TLetterParse p(SingleTokenTable(), "a");
  EXPECT_FALSE(p.yacc.Parse());
  // Reset clears the stack to its bottom and drops the result, but does not rewind the scanner.
  // State 0 has an action only on "a", so the end of input is an error there.
  p.yacc.Reset();
  EXPECT_EQ(p.yacc.StackCount(), 1u);
  EXPECT_EQ(p.yacc.ResultElement(), nullptr);
  // The scanner is at its end: the second parse sees only the end of input.
  EXPECT_EQ(CodeOf([&] { p.yacc.Parse(); }), kSSErrSyncNoToken);
}

std::string LimitTable(size_t productions) {
  // One state accepting the end of input, and as many productions as asked.
  std::vector<TYaccProduction> prods(productions, {0, 16385});
  // Production 0 keeps the form it has in the other tables, length 2 and left side 0; the rest are
  // empty productions that only add size.
  prods[0] = {2, 0};
  return WriteParseTable(prods, {{0, {{A, -1}}, {}}}, {}, false);
}

TEST(YaccTable, TableOfExactlyTheLimitLoadsOneMoreProductionDoesNot) {
  // 20 + 4 * 1 + 8 * 8188 = 65528
  std::string fits = LimitTable(8188), over = LimitTable(8189);
  auto fitsFile = TempFile("fits.yacc", fits), overFile = TempFile("over.yacc", over);
  auto table = SSYaccTable::Create(fitsFile);
  EXPECT_EQ(table->ProductionCount(), 8188);
  std::string msg;
  EXPECT_EQ(CodeOf([&] { SSYaccTable::Create(overFile); }, &msg), kSSErrTableTooBig);
  EXPECT_EQ(msg, "SSYacc0112e: Table too big");
  std::filesystem::remove(fitsFile);
  std::filesystem::remove(overFile);
  // The table that fits parses an empty input.
  auto lexTable = LetterTable();
  SSLexStringConsumer c("");
  TTestLex lex(&c, lexTable.get());
  TTestYacc yacc(&lex, table.get());
  EXPECT_FALSE(yacc.Parse());
  // Here the writer itself raises, so no bytes reach the loader.
  EXPECT_THROW(WriteParseTable({{2, 0}}, std::vector<TYaccRow>(16378)), std::runtime_error);
}

TEST(YaccTable, UnreadableTablesAreRefusedWithTheirCodes) {
  std::string good(*FindResource("BIN", "CALCYACC"));
  std::string badMagic = good;
  badMagic[0] = 'X';
  // The registration gets raw pointers into this string, so both are static, and the string comes
  // first so that it is destroyed last.
  static const std::string badResource = badMagic;
  static const TResourceRegistration reg("BIN", "QVTESTBADYACC", badResource.data(),
                                         badResource.data() + badResource.size());
  std::string msg;
  auto path = TempFile("bad.yacc", badMagic);
  // The same damaged bytes give different codes by source: a read error from a file, an invalid
  // resource from the registry.
  EXPECT_EQ(CodeOf([&] { SSYaccTable::Create(path); }, &msg), kSSErrYaccReadTable);
  EXPECT_EQ(msg, "SSYacc0111e: Error reading table, " + path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(CodeOf([] { SSYaccTable::Create("/nonexistent/t.yacc"); }, &msg), kSSErrYaccOpenFile);
  EXPECT_EQ(msg, "SSYacc0101e: Open file failed, /nonexistent/t.yacc");
  EXPECT_EQ(CodeOf([] { SSYaccTable::CreateFromResource("BIN", "QVTESTBADYACC"); }, &msg), kSSErrYaccBadResource);
  EXPECT_EQ(msg, "SSYacc0108e: Invalid resource, QVTESTBADYACC");
  EXPECT_EQ(CodeOf([] { SSYaccTable::CreateFromResource("BIN", "NOSUCHYACC"); }, &msg), kSSErrYaccResource);
  EXPECT_EQ(msg, "SSYacc0107e: Unable to locate resource, NOSUCHYACC");
  // A conflict list with a wrong magic, and a shift into a state that is not there.
  std::string conflict = ConflictTable();
  // The list is written last, so its length finds its first byte from the end. The length is that
  // of a table holding nothing but the list, less the 20 bytes that come before it.
  const size_t listSize = WriteParseTable({}, {}, {ConflictList()}).size() - 20;
  conflict[conflict.size() - listSize] = 'Q';
  path = TempFile("conflict.yacc", conflict);
  EXPECT_EQ(CodeOf([&] { SSYaccTable::Create(path); }, &msg), kSSErrInvalidTable);
  std::filesystem::remove(path);
  SSYaccTable t;
  // Load reports a bad table by its answer, where Create raises. The only row is state 0, so a
  // shift to state 7 has no target.
  EXPECT_EQ(t.Load(WriteParseTable({{2, 0}}, {{0, {{S | 7, 1}}, {}}})), SSYaccTable::TLoad::Invalid);
  EXPECT_EQ(CodeOf([] { TTestYacc y(nullptr, nullptr); }), kSSErrYaccTableMissing);
  auto table = YaccTableOf(SingleTokenTable());
  // A missing table is refused by the constructor, a missing scanner only once Parse is called.
  TTestYacc noLexer(nullptr, table.get());
  EXPECT_EQ(CodeOf([&] { noLexer.Parse(); }, &msg), kSSErrLexerMissing);
  EXPECT_EQ(msg, "SSYacc0110e: Lexer missing, required");
}

TEST(StackElement, UseCounts) {
  SSYaccStackElementRef e(new SSYaccStackElement());
  EXPECT_EQ(e->Use(), 1);
  SSYaccStackElementRef again = e;
  EXPECT_EQ(e->Use(), 2);
  // No reference ever holds this element, so its count is still 0 and RefDec has nothing to give
  // back.
  SSYaccStackElement plain;
  try {
    plain.RefDec();
    FAIL();
  } catch (const std::runtime_error& ex) {
    EXPECT_STREQ(ex.what(), "SSYaccStackElement.RefDec, Use = 0!!!");
  }
}

}  // namespace
}  // namespace qv::test
