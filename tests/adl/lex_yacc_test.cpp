// The lex/yacc run time over the small test grammar (grammars/adl_runtime_test.grammar).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "adl/lex_yacc.h"

namespace qv {
namespace {

class TTestLexer : public TLexYaccLexer {
 public:
  TTestLexer() : TLexYaccLexer(TLexYaccScannerTables::FromResource("LYTESTLEX")) {}
  // Also records rules 4 and 5, which return no token: after them the scan goes on inside the same
  // Execute call, and only this list shows that they ran.
  std::vector<int> rulesRun;

 protected:
  void Action(int32_t rule) override {
    rulesRun.push_back(rule);
    switch (rule) {
      case 1: ReturnToken(259); break;
      case 2: Value.StrValue = Text(); ReturnToken(258); break;
      case 3: Value.IntValue = std::stoi(Text()); ReturnToken(257); break;
      case 4: case 5: break;
      // The opening quote moves to condition 2 and the closing one back to 0; without the way
      // back, the text after a string would still be read by the string rules.
      case 6: Start(2); ReturnChar('"'); break;
      case 7: Value.StrValue = Text(); ReturnToken(260); break;
      case 8: Start(0); ReturnChar('"'); break;
      default: ReturnChar(Text()[0]); break;
    }
  }
};

class TTestParser : public TLexYaccParser {
 public:
  // The parser reads its tokens through a plain pointer, so the lexer must outlive it; the tests
  // declare the lexer first.
  explicit TTestParser(TOOLexer* l) : TLexYaccParser(l, TLexYaccParserTables::FromResource("LYTESTYACC")) {}
  std::vector<std::string> log;

 protected:
  // Arg(n) is the value of the n-th symbol on the rule's right side: for x = 12 the name is Arg(1)
  // and the number Arg(3), with the equals sign between them.
  void Action(int32_t rule) override {
    switch (rule) {
      case 3: log.push_back(Arg(1).StrValue + "=" + std::to_string(Arg(3).IntValue)); break;
      case 4: log.push_back("begin " + Arg(2).StrValue); break;
      case 5: log.push_back("str[" + Arg(2).StrValue + "]"); break;
      case 6: log.push_back("recovered"); break;
      default: break;
    }
  }
};

std::vector<int> Tokens(const std::string& text, TTestLexer& lex) {
  lex.SetInputText(text);
  std::vector<int> t;
  // Token 0 marks the end and is kept in the result. The cap of 100 turns a scanner that keeps
  // returning tokens into a failed comparison instead of a hang.
  for (int i = 0; i < 100; ++i) {
    int tok = lex.Execute();
    t.push_back(tok);
    if (tok == 0) break;
  }
  return t;
}

TEST(LexYaccScanner, LongestMatchThenLowestRule) {
  TTestLexer lex;
  // "begin" ties with the identifier rule and the lower rule wins; "beginx"
  // is longer as an identifier.
  EXPECT_EQ(Tokens("begin beginx BEGIN 12", lex), (std::vector<int>{259, 258, 259, 257, 0}));
}

TEST(LexYaccScanner, EmptyInputGivesTokenZero) {
  TTestLexer lex;
  EXPECT_EQ(Tokens("", lex), (std::vector<int>{0}));
}

// The input ends at the end of the copy, not at a NUL byte inside it: the
// NUL is skipped as an unmatched character and what follows is read.
TEST(LexYaccScanner, ANulByteInsideTheInputDoesNotEndIt) {
  TTestLexer lex;
  // The length is given because a literal alone would be cut at its NUL: 6 + 1 + 6 = 13
  // characters.
  EXPECT_EQ(Tokens(std::string("a = 1;\0b = 2;", 13), lex), (std::vector<int>{258, '=', 257, ';', 258, '=', 257, ';', 0}));
  EXPECT_EQ(Tokens(std::string("\0\0", 2), lex), (std::vector<int>{0}));
}

TEST(LexYaccScanner, StartConditionsAndEmptyMatch) {
  TTestLexer lex;
  // Between the quotes only the string rule and the catch-all apply; the
  // empty string "" never matches the rule that could match nothing.
  EXPECT_EQ(Tokens("\"a b\" \"\"", lex), (std::vector<int>{'"', 260, '"', '"', '"', 0}));
}

TEST(LexYaccScanner, TrailingContextKeepsTheLineEnd) {
  TTestLexer lex;
  lex.SetInputText("-- note\nx");
  EXPECT_EQ(lex.Execute(), 258);
  EXPECT_EQ(lex.rulesRun, (std::vector<int>{4, 5, 2}));  // the comment, then the line end on its own
  // Without a line end after it the dashes are single characters.
  TTestLexer last;
  EXPECT_EQ(Tokens("--", last), (std::vector<int>{'-', '-', 0}));
}

TEST(LexYaccScanner, LinesAndColumnsCountTabsAsEight) {
  TTestLexer lex;
  // LineNo counts the line ends passed, from 0. The column is 1 after the single a of the first
  // line, but later lines start counting at 1, so cc gives 1 + 2 = 3.
  lex.SetInputText("a\n\tbb\r\ncc");
  EXPECT_EQ(lex.Execute(), 258);
  EXPECT_EQ(lex.LineNo(), 0);
  EXPECT_EQ(lex.ColNo(), 1);
  EXPECT_EQ(lex.Execute(), 258);  // bb after a tab: 1 + 8 + 2
  EXPECT_EQ(lex.Text(), "bb");
  EXPECT_EQ(lex.LineNo(), 1);
  EXPECT_EQ(lex.ColNo(), 11);
  EXPECT_EQ(lex.Execute(), 258);  // the carriage return counts nothing
  EXPECT_EQ(lex.LineNo(), 2);
  EXPECT_EQ(lex.ColNo(), 3);
}

TEST(LexYaccScanner, GivingBackALineEndRestoresTheColumn) {
  TTestLexer lex;
  lex.SetInputText("ab\ncd\nef");
  for (int i = 0; i < 8; ++i) lex.GetChar();  // through "ef"
  EXPECT_EQ(lex.LineNo(), 2);
  EXPECT_EQ(lex.ColNo(), 3);
  lex.UngetChar('f');
  lex.UngetChar('e');
  // The line end carries no column of its own, so the lexer has to recover where the line before
  // it stopped: 1 + 2 = 3 after cd.
  lex.UngetChar('\n');
  EXPECT_EQ(lex.LineNo(), 1);
  EXPECT_EQ(lex.ColNo(), 3);  // after "cd" on the second line
  lex.UngetChar('d');
  lex.UngetChar('c');
  lex.UngetChar('\n');
  EXPECT_EQ(lex.LineNo(), 0);
  EXPECT_EQ(lex.ColNo(), 2);
}

TEST(LexYaccScanner, LimitsAreReportedAsLexLibErrors) {
  TTestLexer lex;
  // An identifier passes an accepting state at every character.
  lex.SetInputText(std::string(1100, 'a'));
  try {
    lex.Execute();
    FAIL() << "no error";
  } catch (const ELexLibError& e) {
    EXPECT_STREQ(e.what(), "LexLib: match stack overflow");
  }
  EXPECT_THROW(lex.Mark(257), ELexLibError);
  // Text-file mode holds at most 2048 characters given back.
  TTestLexer plain;
  std::istringstream none("");
  plain.SetFiles(&none, nullptr);
  // Exactly kMaxPushback characters must fit; only the one after them throws.
  for (int i = 0; i < TOOLexer::kMaxPushback; ++i) plain.UngetChar('x');
  EXPECT_THROW(plain.UngetChar('x'), ELexLibError);
}

TEST(LexYaccScanner, TextFileModeReadsLines) {
  TTestLexer lex;
  std::istringstream in("x = 1;\nbegin y;\n");
  std::ostringstream out;
  lex.SetFiles(&in, &out);
  lex.SetInput(nullptr);
  TTestParser p(&lex);
  EXPECT_EQ(p.Execute(), 0);
  EXPECT_EQ(p.log, (std::vector<std::string>{"x=1", "begin y"}));
  EXPECT_EQ(lex.LineNo(), 2);
  EXPECT_EQ(lex.CurrentLine(), "begin y;");
}

TEST(LexYaccParser, ParsesAndPassesValues) {
  TTestLexer lex;
  lex.SetInputText("x = 12; begin y; \"s t\"");
  TTestParser p(&lex);
  EXPECT_EQ(p.Execute(), 0);
  EXPECT_EQ(p.log, (std::vector<std::string>{"x=12", "begin y", "str[s t]"}));
}

TEST(LexYaccParser, SyntaxErrorTextNamesLineColumnAndToken) {
  TTestLexer lex;
  // The first z is taken as a name and the second stands where an equals sign is needed. It is the
  // fifth character of the third line; the message counts lines from 1, LineNo from 0.
  lex.SetInputText("x = 1;\ny = 2;\n  z z");
  TTestParser p(&lex);
  try {
    p.Execute();
    FAIL() << "no error";
  } catch (const EYaccException& e) {
    EXPECT_STREQ(e.what(), "syntax error Line:3 Col: 5 Token: z");
  }
  EXPECT_EQ(p.GetErrorText(), "syntax error Line:3 Col: 5 Token: z");
}

TEST(LexYaccParser, EmptyInputIsAnErrorAtTokenZero) {
  TTestLexer lex;
  lex.SetInputText("");
  TTestParser p(&lex);
  // The grammar accepts no empty program, so the end token itself is the error and its text is
  // empty.
  EXPECT_THROW(p.Execute(), EYaccException);
  EXPECT_EQ(p.GetErrorText(), "syntax error Line:1 Col: 1 Token: ");
}

TEST(LexYaccParser, WithAConsoleTheParseRecovers) {
  TTestLexer lex;
  lex.SetInputText("x = ; begin y;");
  TTestParser p(&lex);
  // With a console the error is printed to standard output instead of thrown, so the capture must
  // begin before Execute.
  p.SetConsole(true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(p.Execute(), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "syntax error Line:1 Col: 5 Token: ;\n");
  // The faulty assignment is never reduced, so x leaves no entry. Execute still returns 0, and
  // ErrorCount tells that something was wrong.
  EXPECT_EQ(p.log, (std::vector<std::string>{"recovered", "begin y"}));
  EXPECT_EQ(p.ErrorCount(), 1);
}

TEST(LexYaccParser, LongListsKeepTheStackFlatDeepNestingOverflows) {
  TTestLexer lex;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "x = 1; ";
  lex.SetInputText(text);
  TTestParser p(&lex);
  EXPECT_EQ(p.Execute(), 0);
  EXPECT_EQ(p.log.size(), 3000u);

  TTestLexer deep;
  // Each open parenthesis stays on the stack until its partner arrives, while the statements of
  // the list above are reduced as they come.
  deep.SetInputText(std::string(2000, '(') + "x = 1;" + std::string(2000, ')'));
  TTestParser q(&deep);
  try {
    q.Execute();
    FAIL() << "no error";
  } catch (const EYaccException& e) {
    // Only the start of the message is compared, since the column depends on how deep the stack
    // can grow.
    EXPECT_EQ(std::string(e.what()).rfind("yyparse stack overflow Line:1 Col: ", 0), 0u) << e.what();
  }
}

TEST(LexYaccTables, FiguresAndDamage) {
  auto t = TLexYaccParserTables::FromResource("LYTESTYACC");
  // These figures belong to the test grammar and change with its rules.
  EXPECT_EQ(t->rules.size(), 8u);
  EXPECT_EQ(t->nonterminals, 3);
  EXPECT_EQ(t->shiftReduce, 0);
  EXPECT_EQ(t->reduceReduce, 0);
  // A table cut short, one filled with 0xff bytes and an unknown resource name must all end in the
  // same exception type.
  EXPECT_THROW(TLexYaccParserTables::Load("TPYC"), ELexYaccTableError);
  EXPECT_THROW(TLexYaccScannerTables::Load(std::string(20, '\xff')), ELexYaccTableError);
  EXPECT_THROW(TLexYaccScannerTables::FromResource("NOSUCHTABLE"), ELexYaccTableError);
}

}  // namespace
}  // namespace qv
