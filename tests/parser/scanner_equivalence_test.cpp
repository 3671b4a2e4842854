// The scanner's loop (class table, runs skipped in blocks, lines counted per
// lexeme, texts shown in the buffer) against a plain walk over the
// automaton's rows, one character at a time, on the same modes.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

#include "engine_fixture.h"

namespace qv::test {
namespace {

constexpr int32_t kInvalid = -99;

// What the scanner answers, computed the slow way from the rows.
class TReferenceScanner {
 public:
  TReferenceScanner(const std::vector<TLexList>& lists, std::string text) : lists_(lists), buf_(std::move(text)) {}

  std::optional<TLexed> Next() {
    for (;;) {
      const TLexList& list = lists_[static_cast<size_t>(modes_.back())];
      int32_t state = 0, accepted = 0;
      TMark at = pos_, accept = pos_, context = pos_;
      bool readAny = false, fromStartOfInput = false, stopped = false;
      auto step = [&](int32_t ch) {
        int32_t next = -1;
        for (const TLexTransition& t : list[static_cast<size_t>(state)].row) {
          if (t.lo > ch) break;
          if (t.hi >= ch) {
            next = t.next;
            break;
          }
        }
        if (next < 0) return false;
        state = next;
        const uint32_t f = list[static_cast<size_t>(next)].flags;
        if (f & kSSLexFinal) {
          accept = at;
          accepted = next;
        }
        if (f & kSSLexContextMark) context = at;
        return true;
      };
      if (pending_) {
        pending_ = false;
        readAny = fromStartOfInput = true;
        stopped = !step(-1);
      }
      while (!stopped && at.index < buf_.size()) {
        const auto b = static_cast<unsigned char>(buf_[at.index++]);
        if (b == '\n') {
          ++at.lines;
          at.column = 1;
        } else {
          ++at.column;
        }
        readAny = true;
        stopped = !step(b);
      }
      pos_ = at;
      if (!readAny) return std::nullopt;
      const TLexState& s = list[static_cast<size_t>(accepted)];
      if (s.flags & kSSLexTrailingContext) accept = context;
      if (s.flags & kSSLexIgnore) {
        MoveStart(accept);
        ModeAction(s.flags, s.list);
        continue;
      }
      if (s.flags & kSSLexFinal) {
        ModeAction(s.flags, s.list);
        if ((s.flags & kSSLexStartOfLine) && !fromStartOfInput) {
          ++start_;
          ++startLine_;
          --accept.lines;
          startOffset_ = 1;
        }
        TLexed l{s.token, buf_.substr(start_, accept.index - start_), startLine_, startOffset_};
        MoveStart(accept);
        return l;
      }
      TLexed l{kInvalid, buf_.substr(start_, pos_.index - start_), startLine_, startOffset_};
      MoveStart(pos_);
      return l;
    }
  }

 private:
  struct TMark {
    size_t index = 0;
    int32_t lines = 0, column = 0;
  };
  void MoveStart(TMark to) {
    start_ = to.index;
    startLine_ += to.lines;
    startOffset_ = to.column;
    pos_ = {to.index, 0, to.column};
  }
  void ModeAction(uint32_t flags, int32_t index) {
    if (flags & kSSLexPop) modes_.pop_back();
    if (flags & kSSLexPush) modes_.push_back(index);
  }

  const std::vector<TLexList>& lists_;
  std::string buf_;
  size_t start_ = 0;
  int32_t startLine_ = 1, startOffset_ = 1;
  TMark pos_;
  bool pending_ = true;
  std::vector<int32_t> modes_{0};
};

// Hands out text that starts no pattern as a lexeme of its own.
class TLenientLex : public TTestLex {
 public:
  using TTestLex::TTestLex;
  SSLexLexemeRef InvalidToken() override {
    return SSLexLexeme::Make(Consumer()->ScannedText(), kInvalid, Consumer()->StartLine(), Consumer()->StartOffset());
  }
};

struct TGrammar {
  const char* name;
  std::vector<std::vector<TScanRule>> modes;
  std::string alphabet;
  std::vector<std::string> inputs;
};

const std::vector<TGrammar>& Grammars() {
  static const std::vector<TGrammar> g = {
      {"expressions",
       {{{"[ \\t\\r]+", 20, true},
         {"\\n", 21, true},
         {"^%[^\\n]*", 22, true},
         {"\"/*\"", 23, true, kSSLexPush, 1},
         {"^#[a-z]*", 12},
         {"[0-9]+(\".\"[0-9]+)?", 1},
         {"[A-Za-z_][A-Za-z_0-9]*", 2},
         {"[A-Za-z_][A-Za-z_0-9]*/[ ]*\\(", 3},
         {"\"+\"", 4},
         {"\"/\"", 7},
         {"\"(\"", 8},
         {"\")\"", 9}},
        {{"[^*]+", 24, true}, {"\\*", 25, true}, {"\"*/\"", 26, true, kSSLexPop, 0}}},
       "ab_1.2 \t\r\n\n%#(+/*)x\x1a?",
       {"", "12 + x\n(3)\n\n  4", "max (1)", "max 1", "1\n%skip me\n2", "%first\n3", "#a\nb\n#cd x",
        "/* a\n * b */ 7\n/* unterminated", "1\r\n2\r\n", "a?b", "\n\n\nabc_defghijklmnopqrstuvwxyz0123456789 (",
        "x\x1a y\r", std::string(70, 'a') + "\n" + std::string(40, ' ') + "b"}},
      {"markup",
       {{{"[\\x08\\t\\n\\f\\r ]+", 51, true},
         {"\\\"[^\\\"]*\\\"", 53},
         {"[A-Za-z_][A-Za-z0-9_\\-]*", 52},
         {"\"<\"", 55},
         {"\"<!--\"", 54, false, kSSLexPush, 2},
         {"\"</\"", 57},
         {"\"=\"", 61},
         {"\">\"", 56, false, kSSLexPush, 1},
         {"\"/>\"", 58, false, kSSLexPush, 1}},
        {{"\\n", 66, true, kSSLexPop, 0},
         {"\\r", 67, true},
         {"[^<]+", 65, false, kSSLexPop, 0},
         {"\"<\"", 55, false, kSSLexPop, 0},
         {"\"</\"", 57, false, kSSLexPop, 0},
         {"\"<!--\"", 54, false, kSSLexPop | kSSLexPush, 2}},
        {{"([^\\-]|\\-[^\\-]|\"--\"[^\\->])+", 70}, {"\"-->\"", 69, false, kSSLexPop | kSSLexPush, 1}}},
       "<>/=\"a b\n\r-!x\xd0\x90",
       {"<a b=\"1\"><c>text &amp; more\nlines</c><!-- a - comment --></a>",
        "<r x=\"" + std::string(100, 'v') + "\">" + std::string(200, 't') + "\n" + std::string(33, 'u') + "</r>",
        "<a>\n</a>", "<a>\r\n</a>", "<a\n\n  b=\"x\ny\"/>\n", "<t>\xd0\x90\xd1\x80\xe8\xa1\x80</t>", "<!-- x -- y -->"}},
  };
  return g;
}

std::vector<TLexList> ListsOf(const TGrammar& g) {
  std::vector<TLexList> lists;
  for (const auto& m : g.modes) lists.push_back(BuildScannerMode(m));
  return lists;
}

std::vector<TLexed> Reference(const TGrammar& g, const std::vector<TLexList>& lists, std::string text, bool strip) {
  if (strip) std::erase_if(text, [](char c) { return c == '\r' || c == 26; });
  TReferenceScanner ref(lists, text);
  std::vector<TLexed> r;
  try {
    while (auto l = ref.Next()) r.push_back(*l);
  } catch (...) {
    ADD_FAILURE() << g.name;
  }
  return r;
}

// Every lexeme is kept until the consumer has gone: texts shown in the
// buffer must survive its refills and its end.
std::vector<TLexed> Scanned(const SSLexTable& table, std::unique_ptr<SSLexConsumer> consumer) {
  std::vector<SSLexLexemeRef> kept;
  {
    TLenientLex lex(consumer.get(), &table);
    while (SSLexLexemeRef l = lex.NextLexeme()) kept.push_back(std::move(l));
    consumer.reset();
  }
  std::vector<TLexed> r;
  for (const SSLexLexemeRef& l : kept) {
    EXPECT_EQ(l->Length(), static_cast<int32_t>(l->Text().size()));
    r.push_back({l->Token(), l->Text(), l->Line(), l->Offset()});
  }
  return r;
}

std::vector<std::string> Inputs(const TGrammar& g) {
  std::vector<std::string> inputs = g.inputs;
  std::mt19937 rng(23);
  for (int i = 0; i < 150; ++i) {
    std::string s(rng() % 120, ' ');
    for (char& c : s) c = g.alphabet[rng() % g.alphabet.size()];
    inputs.push_back(std::move(s));
  }
  return inputs;
}

TEST(ScannerLoop, GivesWhatTheRowWalkGivesWithStringAndFileConsumers) {
  const std::pair<size_t, size_t> sizes[] = {{1, 1}, {2, 3}, {5, 1}, {16, 16}, {0x10000, 0x10000}};
  for (const TGrammar& g : Grammars()) {
    const std::vector<TLexList> lists = ListsOf(g);
    auto table = LexTableOf(lists);
    for (const std::string& input : Inputs(g)) {
      for (bool strip : {false, true}) {
        const std::vector<TLexed> want = Reference(g, lists, input, strip);
        EXPECT_EQ(Scanned(*table, std::make_unique<SSLexStringConsumer>(input, strip)), want)
            << g.name << " strip " << strip << ": " << input;
        auto path = TempFile("equivalence.txt", input);
        for (auto [initial, grow] : sizes)
          EXPECT_EQ(Scanned(*table, std::make_unique<SSLexFileConsumer>(path, strip, grow, initial)), want)
              << g.name << " strip " << strip << " " << initial << "/" << grow << ": " << input;
        std::filesystem::remove(path);
      }
    }
  }
}

// Runs skipped in blocks (16 bytes against their exit bytes, or a byte map
// of the bytes that stay) and columns moved without counting while no line
// feed is passed: every run end, line feed and lexeme end falls at every
// place around a block's edge, from the string and from files read a few
// bytes at a time.
TEST(ScannerLoop, RunEndsAndLineFeedsAroundABlockEdgeGiveTheRowWalksLexemes) {
  std::vector<TGrammar> grammars = {Grammars()[0], Grammars()[1]};
  // Staying bytes in many ranges and in a few.
  grammars.push_back({"letters",
                      {{{"[ \\n]+", 30, true},
                        {"[acegikmoqsuw]+", 31},
                        {"[0-9A-Fa-f]+", 32},
                        {"\"x\"", 33},
                        {"[bdfhjlnprtvy]+", 34}}},
                      "",
                      {}});
  const auto Name = [](size_t n, const char* letters) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += letters[i % std::strlen(letters)];
    return s;
  };
  const auto WithLineFeed = [](std::string s, size_t at) {
    if (at < s.size()) s[at] = '\n';
    return s;
  };
  // After each run, a byte that ends it, among them the neighbours of
  // every range of staying bytes (a run that swallows one is a fault), and
  // the bytes a strip drops.
  const std::vector<std::string> ends = {" ",  "\n", "(",  "\n\n", " \t\r\n", "+",    ".",    ":", "@",
                                         "[",  "`",  "{",  "/",    "^",        ",",    "\x0b", "\x1f", "!",
                                         "\x07", "\x0e", "\"", "-",    "G",        "g",    "\x1a", "\r\x1a\r"};
  std::vector<std::vector<std::string>> inputs(grammars.size());
  for (size_t n = 0; n <= 40; ++n) {
    for (const std::string& end : ends) {
      inputs[0].push_back(Name(n + 1, "aB_z9") + end + std::string(n % 7 + 1, '5') + " \t" + std::string(n, ' ') +
                          end + "x\n" + Name(n, "q1") + "(" + WithLineFeed(std::string(n + 2, ' '), n % 5) + "1.25");
      inputs[1].push_back("<a" + Name(n, "b-_9") + end + " b=\"" + WithLineFeed(Name(n, "vw"), n / 2) + "\"" +
                          std::string(n, ' ') + end + ">" + WithLineFeed(Name(n + 1, "text"), n % 5) + "</a" +
                          Name(n, "c") + WithLineFeed(std::string(n, ' '), n % 3) + ">\n<b/>" + Name(n, "t\r"));
      inputs[2].push_back(Name(n + 1, "acegikmoqsuw") + end + Name(n, "0aF9") + end +
                          WithLineFeed(std::string(n, ' '), n / 3) + "x" + Name(n + 2, "bdfhj") + end + "\n" +
                          Name(n, "sw") + "z" + Name(n, "9"));
    }
  }
  const std::pair<size_t, size_t> sizes[] = {{1, 1}, {3, 2}, {16, 16}, {17, 5}};
  for (size_t i = 0; i < grammars.size(); ++i) {
    const TGrammar& g = grammars[i];
    const std::vector<TLexList> lists = ListsOf(g);
    auto table = LexTableOf(lists);
    for (const std::string& input : inputs[i]) {
      for (bool strip : {false, true}) {
        const std::vector<TLexed> want = Reference(g, lists, input, strip);
        EXPECT_EQ(Scanned(*table, std::make_unique<SSLexStringConsumer>(input, strip)), want)
            << g.name << " strip " << strip << ": " << input;
        auto path = TempFile("edges.txt", input);
        for (auto [initial, grow] : sizes)
          EXPECT_EQ(Scanned(*table, std::make_unique<SSLexFileConsumer>(path, strip, grow, initial)), want)
              << g.name << " strip " << strip << " " << initial << "/" << grow << ": " << input;
        std::filesystem::remove(path);
      }
    }
  }
}

// The same scanner with its hooks overridden (to do what the base does) or
// an OnToken handler set: each hook that a class leaves alone may run inline,
// one that it overrides is still called for every lexeme, in order.
enum class THooks { kCreate, kDoToken, kOnToken, kBoth };

class THookedLex : public TLenientLex {
 public:
  THookedLex(SSLexConsumer* c, const SSLexTable* t, std::vector<std::string>& calls)
      : TLenientLex(c, t), calls_(calls) {}
  SSLexLexemeRef CreateLexeme(int32_t token) override {
    calls_.push_back("create " + std::to_string(token));
    return SSLex::CreateLexeme(token);
  }
  void DoToken(SSLexLexeme& l) override {
    calls_.push_back("token " + l.Text());
    SSLex::DoToken(l);
  }

 private:
  std::vector<std::string>& calls_;
};

class TCreateOnlyLex : public TLenientLex {
 public:
  TCreateOnlyLex(SSLexConsumer* c, const SSLexTable* t, std::vector<std::string>& calls)
      : TLenientLex(c, t), calls_(calls) {}
  SSLexLexemeRef CreateLexeme(int32_t token) override {
    calls_.push_back("create " + std::to_string(token));
    return SSLex::CreateLexeme(token);
  }

 private:
  std::vector<std::string>& calls_;
};

class TDoTokenOnlyLex : public TLenientLex {
 public:
  TDoTokenOnlyLex(SSLexConsumer* c, const SSLexTable* t, std::vector<std::string>& calls)
      : TLenientLex(c, t), calls_(calls) {}
  void DoToken(SSLexLexeme& l) override {
    calls_.push_back("token " + l.Text());
    SSLex::DoToken(l);
  }

 private:
  std::vector<std::string>& calls_;
};

TEST(ScannerLoop, HooksOverriddenOrLeftGiveTheSameLexemesAndCalls) {
  const THooks kinds[] = {THooks::kCreate, THooks::kDoToken, THooks::kOnToken, THooks::kBoth};
  for (const TGrammar& g : Grammars()) {
    const std::vector<TLexList> lists = ListsOf(g);
    auto table = LexTableOf(lists);
    for (const std::string& input : Inputs(g)) {
      const std::vector<TLexed> want = Reference(g, lists, input, false);
      // What the hooks must see: one create, then one token, per lexeme
      // the scanner makes (text that starts no pattern is made by
      // InvalidToken, so it has no create).
      std::vector<std::string> creates, tokens, both;
      for (const TLexed& l : want) {
        const std::string token = "token " + l.text;
        if (l.token != kInvalid) {
          creates.push_back("create " + std::to_string(l.token));
          both.push_back("create " + std::to_string(l.token));
        }
        tokens.push_back(token);
        both.push_back(token);
      }
      for (THooks kind : kinds) {
        for (bool fromFile : {false, true}) {
          auto path = TempFile("hooks.txt", input);
          std::unique_ptr<SSLexConsumer> c;
          if (fromFile) c = std::make_unique<SSLexFileConsumer>(path, false, 2, 3);
          else c = std::make_unique<SSLexStringConsumer>(input);
          std::vector<std::string> calls, handled;
          std::vector<TLexed> got;
          {
            std::unique_ptr<SSLex> lex;
            if (kind == THooks::kCreate) lex = std::make_unique<TCreateOnlyLex>(c.get(), table.get(), calls);
            else if (kind == THooks::kDoToken) lex = std::make_unique<TDoTokenOnlyLex>(c.get(), table.get(), calls);
            else if (kind == THooks::kBoth) lex = std::make_unique<THookedLex>(c.get(), table.get(), calls);
            else lex = std::make_unique<TLenientLex>(c.get(), table.get());
            lex->OnToken = [&](SSLexLexeme& l) { handled.push_back("token " + l.Text()); };
            while (SSLexLexemeRef l = lex->NextLexeme()) got.push_back({l->Token(), l->Text(), l->Line(), l->Offset()});
          }
          const char* name = kind == THooks::kCreate ? "create" : kind == THooks::kDoToken ? "do token"
                             : kind == THooks::kOnToken ? "on token" : "both";
          EXPECT_EQ(got, want) << g.name << " " << name << " file " << fromFile << ": " << input;
          EXPECT_EQ(handled, tokens) << g.name << " " << name << ": " << input;
          const std::vector<std::string>& expected = kind == THooks::kCreate    ? creates
                                                     : kind == THooks::kDoToken ? tokens
                                                     : kind == THooks::kBoth    ? both
                                                                                : std::vector<std::string>{};
          EXPECT_EQ(calls, expected) << g.name << " " << name << ": " << input;
          c.reset();
          std::filesystem::remove(path);
        }
      }
    }
  }
}

// Tokens handed out without lexemes: the same tokens, texts, lines and
// offsets as the lexemes, from the string and from files read a few bytes at
// a time (each text read before the next token, as it is valid only until
// then); a lexeme only where a hook or OnToken needs one, and then the same
// hook calls as for NextLexeme.
TEST(ScannerLoop, TokensWithoutLexemesGiveWhatTheLexemesGive) {
  const std::pair<size_t, size_t> sizes[] = {{1, 1}, {2, 3}, {16, 16}};
  const THooks kinds[] = {THooks::kCreate, THooks::kDoToken, THooks::kBoth, THooks::kOnToken};
  for (const TGrammar& g : Grammars()) {
    const std::vector<TLexList> lists = ListsOf(g);
    auto table = LexTableOf(lists);
    for (const std::string& input : Inputs(g)) {
      const std::vector<TLexed> want = Reference(g, lists, input, true);
      auto path = TempFile("tokens.txt", input);
      for (int source = 0; source <= static_cast<int>(std::size(sizes)); ++source) {
        for (int kind = -1; kind < static_cast<int>(std::size(kinds)); ++kind) {
          std::unique_ptr<SSLexConsumer> c;
          if (source == 0) c = std::make_unique<SSLexStringConsumer>(input, true);
          else c = std::make_unique<SSLexFileConsumer>(path, true, sizes[source - 1].second, sizes[source - 1].first);
          std::vector<std::string> calls, handled, lexemeCalls, lexemeHandled;
          const auto make = [&](SSLexConsumer* consumer, std::vector<std::string>& log) -> std::unique_ptr<SSLex> {
            if (kind < 0 || kinds[kind] == THooks::kOnToken) return std::make_unique<TLenientLex>(consumer, table.get());
            if (kinds[kind] == THooks::kCreate) return std::make_unique<TCreateOnlyLex>(consumer, table.get(), log);
            if (kinds[kind] == THooks::kDoToken) return std::make_unique<TDoTokenOnlyLex>(consumer, table.get(), log);
            return std::make_unique<THookedLex>(consumer, table.get(), log);
          };
          const bool onToken = kind >= 0 && kinds[kind] == THooks::kOnToken;
          std::vector<TLexed> got;
          {
            std::unique_ptr<SSLex> lex = make(c.get(), calls);
            if (onToken) lex->OnToken = [&](SSLexLexeme& l) { handled.push_back(l.Text()); };
            SSLexToken t;
            while (lex->NextToken(t)) {
              got.push_back({t.token, std::string(t.Text()), t.line, t.offset});
              // A lexeme exactly where the plain scanner could not do without.
              EXPECT_EQ(static_cast<bool>(t.lexeme), kind >= 0 || t.token == kInvalid) << g.name << ": " << input;
              if (t.lexeme) {
                EXPECT_EQ(t.lexeme->Text(), got.back().text);
              }
            }
            EXPECT_FALSE(t.lexeme);
            EXPECT_FALSE(lex->NextToken(t));
          }
          EXPECT_EQ(got, want) << g.name << " source " << source << " hooks " << kind << ": " << input;
          // The hooks see what they see with NextLexeme.
          SSLexStringConsumer again(input, true);
          std::unique_ptr<SSLex> lex = make(&again, lexemeCalls);
          if (onToken) lex->OnToken = [&](SSLexLexeme& l) { lexemeHandled.push_back(l.Text()); };
          while (SSLexLexemeRef l = lex->NextLexeme()) {
          }
          EXPECT_EQ(calls, lexemeCalls) << g.name << ": " << input;
          EXPECT_EQ(handled, lexemeHandled) << g.name << ": " << input;
        }
      }
      std::filesystem::remove(path);
    }
  }
}

// A scanner whose base class reads its first lexeme while it is being made,
// when the object is not yet of the class that overrides the hook.
class TReadsWhenMade : public TTestLex {
 public:
  TReadsWhenMade(SSLexConsumer* c, const SSLexTable* t) : TTestLex(c, t) { first = NextLexeme(); }
  SSLexLexemeRef first;
};

class TCountsTokens : public TReadsWhenMade {
 public:
  using TReadsWhenMade::TReadsWhenMade;
  void DoToken(SSLexLexeme& l) override { seen.push_back(l.Text()); }
  std::vector<std::string> seen;
};

TEST(ScannerLoop, HookOverriddenByAClassMadeAfterTheFirstLexemeIsCalled) {
  auto table = LexTableOf(ListsOf(Grammars()[1]));
  SSLexStringConsumer c("<a b=\"1\">x</a>");
  TCountsTokens lex(&c, table.get());
  ASSERT_TRUE(lex.first);
  EXPECT_EQ(lex.first->Text(), "<");
  while (SSLexLexemeRef l = lex.NextLexeme()) {
  }
  EXPECT_EQ(lex.seen, (std::vector<std::string>{"a", "b", "=", "\"1\"", ">", "x", "</", "a", ">"}));
}

TEST(ScannerLoop, ListTooLargeForTheStepTableGivesTheSameLexemes) {
  // A chain of states: "a" repeated, each length its own final state; blanks
  // and line feeds are skipped; more states than the step table takes.
  const int32_t n = 16500;
  TLexList list(static_cast<size_t>(n) + 2);
  const int32_t blank = n + 1;
  list[0].row = {{'\n', '\n', blank}, {' ', ' ', blank}, {'a', 'a', 1}};
  for (int32_t s = 1; s <= n; ++s) {
    list[static_cast<size_t>(s)].token = 1;
    list[static_cast<size_t>(s)].flags = kSSLexFinal;
    if (s < n) list[static_cast<size_t>(s)].row = {{'a', 'a', s + 1}};
  }
  list[static_cast<size_t>(blank)].flags = kSSLexFinal | kSSLexIgnore;
  const std::vector<TLexList> lists{list};
  auto table = LexTableOf(lists);
  ASSERT_EQ(table->GetList(0).Fast().step, nullptr);
  const TGrammar g{"chain", {}, "", {}};
  for (const std::string& input : std::vector<std::string>{"a aa\n aaa", std::string(n + 5, 'a') + "\n a", "a b a"}) {
    const std::vector<TLexed> want = Reference(g, lists, input, false);
    EXPECT_EQ(Scanned(*table, std::make_unique<SSLexStringConsumer>(input)), want) << input.size();
    auto path = TempFile("chain.txt", input);
    EXPECT_EQ(Scanned(*table, std::make_unique<SSLexFileConsumer>(path, false, 3, 2)), want) << input.size();
    std::filesystem::remove(path);
  }
}

TEST(ScannerLoop, TextsReadWhileScanningAndChangedTextsStay) {
  auto table = LexTableOf(ListsOf(Grammars()[1]));
  const std::string text = "<a b=\"" + std::string(50, 'x') + "\">" + std::string(300, 'y') + "</a>";
  auto path = TempFile("views.txt", text);
  SSLexFileConsumer c(path, false, 4, 4);
  TTestLex lex(&c, table.get());
  std::vector<SSLexLexemeRef> kept;
  while (SSLexLexemeRef l = lex.NextLexeme()) {
    if (l->Token() == 52) l->SetText("renamed");
    kept.push_back(std::move(l));
    // Read while later refills move the buffer.
    if (kept.size() == 2) {
      EXPECT_EQ(kept[1]->TextView(), "renamed");
    }
  }
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept[0]->Text(), "<");
  EXPECT_EQ(kept[1]->Text(), "renamed");
  EXPECT_EQ(kept[4]->Text(), "\"" + std::string(50, 'x') + "\"");
  EXPECT_EQ(kept[6]->Text(), std::string(300, 'y'));
  SSLexLexeme copy = *kept[6];
  EXPECT_EQ(copy.Text(), std::string(300, 'y'));
  std::filesystem::remove(path);
}

// A token with what the scanner shows after handing it out.
struct TSeen {
  TLexed token;
  int32_t state;
  std::string scanned, accepted;
  // The accept mark may lie before the start (after text that starts no
  // pattern): then only the distance, wrapped, is compared.
  size_t acceptedSize;
  int32_t line, offset;
  bool operator==(const TSeen&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TSeen& s) {
  return o << s.token << " state " << s.state << " scanned \"" << s.scanned << "\" accepted \"" << s.accepted
           << "\" (" << s.acceptedSize << ") at " << s.line << "/" << s.offset;
}

// Matches that end without a step on the byte after them (a state with no
// way on, or a run whose every exit fails), state 0's step taken straight
// from the byte, and runs of both kinds: the plain scanner gives the row
// walk's tokens and reaches the same state, with the same marks and texts
// in its consumer, as the same class with its hooks overridden (the general
// path), after every token; with NUL bytes, bytes from 0x80 and line feeds
// in and after runs, at the end of the input, and from files read in blocks
// that such a match or run meets the end of.
TEST(ScannerLoop, MatchesEndedBeforeTheirLastStepReachWhatTheGeneralPathReaches) {
  TGrammar g = {"ends",
                      {{{"[ \\t\\n\\f]+", 40, true},
                        {"[a-z]+", 41},
                        {"\"=\"", 42},
                        {"\\x00", 43},
                        {"[\\x80-\\xff]+", 44},
                        {"\"<\"[^<>\\n]*\">\"", 45},
                        {"#[^\\n]*", 46},
                        {"X[YZ]*", 47},
                        {"\"{\"", 48, false, kSSLexPush, 1},
                        {"\"(\"", 51, false, kSSLexPush, 2},
                        {"\")\"", 52, false, kSSLexPop, 0},
                        {"\"!\"", 53, false, kSSLexPush, 3}},
                       {{"[^}]+", 49}, {"\"}\"", 50, false, kSSLexPop, 0}},
                       {{"\"(\"", 51, false, kSSLexPush, 2}, {"\")\"", 52, false, kSSLexPop, 0}, {"[a-z]+", 41}}},
                      std::string("ab =\0\x80\xff<>#\nXYZ{}\t\xc3", 18),
                      {"", "=", "a", "a=", "==", std::string(1, '\0'), std::string("\0\0=", 3), "\x80", "a\x80\xff=",
                       "<a b>", "<a\nb>", "<a<b>", "<", "#c", "#c\nx", "X", "XYZZY", "XYq", "XY=", "XZ\nY", "{", "{}",
                       "{a\n\x80" + std::string(1, '\0') + "}b", "{" + std::string(40, 'q') + "\n}" + std::string(40, 'r'),
                       "  \t\n\f", "a \n b \n\n=" + std::string(33, ' ') + "c"}};
  // Modes entered deeper than the room the scanner starts with.
  for (size_t depth : {31u, 32u, 33u, 64u, 65u, 200u})
    g.inputs.push_back(std::string(depth, '(') + "ab" + std::string(depth, ')') + "(a)" + std::string(depth, '(') + "x");
  const std::vector<TLexList> lists = ListsOf(g);
  auto table = LexTableOf(lists);
  const std::pair<size_t, size_t> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {16, 16}};
  const auto Seen = [](SSLex& lex, const TLexed& token) {
    SSLexConsumer& c = *lex.Consumer();
    const std::string_view accepted = c.AcceptedText();
    return TSeen{token,           lex.CurrentState(),
                 std::string(c.ScannedText()),
                 accepted.size() <= 0x10000 ? std::string(accepted) : std::string(),
                 accepted.size(), c.StartLine(),
                 c.StartOffset()};
  };
  for (const std::string& input : Inputs(g)) {
    const std::vector<TLexed> want = Reference(g, lists, input, false);
    EXPECT_EQ(Scanned(*table, std::make_unique<SSLexStringConsumer>(input)), want) << input;
    auto path = TempFile("ends.txt", input);
    for (int source = 0; source <= static_cast<int>(std::size(sizes)); ++source) {
      const auto consumer = [&] () -> std::unique_ptr<SSLexConsumer> {
        if (source == 0) return std::make_unique<SSLexStringConsumer>(input);
        return std::make_unique<SSLexFileConsumer>(path, false, sizes[source - 1].second, sizes[source - 1].first);
      };
      std::unique_ptr<SSLexConsumer> quickSource = consumer(), generalSource = consumer();
      std::vector<std::string> calls;
      TLenientLex quick(quickSource.get(), table.get());
      THookedLex general(generalSource.get(), table.get(), calls);
      std::vector<TSeen> got, expected;
      std::vector<TLexed> tokens;
      SSLexToken t;
      while (quick.NextToken(t)) {
        tokens.push_back({t.token, std::string(t.Text()), t.line, t.offset});
        got.push_back(Seen(quick, tokens.back()));
      }
      got.push_back(Seen(quick, {}));
      while (SSLexLexemeRef l = general.NextLexeme()) expected.push_back(Seen(general, {l->Token(), l->Text(), l->Line(), l->Offset()}));
      expected.push_back(Seen(general, {}));
      EXPECT_EQ(tokens, want) << "source " << source << ": " << input;
      EXPECT_EQ(got, expected) << "source " << source << ": " << input;
    }
    std::filesystem::remove(path);
  }
  // Leaving the first mode, or entering one the table does not have, fails
  // alike on both paths.
  for (const std::string input : {")", "a)b", "(a))", "(())) ", "!", "a !b", "{}!a"}) {
    std::vector<std::string> errors;
    for (bool hooked : {false, true}) {
      SSLexStringConsumer c(input);
      std::vector<std::string> calls;
      std::unique_ptr<SSLex> lex;
      if (hooked) lex = std::make_unique<THookedLex>(&c, table.get(), calls);
      else lex = std::make_unique<TLenientLex>(&c, table.get());
      SSLexToken t;
      try {
        while (lex->NextToken(t)) {
        }
        errors.push_back("none");
      } catch (const SSException& e) {
        errors.push_back(std::to_string(e.ErrorCode()) + " " + e.what() + " state " +
                         std::to_string(lex->CurrentState()));
      }
    }
    EXPECT_NE(errors[0], "none") << input;
    EXPECT_EQ(errors[0], errors[1]) << input;
  }
}

// Carriage returns and Ctrl-Z dropped at load wherever they fall in a long
// text (the search tests 64 bytes at a time, then 16), from the string and
// from files read in blocks of several such stretches.
TEST(ScannerLoop, StrippedBytesAnywhereInALongTextAreDropped) {
  const TGrammar& g = Grammars()[0];
  const std::vector<TLexList> lists = ListsOf(g);
  auto table = LexTableOf(lists);
  for (size_t length : {15u, 16u, 63u, 64u, 65u, 130u, 200u}) {
    for (size_t at = 0; at < length; ++at) {
      for (const char* drop : {"\r", "\x1a", "\r\x1a"}) {
        std::string input(length, 'a');
        input.replace(at, 1, drop);
        if (at + 70 < input.size()) input[at + 70] = '\r';
        const std::vector<TLexed> want = Reference(g, lists, input, true);
        EXPECT_EQ(Scanned(*table, std::make_unique<SSLexStringConsumer>(input, true)), want) << at << ": " << input;
        auto path = TempFile("strip.txt", input);
        EXPECT_EQ(Scanned(*table, std::make_unique<SSLexFileConsumer>(path, true, 100, 100)), want) << at;
        std::filesystem::remove(path);
      }
    }
  }
}

// Made again on another consumer after reading from a first one, the
// scanner reads the new input from its start of input (a start-of-line
// pattern matches at its very start), as a new scanner does; lexemes and
// tokens, from the string and from a file read a few bytes at a time.
TEST(ScannerLoop, ScannerMadeAgainOnAnotherInputReadsItFromItsStart) {
  const TGrammar& g = Grammars()[0];
  const std::vector<TLexList> lists = ListsOf(g);
  auto table = LexTableOf(lists);
  for (const std::string input : {"%first\n3", "#a\nb\n#cd x", "/* a */ %b\n#c"}) {
    const std::vector<TLexed> want = Reference(g, lists, input, false);
    auto path = TempFile("again.txt", input);
    for (bool tokens : {false, true}) {
      for (bool file : {false, true}) {
        for (int readBefore : {1, 2, 3, 100}) {
          SSLexStringConsumer before("12 + x\n(3) max (1)");
          std::unique_ptr<SSLexConsumer> c;
          if (file) c = std::make_unique<SSLexFileConsumer>(path, false, 2, 3);
          else c = std::make_unique<SSLexStringConsumer>(input);
          TLenientLex lex(&before, table.get());
          std::vector<TLexed> got;
          SSLexToken t;
          const auto Read = [&] {
            if (tokens) {
              if (!lex.NextToken(t)) return false;
              got.push_back({t.token, std::string(t.Text()), t.line, t.offset});
            } else {
              const SSLexLexemeRef l = lex.NextLexeme();
              if (!l) return false;
              got.push_back({l->Token(), std::string(l->Text()), l->Line(), l->Offset()});
            }
            return true;
          };
          for (int i = 0; i < readBefore && Read(); ++i) {
          }
          got.clear();
          lex.Create(c.get(), table.get());
          while (Read()) {
          }
          EXPECT_EQ(got, want) << input << " tokens " << tokens << " file " << file << " after " << readBefore;
        }
      }
    }
    std::filesystem::remove(path);
  }
}

// A state that pushes a mode knows the list it pushes: a copy of a table
// (made, assigned, moved) must push its own lists, however long the table it
// came from lives.
TEST(ScannerLoop, CopiedTablesPushTheirOwnLists) {
  for (size_t k : {0, 1}) {
    const TGrammar& g = Grammars()[k];
    const std::vector<TLexList> lists = ListsOf(g);
    enum TCopy { kCopied, kAssigned, kMoved, kMovedOnto };
    for (TCopy how : {kCopied, kAssigned, kMoved, kMovedOnto}) {
      SSLexTable table;
      {
        std::unique_ptr<SSLexTable> from = LexTableOf(lists);
        if (how == kCopied) {
          SSLexTable copy(*from);
          table = std::move(copy);
        } else if (how == kAssigned) {
          // Onto a table of the other grammar, with another count of lists.
          table = *LexTableOf(ListsOf(Grammars()[1 - k]));
          table = *from;
        } else if (how == kMoved) {
          SSLexTable moved(std::move(*from));
          table = std::move(moved);
        } else {
          table = *LexTableOf(lists);
          table = std::move(*from);
        }
      }
      for (const std::string& input : Inputs(g)) {
        SSLexStringConsumer c(input);
        TLenientLex lex(&c, &table);
        std::vector<TLexed> got;
        SSLexToken t;
        while (lex.NextToken(t)) {
          got.push_back({t.token, std::string(t.Text()), t.line, t.offset});
          bool own = false;
          for (int32_t i = 0; i < table.Count(); ++i) own = own || lex.CurrentList() == &table.GetList(i);
          ASSERT_TRUE(own) << g.name << " copy " << how << ": " << input;
        }
        EXPECT_EQ(got, Reference(g, lists, input, false)) << g.name << " copy " << how << ": " << input;
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
