// The OCL 2.0 syntax check: what it accepts, where it reports an error, and
// the token classes the editor colours by.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gello/lang/ocl_v20_parser.h"
#include "parser/ss_yacc_table.h"

namespace qv {
namespace {

// The fields keep their zero and empty values when no event fires. After several events, count
// holds the total while text, line and offset describe the first one only.
struct TReport {
  int count = 0;
  std::string text;
  int32_t line = 0, offset = 0;
};

// Parses the text and answers the error events it fired; raised errors are
// counted as an event too when none fired before them.
TReport Check(const std::string& text, bool* raised = nullptr) {
  // r is declared before p because the handler writes into it by reference. Locals are released in
  // reverse order, so r is still alive when p is let go.
  TReport r;
  Ref<IOCLV20Parser> p = NewOCLV20Parser();
  p->SetOnParseError([&](const std::string& t, int32_t line, int32_t, int32_t offset) {
    if (r.count++ == 0) {
      r.text = t;
      r.line = line;
      r.offset = offset;
    }
  });
  bool threw = false;
  try {
    p->Parse(text);
  } catch (const std::exception&) {
    // A raise sets only the flag. count and the recorded place change through the handler alone,
    // so a test can tell a reported error from a raised one.
    threw = true;
  }
  if (raised) *raised = threw;
  return r;
}

TEST(OCLV20Grammar, TokenNamesAndClasses) {
  auto yacc = SSYaccTable::CreateFromResource("BIN", "OCL20YACC");
  // The two counts pin the table resource. A grammar change that adds a state or a production has
  // to update them, and it may also move the token numbers listed below.
  EXPECT_EQ(yacc->StateCount(), 251);
  EXPECT_EQ(yacc->ProductionCount(), 129);
  // Tokens 52 and 122 lie one step outside 53 and 121, the lowest and highest positive tokens
  // named here, and both get the fallback text.
  const std::pair<int32_t, const char*> names[] = {{53, "simpleName"}, {56, "Sconst"}, {89, "@"},
                                                   {108, "::"},        {121, "iterate"}, {-1, "eof"},
                                                   {-2, "%error"},     {52, "Token Not Found"}, {122, "Token Not Found"}};
  for (const auto& [token, name] : names) EXPECT_EQ(OCLV20TokenName(token), name) << token;

  Ref<IOCLV20Parser> p = NewOCLV20Parser();
  // Several entries are neighbours on the two sides of a class change: 61 gives 0 and 62 gives 3,
  // then 66 gives 3 and 67 gives 0. A class range that is off by one token therefore fails here.
  const std::pair<int32_t, int32_t> classes[] = {
      {53, 2},  {54, 5},  {55, 5},  {56, 4},  {57, 0},  {61, 0},  {62, 3},  {66, 3},  {67, 0},  {81, 0},
      {82, 3},  {88, 3},  {89, 3},  {90, 3},  {91, 0},  {92, 0},  {93, 3},  {104, 3}, {107, 3}, {108, 0},
      {109, 3}, {111, 3}, {112, 0}, {115, 0}, {116, 3}, {121, 3}, {-1, 0},
  };
  for (const auto& [token, kind] : classes) EXPECT_EQ(p->GetTokenKind(token), kind) << OCLV20TokenName(token);
  EXPECT_NE(p->GetYaccX(), nullptr);
}

TEST(OCLV20Parser, SampleConstraintsParseWithoutAnError) {
  const char* const texts[] = {
      "context Person inv: self.age >= 0",
      "context Person inv adult: self.age >= 18 implies self.canVote = true\n"
      "  inv: self.name <> ''",
      "context Company inv: self.employees->forAll(e | e.age <= 65)",
      "context Company inv: self.employees->forAll(e1, e2 : Person | e1 <> e2 implies e1.name <> e2.name)",
      "context Company inv: self.employees->select(age > 50)->notEmpty()",
      "context Person::income(d : Date) : Integer\n"
      "  pre positive: d.value > 0\n"
      "  post: result = self.salary@pre * 2 and self.job^raise(?, 2)\n"
      "  body: self.jobs.salary->sum()",
      "context Account::deposit(amount : Real)\n pre: amount > 0.5e2\n post: balance = balance@pre + amount",
      "context Person::age : Integer init: 0 derive: Date::today().year - self.born",
      "context Person def: fullName : String = firstName.concat(' ').concat(lastName)\n"
      "  def: older(p : Person) : Boolean = self.age > p.age",
      "package Bank::Core\n context Account inv: balance >= 0\n context Bank inv: accounts->size() < 1000\nendpackage",
      "package Empty endpackage",
      "let x : Integer = 3, y = 4 in x * x + y * y = 25",
      "Sequence{1..10, 12}->iterate(i; acc : Integer = 0 | acc + i) div 2 mod 3",
      "Set{Tuple{a : Integer = 1, b = 'x'}}->collect(t | t.a)->asBag()",
      "if not a or -b < c xor d then OrderedSet{} else Bag{1.5, 'it\\'s'} endif",
      "x.oclIsKindOf(Set(Integer)) and y.oclAsType(TupleType(a : String, b : Real)).a = 'q'",
      "self.parts[1]@pre.name -- a line comment\n /* and a block comment */ <> Color::red",
      "self.observer^^update(12, ?: Integer)->size() > 0",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The flag starts at the opposite of the expected value, so the test passes only if Check has
    // really written it.
    bool raised = true;
    const TReport r = Check(text, &raised);
    EXPECT_EQ(r.count, 0) << r.text;
    EXPECT_FALSE(raised);
  }
}

// token is the text that the first error event must carry, and line and offset are its place.
// Lines count from 1. On the first line offsets count from 0: in "Set{1, }" the closing brace is
// the eighth character and has offset 7. In the two-line case the second "=" is the twelfth
// character of its line and has offset 12.
struct TBrokenCase {
  const char* text;
  const char* token;
  int32_t line, offset;
};

TEST(OCLV20Parser, ABrokenTextReportsTheOffendingTokenAndFails) {
  const TBrokenCase cases[] = {
      // The end of the text is the engine's eof lexeme, which has no place.
      {"context Person inv: self.age >", "eof", 0, 0},
      // "self" is taken as the constraint's name, so the "." is wrong.
      {"context Person inv self.age > 0", ".", 1, 23},
      {"context Person\n  inv: x = = 1", "=", 2, 12},
      {"let x = 1 x", "x", 1, 10},
      {"c->iterate(i | i)", "|", 1, 13},
      {"package P context C inv: true", "eof", 0, 0},
      {"Set{1, }", "}", 1, 7},
  };
  for (const TBrokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    bool raised = false;
    const TReport r = Check(c.text, &raised);
    // More than one event may fire for a broken text. Only the first is compared, since Check
    // keeps no place for the later ones.
    EXPECT_GE(r.count, 1);
    EXPECT_EQ(r.text, c.token);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_TRUE(raised);
  }
}

TEST(OCLV20Parser, HostileTextFailsCleanly) {
  // Deep nesting grows the parse stack, not the call stack.
  const std::string deep = std::string(20000, '(') + "1" + std::string(20000, ')');
  bool raised = true;
  EXPECT_EQ(Check(deep, &raised).count, 0);
  EXPECT_FALSE(raised);
  // Unclosed parentheses must end in a raise. The number of events is left open here.
  Check(std::string(20000, '('), &raised);
  EXPECT_TRUE(raised);

  const std::string base = "context Company inv: self.employees->forAll(e1, e2 : Person | e1 <> e2 implies 'a\\'b')";
  // The fixed seed makes each run try the same texts, so a failure can be repeated.
  std::mt19937 random(110);
  // One parser takes all 500 texts, so a parse that raised must leave it able to start the next
  // one.
  Ref<IOCLV20Parser> p = NewOCLV20Parser();
  for (int i = 0; i < 500; ++i) {
    // The added 1 lets the cut length run from 0 to the full size, so both the empty text and the
    // whole base can come up.
    std::string text = base.substr(0, random() % (base.size() + 1));
    // Up to two characters are overwritten with arbitrary bytes. The check for empty text also
    // keeps the modulo from dividing by zero.
    for (int k = random() % 3; k > 0 && !text.empty(); --k) text[random() % text.size()] = static_cast<char>(random());
    try {
      // Either outcome is accepted. The test fails on a crash or on something thrown that is not a
      // std::exception.
      p->Parse(text);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace
}  // namespace qv
