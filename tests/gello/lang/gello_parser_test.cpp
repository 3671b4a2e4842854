// GELLO text through the front end: grammar, actions, errors and runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archetype/gello_link.h"
#include "gello/lang/gello_parser.h"
#include "gello/lang/gello_query.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_collection.h"
#include "parser/parser_notices.h"
#include "parser/ss_lex_table.h"
#include "parser/ss_yacc_table.h"

namespace qv {
namespace {

// The text after "Result is " in the results text of a run.
std::string RunText(const std::string& text) {
  Ref<TGelloParser> p = NewGelloParserObject();
  Ref<IGello> env;
  Ref<IOCLAny> result;
  // An error in the text leaves this function as an exception, which ErrorOf depends on. The
  // environment is read only after a run that succeeded.
  p->Execute("", text, env, result);
  const std::string all = env->GetResultsText();
  // The last mark counts, in case the results text holds more than one.
  const size_t at = all.rfind("Result is ");
  // The mark is 10 characters long, and line ends after the value are dropped. For "Result is 9"
  // and a line end, with the mark at 0, the last kept character is at 10, so the length is 10 + 1
  // - 0 - 10 = 1 and the answer is "9". Without a mark the whole text comes back, which makes a
  // failed comparison readable.
  return at == std::string::npos ? all : all.substr(at + 10, all.find_last_not_of("\r\n") + 1 - at - 10);
}

std::string ErrorOf(const std::string& text) {
  try {
    RunText(text);
  } catch (const std::exception& e) {
    return e.what();
  }
  // A text that runs without trouble gives this fixed answer, so an expected error that does not
  // come shows up as a plain mismatch.
  return "no error";
}

TEST(GelloGrammar, TablesHaveTheGrammarsFigures) {
  auto yacc = SSYaccTable::CreateFromResource("BIN", "GelloYACC");
  // The figures belong to the table in the resource. A table built from a changed grammar would
  // give others, and the token numbers used in the next test would need checking with it.
  EXPECT_EQ(yacc->StateCount(), 379);
  EXPECT_EQ(yacc->ProductionCount(), 186);
  EXPECT_NO_THROW(SSLexTable::CreateFromResource("BIN", "gellolex"));
}

TEST(GelloGrammar, TokenNamesAndClasses) {
  EXPECT_EQ(GelloTokenName(55), "ID");
  EXPECT_EQ(GelloTokenName(60), "UMINUS");
  EXPECT_EQ(GelloTokenName(90), "select");
  EXPECT_EQ(GelloTokenName(151), "property");
  // Negative numbers have names of their own, and 152, one past "property", gets a fixed text
  // instead of an error.
  EXPECT_EQ(GelloTokenName(-1), "eof");
  EXPECT_EQ(GelloTokenName(-2), "%error");
  EXPECT_EQ(GelloTokenName(152), "Token Not Found");
  Ref<TGelloParser> p = NewGelloParserObject();
  // The argument is a token number as in the names above: 90 is select and 55 is ID, and the two
  // fall into different kinds.
  EXPECT_EQ(p->GetTokenKind(90), 0);
  EXPECT_EQ(p->GetTokenKind(84), 3);
  EXPECT_EQ(p->GetTokenKind(142), 3);
  EXPECT_EQ(p->GetTokenKind(131), 0);
  EXPECT_EQ(p->GetTokenKind(55), 2);
  EXPECT_EQ(p->GetTokenKind(57), 5);
  EXPECT_EQ(p->GetTokenKind(58), 4);
}

// The result is the printed form that RunText cuts out, so a Boolean reads "True" and a collection
// shows its type and elements.
struct TRunCase {
  const char* text;
  const char* result;
};

// Some rows fix rules that are easy to break. Keywords ignore case. Both "--" and "//" drop the
// rest of the line, so "1 -- 2" is 1, and "2 - -3" needs its space. Indexes start at 1. A Set
// keeps the first of equal values in the order met: Set{3, 1..3, 1} becomes 3, 1, 2. A select or
// reject on a Sequence gives a Bag. A let inside an if branch hides the outer variable only there,
// so 2 + 1 gives 3.
TEST(GelloRun, TextsAndTheirResults) {
  // The last row can be checked by hand: the multiples of 3 up to 100 are 3 times 1 to 33, which
  // add up to 3 * 561 = 1683, and doubling each gives 3366.
  const TRunCase cases[] = {
      {"let x = 1 let y = x + 2 y * 3", "9"},
      {"1 + 2", "3"},
      {"", "<undefined>"},
      {"LET X = 5 x", "5"},
      {"let src = Sequence{1..5} src->select(e | e > 2)", "Bag{3, 4, 5}"},
      {"let i : Integer = 2.5 i", "2.5"},
      {"Set{2.5, 1}", "Set{2.5, 1}"},
      {"1 -- 2", "1"},
      {"1 // 2", "1"},
      {"1 -- note\n+ 2", "3"},
      {"1 /* two\nlines */ + 2", "3"},
      {"7 / 2", "3.5"},
      {"7 div 2", "3"},
      {"7 mod 2", "1"},
      {"2 - -3", "5"},
      {"-2 * 3 + 1", "-5"},
      {"1.5e3", "1500"},
      {"not true = false", "True"},
      {"true or false and false", "True"},
      {"1 != 2", "True"},
      {"1 = 1.0", "True"},
      {"if 1 < 2 then 'a' else 'b' endif + 'c'", "ac"},
      {"if true then 1 else 2 endif + 1", "2"},
      {"'a' + 'b'", "ab"},
      {"let src = 'abc' src.size()", "3"},
      {"let b = 1 = 1 and 2 > 1 b", "True"},
      {"let src = Sequence{1,2} src->includesAll(Sequence{1})", "True"},
      {"let src = Sequence{1,2,3} src->includesAll(Set{3, 1})", "True"},
      {"let src = Sequence{1,2,3} src->includesAll(Bag{1, 5})", "False"},
      {"let src = Sequence{1,2} src->includesAll(Sequence{})", "True"},
      {"let src = Set{1, 2, 2, 3} src->size()", "3"},
      {"Set{1, 2, 2, 3}", "Set{1, 2, 3}"},
      {"Set{3, 1..3, 1}", "Set{3, 1, 2}"},
      {"let src = Set{'a', 'b', 'a'} src->size()", "2"},
      {"let src = Bag{1, 2, 2} src->size()", "3"},
      {"let src = Sequence{1, 2, 2} src->size()", "3"},
      {"let src = Sequence{1, 2} src->join(1; 2; 3; 4)", "Sequence{1, 2}"},
      {"let src = Sequence{1, 2} src->join(1; 2; 3; 4)->size()", "2"},
      {"let src = Sequence{1,2,3} src->iterate(e, a = 0 | a + e)", "6"},
      {"let src = Sequence{1,2,3} src->reverse()", "Sequence{3, 2, 1}"},
      {"let src = Sequence{1,2,3} src[2]", "2"},
      {"let src = Sequence{1,2,3} src->elemAt(3)", "3"},
      {"let src = Sequence{1,2,3} src->forAll(e | e > 0)", "True"},
      {"let src = Sequence{1,2,3} src->exists(e | e > 2)", "True"},
      {"let src = Sequence{1,2,3} src->reject(e | e > 2)", "Bag{1, 2}"},
      {"let src = Sequence{4,5} src->first() + src->last()", "9"},
      {"let src = Sequence{} src->isEmpty()", "True"},
      {"let src = Tuple{a = 1, b : String = 'x'} src.b", "x"},
      {"let x = 1 if true then let x = 2 x else 0 endif + x", "3"},
      // A literal ends its statement: a "(" after it begins the final
      // expression, where after a name it calls.
      {"let threshold = 140\n(threshold > 100) or false", "True"},
      {"let x = 1 let y = 2 (x + y) * 2", "6"},
      {"let x = 1 (2)", "2"},
      {"let src = Sequence{1..100} src->select(e | e mod 3 = 0)->collect(e | e * 2)->sum()", "3366"},
  };
  for (const TRunCase& c : cases) {
    SCOPED_TRACE(c.text);
    // RunText makes a new parser for each row, so the many rows that declare x or src cannot
    // clash.
    EXPECT_EQ(RunText(c.text), c.result);
  }
}

TEST(GelloRun, SortByGivesOneOrderWhetherKeysAreComputedOnceOrPerComparison) {
  // Keys that only read a part are computed once per element; "k + 0" is
  // computed at every comparison. Ties (k has five values) must come out in
  // the same order both ways.
  const std::string tuples = "let s = Sequence{1..60} s->collect(i | Tuple{k = (i * 7) mod 5, j = i mod 4, id = i})";
  // The left text of a pair sorts by parts alone; the right one adds 0 to at least one key, which
  // leaves the values as they are but forces the computed path.
  const char* pairs[][2] = {
      {"->sortBy(k)", "->sortBy(k + 0)"},
      {"->sortBy(k, j)", "->sortBy(k + 0, j + 0)"},
      {"->sortBy(j, id)", "->sortBy(j, id + 0)"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p[0]);
    // The ids are compared rather than the keys, because equal keys would look the same in
    // whatever order their ties came out. With 60 elements and five values of k, each value is
    // shared by 12 elements; ids 1 and 6 both have k = 2.
    const std::string once = RunText(tuples + p[0] + "->collect(t | t.id)");
    EXPECT_EQ(once, RunText(tuples + p[1] + "->collect(t | t.id)"));
    // The sorted ids must also differ from the input order; otherwise two sorts that do nothing
    // would agree and pass.
    EXPECT_NE(once, RunText(tuples + "->collect(t | t.id)"));
  }
  // A literal key: every element ties.
  EXPECT_EQ(RunText("let s = Sequence{3, 1, 2} s->sortBy(5)"), RunText("let s = Sequence{3, 1, 2} s->sortBy(5 + 0)"));
  // With one element there is nothing to compare it with, and the sort must still give it back.
  EXPECT_EQ(RunText("let s = Sequence{Tuple{a = 1}} s->sortBy(a)->size()"), "1");
}

TEST(GelloRun, StringEntities) {
  // The entity becomes a carriage return and a line feed, two characters.
  EXPECT_EQ(DecodeGelloString("a&nl;b"), "a\r\nb");
  // Entity names are matched with case, so &Nl; stays as written, and so does &amp;, which is not
  // among the decoded ones.
  EXPECT_EQ(DecodeGelloString("&quot;&apos;&amp;&Nl;"), "\"'&amp;&Nl;");
  Ref<TGelloParser> p = NewGelloParserObject();
  Ref<IGello> env;
  Ref<IOCLAny> result;
  // The same decoding must reach a string literal in a rule, not only the function called
  // directly.
  p->Execute("", "'a&nl;b'", env, result);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->AsString(), std::string("a\r\nb"));
}

// The error is compared with the whole message, so a change of wording, spacing or final full stop
// breaks its row.
struct TErrorCase {
  const char* text;
  const char* error;
};

// Set{1, 2.5} fails although Set{2.5, 1} runs: the first element sets the type, and a Real
// collection takes an Integer but not the reverse. Tuple element names ignore case, so a and A are
// duplicates. A doubled quote inside a string is no escape, and select is a keyword that cannot
// name a variable.
TEST(GelloRun, TextsAndTheirErrors) {
  // In the lexer's messages the line counts from 1 and the offset from 0: in "1 & 2" the "&" is at
  // offset 2. A comment that is never closed is reported where it opens, offset 4 after "1 + ".
  const TErrorCase cases[] = {
      {"let select = 1", "SSYacc0105e: SyncErr failed, no valid token"},
      {"'it''s'", "SSYacc0105e: SyncErr failed, no valid token"},
      {"let x = 1 let x = 2", "variable has already been assigned."},
      {"let a : Any = 1", "incompatible types Any Integer"},
      {"7.0 div 2", "operands must be Integer"},
      {"Set{1, 2.5}", "incompatible element types Real Integer"},
      {"if 1 then 2 else 3 endif", "if expression must be boolean"},
      {"if true then 1 else 'a' endif", "conditional expression types must match"},
      {"y", "variable is undefined. \"y\""},
      {"1 = 'a'", "incompatible types Integer String"},
      {"'a' - 'b'", "operands must be numeric"},
      {"1 and true", "operands must be Boolean or Condition"},
      {"not 1", "operand must be Boolean"},
      {"let x = 1 x.size()", "string variable expected"},
      {"let x = 1 x()()", "element is not a method."},
      {"let t = Tuple{a = 1} t.zz", "not a method or property of class"},
      {"Sequence{1..2.5}", "collection ranges must be of integer type"},
      {"let src = Set{1,2} src->reverse()", "collection must be Sequence"},
      {"let src = Sequence{'a'} src->sum()", "Element types must be numeric."},
      {"let src = Sequence{'a'} src->average()", "Element type must be numeric"},
      {"let src = Sequence{1} src->select(e | 1)", "Conditional expression expected."},
      {"let src = Sequence{1} let e = 1 src->select(e | true)", "name already defined at this scope."},
      {"let src = Sequence{1} let e = 1 src->iterate(e, a = 0 | a)", "variable already defined at this scope."},
      {"let src = Sequence{1} src->firstN('a')", "parameter must be integer"},
      {"let src = Sequence{1} src->union(Set{1})", "collection types are incompatible"},
      {"let src = Sequence{1} src->intersection(Set{1})", "collection types must be Set or Bag"},
      {"let src = Sequence{1,2} src->includesAll('a')", "not a collection"},
      {"let src = Sequence{1,2} src->includesAll(1, 2)", "Parameter list does not match method definition(s)"},
      {"let src = Sequence{1,2} src->includesAll(Sequence{'a'})", "incompatible types Integer String"},
      {"Tuple{a = 1, a = 2}", "Duplicate Tuple Element \"a\"."},
      {"let src = Tuple{a = 1, b = 2, A = 'x'} src.b", "Duplicate Tuple Element \"A\"."},
      {"let src = Sequence{1} src->foo(e | true)", "query name not defined. (no user defined ones yet)"},
      {"let src = 1 src->size()", "not a collection"},
      {"let src = 1 src[1]", "Variable must be a collection."},
      {"let src = Sequence{1} src['a']", "Index must be of type integer."},
      {"type T = Integer type T = Integer 1", "type name is already used. "},
      {"class C extends Missing { } 1", "Class not defined."},
      {"class C { method m() : Integer property p : Integer = q } 1", "property read method is not defined."},
      {"class C { property p : Integer property p : Integer } 1", "property is already defined for this class."},
      {"class C { } class C { } 1", "class name is already used. "},
      {"let x : Missing = 1", "Class not defined yet."},
      {"class C { property p : Missing } 1", "gello type name not defined."},
      {"99999999999999999999", "'99999999999999999999' is not a valid integer value"},
      {"1 & 2", "SSLex0105e: Invalid token, Line 1, Offset 2, &"},
      {"1 + /* never closed", "SSLex0105e: Invalid token, Line 1, Offset 4, /* never closed"},
      {"Sequence{1..2000000000}", "collection range 1..2000000000 has more than 1000000 values"},
      // Nothing follows a literal or a parenthesised expression: "->",
      // "." and "[" take a name, a call or another postfix form.
      {"Sequence{1,2}->size()", "SSYacc0105e: SyncErr failed, no valid token"},
      {"'abc'.size()", "SSYacc0105e: SyncErr failed, no valid token"},
      {"Tuple{a = 1}.a", "SSYacc0105e: SyncErr failed, no valid token"},
      {"(Sequence{1})->size()", "SSYacc0105e: SyncErr failed, no valid token"},
      {"let x = 1 (2)(3)", "SSYacc0105e: SyncErr failed, no valid token"},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf(c.text), c.error);
  }
}

TEST(GelloRun, DeepNestingIsRefusedAndLongListsAreNot) {
  std::string chain = "1", negations, lines, items = "let s = Sequence{1";
  // Each " + 1" nests the expression one level deeper. 1900 of them stay below the limit of 2000
  // and add up to 1901.
  for (int i = 0; i < 1900; ++i) chain += " + 1";
  EXPECT_EQ(RunText(chain), "1901");
  // The loop extends the same text to 4400 additions, well past the limit.
  for (int i = 0; i < 2500; ++i) chain += " + 1";
  EXPECT_EQ(ErrorOf(chain), "expression is nested too deeply (more than 2000 levels)");
  // The space after each minus matters: two minus signs in a row would begin a comment.
  for (int i = 0; i < 3000; ++i) negations += "- ";
  EXPECT_EQ(ErrorOf(negations + "1"), "expression is nested too deeply (more than 2000 levels)");
  // Texts that only open scopes (blocks, "->") stop at the same depth,
  // before the scopes pile up.
  std::string ifs, queries = "let s = Sequence{1} ";
  // No if is ever closed, so the text is also incomplete. The depth error must come first, long
  // before a million scopes have been opened.
  for (int i = 0; i < 1000000; ++i) ifs += "if true then ";
  EXPECT_EQ(ErrorOf(ifs), "expression is nested too deeply (more than 2000 levels)");
  for (int i = 0; i < 5000; ++i) queries += "s->exists(";
  EXPECT_EQ(ErrorOf(queries), "expression is nested too deeply (more than 2000 levels)");
  // Statements that follow one another do not nest, so 5000 of them must pass where 5000 nested
  // scopes fail.
  for (int i = 0; i < 5000; ++i) lines += "let v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  EXPECT_EQ(RunText(lines + "v4999"), "4999");
  // The variable was declared as v0, so this also shows that names ignore case: 0 + 4998 is 4998.
  EXPECT_EQ(RunText(lines + "V0 + v4998"), "4998");
  // List elements do not nest either. The list starts with one element and gets 5000 more, hence
  // 5001.
  for (int i = 0; i < 5000; ++i) items += ", 1";
  EXPECT_EQ(RunText(items + "} s->size()"), "5001");
}

TEST(GelloRun, ExpectedTokensGoToTheStatusChannel) {
  std::vector<std::string> texts;
  std::vector<int32_t> images;
  // Setting a sink returns the one before it. The new one holds references to the two local
  // vectors, so it must not stay in place after this test.
  TParserStatusSink old = SetParserStatusSink([&](const std::string& t, int32_t image) {
    texts.push_back(t);
    images.push_back(image);
  });
  EXPECT_NE(ErrorOf("let x ="), "no error");
  // The old sink goes back before the checks, because a failed ASSERT leaves the function at once.
  // ErrorOf catches the parse error, so this line is reached.
  SetParserStatusSink(old);
  // The checks below read the first two messages and start a range at the third, so a shorter list
  // has to stop the test here.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Valid tokens are:");
  EXPECT_EQ(texts[1], " ");
  for (int32_t i : images) EXPECT_EQ(i, 25);
  // Two heading messages come first; the token names follow. Only some of the expected names are
  // looked for, in no particular order.
  std::vector<std::string> names(texts.begin() + 2, texts.end());
  for (const char* first : {"ID", "INTCONSTANT", "STRCONSTANT", "-", "not", "(", "if", "Sequence", "true"})
    EXPECT_NE(std::find(names.begin(), names.end(), first), names.end()) << first;
}

TEST(GelloRun, SemanticErrorFiresTheEventTwiceAndRaisesOnce) {
  Ref<TGelloParser> p = NewGelloParserObject();
  std::vector<std::string> at;
  std::vector<int32_t> offsets;
  // The handler only records what it is given and returns, so the parser goes on to raise the
  // error by itself.
  p->SetOnParseError([&](const std::string& text, int32_t, int32_t, int32_t offset) {
    at.push_back(text);
    offsets.push_back(offset);
  });
  try {
    p->Parse("let x = 1 let x = 2");
    FAIL() << "no error";
  } catch (const EGelloError& e) {
    EXPECT_STREQ(e.what(), "variable has already been assigned.");
  }
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], "x");    // the name the check names
  EXPECT_EQ(at[1], "let");  // the start of the production
  // Offsets count from 0: in "let x = 1 let x = 2" the second x is at 14.
  EXPECT_EQ(offsets[0], 14);
}

TEST(GelloRun, RunResetsVariablesAndAKeptProgramRunsAgain) {
  Ref<TGelloParser> p = NewGelloParserObject();
  p->Parse("let x = 2 x * 3");
  Ref<IOCLAny> r;
  // Parsing and running are separate steps here; Run takes the program that the last Parse left in
  // the parser.
  p->Run(r);
  EXPECT_EQ(r->AsString(), "6");
  // A failed parse keeps the last program.
  EXPECT_THROW(p->Parse("let x = "), std::exception);
  p->Parse("let x = 2 x * 3");
  p->RunWithoutReset(r);
  EXPECT_EQ(r->AsString(), "6");
  // This text has declarations but no final expression, so there is no value to return.
  p->Parse("let a = 1");
  p->Run(r);
  // The variable held 6 from the run before, so Run must clear it and not just leave it alone. The
  // results text still states an outcome, "<undefined>".
  EXPECT_FALSE(r);
  EXPECT_NE(p->GetGelloYacc()->GetEnvironment()->GetResultsText().find("Result is <undefined>"), std::string::npos);
}

TEST(GelloRun, AnotherModelClearsThePreparedFlag) {
  Ref<TGelloParser> p = NewGelloParserObject();
  Ref<IOCLModel> first = NewOCLModel(), second = NewOCLModel();
  Ref<IOCLAny> r = p->ExecuteWithModel("Model", first, NewOCLSequence());
  // The expression Model must answer the very object passed in. Both sides are compared as IOCLAny
  // pointers, since the address of an object can differ between its interfaces.
  EXPECT_EQ(r.get(), static_cast<IOCLAny*>(first.get()));
  EXPECT_TRUE(p->IsPrepared());
  // The parser's own parameters are handed back, so that the Model is the one thing that changes.
  // The answer must be the second Model, not something kept from the first run.
  r = p->ExecuteWithModel("Model", second, p->GetParameters());
  EXPECT_EQ(r.get(), static_cast<IOCLAny*>(second.get()));
  // The same Model again keeps the flag.
  r = p->ExecuteWithModel("Model", second, p->GetParameters());
  EXPECT_EQ(r.get(), static_cast<IOCLAny*>(second.get()));
}

TEST(GelloRun, DataChangesPrepareAgain) {
  Ref<TGelloParser> p = NewGelloParserObject();
  p->SetData("");
  p->Parse("1");
  // The flag is set after Parse, with no run needed.
  EXPECT_TRUE(p->IsPrepared());
  p->SetData("MSH|^~\\&|A\r");
  // New data clears the flag at once, and the parser stays unprepared until the next Parse.
  EXPECT_FALSE(p->IsPrepared());
  p->SetData("MSH|^~\\&|A\r");
  p->Parse("1");
  EXPECT_TRUE(p->IsPrepared());
}

TEST(GelloRun, ArchetypeRulesRunThroughTheParser) {
  // The parser is reached through its interface here, not through the class as in the other tests.
  Ref<IGelloParser> p = NewGelloParser();
  Ref<IOCLAny> r = p->ExecuteWithModel("1 + 2 = 3", NewOCLModel(), NewOCLSequence());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->AsString(), "True");
  Ref<IOCLSequence> s = NewOCLSequence();
  // A Sequence must also answer to the general collection interface.
  EXPECT_TRUE(Supports<IOCLCollection>(s));
}

// gello-eval, run as a program.
struct TEvalRun {
  // The value stays -1 when the command could not be started, and is set to -1 when it did not end
  // by a normal exit. Exit statuses run from 0 to 255, so the two cannot be confused.
  int status = -1;
  std::string out;
};

// The standard output of a shell command line.
TEvalRun Shell(const std::string& command) {
  TEvalRun r;
  // The pipe carries standard output only. A command that wants its error messages in the result
  // has to redirect them itself, as Eval does.
  FILE* f = popen(command.c_str(), "r");
  if (!f) return r;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.out.append(buf.data(), n);
  // Closing waits for the command to end and gives its wait status, not its exit status. The
  // output has been read to its end by then, so the command cannot be stuck on a full pipe.
  const int st = pclose(f);
  // The exit status can be taken from the wait status only if the command exited normally.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// gello-eval with the arguments (shell words), both output streams.
TEvalRun Eval(const std::string& args) { return Shell(std::string(QV_GELLO_EVAL) + " " + args + " 2>&1"); }

// A folder of its own for the files a test writes; removed with the object.
struct TEvalFolder {
  // The process id keeps test programs that run side by side apart. Within one process the name is
  // the same for each object, so only one should exist at a time.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qv_gello_eval_" + std::to_string(::getpid()));
  // A folder left over under the same name is no error; it is used as it is.
  TEvalFolder() { std::filesystem::create_directories(path); }
  ~TEvalFolder() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = path / name;
    // Binary mode writes line feeds unchanged on each platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
};

// The arguments are shell words: the single quotes in them belong to the shell and hold a rule
// together as one argument.
struct TEvalCase {
  const char* args;
  int status;
  const char* output;  // a part of what it prints
};

// Status 0 means the rule ran, 1 that the rule itself failed, and 2 that the command line or a
// file it names could not be used. A lone "--" ends the options, which lets a rule begin with a
// minus.
TEST(GelloEval, CommandLineStatusesAndMessages) {
  const std::string hl7 = "'" + std::string(QV_TESTDATA_DIR) + "/hl7/Epic_002_Epic_ORU_R01.hl7'";
  // Columns count from 1, so offset 14 is reported as column 15. The text "let x =" has 7
  // characters, so its end is column 8. Division by zero happens while running and carries no
  // place.
  const TEvalCase cases[] = {
      {"'let x = 1 let y = x + 2 y * 3'", 0, "Result is 9"},
      {"--help", 0, "usage: gello-eval"},
      {"--version", 0, "gello-eval 1."},
      {"-- '-1 + 3'", 0, "Result is 2"},
      {"'1 + 1' --hl7 ", 2, "--hl7 needs a file name"},
      {"", 2, "no rule given"},
      {"'1' '2'", 2, "more than one rule given"},
      {"--bogus '1'", 2, "unknown option --bogus"},
      // Text beginning "--" is an option, not a GELLO comment.
      {"'-- note'", 2, "unknown option -- note"},
      {"-f", 2, "-f needs a file name"},
      {"-f /nonexistent/rule.gel", 2, "/nonexistent/rule.gel"},
      {"'1' --hl7 /nonexistent", 2, "/nonexistent"},
      {"'1' --hl7 /", 2, "/: is a folder"},
      {"'let x = 1 let x = 2'", 1, "Error at line 1, column 15: variable has already been assigned."},
      {"'let x = 1\nlet x = 2'", 1, "Error at line 2, column 5: variable has already been assigned."},
      {"'1 +\n  y'", 1, "Error at line 2, column 3: variable is undefined. \"y\""},
      {"'1 & 2'", 1, "Error at line 1, column 3: SSLex0105e: Invalid token"},
      {"'1 +\n 2 & 3'", 1, "Error at line 2, column 4: SSLex0105e: Invalid token"},
      // Cut short: the place is the end of the text.
      {"'let x ='", 1, "Error at line 1, column 8: "},
      {"'let x = 1\nlet y ='", 1, "Error at line 2, column 8: "},
      {"'1 / 0'", 1, "Error: Floating point division by zero"},
  };
  for (const TEvalCase& c : cases) {
    const std::string args = c.args;  // a line feed inside quotes reaches the program as one
    SCOPED_TRACE(args);
    TEvalRun r = Eval(args);
    // Status and text are checked separately, and the text needs only to contain the expected
    // part.
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
  }
  // Observation is not declared in the rule; it must come from the message given with --hl7.
  TEvalRun withData = Eval("'Observation->size() > 0' --hl7 " + hl7);
  EXPECT_EQ(withData.status, 0);
  EXPECT_NE(withData.out.find("Result is True"), std::string::npos) << withData.out;
  // Messages go to standard error, results to standard output.
  EXPECT_EQ(Shell(std::string(QV_GELLO_EVAL) + " --bogus 2>/dev/null").out, "");
  // With the error stream thrown away nothing may remain: a failed rule must not print part of a
  // result to standard output.
  EXPECT_EQ(Shell(std::string(QV_GELLO_EVAL) + " 'let x =' 2>/dev/null").out, "");
  EXPECT_NE(Shell(std::string(QV_GELLO_EVAL) + " '1 + 1' 2>/dev/null").out.find("Result is 2"), std::string::npos);
}

TEST(GelloEval, ARuleFromAFileOrStandardInputRunsAsGivenInline) {
  TEvalFolder folder;
  const std::string rule = "let a = Sequence{1, 2, 3}\nlet b = a->select(e | e > 1)\nb->size()";
  const std::string file = folder.Write("rule.gel", rule);
  // The rule goes between single quotes, which works because its text contains none. Its line
  // feeds reach the program as they are.
  const TEvalRun inline_ = Eval("'" + rule + "'");
  ASSERT_EQ(inline_.status, 0) << inline_.out;
  EXPECT_NE(inline_.out.find("Result is 2"), std::string::npos) << inline_.out;
  // The whole output is compared, not just the result, so the source of the rule must leave no
  // trace in what is printed.
  EXPECT_EQ(Eval("-f '" + file + "'").out, inline_.out);
  EXPECT_EQ(Eval("- < '" + file + "'").out, inline_.out);
  // Past what a command line holds.
  std::string big = "-- " + std::string(200 * 1024, 'x') + "\n";
  // The padding is a comment and adds nothing to the result. The 2000 declarations after it prove
  // that reading goes on beyond it to the end: v1999 + 1 is 2000.
  for (int i = 0; i < 2000; ++i) big += "let v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  const std::string bigFile = folder.Write("big.gel", big + "v1999 + 1");
  // Only the short path stands on the command line; the large text travels through the file or
  // standard input.
  for (const std::string& args : {"-f '" + bigFile + "'", "- < '" + bigFile + "'"}) {
    SCOPED_TRACE(args);
    const TEvalRun r = Eval(args);
    EXPECT_EQ(r.status, 0);
    // A failure shows just the first 200 characters, as the output of such a large rule may be
    // long.
    EXPECT_NE(r.out.find("Result is 2000"), std::string::npos) << r.out.substr(0, 200);
  }
  const TEvalRun bad = Eval("-f '" + folder.Write("bad.gel", "let x = 1\nlet x = 2") + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("Error at line 2, column 5"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace qv
