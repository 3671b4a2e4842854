#include "scanner_builder.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <set>
#include <tuple>
#include <stdexcept>

namespace qv {
namespace {

// Symbol 0 is the start-of-input pseudo character, symbols 1..256 the bytes.
constexpr int kSymbols = 257;
using TSymbolSet = std::bitset<kSymbols>;

struct TNfaState {
  std::vector<int> eps;
  TSymbolSet on;
  int next = -1;
  int accept = -1;  // rule index
  bool context = false;
};

struct TFragment {
  int start, end;
};

class TNfa {
 public:
  std::vector<TNfaState> states;
  int Add() {
    states.emplace_back();
    return static_cast<int>(states.size()) - 1;
  }
  TFragment Symbols(const TSymbolSet& set) {
    int s = Add(), e = Add();
    states[s].on = set;
    states[s].next = e;
    return {s, e};
  }
  TFragment Concat(TFragment a, TFragment b) {
    states[a.end].eps.push_back(b.start);
    return {a.start, b.end};
  }
  TFragment Alt(TFragment a, TFragment b) {
    int s = Add(), e = Add();
    states[s].eps = {a.start, b.start};
    states[a.end].eps.push_back(e);
    states[b.end].eps.push_back(e);
    return {s, e};
  }
  TFragment Repeat(TFragment a, char op) {
    int s = Add(), e = Add();
    states[s].eps.push_back(a.start);
    if (op != '+') states[s].eps.push_back(e);
    states[a.end].eps.push_back(e);
    if (op != '?') states[a.end].eps.push_back(a.start);
    return {s, e};
  }
};

TSymbolSet Byte(int b) {
  TSymbolSet s;
  s.set(static_cast<size_t>(b) + 1);
  return s;
}

class TPatternParser {
 public:
  TPatternParser(TNfa& nfa, const std::string& text) : nfa_(nfa), s_(text) {}

  // The rule's fragment; startOfLine and context report ^ and r/s.
  TFragment ParseRule(bool& startOfLine, int& contextState) {
    startOfLine = false;
    contextState = -1;
    if (Peek() == '^') {
      ++i_;
      startOfLine = true;
    }
    TFragment f = Alternation();
    if (Peek() == '/') {
      ++i_;
      contextState = nfa_.Add();
      nfa_.states[contextState].context = true;
      f = nfa_.Concat(f, {contextState, contextState});
      f = nfa_.Concat(f, Alternation());
    }
    if (i_ < s_.size()) Fail("unexpected '" + std::string(1, s_[i_]) + "'");
    return f;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(why + " at position " + std::to_string(i_ + 1));
  }
  int Peek() const { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : -1; }

  TFragment Alternation() {
    TFragment f = Sequence();
    while (Peek() == '|') {
      ++i_;
      f = nfa_.Alt(f, Sequence());
    }
    return f;
  }

  TFragment Sequence() {
    bool any = false;
    TFragment f{};
    while (i_ < s_.size() && Peek() != '|' && Peek() != ')' && Peek() != '/') {
      TFragment a = Repetition();
      f = any ? nfa_.Concat(f, a) : a;
      any = true;
    }
    if (!any) Fail("empty expression");
    return f;
  }

  TFragment Repetition() {
    TFragment f = Atom();
    while (Peek() == '*' || Peek() == '+' || Peek() == '?') f = nfa_.Repeat(f, s_[i_++]);
    return f;
  }

  int Escape() {
    if (i_ >= s_.size()) Fail("backslash at the end");
    char c = s_[i_++];
    switch (c) {
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'f': return '\f';
      case 'v': return '\v';
      case '0': return 0;
      case 'x': {
        auto hex = [&](char h) -> int {
          if (h >= '0' && h <= '9') return h - '0';
          if (h >= 'a' && h <= 'f') return h - 'a' + 10;
          if (h >= 'A' && h <= 'F') return h - 'A' + 10;
          Fail("bad hexadecimal escape");
        };
        if (i_ + 2 > s_.size()) Fail("short hexadecimal escape");
        int v = hex(s_[i_]) * 16 + hex(s_[i_ + 1]);
        i_ += 2;
        return v;
      }
      default: return static_cast<unsigned char>(c);
    }
  }

  TFragment Atom() {
    int c = Peek();
    ++i_;
    switch (c) {
      case '(': {
        TFragment f = Alternation();
        if (Peek() != ')') Fail("missing ')'");
        ++i_;
        return f;
      }
      case '[': return nfa_.Symbols(Class());
      case '"': {
        bool any = false;
        TFragment f{};
        while (Peek() != '"') {
          if (i_ >= s_.size()) Fail("unterminated quoted text");
          int b = s_[i_] == '\\' ? (++i_, Escape()) : static_cast<unsigned char>(s_[i_++]);
          TFragment a = nfa_.Symbols(Byte(b));
          f = any ? nfa_.Concat(f, a) : a;
          any = true;
        }
        ++i_;
        if (!any) Fail("empty quoted text");
        return f;
      }
      case '.': {
        TSymbolSet all;
        for (int b = 0; b < 256; ++b)
          if (b != '\n') all.set(static_cast<size_t>(b) + 1);
        return nfa_.Symbols(all);
      }
      case '\\': return nfa_.Symbols(Byte(Escape()));
      case ')': case '*': case '+': case '?': case ']': case '{': case '}': case '$': case '^':
        --i_;
        Fail("unexpected '" + std::string(1, static_cast<char>(c)) + "'");
      case ' ': case '\t':
        --i_;
        Fail("blank outside quotes or a class");
      default: return nfa_.Symbols(Byte(c));
    }
  }

  TSymbolSet Class() {
    TSymbolSet set;
    bool negate = false;
    if (Peek() == '^') {
      negate = true;
      ++i_;
    }
    bool first = true;
    while (first || Peek() != ']') {
      if (i_ >= s_.size()) Fail("unterminated class");
      first = false;
      int lo = s_[i_] == '\\' ? (++i_, Escape()) : static_cast<unsigned char>(s_[i_++]);
      int hi = lo;
      if (Peek() == '-' && i_ + 1 < s_.size() && s_[i_ + 1] != ']') {
        ++i_;
        hi = s_[i_] == '\\' ? (++i_, Escape()) : static_cast<unsigned char>(s_[i_++]);
        if (hi < lo) Fail("reversed range in class");
      }
      for (int b = lo; b <= hi; ++b) set.set(static_cast<size_t>(b) + 1);
    }
    ++i_;
    if (negate) {
      set.flip();
      set.reset(0);
    }
    return set;
  }

  TNfa& nfa_;
  const std::string& s_;
  size_t i_ = 0;
};

using TStateSet = std::vector<int>;

void Close(const TNfa& nfa, TStateSet& set) {
  std::vector<bool> seen(nfa.states.size());
  std::vector<int> work(set.begin(), set.end());
  for (int s : set) seen[s] = true;
  while (!work.empty()) {
    int s = work.back();
    work.pop_back();
    for (int t : nfa.states[s].eps)
      if (!seen[t]) {
        seen[t] = true;
        set.push_back(t);
        work.push_back(t);
      }
  }
  std::sort(set.begin(), set.end());
}

struct TRecord {
  int32_t token = 0, list = 0;
  uint32_t flags = 0;
  bool operator<(const TRecord& o) const {
    return std::tie(token, list, flags) < std::tie(o.token, o.list, o.flags);
  }
};

}  // namespace

TLexList BuildScannerMode(const std::vector<TScanRule>& rules) {
  TNfa nfa;
  const int start = nfa.Add();
  std::vector<TRecord> acceptRecord;
  for (size_t r = 0; r < rules.size(); ++r) {
    const TScanRule& rule = rules[r];
    bool sol = false;
    int ctx = -1;
    TFragment f;
    try {
      TPatternParser p(nfa, rule.pattern);
      f = p.ParseRule(sol, ctx);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("pattern of token " + std::to_string(rule.token) + " (" +
                               rule.pattern + "): " + e.what());
    }
    if (sol) {
      TSymbolSet lineStart = Byte('\n');
      lineStart.set(0);
      f = nfa.Concat(nfa.Symbols(lineStart), f);
    }
    nfa.states[f.end].accept = static_cast<int>(r);
    TStateSet probe{f.start};
    Close(nfa, probe);
    for (int s : probe)
      if (nfa.states[s].accept == static_cast<int>(r) || (ctx >= 0 && s == ctx))
        throw std::runtime_error("pattern of token " + std::to_string(rule.token) + " (" +
                                 rule.pattern + ") matches the empty text");
    nfa.states[start].eps.push_back(f.start);
    TRecord rec;
    rec.token = rule.token;
    rec.flags = kSSLexFinal | rule.modeFlags;
    if (rule.modeFlags & kSSLexPush) rec.list = rule.pushList;
    if (rule.ignore) rec.flags |= kSSLexIgnore;
    if (sol) rec.flags |= kSSLexStartOfLine;
    if (ctx >= 0) rec.flags |= kSSLexTrailingContext;
    acceptRecord.push_back(rec);
  }
  // The start-of-input pseudo character is skipped in every mode; it ranks
  // below every rule of the grammar.
  {
    TSymbolSet pseudo;
    pseudo.set(0);
    TFragment f = nfa.Symbols(pseudo);
    nfa.states[f.end].accept = static_cast<int>(rules.size());
    nfa.states[start].eps.push_back(f.start);
    acceptRecord.push_back({0, 0, kSSLexFinal | kSSLexIgnore});
  }

  // Subset construction.
  std::map<TStateSet, int> ids;
  std::vector<TStateSet> sets;
  std::vector<std::vector<int>> move;  // [dfa state][symbol] -> dfa state or -1
  TStateSet first{start};
  Close(nfa, first);
  ids[first] = 0;
  sets.push_back(first);
  for (size_t d = 0; d < sets.size(); ++d) {
    std::vector<int> row(kSymbols, -1);
    for (int sym = 0; sym < kSymbols; ++sym) {
      TStateSet target;
      for (int s : sets[d])
        if (nfa.states[s].next >= 0 && nfa.states[s].on.test(static_cast<size_t>(sym)))
          target.push_back(nfa.states[s].next);
      if (target.empty()) continue;
      std::sort(target.begin(), target.end());
      target.erase(std::unique(target.begin(), target.end()), target.end());
      Close(nfa, target);
      auto it = ids.find(target);
      if (it == ids.end()) {
        it = ids.emplace(target, static_cast<int>(sets.size())).first;
        sets.push_back(target);
      }
      row[sym] = it->second;
    }
    move.push_back(std::move(row));
  }

  std::vector<TRecord> record(sets.size());
  for (size_t d = 0; d < sets.size(); ++d) {
    int best = -1;
    bool context = false;
    for (int s : sets[d]) {
      if (nfa.states[s].accept >= 0 && (best < 0 || nfa.states[s].accept < best))
        best = nfa.states[s].accept;
      context = context || nfa.states[s].context;
    }
    if (best >= 0) record[d] = acceptRecord[best];
    if (context) record[d].flags |= kSSLexContextMark;
  }

  // Minimise: refine the partition by record until the transitions agree.
  std::vector<int> block(sets.size());
  {
    std::map<TRecord, int> byRecord;
    for (size_t d = 0; d < sets.size(); ++d)
      block[d] = byRecord.emplace(record[d], static_cast<int>(byRecord.size())).first->second;
  }
  for (;;) {
    std::map<std::vector<int>, int> bySignature;
    std::vector<int> next(sets.size());
    for (size_t d = 0; d < sets.size(); ++d) {
      std::vector<int> sig;
      sig.reserve(kSymbols + 1);
      sig.push_back(block[d]);
      for (int t : move[d]) sig.push_back(t < 0 ? -1 : block[t]);
      next[d] = bySignature.emplace(std::move(sig), static_cast<int>(bySignature.size())).first->second;
    }
    bool stable = bySignature.size() == std::set<int>(block.begin(), block.end()).size();
    block = std::move(next);
    if (stable) break;
  }

  // Number the blocks breadth-first from the start state, in symbol order.
  std::vector<int> representative;
  std::map<int, int> number;
  std::vector<int> queue{0};
  number[block[0]] = 0;
  representative.push_back(0);
  for (size_t q = 0; q < queue.size(); ++q) {
    for (int t : move[queue[q]]) {
      if (t < 0 || number.count(block[t])) continue;
      number[block[t]] = static_cast<int>(representative.size());
      representative.push_back(t);
      queue.push_back(t);
    }
  }

  TLexList list(representative.size());
  for (size_t n = 0; n < representative.size(); ++n) {
    int d = representative[n];
    list[n].token = record[d].token;
    list[n].list = record[d].list;
    list[n].flags = record[d].flags;
    auto target = [&](int sym) { return move[d][sym] < 0 ? -1 : number[block[move[d][sym]]]; };
    if (target(0) >= 0) list[n].row.push_back({-1, -1, target(0)});
    for (int b = 0; b < 256;) {
      int t = target(b + 1);
      int e = b;
      while (e + 1 < 256 && target(e + 2) == t) ++e;
      if (t >= 0) list[n].row.push_back({b, e, t});
      b = e + 1;
    }
  }
  return list;
}

std::vector<TLexYaccState> BuildLexYaccScanner(const std::vector<TLexYaccRule>& rules, int conditionCount) {
  TNfa nfa;
  struct TRuleInfo {
    int start = -1, accept = -1, context = -1;
    bool startOfLine = false;
  };
  std::vector<TRuleInfo> info(rules.size());
  for (size_t r = 0; r < rules.size(); ++r) {
    TFragment f;
    try {
      TPatternParser p(nfa, rules[r].pattern);
      f = p.ParseRule(info[r].startOfLine, info[r].context);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("pattern of rule " + std::to_string(r + 1) + " (" + rules[r].pattern + "): " + e.what());
    }
    info[r].start = f.start;
    info[r].accept = f.end;
    nfa.states[f.end].accept = static_cast<int>(r);
  }
  std::vector<int> contextRule(nfa.states.size(), -1);
  for (size_t r = 0; r < rules.size(); ++r)
    if (info[r].context >= 0) contextRule[static_cast<size_t>(info[r].context)] = static_cast<int>(r);

  std::map<TStateSet, int> ids;
  std::vector<TStateSet> sets;
  // The start states come first, one per condition and line state, even when
  // two of them hold the same rules.
  for (int s = 0; s < 2 * conditionCount; ++s) {
    TStateSet set;
    for (size_t r = 0; r < rules.size(); ++r) {
      const auto& on = rules[r].startStates;
      if (std::find(on.begin(), on.end(), s - s % 2) == on.end()) continue;
      if (info[r].startOfLine && s % 2 == 0) continue;
      set.push_back(info[r].start);
    }
    std::sort(set.begin(), set.end());
    Close(nfa, set);
    ids.emplace(set, s);
    sets.push_back(set);
  }
  std::vector<TLexYaccState> out;
  for (size_t d = 0; d < sets.size(); ++d) {
    TLexYaccState st;
    for (int s : sets[d]) {
      const TNfaState& n = nfa.states[static_cast<size_t>(s)];
      if (n.accept >= 0) {
        st.matches.push_back(n.accept + 1);
        if (info[static_cast<size_t>(n.accept)].context < 0) st.marks.push_back(n.accept + 1);
      }
      if (n.context && contextRule[static_cast<size_t>(s)] >= 0) st.marks.push_back(contextRule[static_cast<size_t>(s)] + 1);
    }
    std::sort(st.matches.begin(), st.matches.end());
    std::sort(st.marks.begin(), st.marks.end());
    st.marks.erase(std::unique(st.marks.begin(), st.marks.end()), st.marks.end());
    std::map<int, std::bitset<256>> byTarget;
    std::vector<int> order;
    for (int b = 1; b < 256; ++b) {
      TStateSet target;
      for (int s : sets[d]) {
        const TNfaState& n = nfa.states[static_cast<size_t>(s)];
        if (n.next >= 0 && n.on.test(static_cast<size_t>(b) + 1)) target.push_back(n.next);
      }
      if (target.empty()) continue;
      std::sort(target.begin(), target.end());
      target.erase(std::unique(target.begin(), target.end()), target.end());
      Close(nfa, target);
      auto it = ids.find(target);
      if (it == ids.end()) {
        it = ids.emplace(target, static_cast<int>(sets.size())).first;
        sets.push_back(target);
      }
      if (!byTarget.count(it->second)) order.push_back(it->second);
      byTarget[it->second].set(static_cast<size_t>(b));
    }
    for (int t : order) st.transitions.push_back({byTarget[t], t});
    out.push_back(std::move(st));
  }
  return out;
}

}  // namespace qv
