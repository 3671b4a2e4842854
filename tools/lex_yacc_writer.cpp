/*
 * Serializes a scanner automaton and a parser automaton into binary tables, returned as strings of
 * 32-bit little-endian integers. Both writers start with a magic number, a version and the element
 * counts, then append variable-length records behind their own counts, so a reader must walk them
 * in the order written here. Conflict totals are tallied separately from Bison's XML report and
 * passed to the parser writer, which only records them in its header.
 */
#include "lex_yacc_writer.h"

#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "adl/lex_yacc_table_format.h"
#include "parser/ss_table_format.h"

namespace qv {
namespace {

// Shifting fixes the byte order whatever the host: 0x01020304 is stored as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Keeps the low 32 bits in two's complement, so -2 becomes FE FF FF FF; larger values are cut
// without an error.
void PutI(std::string& out, int64_t v) { Put32(out, static_cast<uint32_t>(static_cast<int32_t>(v))); }

// Maps -1 to 0 and -2 to the error token. A real token already using either code would be
// indistinguishable from those, so it throws.
int32_t TerminalCode(int32_t n) {
  if (n == -1) return 0;
  if (n == -2) return kLexYaccErrorToken;
  if (n <= 0 || n == kLexYaccErrorToken) throw std::runtime_error("token " + std::to_string(n) + " cannot be used");
  return n;
}

}  // namespace

TBisonConflicts CountBisonConflicts(const std::string& xml) {
  // The report lists every state's transitions and reductions; a conflict
  // leaves a reduction with enabled="false".
  TBisonConflicts c;
  size_t pos = 0;
  const std::regex attr("(\\w+)=\"([^\"]*)\"");
  for (;;) {
    size_t st = xml.find("<state ", pos);
    if (st == std::string::npos) break;
    size_t end = xml.find("</state>", st);
    if (end == std::string::npos) break;
    std::string body = xml.substr(st, end - st);
    pos = end;
    std::set<std::string> shifts;
    std::map<std::string, int> reductions;  // lookahead -> reductions on it, enabled or not
    // The space after the tag name keeps "<transition " from matching an enclosing
    // "<transitions>".
    auto each = [&](const std::string& tag, auto&& fn) {
      size_t p = 0;
      while ((p = body.find("<" + tag + " ", p)) != std::string::npos) {
        size_t e = body.find('>', p);
        std::string t = body.substr(p, e - p);
        std::map<std::string, std::string> a;
        for (std::sregex_iterator it(t.begin(), t.end(), attr), last; it != last; ++it) a[(*it)[1]] = (*it)[2];
        fn(a);
        p = e;
      }
    };
    each("transition", [&](std::map<std::string, std::string>& a) {
      if (a["type"] == "shift") shifts.insert(a["symbol"]);
    });
    each("reduction", [&](std::map<std::string, std::string>& a) { ++reductions[a["symbol"]]; });
    // Counts per state and lookahead: a shift plus three reductions on one symbol adds one
    // shiftReduce and two reduceReduce.
    for (const auto& [s, n] : reductions) {
      if (shifts.count(s)) ++c.shiftReduce;
      if (n > 1) c.reduceReduce += n - 1;
    }
  }
  return c;
}

std::string WriteLexYaccScanner(const std::vector<TLexYaccState>& states, int conditionCount, int ruleCount) {
  std::string out;
  Put32(out, kLexYaccScannerMagic);
  Put32(out, kLexYaccTableVersion);
  Put32(out, static_cast<uint32_t>(states.size()));
  Put32(out, static_cast<uint32_t>(2 * conditionCount));
  Put32(out, static_cast<uint32_t>(ruleCount));
  // States carry no index; their position in the output is their number.
  for (const TLexYaccState& s : states) {
    Put32(out, static_cast<uint32_t>(s.marks.size()));
    for (int32_t r : s.marks) PutI(out, r);
    Put32(out, static_cast<uint32_t>(s.matches.size()));
    for (int32_t r : s.matches) PutI(out, r);
    Put32(out, static_cast<uint32_t>(s.transitions.size()));
    for (const auto& [set, next] : s.transitions) {
      // A 256-bit byte set, lowest bit first: byte value 65 sets bit 1 of byte 8.
      for (int byte = 0; byte < 32; ++byte) {
        unsigned v = 0;
        for (int bit = 0; bit < 8; ++bit)
          if (set.test(static_cast<size_t>(byte * 8 + bit))) v |= 1u << bit;
        out.push_back(static_cast<char>(v));
      }
      PutI(out, next);
    }
  }
  return out;
}

std::string WriteLexYaccParser(const TGrammarDefinition& g, const TParseAutomaton& a, const TBisonConflicts& c) {
  // Zero is seeded, so the count written is one more than the distinct left-hand sides; the check
  // below keeps declared nonterminals off that number.
  std::set<int32_t> nonterminals{0};
  for (const TGrammarProduction& p : g.productions) nonterminals.insert(p.lhs.number);
  for (const TGrammarSymbol& s : g.nonterminals)
    if (s.number <= 0) throw std::runtime_error("nonterminal numbers start at 1");
  std::string out;
  Put32(out, kLexYaccParserMagic);
  Put32(out, kLexYaccTableVersion);
  Put32(out, static_cast<uint32_t>(a.rows.size()));
  Put32(out, static_cast<uint32_t>(a.productions.size()));
  Put32(out, static_cast<uint32_t>(nonterminals.size()));
  Put32(out, static_cast<uint32_t>(c.shiftReduce));
  Put32(out, static_cast<uint32_t>(c.reduceReduce));
  for (const TYaccProduction& p : a.productions) {
    PutI(out, p.length);
    PutI(out, -p.lhs);
  }
  for (const TYaccRow& row : a.rows) {
    std::vector<std::pair<int32_t, int32_t>> actions;
    for (const TYaccEntry& e : row.actions) {
      int32_t sym = TerminalCode(e.symbol);
      // The sign carries the kind of action: positive shifts to that state, negative reduces by
      // that production, 0 accepts. A shift to state 0 would read as accept, hence the throw.
      int32_t act;
      if (e.word == kSSYaccAccept) act = 0;
      else if (e.word & kSSYaccShift) act = static_cast<int32_t>(e.word & kSSYaccArgMask);
      else act = -static_cast<int32_t>(e.word & kSSYaccArgMask);
      if ((e.word & kSSYaccShift) && act == 0) throw std::runtime_error("a shift to state 0");
      actions.push_back({sym, act});
    }
    if (row.flags & kSSYaccRowHasError) actions.push_back({kLexYaccErrorToken, static_cast<int32_t>(row.errorWord & kSSYaccArgMask)});
    // A default survives only if all actions are the same reduction: -5, -5 gives -5, while -5, 3
    // gives 0. The error-token shift is already in the list, so it also prevents a default.
    int32_t def = 0;
    if (!actions.empty()) {
      def = actions[0].second;
      for (const auto& [sym, act] : actions)
        if (act >= 0 || act != def) def = 0;
    }
    PutI(out, def);
    // With a default the pairs are dropped and a count of 0 follows, so the table no longer tells
    // which lookaheads were listed.
    if (def != 0) actions.clear();
    Put32(out, static_cast<uint32_t>(actions.size()));
    for (const auto& [sym, act] : actions) {
      PutI(out, sym);
      PutI(out, act);
    }
    Put32(out, static_cast<uint32_t>(row.gotos.size()));
    for (const TYaccEntry& e : row.gotos) {
      // The symbol's sign is flipped as for the left-hand sides above, so change both together.
      PutI(out, -e.symbol);
      PutI(out, static_cast<int32_t>(e.word));
    }
  }
  return out;
}

}  // namespace qv
