// The generator's lex/yacc format: the definition lines it adds and the
// scanner automaton with its start states and mark lists.
#include <gtest/gtest.h>

#include <sstream>

#include "grammar_definition.h"
#include "scanner_builder.h"

namespace qv {
namespace {

// Returns the message of the runtime_error the reader throws, or an empty string when it accepts
// the text, so a fault that goes unnoticed fails the comparison. The name g passed in comes back
// at the front of the expected messages.
std::string DefinitionError(const std::string& text) {
  std::istringstream in(text);
  try {
    ReadGrammarDefinition(in, "g");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(LexYaccGenerator, DefinitionFaults) {
  // A valid remainder put after each case's own lines, so line numbers count from the case text.
  // The last case has four lines and the tail three: its error is g:7, so mixing rules with modes
  // is reported at the end, not at the mode line.
  const std::string tail = "token 257 A\nproduction 0 start -> x eof\nnonterminal 1 x\n";
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"condition 2 X\n", "g:1: conditions are numbered 0, 2, 4, ... in order"},
      {"condition 0 X\nrule 2 all : a\n", "g:2: rules are numbered from 1 in order"},
      {"condition 0 X\nrule 1 4 : a\n", "g:2: condition 4 is not declared"},
      {"condition 0 X\nrule 1 0,1 : a\n", "g:2: condition 1 is not declared"},
      {"condition 0 X\nrule 1 all\n", "g:2: rule NUMBER CONDITIONS : PATTERN"},
      {"condition 0 X\nrule 1 all : a\nmode 0 m\nskip 5 : b\n", "g:7: a lex/yacc grammar has conditions and rules, and no modes"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefinitionError(c.text + tail), c.error) << c.text;
  std::istringstream ok("condition 0 A\ncondition 2 B\nrule 1 all : x\nrule 2 0,2 : y\n" + tail +
                        "production 1 x -> A\n");
  TGrammarDefinition g = ReadGrammarDefinition(ok, "g");
  ASSERT_EQ(g.lexRules.size(), 2u);
  EXPECT_TRUE(g.lexRules[0].all);
  EXPECT_EQ(g.lexRules[1].conditions, (std::vector<int32_t>{0, 2}));
}

TEST(LexYaccGenerator, StartStatesMarksAndLineStarts) {
  // Rule 1 only at a line start, rule 2 with trailing context, rule 3 in
  // condition 2 only.
  std::vector<TLexYaccRule> rules{{"^a", {0, 2}}, {"b/c", {0}}, {"b", {2}}};
  // The second argument counts the conditions, here 0 and 2. A condition's number is its start
  // state in mid-line, and the number plus one its start state at a line start: ^a runs from state
  // 1 but not from state 0.
  std::vector<TLexYaccState> s = BuildLexYaccScanner(rules, 2);
  ASSERT_GE(s.size(), 4u);
  // Follows one byte from a state; -1 means no transition and must be ruled out before the result
  // is used as an index.
  auto next = [&](int state, unsigned char c) {
    for (const auto& [set, to] : s[static_cast<size_t>(state)].transitions)
      if (set.test(c)) return to;
    return -1;
  };
  EXPECT_EQ(next(0, 'a'), -1);  // not at a line start
  ASSERT_GE(next(1, 'a'), 0);
  EXPECT_EQ(s[static_cast<size_t>(next(1, 'a'))].matches, (std::vector<int32_t>{1}));
  int afterB = next(0, 'b');
  ASSERT_GE(afterB, 0);
  EXPECT_EQ(s[static_cast<size_t>(afterB)].marks, (std::vector<int32_t>{2}));  // the context starts here
  EXPECT_TRUE(s[static_cast<size_t>(afterB)].matches.empty());
  EXPECT_EQ(s[static_cast<size_t>(next(afterB, 'c'))].matches, (std::vector<int32_t>{2}));
  // State 2 starts condition 2, where b alone completes rule 3; rule 2 is not active there.
  EXPECT_EQ(s[static_cast<size_t>(next(2, 'b'))].matches, (std::vector<int32_t>{3}));
  for (const auto& st : s)
    for (const auto& [set, to] : st.transitions) EXPECT_FALSE(set.test(0));  // NUL ends the input
  EXPECT_THROW(BuildLexYaccScanner({{"(a", {0}}}, 1), std::runtime_error);
}

}  // namespace
}  // namespace qv
