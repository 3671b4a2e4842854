#include <gtest/gtest.h>

#include <thread>

#include "engine_fixture.h"
#include "parser/calc/calc_grammar.h"
#include "platform/resources.h"

namespace qv::test {
namespace {

std::unique_ptr<SSLexTable> CalcLexTable() { return SSLexTable::CreateFromResource("BIN", "CALCLEX"); }

std::vector<TLexed> LexCalc(const std::string& text, bool strip = false) {
  auto table = CalcLexTable();
  SSLexStringConsumer c(text, strip);
  TCalcLex lex(&c, table.get());
  return LexAll(lex);
}

TEST(Scanner, LineAndOffsetFollowTheColumnCounter) {
  // The first lexeme of the input is at offset 0; on later lines a lexeme's
  // offset is its one-based column.
  std::vector<TLexed> want{{kCalcNum, "12", 1, 0}, {kCalcPlus, "+", 1, 3}, {kCalcId, "x", 1, 5},
                           {kCalcOpen, "(", 2, 1}, {kCalcNum, "3", 2, 2}, {kCalcClose, ")", 2, 3},
                           {kCalcNum, "4", 4, 3}};
  EXPECT_EQ(LexCalc("12 + x\n(3)\n\n  4"), want);
}

TEST(Scanner, PatternsModesAndContextOfTheTestGrammar) {
  struct Case {
    std::string input;
    std::vector<TLexed> want;
  };
  const Case cases[] = {
      // Longest match: "/*" opens a comment, "/" alone divides.
      {"6/2", {{kCalcNum, "6", 1, 0}, {kCalcDivide, "/", 1, 1}, {kCalcNum, "2", 1, 2}}},
      // The comment mode is pushed and popped without lexemes of its own.
      {"/* a * b */ 7", {{kCalcNum, "7", 1, 12}}},
      {"1.5", {{kCalcNum, "1.5", 1, 0}}},
      // Trailing context: a name before "(" is a call; the blanks and "(" are scanned again.
      {"max (1)", {{kCalcCall, "max", 1, 0}, {kCalcOpen, "(", 1, 4}, {kCalcNum, "1", 1, 5}, {kCalcClose, ")", 1, 6}}},
      {"max 1", {{kCalcId, "max", 1, 0}, {kCalcNum, "1", 1, 4}}},
      // Start of line: a line beginning with "%" is skipped, at the start of input too.
      {"1\n%skip me\n2", {{kCalcNum, "1", 1, 0}, {kCalcNum, "2", 3, 1}}},
      {"%first\n3", {{kCalcNum, "3", 2, 1}}},
      {"1\n\n%x\n%y\n2", {{kCalcNum, "1", 1, 0}, {kCalcNum, "2", 5, 1}}},
      {"4 % 5", {}},  // not at a line start: invalid, checked below
  };
  for (const Case& c : cases) {
    if (c.want.empty()) continue;
    EXPECT_EQ(LexCalc(c.input), c.want) << c.input;
  }
  // Carriage returns are ignored text, or dropped by the consumer's strip flag.
  EXPECT_EQ(LexCalc("1\r\n2", true), LexCalc("1\n2"));
}

TEST(Scanner, CharacterThatStartsNoPatternIsAnInvalidToken) {
  std::string msg;
  EXPECT_EQ(CodeOf([] { LexCalc("4 % 5"); }, &msg), kSSErrInvalidToken);
  EXPECT_EQ(msg, "SSLex0105e: Invalid token, Line 1, Offset 2, %");
  EXPECT_EQ(CodeOf([] { LexCalc("1\n 1.x"); }, &msg), kSSErrInvalidToken);
  EXPECT_EQ(msg, "SSLex0105e: Invalid token, Line 2, Offset 3, .");
}

// A scanner that skips what starts no pattern, and drops one token.
class TForgivingLex : public TCalcLex {
 public:
  using TCalcLex::TCalcLex;
  SSLexLexemeRef InvalidToken() override { return nullptr; }
  SSLexLexemeRef CreateLexeme(int32_t token) override {
    return token == kCalcPlus ? nullptr : TCalcLex::CreateLexeme(token);
  }
};

TEST(Scanner, SubclassMaySkipInvalidTextAndDropTokens) {
  auto table = CalcLexTable();
  SSLexStringConsumer c("1 ? + 2");
  TForgivingLex lex(&c, table.get());
  std::vector<std::string> seen;
  lex.OnToken = [&](SSLexLexeme& l) { seen.push_back(l.Text()); };
  std::vector<TLexed> want{{kCalcNum, "1", 1, 0}, {kCalcNum, "2", 1, 6}};
  EXPECT_EQ(LexAll(lex), want);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
}

TEST(Scanner, IgnoredStateThatPopsSwitchesModeWithoutALexeme) {
  // Mode 0: "a" pushes mode 1; mode 1: "b" is ignored and pops, "c" is token 3.
  auto table = LexTableOf(std::vector<std::vector<TScanRule>>{
      {{"a", 1, false, kSSLexPush, 1}},
      {{"b", 2, true, kSSLexPop, 0}, {"c", 3}}});
  SSLexStringConsumer c("acbab");
  TTestLex lex(&c, table.get());
  std::vector<TLexed> want{{1, "a", 1, 0}, {3, "c", 1, 1}, {1, "a", 1, 3}};
  EXPECT_EQ(LexAll(lex), want);
  EXPECT_EQ(lex.CurrentList(), &table->GetList(0));
  // A pop with only the first mode left has no mode to go back to.
  SSLexStringConsumer c2("b");
  auto table2 = LexTableOf(std::vector<std::vector<TScanRule>>{{{"b", 2, true, kSSLexPop, 0}}});
  TTestLex lex2(&c2, table2.get());
  EXPECT_EQ(CodeOf([&] { lex2.NextLexeme(); }), kSSErrNoTop);
}

TEST(Scanner, LineStartMatchIsReportedOnItsOwnLine) {
  auto table = LexTableOf(std::vector<std::vector<TScanRule>>{{{"^#[a-z]*", 1}, {"[a-z]+", 2}, {"[ \\n]", 3, true}}});
  SSLexStringConsumer c("#a\nb\n#cd x");
  TTestLex lex(&c, table.get());
  std::vector<TLexed> want{{1, "#a", 1, 1}, {2, "b", 2, 1}, {1, "#cd", 3, 1}, {2, "x", 3, 5}};
  EXPECT_EQ(LexAll(lex), want);
}

TEST(Scanner, ModeIndexOutsideTheTableAndMissingPartsAreRefused) {
  auto table = CalcLexTable();
  std::string msg;
  EXPECT_EQ(CodeOf([&] { table->GetList(2); }, &msg), kSSErrInvalidListIndex);
  EXPECT_EQ(msg, "SSLex0106e: Invalid expression list index, 2");
  SSLexStringConsumer c("1");
  EXPECT_EQ(CodeOf([&] { TCalcLex lex(&c, nullptr); }), kSSErrTableOrConsumerMissing);
  EXPECT_EQ(CodeOf([&] { TCalcLex lex(nullptr, table.get()); }), kSSErrTableOrConsumerMissing);
}

TEST(ScannerTable, WrongMagicOrMissingResourceIsRefused) {
  std::string bytes(*FindResource("BIN", "CALCLEX"));
  std::string badHeader = bytes, badList = bytes;
  badHeader[4] = 'Y';
  badList[36 + 1] = 'Y';  // the first list's magic
  static std::string badListBytes = badList;
  static const TResourceRegistration reg("BIN", "QVTESTBADLISTLEX", badListBytes.data(),
                                         badListBytes.data() + badListBytes.size());
  std::string msg;
  for (const std::string& bad : {badHeader, badList}) {
    auto path = TempFile("bad.lex", bad);
    EXPECT_EQ(CodeOf([&] { SSLexTable::Create(path); }, &msg), kSSErrInvalidTable);
    EXPECT_EQ(msg, "SSLex0104e: Invalid table, " + path.string());
    std::filesystem::remove(path);
  }
  EXPECT_EQ(CodeOf([] { SSLexTable::CreateFromResource("BIN", "QVTESTBADLISTLEX"); }, &msg), kSSErrLexBadResource);
  EXPECT_EQ(msg, "SSLex0109e: Bad resource format, QVTESTBADLISTLEX");
  EXPECT_EQ(CodeOf([] { SSLexTable::CreateFromResource("BIN", "NOSUCHLEX"); }, &msg), kSSErrLexResource);
  EXPECT_EQ(msg, "SSLex0108e: Unable to locate resource, NOSUCHLEX");
  EXPECT_EQ(CodeOf([] { SSLexTable::Create("/nonexistent/x.lex"); }), kSSErrOpenFile);
  // A transition to a state the list does not have.
  TLexList list{{0, 0, 0, {{'a', 'a', 5}}}};
  EXPECT_FALSE(SSLexTable().Load(WriteScannerTable({list})));
}

TEST(FileConsumer, ReadsInBlocksLikeTheStringConsumer) {
  const std::string text = "12 + x\r\n(3)\r\n\r\n/* long\r\ncomment */ max (1, 22, 333);\r\r\r";
  auto table = CalcLexTable();
  std::vector<TLexed> want = LexCalc(text, true);
  ASSERT_EQ(want.size(), 15u);
  auto path = TempFile("blocks.txt", text);
  // (initial size, growth step): tiny buffers refill and grow at every lexeme.
  const std::pair<size_t, size_t> sizes[] = {{1, 1}, {2, 3}, {7, 16}, {0x10000, 0x10000}};
  for (auto [initial, grow] : sizes) {
    SSLexFileConsumer c(path, true, grow, initial);
    TCalcLex lex(&c, table.get());
    EXPECT_EQ(LexAll(lex), want) << initial << "/" << grow;
    EXPECT_TRUE(c.AtEnd());
  }
  std::filesystem::remove(path);
}

TEST(FileConsumer, LexemeLongerThanAFixedBufferIsRefused) {
  auto table = CalcLexTable();
  auto path = TempFile("long.txt", "1 abcdefgh 2");
  SSLexFileConsumer c(path, false, 0, 4);
  TCalcLex lex(&c, table.get());
  std::string msg;
  EXPECT_EQ(lex.NextLexeme()->Text(), "1");
  EXPECT_EQ(CodeOf([&] { lex.NextLexeme(); }, &msg), kSSErrLexemeTooLong);
  EXPECT_EQ(msg, "SSLex0103e: Lexeme too long, 4");
  std::filesystem::remove(path);
  // A lexeme that fills the buffer exactly at the end of the file is fine.
  path = TempFile("exact.txt", "abcd");
  SSLexFileConsumer exact(path, false, 0, 4);
  TCalcLex lex2(&exact, table.get());
  EXPECT_EQ(LexAll(lex2), (std::vector<TLexed>{{kCalcId, "abcd", 1, 0}}));
  std::filesystem::remove(path);
  EXPECT_EQ(CodeOf([] { SSLexFileConsumer c("/nonexistent/input.txt"); }), kSSErrOpenFile);
}

TEST(FileConsumer, StrippedCarriageReturnsAtTheEndEndTheInput) {
  auto table = CalcLexTable();
  auto path = TempFile("crs.txt", std::string("7\r\r\r\r\r\r") + '\x1a');
  SSLexFileConsumer c(path, true, 2, 2);
  TCalcLex lex(&c, table.get());
  EXPECT_EQ(LexAll(lex), (std::vector<TLexed>{{kCalcNum, "7", 1, 0}}));
  std::filesystem::remove(path);
}

TEST(Lexeme, UseCountsAndTheStack) {
  SSLexLexeme l("x", 1, 1, 0);
  l.RefInc();
  l.RefInc();
  EXPECT_FALSE(l.RefDec());
  EXPECT_TRUE(l.RefDec());
  try {
    l.RefDec();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SSLexLexeme.RefDec, Use = 0!!!");
  }
  SSStack<int> s;
  std::string msg;
  EXPECT_EQ(CodeOf([&] { s.Top(); }, &msg), kSSErrNoTop);
  EXPECT_EQ(msg, "SSLifo0002e: No top, stack empty");
  EXPECT_EQ(CodeOf([&] { s.Pop(); }, &msg), kSSErrCannotPop);
  EXPECT_EQ(msg, "SSLifo0004e: Cannot pop empty stack");
  for (int i = 0; i < 100; ++i) s.Push(i);
  EXPECT_EQ(s.Top(), 99);
  EXPECT_EQ(s.Count(), 100u);
}

// Every lexeme kept until the end, so none is made from a dropped one.
std::vector<SSLexLexemeRef> KeepAll(const std::string& text) {
  auto table = CalcLexTable();
  SSLexStringConsumer c(text);
  TCalcLex lex(&c, table.get());
  std::vector<SSLexLexemeRef> kept;
  while (SSLexLexemeRef l = lex.NextLexeme()) kept.push_back(std::move(l));
  return kept;
}

std::vector<TLexed> Lexed(const std::vector<SSLexLexemeRef>& lexemes) {
  std::vector<TLexed> r;
  for (const SSLexLexemeRef& l : lexemes) r.push_back({l->Token(), l->Text(), l->Line(), l->Offset()});
  return r;
}

TEST(Lexeme, ReusedLexemesHoldOnlyTheirOwnTextAndPlace) {
  // Long and short texts in turn: a lexeme dropped at once is made again
  // from the one before, whose text was longer.
  const std::string text = "a_rather_long_identifier_of_forty_chars 1\n"
                           "x 22 another_identifier_longer_than_sso + 333\n"
                           "/* a comment */ y";
  const std::vector<TLexed> kept = Lexed(KeepAll(text));
  ASSERT_EQ(kept.size(), 8u);
  EXPECT_EQ(LexCalc(text), kept);
  // Lexemes made on a thread that has ended are dropped here.
  std::vector<SSLexLexemeRef> fromThread;
  std::thread t([&] {
    fromThread = KeepAll(text);
    LexCalc(text);  // leaves freed lexemes and blocks for the thread's exit
  });
  t.join();
  EXPECT_EQ(Lexed(fromThread), kept);
  fromThread.clear();
  EXPECT_EQ(LexCalc(text), kept);
}

TEST(SSException, FormattedMessageHoldsAtMost255Characters) {
  std::string msg;
  EXPECT_EQ(CodeOf([] { SSRaise(kSSErrOpenFile, std::string(400, 'p')); }, &msg), kSSErrOpenFile);
  EXPECT_EQ(msg.size(), 255u);
  EXPECT_EQ(msg.rfind("SSLex0101e: Error opening file, ppp", 0), 0u);
}

}  // namespace
}  // namespace qv::test
