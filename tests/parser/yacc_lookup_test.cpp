// The one-step look-ups the parse loop uses against the rows they are built
// from, for every parse table of the repository; and the children of tree
// elements, which the elements keep in a plain array.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <vector>

#include <unistd.h>

#include "engine_fixture.h"
#include "grammar_generator.h"

namespace qv::test {
namespace {

// The first goto on the left side, by the row scan: the target, -1 without one.
int32_t RowGoto(const SSYaccTable::TRow& r, int32_t lhs) {
  for (uint32_t k = 0; k < r.gotoCount; ++k)
    if (r.gotos[k].symbol == lhs) return static_cast<int32_t>(r.gotos[k].word & kSSYaccArgMask);
  return -1;
}

// Every symbol of the table's rows, with its neighbours, and numbers far outside.
std::set<int32_t> SymbolsToTry(const SSYaccTable& t) {
  std::set<int32_t> symbols{INT32_MIN, INT32_MIN + 1, -3, -2, -1, 0, 1, 16384, 16385, INT32_MAX - 1, INT32_MAX};
  for (int32_t s = 0; s < t.StateCount(); ++s) {
    const SSYaccTable::TRow& r = t.Row(s);
    std::vector<int32_t> used;
    for (uint32_t k = 0; k < r.actionCount; ++k) used.push_back(r.actions[k].symbol);
    for (uint32_t k = 0; k < r.gotoCount; ++k) used.push_back(r.gotos[k].symbol);
    for (int32_t sym : used) {
      symbols.insert(sym);
      if (sym > INT32_MIN) symbols.insert(sym - 1);
      if (sym < INT32_MAX) symbols.insert(sym + 1);
    }
  }
  return symbols;
}

void ExpectLookupsMatchTheRows(const SSYaccTable& t, const std::string& name) {
  const std::set<int32_t> symbols = SymbolsToTry(t);
  int32_t mismatches = 0;
  for (int32_t s = 0; s < t.StateCount() && mismatches < 10; ++s) {
    const SSYaccTable::TRow& r = t.Row(s);
    for (int32_t sym : symbols) {
      const uint32_t word = t.ActionWord(s, sym);
      const uint32_t packed = t.Action(s, sym);
      // The parse loop's form adds a reduction's length, or says it is long.
      uint32_t step = packed;
      if (SSYaccPackedKind(packed) == SSYaccAction::Reduce)
        step |= std::min<uint32_t>(t.ProductionLength(static_cast<int32_t>(packed & kSSYaccArgMask)),
                                   kSSYaccLongLength)
                << kSSYaccLengthShift;
      if (packed != SSYaccPackAction(word) || SSYaccPackedKind(packed) != SSYaccActionKind(word) ||
          (packed & kSSYaccArgMask) != (word & kSSYaccArgMask) || t.GotoTarget(s, sym) != RowGoto(r, sym) ||
          t.Step(s, sym) != step) {
        ADD_FAILURE() << name << ": state " << s << " symbol " << sym;
        ++mismatches;
      }
    }
  }
}

TEST(YaccLookup, AnswersAsTheRowsForEveryGrammarOfTheRepository) {
  const auto work = std::filesystem::temp_directory_path() / ("qv_lookup_" + std::to_string(::getpid()));
  for (const char* grammar : {"calc", "unitslang", "xmllite", "gello", "ardenwrapper", "ocl20"}) {
    const std::string def = std::string(QV_SOURCE_DIR) + "/grammars/" + grammar + ".grammar";
    const TGeneratedTables tables = GenerateGrammarTables(def, QV_BISON_PATH, work.string());
    SSYaccTable t;
    ASSERT_EQ(t.Load(tables.parser), SSYaccTable::TLoad::Ok) << grammar;
    // These tables are small enough for the one-step look-ups.
    EXPECT_NE(t.ActionLookup().words, nullptr) << grammar;
    EXPECT_NE(t.GotoLookup().words, nullptr) << grammar;
    ExpectLookupsMatchTheRows(t, grammar);
  }
  std::filesystem::remove_all(work);
}

TEST(YaccLookup, RowsWithRepeatedAndFarSymbolsAnswerTheFirstEntry) {
  // State 1 acts twice on 2 and has a goto twice on 16385; the far table's
  // symbols span more than a one-step look-up holds, so its rows are scanned.
  for (int32_t far : {3, 90000}) {
    SSYaccTable t;
    ASSERT_EQ(t.Load(WriteParseTable({{2, 0}, {2, 16385}},
                                     {{0, {{kSSYaccShift | 1, 1}}, {{3, 16385}, {2, 16385 + far}}},
                                      {0,
                                       {{kSSYaccShift | 2, 2}, {kSSYaccReduce | 1, 2}, {kSSYaccSync | 5, far}},
                                       {{2, 16385}, {3, 16385}}},
                                      {0, {{kSSYaccReduce | 1, -1}}, {}},
                                      {0, {{kSSYaccAccept, -1}}, {}}})),
              SSYaccTable::TLoad::Ok);
    EXPECT_EQ(t.ActionLookup().words == nullptr, far > 4096) << far;
    EXPECT_EQ(SSYaccPackedKind(t.Action(1, 2)), SSYaccAction::Shift);
    EXPECT_EQ(t.Action(1, 2) & kSSYaccArgMask, 2u);
    // A sync mark alone is an error entry that keeps its argument.
    EXPECT_EQ(SSYaccPackedKind(t.Action(1, far)), SSYaccAction::Error);
    EXPECT_EQ(t.Action(1, far) & kSSYaccArgMask, 5u);
    EXPECT_EQ(t.GotoTarget(1, 16385), 2);
    EXPECT_EQ(t.GotoTarget(0, 16385 + far), 2);
    ExpectLookupsMatchTheRows(t, "far " + std::to_string(far));
  }
}

enum class TAnswer { Tree, Current, Prepared, SaidPrepared };

// Answers every reduction one way, noting the lengths it is called with.
class TAnsweringYacc : public SSYacc {
 public:
  TAnsweringYacc(SSLex* lex, const SSYaccTable* table, TAnswer answer) : SSYacc(lex, table), answer_(answer) {
    if (answer == TAnswer::SaidPrepared)
      for (int32_t k = 0; k < table->ProductionCount(); ++k) SetPreparedOnly(k);
  }
  SSYaccStackElementRef Reduce(int32_t, int32_t length) override {
    lengths.push_back(length);
    switch (answer_) {
      case TAnswer::Tree: return CreateTreeElement();
      case TAnswer::Current: return SSYaccStackElementRef(CurrentElement());
      default: return PreparedCurrent();
    }
  }
  std::vector<int32_t> lengths;

 private:
  TAnswer answer_;
};

// A right side longer than the parse loop's form of a reduction holds: its
// length comes from the production table, on each way a grammar answers.
TEST(YaccLookup, ARightSideTooLongForTheActionsLengthIsReducedWhole) {
  constexpr int32_t n = 2100;
  static_assert(n > static_cast<int32_t>(kSSYaccLongLength));
  // s -> a^n; state k < n shifts a to k + 1, state n reduces, n + 1 accepts.
  std::vector<TYaccRow> rows;
  for (int32_t k = 0; k < n; ++k) rows.push_back({0, {{kSSYaccShift | static_cast<uint32_t>(k + 1), 1}}, {}});
  rows[0].gotos = {{static_cast<uint32_t>(n + 1), 16385}};
  rows.push_back({0, {{kSSYaccReduce | 1, -1}}, {}});
  rows.push_back({0, {{kSSYaccAccept, -1}}, {}});
  SSYaccTable table;
  ASSERT_EQ(table.Load(WriteParseTable({{2, 0}, {n, 16385}}, rows)), SSYaccTable::TLoad::Ok);
  ASSERT_EQ(SSYaccStepLength(table.Step(n, -1)), kSSYaccLongLength);
  auto lexTable = LexTableOf(std::vector<std::vector<TScanRule>>{{{"a", 1}}});
  for (TAnswer answer : {TAnswer::Tree, TAnswer::Current, TAnswer::Prepared, TAnswer::SaidPrepared}) {
    const int how = static_cast<int>(answer);
    SSLexStringConsumer consumer(std::string(n, 'a'));
    TTestLex lex(&consumer, lexTable.get());
    TAnsweringYacc yacc(&lex, &table, answer);
    EXPECT_FALSE(yacc.Parse()) << how;
    EXPECT_EQ(yacc.lengths, answer == TAnswer::SaidPrepared ? std::vector<int32_t>{} : std::vector<int32_t>{n})
        << how;
    // The bottom and the left side, which holds the first lexeme.
    ASSERT_EQ(yacc.StackCount(), 2u) << how;
    const SSYaccStackElement* result = yacc.ResultElement();
    ASSERT_NE(result, nullptr) << how;
    EXPECT_EQ(result->State, n + 1) << how;
    EXPECT_EQ(result->ChildCount(), answer == TAnswer::Tree ? n : 0) << how;
    if (answer != TAnswer::Tree) {
      ASSERT_NE(result->Lexeme(), nullptr) << how;
      EXPECT_EQ(result->Lexeme()->Offset(), 0) << how;
    }
  }
}

TEST(StackElement, ChildrenHoldOneUseEachAndDropItInOrder) {
  std::vector<int32_t> dropped;
  struct TTracked : SSYaccStackElement {
    std::vector<int32_t>* log = nullptr;
    ~TTracked() override { log->push_back(Symbol); }
  };
  auto make = [&](int32_t symbol) {
    auto* e = new TTracked();
    e->Symbol = symbol;
    e->log = &dropped;
    return SSYaccStackElementRef(e);
  };
  SSYaccStackElementRef a = make(1), b = make(2), c = make(3);
  {
    SSYaccStackElementRef tree(new SSYaccStackElement());
    EXPECT_EQ(tree->ChildCount(), 0);
    EXPECT_EQ(tree->GetChild(0), nullptr);
    tree->SetChildCount(3);
    EXPECT_EQ(tree->ChildCount(), 3);
    EXPECT_EQ(tree->GetChild(2), nullptr);
    EXPECT_TRUE(tree->SetChild(a.get(), 0));
    EXPECT_TRUE(tree->SetChild(b.get(), 1));
    EXPECT_TRUE(tree->SetChild(c.get(), 2));
    EXPECT_FALSE(tree->SetChild(a.get(), 3));
    EXPECT_FALSE(tree->SetChild(a.get(), -1));
    EXPECT_EQ(a->Use(), 2);
    // Replacing a child takes the new one's use and drops the old one's.
    EXPECT_TRUE(tree->SetChild(a.get(), 1));
    EXPECT_EQ(a->Use(), 3);
    EXPECT_EQ(b->Use(), 1);
    EXPECT_TRUE(tree->SetChild(nullptr, 1));
    EXPECT_EQ(a->Use(), 2);
    EXPECT_EQ(tree->GetChild(1), nullptr);
    EXPECT_EQ(tree->GetChild(2), c.get());
    b = nullptr;  // its last use
    EXPECT_EQ(dropped, std::vector<int32_t>{2});
    // A new count drops the old children first, in index order.
    SSYaccStackElementRef d = make(4);
    EXPECT_TRUE(tree->SetChild(d.get(), 0));
    a = nullptr;  // a's use in child 0 went with the replacement
    EXPECT_EQ(dropped, (std::vector<int32_t>{2, 1}));
    d = nullptr;
    c = nullptr;
    tree->SetChildCount(2);
    EXPECT_EQ(dropped, (std::vector<int32_t>{2, 1, 4, 3}));
    EXPECT_EQ(tree->GetChild(0), nullptr);
    EXPECT_EQ(tree->ChildCount(), 2);
    SSYaccStackElementRef e = make(5), f = make(6);
    tree->SetChild(f.get(), 1);
    tree->SetChild(e.get(), 0);
    e = nullptr;
    f = nullptr;
    EXPECT_EQ(dropped.size(), 4u);
  }
  // The tree's last use drops its children in index order.
  EXPECT_EQ(dropped, (std::vector<int32_t>{2, 1, 4, 3, 5, 6}));
  // A count of zero or less leaves no children.
  SSYaccStackElementRef g(new SSYaccStackElement());
  g->SetChildCount(-2);
  EXPECT_EQ(g->ChildCount(), 0);
  EXPECT_FALSE(g->SetChild(g.get(), 0));
}

}  // namespace
}  // namespace qv::test
