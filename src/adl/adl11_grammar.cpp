// The ADL 1.1 reader: the reduce actions of grammars/adl11.grammar that the
// ADL 1.2 reader does not share (adl_grammar_unit.h has the others).
#include "adl/adl11_grammar.h"


namespace qv {
namespace {

constexpr TADLDatePatterns kDatePatterns = {"FULL", "MONTH", "NODAY", "YEAR", "TIME", "NOSEC",
                                            "HOUR", "FULL", "MIN", "NOSEC", "HOUR", "YEAR"};

bool OwnAction(TADLParser& p, int32_t rule) {
  Ref<TADLFactory> f = GetADLFactory();
  switch (rule) {
    case 21: p.Result() = p.Arg(1); break;
    case 22:
      f->GetdADL();
      f->GetArchetype()->SetDescription(f->TakedADL());
      f->CreatecADL();
      break;
    case 58:
      f->CreateMatch(TcADLMatchType::mtUseNode, "");
      f->BegincADLStatement("USE_NODE", 1);
      f->ResetValues();
      break;
    default: return false;
  }
  return true;
}

}  // namespace

TADLGrammarUnit& ADL11Grammar() {
  static TADLGrammarUnit unit("ADL11LEX", "ADL11YACC", kDatePatterns, OwnAction);
  return unit;
}

const bool registered = TADLGrammarUnit::Register<ADL11Grammar>("1.1");

}  // namespace qv
