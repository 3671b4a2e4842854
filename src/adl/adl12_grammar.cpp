// The ADL 1.2 reader: the reduce actions of grammars/adl12.grammar that the
// ADL 1.1 reader does not share (adl_grammar_unit.h has the others).
#include "adl/adl12_grammar.h"

#include "adl/adl_utils.h"

namespace qv {
namespace {

// Filled by position, in the order of the ADL 1.1 reader's table: the third entry, NODAY there, is
// YYYYMMXX here. YYYY fills two places, the fourth and the last.
constexpr TADLDatePatterns kDatePatterns = {
    "YYYYMMDD", "YYYYMM", "YYYYMMXX", "YYYY", "HHMMSS", "HHMMXX", "HH",
    "YYYYMMDDHHMMSS", "YYYYMMDDHHMM", "YYYYMMDDHHMMXX", "YYYYMMDDHH", "YYYY"};

// The runs of productions that take the action of an ADL 1.1 production: the
// first and the last production here, and the ADL 1.1 number of the first.
// Each reads the same places of a right side as long as its ADL 1.1 one;
// the archetype itself (production 1), with its language more, reads none.
struct TSharedRun {
  int32_t first, last, adl11;
};
// The runs do not overlap, so their order does not matter. They reach every ADL 1.1 number from 0
// to 136 but 21, 22 and 58, which that reader handles in its own OwnAction.
constexpr TSharedRun kSharedRuns[] = {
    {0, 15, 0},      {18, 22, 16},    {25, 28, 23},    {33, 39, 27},    {40, 41, 38},
    {42, 45, 34},    {46, 46, 40},    {59, 63, 41},    {65, 70, 46},    {71, 71, 57},
    {73, 78, 59},    {94, 98, 52},    {101, 124, 65},  {126, 126, 89},  {128, 155, 90},
    {156, 156, 119}, {157, 157, 118}, {158, 159, 120}, {164, 164, 122}, {166, 179, 123}};

// Returns false for a production without a case. Up to 179 each has either a case here or a run in
// kSharedRuns, except 32, which has neither.
bool OwnAction(TADLParser& p, int32_t rule) {
  Ref<TADLFactory> f = GetADLFactory();
  TLexValue& r = p.Result();
  auto real = [&](int n) { return ADLFloatText(p.Arg(n).RealValue); };
  auto integer = [&](int n) { return std::to_string(p.Arg(n).IntValue); };
  switch (rule) {
    case 16: case 17: r = p.Arg(1); break;
    case 23:
      f->GetdADL();
      f->GetArchetype()->SetDescription(f->TakedADL());
      break;
    case 24: f->CreatecADL(); break;
    case 29: f->CreatedADL(); break;
    case 30: f->GetArchetype()->SetLanguage(f->TakedADL()); break;
    case 31: r = p.Arg(1); break;
    case 47: f->SetValueText(p.Arg(5).StrValue); f->SetValueType(12); f->CreatedADLLeaf(); break;
    // Printed anew from the parsed numbers: 1 and 5 give "1..5".
    case 48: r.StrValue = integer(1) + ".." + integer(3); break;
    case 49: r.StrValue = real(1) + ".." + real(3); break;
    case 50: r.StrValue = "<" + real(2); break;
    case 51: r.StrValue = "<" + integer(2); break;
    case 52: r.StrValue = "<=" + real(2); break;
    case 53: r.StrValue = "<=" + integer(2); break;
    case 54: r.StrValue = ">=" + real(2); break;
    case 55: r.StrValue = ">=" + integer(2); break;
    case 56: r.StrValue = ">" + real(2); break;
    case 57: r.StrValue = ">" + integer(2); break;
    case 58: r.StrValue = "<>" + integer(2); break;
    case 64:
      f->PushdADLKey(p.Arg(2).StrValue, 4);
      r.StrValue = p.Arg(2).StrValue;
      break;
    case 72:
      f->CreateMatch(TcADLMatchType::mtUseNode, "");
      // The statement's name comes from the right side; production 58 of ADL 1.1 passes the fixed
      // USE_NODE.
      f->BegincADLStatement(p.Arg(3).StrValue, 1);
      f->ResetValues();
      break;
    // Productions 79 to 83, 84 to 88 and 89 to 93 take the same five actions; only the number
    // given to BegincADLStatement differs: 3, 4 or 5.
    case 79: case 84: case 89: f->PushcADLStackItem(); break;
    case 80: case 85: case 90:
      f->BegincADLStatement(p.Arg(0).StrValue, rule == 80 ? 3 : rule == 85 ? 4 : 5);
      f->PushReferenceList();
      f->ResetValues();
      break;
    case 81: case 82: case 86: case 87: case 91: case 92: f->ResetValues(); break;
    case 83: case 88: case 93: r = p.Arg(1); break;
    case 99: r.StrValue = p.Arg(1).StrValue; break;
    case 100: r.StrValue = "/"; break;
    case 125: f->CreateMatch(TcADLMatchType::mtQuantity, ""); break;
    case 127:
      // A single integer becomes a range with equal ends: 5 sets both low and high to 5.
      f->SetIntegerLow(p.Arg(2).IntValue);
      f->SetIntegerHigh(p.Arg(2).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 160: case 162: f->CreatedADL(); break;
    case 161: case 163: r = p.Arg(1); break;
    case 165:
      f->StartNodeReference("/", "at0000");
      f->AddPathSegment(p.Arg(2).StrValue, p.Arg(4).StrValue);
      break;
    default: return false;
  }
  return true;
}

}  // namespace

int32_t ADL11Production(int32_t adl12Production) {
  // 44 falls in {42, 45, 34} and gives 34 + 44 - 42 = 36; 47 is in no run and gives -1.
  for (const TSharedRun& run : kSharedRuns)
    if (adl12Production >= run.first && adl12Production <= run.last) return run.adl11 + adl12Production - run.first;
  return -1;
}

TADLGrammarUnit& ADL12Grammar() {
  // Built on the first call, so static initialisers elsewhere can ask for it in any order.
  static TADLGrammarUnit unit("ADL12LEX", "ADL12YACC", kDatePatterns, OwnAction, ADL11Production);
  return unit;
}

const bool registered = TADLGrammarUnit::Register<ADL12Grammar>("1.2");

}  // namespace qv
