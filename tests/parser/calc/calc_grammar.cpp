/*
 * Evaluates arithmetic statements while they are parsed. Each reduction reads the values of its
 * production's elements and leaves the result in the current element, where a later reduction
 * finds it; a finished statement's value goes to Results. The parser names its scanner and parser
 * classes as strings, which the registrations here make known.
 */
#include "parser/calc/calc_grammar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/class_registry.h"

namespace qv {

// The registered names must equal the strings that TCalcParser passes.
static const TClassRegistration<TCalcLex> calcLexReg("TCalcLex");
static const TClassRegistration<TCalcYacc> calcYaccReg("TCalcYacc");

std::string TCalcLex::TokenName(int32_t token) {
  static const char* const names[] = {"NUM", "ID", "CALL", "+", "-", "*", "/", "(", ")", ";", ","};
  // Tokens count from 1 and the array from 0: kCalcDivide is 7 and finds "/" at index 6. The names
  // must keep the order of the enum.
  if (token >= kCalcNum && token <= kCalcComma) return names[token - 1];
  if (token == -1) return "eof";
  if (token == -2) return "%error";
  return "Token Not Found";
}

SSYaccStackElementRef TCalcYacc::CreateStackElement() { return SSYaccStackElementRef(new TCalcElement()); }

void TCalcYacc::Reset() {
  // Variables are left alone, so names set before a parse keep their values.
  SSYaccX::Reset();
  Results.clear();
  Reductions.clear();
}

TCalcElement* TCalcYacc::Item(int32_t k) { return static_cast<TCalcElement*>(ElementFromProduction(k)); }

SSYaccStackElementRef TCalcYacc::Reduce(int32_t production, int32_t length) {
  Reductions.push_back(production);
  // The cast is unchecked and relies on CreateStackElement making every element a TCalcElement.
  auto* e = static_cast<TCalcElement*>(CurrentElement());
  switch (production) {
    case 3: Results.push_back(Item(0)->Value); break;
    case 4: Results.push_back(std::nan("")); break;
    case 5: e->Value = Item(0)->Value + Item(2)->Value; break;
    case 6: e->Value = Item(0)->Value - Item(2)->Value; break;
    case 8: e->Value = Item(0)->Value * Item(2)->Value; break;
    case 9: e->Value = Item(0)->Value / Item(2)->Value; break;
    // Inside parentheses the value is the middle element, hence index 1 for production 14.
    case 7: case 10: case 14: e->Value = Item(production == 14 ? 1 : 0)->Value; break;
    case 11: e->Value = std::strtod(Item(0)->Lexeme()->Text().c_str(), nullptr); break;
    case 12: {
      auto it = Variables.find(Item(0)->Lexeme()->Text());
      e->Value = it == Variables.end() ? 0 : it->second;
      break;
    }
    case 13: {
      const std::vector<double>& a = Item(2)->Args;
      const std::string& name = Item(0)->Lexeme()->Text();
      // An unknown function, or max without arguments, leaves the value as it was.
      if (name == "sum") for (double v : a) e->Value += v;
      else if (name == "max" && !a.empty()) e->Value = *std::max_element(a.begin(), a.end());
      else if (name == "count") e->Value = static_cast<double>(a.size());
      break;
    }
    case 15: e->Value = -Item(1)->Value; break;
    // Arguments gather from the left: for sum(1,2) this makes {1}, production 17 appends 2, and
    // production 13 adds them up to 3.
    case 16: e->Args = {Item(0)->Value}; break;
    case 17:
      e->Args = Item(0)->Args;
      e->Args.push_back(Item(2)->Value);
      break;
    default: break;
  }
  return SSYaccStackElementRef(e);
}

TCalcParser::TCalcParser() : TParserBase("CALCLEX", "TCalcYacc", "TCalcLex", "CALCYACC") {}

Ref<IParser> NewCalcParser() { return MakeParser<TCalcParser>(); }

}  // namespace qv
