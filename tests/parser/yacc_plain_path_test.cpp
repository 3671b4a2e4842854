// A parser that leaves the element hooks to the base class keeps its stack
// elements in their parts and makes them only when asked for; one that
// overrides a hook gets real elements throughout. Both must show a grammar
// the same thing: the same hooks with the same arguments, the same elements
// (states, symbols, lexemes, use counts), the same drops in the same order,
// the same errors. Every grammar of the repository is run through both, on
// sample texts and on damaged copies of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine_fixture.h"
#include "grammar_generator.h"

namespace qv::test {
namespace {

using TLog = std::vector<std::string>;

std::string Describe(const SSLexLexeme* l) {
  if (!l) return "-";
  return "'" + l->Text() + "' t" + std::to_string(l->Token()) + " u" + std::to_string(l->Use()) + " @" +
         std::to_string(l->Line()) + ":" + std::to_string(l->Offset());
}

std::string Describe(const SSYaccStackElement* e) {
  if (!e) return "null";
  std::string d = "s" + std::to_string(e->State) + " y" + std::to_string(e->Symbol) + " u" +
                  std::to_string(e->Use()) + " n" + std::to_string(e->ChildCount()) + " " + Describe(e->Lexeme());
  for (int32_t k = 0; k < e->ChildCount(); ++k) d += " [" + Describe(e->GetChild(k)) + "]";
  return d;
}

// An element of the grammar's own that logs when it goes.
class TLoggedElement : public SSYaccStackElement {
 public:
  TLoggedElement(TLog* log, int id) : log_(log), id_(id) {}
  ~TLoggedElement() override { log_->push_back("~" + std::to_string(id_) + " " + Describe(Lexeme())); }

 private:
  TLog* log_;
  int id_;
};

// Logs every reduction and answers, by a rule both paths follow alike, one
// of the ways grammars answer: the current element untouched or after
// looking at the right side, a tree element, an element of its own, a new
// base element; now and then it keeps a right-side element or a lexeme past
// the reduction, and it stops the parse at reduction StopAt.
class TTraceYacc : public SSYacc {
 public:
  TTraceYacc(SSLex* lex, const SSYaccTable* table, TLog* log) : SSYacc(lex, table), log_(log) {
    OnError = [this](SSLexLexeme& l) { log_->push_back("error " + Describe(&l)); };
    OnExpectedTokens = [this](const std::vector<std::string>& names) {
      std::string s = "expected";
      for (const auto& n : names) s += " " + n;
      log_->push_back(s);
    };
  }
  ~TTraceYacc() override { log_->push_back("parser goes"); }

  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override {
    if (Skipping != TSkip::None && Skipped(production)) {
      // Said to do nothing: a parser told so must not call it.
      if (Skipping == TSkip::Declared) log_->push_back("called for " + std::to_string(production));
      return PreparedCurrent();
    }
    const int n = reductions_++;
    log_->push_back("reduce " + std::to_string(production) + "/" + std::to_string(length) + " state " +
                    std::to_string(State()) + " depth " + std::to_string(StackCount()) + " look " +
                    Describe(Lookahead()));
    if (RetokenEvery > 0) Retoken(n);
    if (n == StopAt) return nullptr;
    switch ((n * 7 + production) % 9) {
      case 0:
      case 1:
        for (int32_t k = 0; k < length; ++k) log_->push_back("  rhs " + Describe(ElementFromProduction(k)));
        LogTexts(length);
        log_->push_back("  current " + Describe(CurrentElement()));
        return SSYaccStackElementRef(CurrentElement());
      case 2: {
        SSYaccStackElementRef e = CreateTreeElement();
        log_->push_back("  tree " + Describe(e.get()));
        return e;
      }
      case 3: {
        SSYaccStackElementRef e(new TLoggedElement(log_, n));
        if (length > 0) e->SetLexeme(ElementFromProduction(length - 1)->Lexeme());
        return e;
      }
      case 4:
        return CreateStackElement();
      case 5:
        if (length > 0) kept_.emplace_back(ElementFromProduction(0));
        return SSYaccStackElementRef(CurrentElement());
      case 6:
        if (length > 0) keptLexemes_.emplace_back(CurrentElement()->Lexeme());
        return SSYaccStackElementRef(CurrentElement());
      default:
        // The action a bare grammar takes: answer the current element, or
        // read the right side's lexemes and hand it up as prepared.
        if (!Prepared) return SSYaccStackElementRef(CurrentElement());
        // The texts as a reader takes them (without a lexeme where none is
        // made yet), then the lexemes.
        LogTexts(length);
        for (int32_t k = 0; k < length; ++k) log_->push_back("  lexeme " + Describe(LexemeFromProduction(k)));
        return PreparedCurrent();
    }
  }

  // A parse, what it raised, then what LogEnd logs.
  void ParseAndLog() {
    bool failed = true;
    try {
      failed = Parse();
    } catch (const std::exception& e) {
      log_->push_back(std::string("raised ") + e.what());
    }
    LogEnd(failed);
  }

  // What is left after the parse, then the kept elements let go.
  void LogEnd(bool failed) {
    log_->push_back("end " + std::to_string(failed) + " flag " + std::to_string(ErrorFlag()) + " state " +
                    std::to_string(State()) + " depth " + std::to_string(StackCount()) + " shifts " +
                    std::to_string(ShiftCount()));
    log_->push_back("  result " + Describe(ResultElement()));
    log_->push_back("  current " + Describe(CurrentElement()));
    log_->push_back("  look " + Describe(Lookahead()));
    for (const auto& e : kept_) log_->push_back("  kept " + Describe(e.get()));
    for (const auto& l : keptLexemes_) log_->push_back("  kept " + Describe(l.get()));
    kept_.clear();
    keptLexemes_.clear();
    log_->push_back("  let go");
  }

  // Productions whose action does nothing but hand up the current element
  // as prepared: the reference answers so from Reduce, the other says so
  // to the parser.
  enum class TSkip { None, Answered, Declared };
  static bool Skipped(int32_t production) { return production % 3 != 1; }
  void Declare() {
    Skipping = TSkip::Declared;
    for (int32_t k = 0; k < Table()->ProductionCount(); ++k)
      if (Skipped(k)) SetPreparedOnly(k);
  }

  void LogTexts(int32_t length) {
    for (int32_t k = 0; k < length; ++k) log_->push_back("  text '" + std::string(TextFromProduction(k)) + "'");
  }

  // Now and then gives the look-ahead the token the look-ahead of an
  // earlier reduction had (never the end of the input's).
  void Retoken(int n) {
    SSLexLexeme* l = Lookahead();
    const int32_t token = l->Token();
    if (n % RetokenEvery == 1 && token >= 0 && earlierToken_ >= 0 && earlierToken_ != token) {
      l->SetToken(earlierToken_);
      log_->push_back("  retoken " + Describe(l));
    }
    if (token >= 0) earlierToken_ = token;
  }

  int StopAt = -1;
  int RetokenEvery = 0;
  bool Prepared = false;
  TSkip Skipping = TSkip::None;

 protected:
  TLog* log_;

 private:
  int reductions_ = 0;
  int32_t earlierToken_ = -1;
  std::vector<SSYaccStackElementRef> kept_;
  std::vector<SSLexLexemeRef> keptLexemes_;
};

// The same grammar with a hook overridden by what the base does: the parser
// then makes every element itself.
class TCreateHookYacc : public TTraceYacc {
 public:
  using TTraceYacc::TTraceYacc;
  SSYaccStackElementRef CreateStackElement() override { return SSYaccStackElementRef(new SSYaccStackElement()); }
};
class TShiftHookYacc : public TTraceYacc {
 public:
  using TTraceYacc::TTraceYacc;
  SSYaccStackElementRef ShiftElement() override { return CreateStackElement(); }
};
class TNextHookYacc : public TTraceYacc {
 public:
  using TTraceYacc::TTraceYacc;
  SSLexLexemeRef NextLexeme() override { return SSYacc::NextLexeme(); }
};

enum class TVariant { Plain, CreateHook, ShiftHook, NextHook };

std::unique_ptr<TTraceYacc> MakeParser(TVariant variant, SSLex* lex, const SSYaccTable& yaccTable, TLog* log) {
  switch (variant) {
    case TVariant::Plain: return std::make_unique<TTraceYacc>(lex, &yaccTable, log);
    case TVariant::CreateHook: return std::make_unique<TCreateHookYacc>(lex, &yaccTable, log);
    case TVariant::ShiftHook: return std::make_unique<TShiftHookYacc>(lex, &yaccTable, log);
    case TVariant::NextHook: return std::make_unique<TNextHookYacc>(lex, &yaccTable, log);
  }
  return nullptr;
}

// The text from a string, or from a file read in blocks of the given
// (initial, grow) sizes (when not zero).
using TBuffer = std::pair<size_t, size_t>;
std::unique_ptr<SSLexConsumer> ConsumerOf(const std::string& text, TBuffer buffer, const std::filesystem::path& file) {
  if (buffer.first == 0) return std::make_unique<SSLexStringConsumer>(text);
  return std::make_unique<SSLexFileConsumer>(file, false, buffer.second, buffer.first);
}

// Parses text with the variant, then again after Reset with a new scanner,
// and answers the log up to the parser's end.
TLog RunParser(TVariant variant, const SSLexTable& lexTable, const SSYaccTable& yaccTable, const std::string& text,
         int stopAt, bool prepared = false, TTraceYacc::TSkip skip = TTraceYacc::TSkip::None, TBuffer buffer = {}) {
  TLog log;
  const std::filesystem::path file = buffer.first ? TempFile("plain.txt", text) : std::filesystem::path();
  {
    std::unique_ptr<SSLexConsumer> consumer = ConsumerOf(text, buffer, file), again = ConsumerOf(text, buffer, file);
    TTestLex lex(consumer.get(), &lexTable), lexAgain(again.get(), &lexTable);
    std::unique_ptr<TTraceYacc> yacc = MakeParser(variant, &lex, yaccTable, &log);
    const auto parse = [&] { yacc->ParseAndLog(); };
    yacc->StopAt = stopAt;
    yacc->Prepared = prepared;
    if (skip == TTraceYacc::TSkip::Declared)
      yacc->Declare();
    else
      yacc->Skipping = skip;
    parse();
    yacc->SetLex(&lexAgain);
    yacc->Reset();
    log.push_back("reset");
    yacc->StopAt = -1;
    parse();
  }
  if (buffer.first) std::filesystem::remove(file);
  return log;
}

struct TGrammarCase {
  const char* grammar;
  std::vector<std::string> samples;
};

const std::vector<TGrammarCase>& Grammars() {
  static const std::vector<TGrammarCase> cases = {
      {"calc", {"12 + x * (3.5 - sum(1, 2, y)) / 4; /* note */ -7 * max (a, 2);\n% comment\nb;",
                "1 + ; 2 * (3; ) 4; f(,); 5;"}},
      {"unitslang", {"m: m\ns: s\nkm: 1000 m\nN: kg.m/s^2\nHz: 1/s : frequency\n\"deg C\": K\nmole = 6.02e23\n"}},
      {"xmllite",
       {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE doc>\n<!-- before -->\n"
        "<a:doc x=\"1\" b:y=\"two\"><item code=\"at1\">Blood &amp; pressure<empty/></item>\n"
        "<?pi target?><!-- inner --><text>t</text></a:doc>\n",
        "<?xml version=\"1.0\"?><r><a></b></r>"}},
      {"gello",
       {"let x = 1 let y = x + 2 y * 3", "let s = Sequence{1..5} s->select(e | e > 2)->size() + 1",
        "if a and not b then 1 else -2.5 endif"}},
      {"ardenwrapper",
       {"maintenance:\n  title: Potassium check;;\n  filename: check_k;;\nknowledge:\n"
        "  data: let k = 4.2 /* mmol/L;; from the lab */;;\n  logic:\n    k < 3.5 or k > 5.0 // 'low;; or high'\n"
        "    ;;\nend:\n"}},
      {"ocl20",
       {"context Company inv: self.employees->forAll(e1, e2 : Person | e1 <> e2 implies e1.name <> e2.name)",
        "package Bank::Core\n context Account inv: balance >= 0\n context Bank inv: accounts->size() < 1000\nendpackage",
        "let x : Integer = 3, y = 4 in x * x + y * y = 25",
        "if not a or -b < c xor d then OrderedSet{} else Bag{1.5, 'it\\'s'} endif"}},
  };
  return cases;
}

// The samples, then copies cut short, with a stretch dropped and with a
// stretch repeated.
std::vector<std::string> Inputs(const TGrammarCase& c) {
  std::vector<std::string> inputs(c.samples);
  std::mt19937 random(23);
  for (const std::string& s : c.samples) {
    for (int k = 0; k < 12; ++k) {
      const size_t a = random() % (s.size() + 1), b = a + random() % (s.size() - a + 1);
      inputs.push_back(s.substr(0, a));
      inputs.push_back(s.substr(0, a) + s.substr(b));
      inputs.push_back(s.substr(0, b) + s.substr(a));
    }
  }
  inputs.push_back("");
  return inputs;
}

// The grammar's tables, generated into work and loaded.
void LoadGrammar(const TGrammarCase& c, const std::filesystem::path& work, SSLexTable& lexTable,
                 SSYaccTable& yaccTable) {
  const std::string def = std::string(QV_SOURCE_DIR) + "/grammars/" + c.grammar + ".grammar";
  const TGeneratedTables tables = GenerateGrammarTables(def, QV_BISON_PATH, work.string());
  ASSERT_TRUE(lexTable.Load(tables.scanner)) << c.grammar;
  ASSERT_EQ(yaccTable.Load(tables.parser), SSYaccTable::TLoad::Ok) << c.grammar;
}

// Runs body on every grammar's tables, generated into a work folder; a
// fatal failure ends the run as it would end the test.
void ForEachGrammar(const std::function<void(const TGrammarCase&, SSLexTable&, SSYaccTable&)>& body) {
  const auto work = std::filesystem::temp_directory_path() / ("qv_plain_" + std::to_string(::getpid()));
  for (const TGrammarCase& c : Grammars()) {
    SSLexTable lexTable;
    SSYaccTable yaccTable;
    LoadGrammar(c, work, lexTable, yaccTable);
    if (!::testing::Test::HasFatalFailure()) body(c, lexTable, yaccTable);
    if (::testing::Test::HasFatalFailure()) break;
  }
  std::filesystem::remove_all(work);
}

// The tests: every grammar and input, every variant against the parser
// that makes every element itself (and, with skip, answers the skipped
// productions' calls; the variants are told not to call them).
void ExpectVariantsAlike(bool prepared, bool skip = false) {
  ForEachGrammar([&](const TGrammarCase& c, SSLexTable& lexTable, SSYaccTable& yaccTable) {
    int reductions = 0;
    for (const std::string& text : Inputs(c)) {
      for (int stopAt : {-1, 3}) {
        using TSkip = TTraceYacc::TSkip;
        const TSkip reference = skip ? TSkip::Answered : TSkip::None, told = skip ? TSkip::Declared : TSkip::None;
        const TLog made = RunParser(TVariant::CreateHook, lexTable, yaccTable, text, stopAt, prepared, reference);
        for (TVariant v : {TVariant::Plain, TVariant::ShiftHook, TVariant::NextHook, TVariant::CreateHook}) {
          if (v == TVariant::CreateHook && !skip) continue;
          const TLog log = RunParser(v, lexTable, yaccTable, text, stopAt, prepared, told);
          ASSERT_EQ(log, made) << c.grammar << " variant " << static_cast<int>(v) << " stop " << stopAt
                               << " text: " << text;
        }
        if (skip) {
          const TLog log = RunParser(TVariant::Plain, lexTable, yaccTable, text, stopAt, prepared, reference);
          ASSERT_EQ(log, made) << c.grammar << " answered, stop " << stopAt << " text: " << text;
        }
        for (const std::string& line : made) reductions += line.rfind("reduce ", 0) == 0;
      }
    }
    // The damaged copies still reach deep into the grammar.
    EXPECT_GT(reductions, 100) << c.grammar;
  });
}

TEST(YaccPlainPath, GrammarsSeeTheSameAsWithEveryElementMade) { ExpectVariantsAlike(false); }

// A grammar reading lexemes and answering the current element as prepared
// sees the same as one answering CurrentElement() on made elements, though
// the plain parser then makes none of them.
TEST(YaccPlainPath, ThePreparedCurrentElementIsTheCurrentElement) { ExpectVariantsAlike(true); }

// Productions said to only hand up the current element are reduced as if
// Reduce had answered PreparedCurrent(), on every path, without the call.
TEST(YaccPlainPath, ProductionsSaidToDoNothingAreReducedWithoutACall) { ExpectVariantsAlike(true, true); }

// The plain parser keeps the look-ahead and shifted tokens as the scanner
// found them, without lexemes, until something asks for one: read from files
// a few bytes at a time (the buffer moves at every refill), every grammar
// sees what the parser that makes every element sees from the string, with
// the right side read in reductions, kept past them and read at the end.
TEST(YaccPlainPath, TokensKeepTheirTextsWhenTheFileBufferMoves) {
  const TBuffer buffers[] = {{1, 1}, {5, 3}};
  ForEachGrammar([&](const TGrammarCase& c, SSLexTable& lexTable, SSYaccTable& yaccTable) {
    for (const std::string& text : Inputs(c)) {
      for (bool prepared : {false, true}) {
        for (int stopAt : {-1, 3}) {
          const TLog made = RunParser(TVariant::CreateHook, lexTable, yaccTable, text, stopAt, prepared);
          for (TBuffer buffer : buffers) {
            const TLog log =
                RunParser(TVariant::Plain, lexTable, yaccTable, text, stopAt, prepared, TTraceYacc::TSkip::None, buffer);
            ASSERT_EQ(log, made) << c.grammar << " buffer " << buffer.first << "/" << buffer.second << " prepared "
                                 << prepared << " stop " << stopAt << " text: " << text;
          }
        }
      }
    }
  });
}

// Tokens a stopped parser still holds: a second parser reading on from the
// same scanner, then the end of the consumer, must leave them their texts;
// and a scanner with OnToken set hands the parser lexemes instead. The plain
// parser logs what the parser that makes every element logs.
TEST(YaccPlainPath, TokensHeldOutliveTheConsumerAndAnotherParsersReads) {
  ForEachGrammar([&](const TGrammarCase& c, SSLexTable& lexTable, SSYaccTable& yaccTable) {
    for (const std::string& text : c.samples) {
      const auto file = TempFile("held.txt", text);
      for (TBuffer buffer : {TBuffer{0, 0}, TBuffer{2, 3}}) {
        for (bool onToken : {false, true}) {
          TLog logs[2];
          for (TVariant v : {TVariant::CreateHook, TVariant::Plain}) {
            TLog& log = logs[v == TVariant::Plain];
            std::unique_ptr<SSLexConsumer> consumer = ConsumerOf(text, buffer, file);
            TTestLex lex(consumer.get(), &lexTable);
            if (onToken) lex.OnToken = [&](SSLexLexeme& l) { log.push_back("token " + l.Text()); };
            const auto parse = [&](TTraceYacc& yacc) {
              try {
                return yacc.Parse();
              } catch (const std::exception& e) {
                log.push_back(std::string("raised ") + e.what());
              }
              return true;
            };
            std::unique_ptr<TTraceYacc> first = MakeParser(v, &lex, yaccTable, &log);
            first->StopAt = 2;
            const bool firstFailed = parse(*first);
            std::unique_ptr<TTraceYacc> second = MakeParser(v, &lex, yaccTable, &log);
            second->StopAt = 4;
            const bool secondFailed = parse(*second);
            first->LogEnd(firstFailed);
            consumer.reset();
            second->LogEnd(secondFailed);
          }
          EXPECT_EQ(logs[1], logs[0]) << c.grammar << " buffer " << buffer.first << " on token " << onToken
                                      << " text: " << text;
        }
      }
      std::filesystem::remove(file);
    }
  });
}

// What the parser learnt of chains of reductions said to do nothing must
// not outlive what it was told: productions no longer said so are called
// again (and others said so are skipped) in the next parse.
TEST(YaccPlainPath, ProductionsNoLongerSaidToDoNothingAreCalledAgain) {
  ForEachGrammar([&](const TGrammarCase& c, SSLexTable& lexTable, SSYaccTable& yaccTable) {
    for (const std::string& text : c.samples) {
      TLog logs[2];
      for (TVariant v : {TVariant::CreateHook, TVariant::Plain}) {
        TLog& log = logs[v == TVariant::Plain];
        SSLexStringConsumer consumer(text), again(text), third(text);
        TTestLex lex(&consumer, &lexTable), lexAgain(&again, &lexTable), lexThird(&third, &lexTable);
        std::unique_ptr<TTraceYacc> yacc = MakeParser(v, &lex, yaccTable, &log);
        yacc->Prepared = true;
        const auto parse = [&] { yacc->ParseAndLog(); };
        // Every production said to do nothing, then none, then every other.
        for (int32_t k = 0; k < yaccTable.ProductionCount(); ++k) yacc->SetPreparedOnly(k);
        yacc->Skipping = TTraceYacc::TSkip::Declared;
        parse();
        for (int32_t k = 0; k < yaccTable.ProductionCount(); ++k) yacc->SetPreparedOnly(k, false);
        yacc->Skipping = TTraceYacc::TSkip::None;
        yacc->SetLex(&lexAgain);
        yacc->Reset();
        parse();
        yacc->Declare();
        yacc->SetLex(&lexThird);
        yacc->Reset();
        parse();
      }
      EXPECT_EQ(logs[1], logs[0]) << c.grammar << " text: " << text;
      EXPECT_GT(std::count_if(logs[1].begin(), logs[1].end(), [](const std::string& l) { return l.rfind("reduce ", 0) == 0; }), 3)
          << c.grammar;
    }
  });
}

// The plain parser finds a token's actions once, when it reads the token;
// an action that changes the look-ahead's token must see the parser act on
// the new one, as the parser of lexemes does.
TEST(YaccPlainPath, ALookaheadWhoseTokenAnActionChangesIsLookedUpByItsNewToken) {
  ForEachGrammar([&](const TGrammarCase& c, SSLexTable& lexTable, SSYaccTable& yaccTable) {
    int retokened = 0;
    for (const std::string& text : Inputs(c)) {
      for (int every : {2, 5}) {
        TLog logs[2];
        for (TVariant v : {TVariant::CreateHook, TVariant::Plain}) {
          TLog& log = logs[v == TVariant::Plain];
          SSLexStringConsumer consumer(text);
          TTestLex lex(&consumer, &lexTable);
          std::unique_ptr<TTraceYacc> yacc = MakeParser(v, &lex, yaccTable, &log);
          yacc->RetokenEvery = every;
          yacc->ParseAndLog();
        }
        ASSERT_EQ(logs[1], logs[0]) << c.grammar << " every " << every << " text: " << text;
        retokened += static_cast<int>(
            std::count_if(logs[1].begin(), logs[1].end(), [](const std::string& l) { return l.rfind("  retoken", 0) == 0; }));
      }
    }
    EXPECT_GT(retokened, 10) << c.grammar;
  });
}

// A grammar whose parser is not the first base of its class, and whose
// action a further class overrides again: the parser calls the action the
// object's class gives it, on the object as the parser sees it.
class TFirstBase {
 public:
  virtual ~TFirstBase() = default;
  int32_t Mark = 7;
};
template <class TGrammar>
class TSecondBaseYacc : public TFirstBase, public TGrammar {
 public:
  using TGrammar::TGrammar;
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override {
    this->log_->push_back("second base " + std::to_string(Mark++));
    return TGrammar::Reduce(production, length);
  }
};

TEST(YaccPlainPath, TheActionIsTheOneTheObjectsClassGives) {
  ForEachGrammar([&](const TGrammarCase& c, SSLexTable& lexTable, SSYaccTable& yaccTable) {
    for (const std::string& text : c.samples) {
      for (bool prepared : {false, true}) {
        TLog logs[3];
        for (int v = 0; v < 3; ++v) {
          TLog& log = logs[v];
          SSLexStringConsumer consumer(text);
          TTestLex lex(&consumer, &lexTable);
          std::unique_ptr<TTraceYacc> yacc;
          if (v == 0) yacc = std::make_unique<TSecondBaseYacc<TCreateHookYacc>>(&lex, &yaccTable, &log);
          if (v == 1) yacc = std::make_unique<TSecondBaseYacc<TTraceYacc>>(&lex, &yaccTable, &log);
          if (v == 2) yacc = std::make_unique<TSecondBaseYacc<TNextHookYacc>>(&lex, &yaccTable, &log);
          yacc->Prepared = prepared;
          yacc->ParseAndLog();
        }
        EXPECT_GT(std::count_if(logs[0].begin(), logs[0].end(),
                                [](const std::string& l) { return l.rfind("second base ", 0) == 0; }),
                  3)
            << c.grammar;
        EXPECT_EQ(logs[1], logs[0]) << c.grammar << " plain, prepared " << prepared << " text: " << text;
        EXPECT_EQ(logs[2], logs[0]) << c.grammar << " lexemes, prepared " << prepared << " text: " << text;
      }
    }
  });
}

TEST(YaccPlainPath, OnlyTheTablesProductionsCanBeSaidToDoNothing) {
  const auto work = std::filesystem::temp_directory_path() / ("qv_plain_" + std::to_string(::getpid()));
  const TGeneratedTables tables =
      GenerateGrammarTables(std::string(QV_SOURCE_DIR) + "/grammars/calc.grammar", QV_BISON_PATH, work.string());
  std::filesystem::remove_all(work);
  SSYaccTable yaccTable;
  ASSERT_EQ(yaccTable.Load(tables.parser), SSYaccTable::TLoad::Ok);
  TLog log;
  TTraceYacc yacc(nullptr, &yaccTable, &log);
  for (int32_t production : {-1, yaccTable.ProductionCount()}) {
    try {
      yacc.SetPreparedOnly(production);
      ADD_FAILURE() << production;
    } catch (const SSException& e) {
      EXPECT_EQ(e.ErrorCode(), kSSErrInvalidIndex) << production;
    }
  }
}

}  // namespace
}  // namespace qv::test
