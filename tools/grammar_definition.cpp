/*
 * Parses the line-based grammar text into a TGrammarDefinition and checks it on the way. One pass
 * over the lines stores tokens, non-terminals, modes, conditions and scanner rules directly, while
 * productions are only collected. They are resolved after the last line, so a production may use
 * symbols declared further down. Scanner rules are stricter: the token of a match line and the
 * conditions of a rule line must already be declared. Numbers that serve as indexes are required
 * to be consecutive, and the first fault throws with file and line.
 */
#include "grammar_definition.h"

#include <map>
#include <set>
#include <stdexcept>

namespace qv {
namespace {

struct TLineReader {
  const std::string& file;
  int line = 0;
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + why);
  }
};

// Splits a line into words; a word in double quotes keeps its blanks and is
// marked quoted. '#' outside quotes ends the line.
struct TWord {
  std::string text;
  // Kept so that callers can refuse a quoted word as a number or as a line's keyword, and can tell
  // that a symbol in a production must be a token.
  bool quoted = false;
};

// The line 'token 54 "<!--" # x' gives three words, the last one quoted. '#' and '"' are special
// only where a word would begin, so a#b is one word. A blank or comment line gives an empty list.
std::vector<TWord> SplitWords(const std::string& s, const TLineReader& at) {
  std::vector<TWord> words;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      TWord w{"", true};
      ++i;
      while (i < s.size() && s[i] != '"') {
        // A backslash makes the next character literal, so \" puts a quote into the name; there
        // are no escapes such as \n for a newline.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        w.text.push_back(s[i++]);
      }
      if (i >= s.size()) at.Fail("unterminated quoted name");
      ++i;
      words.push_back(w);
    } else {
      TWord w;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') w.text.push_back(s[i++]);
      words.push_back(w);
    }
  }
  return words;
}

// Accepts a decimal number that fills the whole word and fits 32 bits. For "12x" stoll stops after
// two characters, used differs from the length and the word is refused.
int32_t Number(const TWord& w, const TLineReader& at) {
  try {
    size_t used = 0;
    long long v = std::stoll(w.text, &used);
    if (w.quoted || used != w.text.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument("");
    return static_cast<int32_t>(v);
  } catch (const std::logic_error&) {
    at.Fail("'" + w.text + "' is not a number");
  }
}

}  // namespace

TGrammarDefinition ReadGrammarDefinition(std::istream& in, const std::string& fileName) {
  TGrammarDefinition g;
  TLineReader at{fileName};
  // eof and error are entered in advance, with their numbers, so that productions can use them
  // undeclared and a definition cannot redefine them.
  std::map<std::string, int32_t> tokenByName{{"eof", -1}, {"error", -2}};
  std::set<int32_t> tokenNumbers{-1, -2};
  std::map<std::string, int32_t> ntByName;
  // Number 0 is reserved for the left side of production 0.
  std::set<int32_t> ntNumbers{0};
  // Keeps the line number, because the symbols are looked up after the whole file has been read.
  struct TRawProduction {
    int line;
    int32_t number;
    TWord lhs;
    std::vector<TWord> rhs;
  };
  std::vector<TRawProduction> raw;
  // -1 means that no mode line has been seen yet.
  int mode = -1;
  std::string text;
  while (std::getline(in, text)) {
    ++at.line;
    std::vector<TWord> w = SplitWords(text, at);
    if (w.empty()) continue;
    const std::string& key = w[0].text;
    if (w[0].quoted) at.Fail("a line begins with a keyword");
    if (key == "token") {
      if (w.size() < 2 || w.size() > 3) at.Fail("token NUMBER [NAME]");
      // A token without a name can be given to scanner rules, but no production can refer to it.
      TGrammarToken t{Number(w[1], at), w.size() == 3 ? w[2].text : ""};
      if (!tokenNumbers.insert(t.number).second) at.Fail("token " + w[1].text + " declared twice");
      if (!t.name.empty() && !tokenByName.emplace(t.name, t.number).second)
        at.Fail("token name " + t.name + " used twice");
      g.tokens.push_back(t);
    } else if (key == "nonterminal") {
      if (w.size() != 3 || w[2].quoted) at.Fail("nonterminal NUMBER NAME");
      TGrammarSymbol s{false, Number(w[1], at), w[2].text};
      if (!ntNumbers.insert(s.number).second) at.Fail("non-terminal " + w[1].text + " declared twice");
      if (tokenByName.count(s.name) || !ntByName.emplace(s.name, s.number).second)
        at.Fail("name " + s.name + " used twice");
      g.nonterminals.push_back(s);
    } else if (key == "mode") {
      if (w.size() < 2) at.Fail("mode NUMBER [LABEL]");
      mode = Number(w[1], at);
      // Keeps a mode's number equal to its index, and makes the current mode the last entry, where
      // match and skip lines add their rules.
      if (mode != static_cast<int>(g.modes.size())) at.Fail("modes are numbered from 0 in order");
      g.modes.emplace_back();
    } else if (key == "match" || key == "skip") {
      if (mode < 0) at.Fail("a rule outside a mode");
      // Works on the raw line because the pattern may hold blanks, quotes and '#'. The first colon
      // separates the two parts; later ones belong to the pattern. 'match 56 push 1 : ">"' gives
      // four head words and the pattern ">" with its quotes.
      size_t colon = text.find(':');
      if (colon == std::string::npos) at.Fail("a rule needs ' : PATTERN'");
      std::vector<TWord> head = SplitWords(text.substr(0, colon), at);
      std::string pattern = text.substr(colon + 1);
      // Blanks at both ends are dropped, as is the carriage return of a CRLF file, so a pattern
      // cannot end in a bare blank.
      while (!pattern.empty() && (pattern.back() == ' ' || pattern.back() == '\t' || pattern.back() == '\r'))
        pattern.pop_back();
      size_t b = pattern.find_first_not_of(" \t");
      pattern = b == std::string::npos ? "" : pattern.substr(b);
      if (pattern.empty()) at.Fail("empty pattern");
      if (head.size() < 2) at.Fail(key + " TOKEN [ACTION] : PATTERN");
      TScanRule r;
      r.pattern = pattern;
      r.token = Number(head[1], at);
      r.ignore = key == "skip";
      // A skip rule may use an undeclared token number; a match rule may not.
      if (!r.ignore && !tokenNumbers.count(r.token)) at.Fail("token " + head[1].text + " is not declared");
      for (size_t i = 2; i < head.size(); ++i) {
        const std::string& a = head[i].text;
        if (a == "pop") {
          r.modeFlags |= kSSLexPop;
        } else if ((a == "push" || a == "switch") && i + 1 < head.size()) {
          // "switch 2" sets the push and pop flags together with pushList 2. Without a number
          // after it, push or switch falls through to the unknown action error.
          r.modeFlags |= kSSLexPush | (a == "switch" ? uint32_t{kSSLexPop} : 0u);
          // Steps over the mode number as well. Whether that mode exists is tested after the loop,
          // since it may be declared later.
          r.pushList = Number(head[++i], at);
        } else {
          at.Fail("unknown action '" + a + "'");
        }
      }
      g.modes.back().push_back(r);
    } else if (key == "condition") {
      if (w.size() != 3) at.Fail("condition NUMBER NAME");
      int32_t c = Number(w[1], at);
      // The next number is twice the count so far, so the third condition must be 4.
      if (c != static_cast<int32_t>(2 * g.conditions.size())) at.Fail("conditions are numbered 0, 2, 4, ... in order");
      g.conditions.push_back(c);
    } else if (key == "rule") {
      // The separator here is a colon with a blank on both sides, three characters in all, and the
      // first one found counts.
      size_t colon = text.find(" : ");
      if (colon == std::string::npos) at.Fail("rule NUMBER CONDITIONS : PATTERN");
      std::vector<TWord> head = SplitWords(text.substr(0, colon), at);
      std::string pattern = text.substr(colon + 3);
      while (!pattern.empty() && (pattern.back() == ' ' || pattern.back() == '\t' || pattern.back() == '\r'))
        pattern.pop_back();
      size_t b = pattern.find_first_not_of(" \t");
      pattern = b == std::string::npos ? "" : pattern.substr(b);
      if (pattern.empty()) at.Fail("empty pattern");
      if (head.size() != 3) at.Fail("rule NUMBER CONDITIONS : PATTERN");
      TGrammarLexRule r;
      r.number = Number(head[1], at);
      // Makes a rule's index its number minus one.
      if (r.number != static_cast<int32_t>(g.lexRules.size()) + 1) at.Fail("rules are numbered from 1 in order");
      r.pattern = pattern;
      if (head[2].text == "all") {
        r.all = true;
      } else {
        // Splits the list at commas: "6,8" yields 6, then from moves to 2 and the rest is 8. An
        // empty part, as in "6,", is refused by Number.
        std::string list = head[2].text;
        size_t from = 0;
        for (;;) {
          size_t comma = list.find(',', from);
          TWord part{list.substr(from, comma == std::string::npos ? std::string::npos : comma - from), false};
          int32_t c = Number(part, at);
          // With five conditions declared, the accepted values are 0, 2, 4, 6 and 8.
          if (c < 0 || c % 2 != 0 || c >= static_cast<int32_t>(2 * g.conditions.size()))
            at.Fail("condition " + part.text + " is not declared");
          r.conditions.push_back(c);
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
      }
      g.lexRules.push_back(r);
    } else if (key == "production") {
      // Four words are enough: nothing after the arrow means an empty right side.
      if (w.size() < 4 || w[3].text != "->" || w[3].quoted) at.Fail("production NUMBER LHS -> SYMBOLS");
      raw.push_back({at.line, Number(w[1], at), w[2], std::vector<TWord>(w.begin() + 4, w.end())});
    } else {
      at.Fail("unknown keyword '" + key + "'");
    }
  }

  // These checks need the whole file, so their messages carry the number of the last line read. A
  // definition has either modes or lex rules; the two kinds cannot be mixed.
  if (g.modes.empty() && g.lexRules.empty()) at.Fail("no scanner mode");
  if (!g.lexRules.empty() && (!g.modes.empty() || g.conditions.empty()))
    at.Fail("a lex/yacc grammar has conditions and rules, and no modes");
  for (const auto& m : g.modes)
    for (const TScanRule& r : m)
      if ((r.modeFlags & kSSLexPush) && (r.pushList < 0 || r.pushList >= static_cast<int>(g.modes.size())))
        at.Fail("a rule pushes mode " + std::to_string(r.pushList) + ", which does not exist");
  if (raw.empty()) at.Fail("no production");
  for (const TRawProduction& p : raw) {
    // Goes back to the production's own line so that the messages below point at it.
    at.line = p.line;
    if (p.number != static_cast<int32_t>(g.productions.size()))
      at.Fail("productions are numbered from 0 in order");
    TGrammarProduction prod;
    prod.number = p.number;
    if (p.number == 0) {
      // The start symbol must be undeclared. As it is not added to the names either, no right side
      // can refer to it.
      if (ntByName.count(p.lhs.text) || tokenByName.count(p.lhs.text)) at.Fail("the start symbol is used elsewhere");
      prod.lhs = {false, 0, p.lhs.text};
    } else {
      auto nt = ntByName.find(p.lhs.text);
      if (p.lhs.quoted || nt == ntByName.end()) at.Fail("'" + p.lhs.text + "' is not a declared non-terminal");
      prod.lhs = {false, nt->second, nt->first};
    }
    for (const TWord& s : p.rhs) {
      auto t = tokenByName.find(s.text);
      auto nt = ntByName.find(s.text);
      // A quoted word can only be a token. A bare word is taken as a non-terminal if there is one
      // of that name, and otherwise as a token.
      if (t != tokenByName.end() && (s.quoted || nt == ntByName.end())) {
        prod.rhs.push_back({true, t->second, s.text});
      } else if (!s.quoted && nt != ntByName.end()) {
        prod.rhs.push_back({false, nt->second, s.text});
      } else {
        at.Fail("'" + s.text + "' is not a declared token or non-terminal");
      }
    }
    // WriteBisonGrammar relies on this shape: it takes the first symbol as bison's start symbol
    // and leaves the end of input to bison.
    if (p.number == 0 && (prod.rhs.size() != 2 || prod.rhs[0].terminal || prod.rhs[1].number != -1 ||
                          !prod.rhs[1].terminal))
      at.Fail("production 0 must be 'start -> S eof'");
    // Since production 0 is not written to the bison file, this keeps "$end" out of the written
    // rules.
    if (p.number > 0)
      for (const TGrammarSymbol& s : prod.rhs)
        if (s.terminal && s.number == -1) at.Fail("eof appears only in production 0");
    g.productions.push_back(prod);
  }
  return g;
}

}  // namespace qv
