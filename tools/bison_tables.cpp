/*
 * Writes a grammar definition as bison input, starts bison as a child process and turns its XML
 * report into parse table rows. WriteBisonGrammar comes first, RunBison then produces the report
 * file, and ReadBisonReport takes the text of that report together with the same definition. Both
 * ends spell symbols through SymbolName, so the report can be compared with the definition as
 * plain text and names can be mapped back to numbers. A small XML reader builds an element tree
 * that lives for the duration of ReadBisonReport. Failures are reported as exceptions.
 */
#include "bison_tables.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>

// POSIX leaves the declaration of environ to the program; it is passed on so that bison runs with
// the caller's environment.
extern char** environ;

namespace qv {
namespace {

// Terminal 52 becomes T52, terminal -5 becomes Tm5 (no minus sign in the name) and non-terminal
// 16388 becomes N16388. The special numbers map to bison's own names, which lets production 0
// match the rule that bison adds itself. Changing a spelling here changes the written grammar and
// the expected report together.
std::string SymbolName(const TGrammarSymbol& s) {
  if (s.terminal) {
    if (s.number == -1) return "$end";
    if (s.number == -2) return "error";
    return s.number < 0 ? "Tm" + std::to_string(-s.number) : "T" + std::to_string(s.number);
  }
  return s.number == 0 ? "$accept" : "N" + std::to_string(s.number);
}

// Just enough XML for bison's report: elements, attributes, text, comments.
struct TXmlElement {
  std::string name;
  std::map<std::string, std::string> attr;
  std::string text;
  std::vector<std::unique_ptr<TXmlElement>> children;
  // Returns the first match, or null when there is none. The element keeps ownership, so the
  // pointer is good as long as the tree is.
  const TXmlElement* Child(const std::string& n) const {
    for (const auto& c : children)
      if (c->name == n) return c.get();
    return nullptr;
  }
  // Matches come in document order, which ReadBisonReport checks against the rule and state
  // numbers.
  std::vector<const TXmlElement*> All(const std::string& n) const {
    std::vector<const TXmlElement*> r;
    for (const auto& c : children)
      if (c->name == n) r.push_back(c.get());
    return r;
  }
  // A missing attribute is an error here, unlike a missing child, so callers can use the result
  // without a test.
  const std::string& Attr(const std::string& n) const {
    auto it = attr.find(n);
    if (it == attr.end()) throw std::runtime_error("bison report: <" + name + "> lacks " + n);
    return it->second;
  }
};

// A recursive descent reader with a single cursor, i_, into the text. Each parsing step leaves the
// cursor just behind what it consumed, and malformed input ends in Fail.
class TXmlReader {
 public:
  explicit TXmlReader(const std::string& s) : s_(s) {}
  // Skips the XML declaration and comments before the root element. Whatever follows the root is
  // not looked at.
  std::unique_ptr<TXmlElement> Document() {
    for (;;) {
      Skip();
      if (s_.compare(i_, 2, "<?") == 0) {
        i_ = Find("?>") + 2;
      } else if (s_.compare(i_, 4, "<!--") == 0) {
        i_ = Find("-->") + 3;
      } else {
        break;
      }
    }
    return Element();
  }

 private:
  [[noreturn]] void Fail() const { throw std::runtime_error("bison report: malformed XML"); }
  // Searches from the cursor but does not move it; callers add the length of the mark themselves.
  size_t Find(const char* what) const {
    size_t p = s_.find(what, i_);
    if (p == std::string::npos) Fail();
    return p;
  }
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Works in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. An unknown
  // entity, or an ampersand with no semicolon after it, is kept as written.
  static std::string Decode(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '&') {
        r.push_back(t[i]);
        continue;
      }
      size_t e = t.find(';', i);
      if (e == std::string::npos) {
        r.push_back(t[i]);
        continue;
      }
      std::string ent = t.substr(i + 1, e - i - 1);
      if (ent == "lt") r += '<';
      else if (ent == "gt") r += '>';
      else if (ent == "amp") r += '&';
      else if (ent == "quot") r += '"';
      else if (ent == "apos") r += '\'';
      else r += "&" + ent + ";";
      // Lands on the semicolon; the loop's increment then steps past it.
      i = e;
    }
    return r;
  }
  std::string Name() {
    size_t b = i_;
    while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_])) && s_[i_] != '>' &&
           s_[i_] != '/' && s_[i_] != '=')
      ++i_;
    // An empty name would leave the cursor where it was, so it is refused.
    if (b == i_) Fail();
    return s_.substr(b, i_ - b);
  }
  // Expects the cursor on '<' and leaves it behind the element's end. Attributes are read first; a
  // "/>" returns at once, otherwise text, comments and children follow until an end tag. Recursion
  // goes as deep as the elements are nested.
  std::unique_ptr<TXmlElement> Element() {
    if (i_ >= s_.size() || s_[i_] != '<') Fail();
    ++i_;
    auto e = std::make_unique<TXmlElement>();
    e->name = Name();
    for (;;) {
      Skip();
      if (i_ >= s_.size()) Fail();
      if (s_.compare(i_, 2, "/>") == 0) {
        i_ += 2;
        return e;
      }
      if (s_[i_] == '>') {
        ++i_;
        break;
      }
      std::string n = Name();
      Skip();
      if (i_ >= s_.size() || s_[i_] != '=') Fail();
      ++i_;
      Skip();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) Fail();
      // The value ends at the same kind of quote that opened it, so a double-quoted value may
      // contain apostrophes.
      char q = s_[i_++];
      size_t end = s_.find(q, i_);
      if (end == std::string::npos) Fail();
      e->attr[n] = Decode(s_.substr(i_, end - i_));
      i_ = end + 1;
    }
    for (;;) {
      size_t lt = Find("<");
      // Text before, between and after children is joined into one string, layout blanks included;
      // that is why ReadBisonReport trims it before comparing.
      e->text += Decode(s_.substr(i_, lt - i_));
      i_ = lt;
      if (s_.compare(i_, 4, "<!--") == 0) {
        i_ = Find("-->") + 3;
      } else if (s_.compare(i_, 2, "</") == 0) {
        i_ = Find(">") + 1;
        return e;
      } else {
        e->children.push_back(Element());
      }
    }
  }
  // A reference, not a copy: the caller's string must outlive the reader.
  const std::string& s_;
  size_t i_ = 0;
};

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  // For blank input both positions are npos, so this case must be caught before substr.
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

// Needs a production 0 with a non-empty right side, which ReadGrammarDefinition guarantees.
// Production 0 supplies the start symbol and is not written out, because bison adds its own rule
// 0, "$accept: S $end". The others follow in order, so production i becomes bison's rule i.
std::string WriteBisonGrammar(const TGrammarDefinition& g) {
  // Limits default reductions to accepting states, so that elsewhere the report lists a reduction
  // under its lookahead tokens. ReadBisonReport rejects any other default reduction.
  std::string y = "%define lr.default-reduction accepting\n";
  std::vector<int32_t> used;
  // The end of input and the error token are built into bison and get no %token line. Sorting and
  // removing duplicates declares a token once however often it is used.
  for (const TGrammarProduction& p : g.productions)
    for (const TGrammarSymbol& s : p.rhs)
      if (s.terminal && s.number >= 0) used.push_back(s.number);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (int32_t t : used) y += "%token " + SymbolName({true, t, ""}) + "\n";
  y += "%start " + SymbolName(g.productions[0].rhs[0]) + "\n%%\n";
  for (size_t i = 1; i < g.productions.size(); ++i) {
    const TGrammarProduction& p = g.productions[i];
    y += SymbolName(p.lhs) + ":";
    if (p.rhs.empty()) y += " %empty";
    for (const TGrammarSymbol& s : p.rhs) y += " " + SymbolName(s);
    y += " ;\n";
  }
  y += "%%\n";
  return y;
}

// Checks the rules against the definition first, since the states refer to rules by number, then
// converts the states to rows. The row index is the state number.
TParseAutomaton ReadBisonReport(const std::string& xml, const TGrammarDefinition& g) {
  TXmlReader reader(xml);
  std::unique_ptr<TXmlElement> root = reader.Document();
  const TXmlElement* grammar = root->Child("grammar");
  const TXmlElement* automaton = root->Child("automaton");
  if (!grammar || !automaton || !grammar->Child("rules")) throw std::runtime_error("bison report: no grammar");

  // Every production must come back as the rule of the same number.
  std::vector<const TXmlElement*> rules = grammar->Child("rules")->All("rule");
  if (rules.size() != g.productions.size())
    throw std::runtime_error("bison dropped productions (" + std::to_string(rules.size()) + " of " +
                             std::to_string(g.productions.size()) + "): are some useless?");
  TParseAutomaton a;
  for (size_t i = 0; i < rules.size(); ++i) {
    const TXmlElement* r = rules[i];
    const TGrammarProduction& p = g.productions[i];
    // A rule that conflicts leave unreduced keeps its number and its row
    // entries; only rules bison dropped from the grammar are refused.
    const std::string& use = r->Attr("usefulness");
    if (std::stoul(r->Attr("number")) != i || (use != "useful" && use != "useless-in-parser"))
      throw std::runtime_error("production " + std::to_string(i) + " is useless in the grammar");
    // Compares the symbols by name, in order. For production 0 the expected names are "$accept" on
    // the left and "$end" as the last symbol on the right.
    std::vector<std::string> rhs;
    for (const TXmlElement* s : r->Child("rhs")->All("symbol")) rhs.push_back(Trim(s->text));
    std::vector<std::string> want;
    for (const TGrammarSymbol& s : p.rhs) want.push_back(SymbolName(s));
    if (Trim(r->Child("lhs")->text) != SymbolName(p.lhs) || rhs != want)
      throw std::runtime_error("bison rule " + std::to_string(i) + " differs from production " +
                               std::to_string(i));
    a.productions.push_back({static_cast<int32_t>(p.rhs.size()), p.lhs.number});
  }

  // The inverse of SymbolName for the symbols used in productions; a repeated symbol overwrites
  // its entry with the same number.
  std::map<std::string, TGrammarSymbol> byName;
  for (const TGrammarProduction& p : g.productions) {
    byName[SymbolName(p.lhs)] = p.lhs;
    for (const TGrammarSymbol& s : p.rhs) byName[SymbolName(s)] = s;
  }
  auto symbol = [&](const std::string& n) {
    auto it = byName.find(n);
    if (it == byName.end()) throw std::runtime_error("bison report: unknown symbol " + n);
    return it->second;
  };

  std::vector<const TXmlElement*> states = automaton->All("state");
  for (size_t i = 0; i < states.size(); ++i) {
    const TXmlElement* st = states[i];
    // Shift and goto targets are state numbers used as row indexes, so a gap or a swap would send
    // the parser to the wrong row.
    if (std::stoul(st->Attr("number")) != i) throw std::runtime_error("bison report: states out of order");
    TYaccRow row;
    // Holds one action word per token, in ascending token order, so the end of input (-1) precedes
    // tokens numbered from 0.
    std::map<int32_t, uint32_t> actions;
    const TXmlElement* acts = st->Child("actions");
    for (const TXmlElement* t : acts->Child("transitions")->All("transition")) {
      uint32_t target = static_cast<uint32_t>(std::stoul(t->Attr("state")));
      const std::string& name = t->Attr("symbol");
      if (t->Attr("type") == "goto") {
        row.gotos.push_back({target, symbol(name).number});
      } else if (name == "$end") {
        // Shifting the end of input is turned into accept directly; the target state is not
        // recorded.
        actions[-1] = kSSYaccAccept;
      } else if (name == "error") {
        // The error token has a field and a flag of its own in the row and stays out of the action
        // list.
        row.flags |= kSSYaccRowHasError;
        row.errorWord = kSSYaccShift | target;
      } else {
        actions[symbol(name).number] = kSSYaccShift | target;
      }
    }
    for (const TXmlElement* r : acts->Child("reductions")->All("reduction")) {
      // Bison marks a reduction that lost a conflict as not enabled. Taking it would overwrite the
      // action that won.
      if (r->Attr("enabled") != "true") continue;
      const std::string& name = r->Attr("symbol");
      const std::string& rule = r->Attr("rule");
      // Must come before the "$default" test, because bison reports the accepting reduction under
      // that symbol.
      if (rule == "accept") {
        actions[-1] = kSSYaccAccept;
        continue;
      }
      if (name == "$default") throw std::runtime_error("bison report: unexpected default reduction");
      if (name == "error") continue;  // the error token is entered through the error entry
      int32_t tok = name == "$end" ? -1 : symbol(name).number;
      // The rule number can serve as the production number because the two were matched above:
      // rule 20 on T52 stores kSSYaccReduce | 20 under token 52.
      actions[tok] = kSSYaccReduce | static_cast<uint32_t>(std::stoul(rule));
    }
    for (const auto& [tok, word] : actions) row.actions.push_back({word, tok});
    // Gives the gotos the same ascending symbol order that the map gives the actions.
    std::sort(row.gotos.begin(), row.gotos.end(),
              [](const TYaccEntry& x, const TYaccEntry& y) { return x.symbol < y.symbol; });
    a.rows.push_back(std::move(row));
  }
  return a;
}

// Blocks until bison has ended. The program is looked up in PATH when its name has no slash, and
// arguments with blanks stay whole.
void RunBison(const std::string& bison, const std::string& grammarFile, const std::string& xmlFile,
              const std::string& cFile, const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args{bison, "-Wno-other", "--xml=" + xmlFile, "-o", cFile};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  args.push_back(grammarFile);
  // The pointers refer to the strings in args, so args must be complete by now and stay unchanged
  // until the spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, bison.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + bison);
  int status = 0;
  // A child killed by a signal has no exit code, so it counts as a failure too.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(bison + " failed on " + grammarFile);
}

}  // namespace qv
