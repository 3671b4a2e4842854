/*
 * Turns the reductions of the units grammar into calls on a units registry. The stack elements
 * carry numbers, names and units upwards from the tokens; Reduce combines them, and the definition
 * productions write the result to the registry at once. Names are checked before each definition,
 * and a failed check throws out of the parse.
 */
#include "parser/units_parser.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/class_registry.h"

namespace qv {

// These names must match the class names that the TUnitsParser constructor passes to its base.
static const TClassRegistration<UnitsLangLexClass> unitsLexReg("UnitsLangLexClass");
static const TClassRegistration<UnitsLangYaccClass> unitsYaccReg("UnitsLangYaccClass");

namespace {

[[noreturn]] void Fail(const std::string& Message) { throw std::runtime_error("Units Parser: " + Message); }

double IntegerOf(const std::string& Text) {
  int64_t value = 0;
  auto [p, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The whole text must be consumed: "12x" is refused, and so is a value that does not fit 64
  // bits.
  if (ec != std::errc() || p != Text.data() + Text.size()) throw std::runtime_error("'" + Text + "' is not a valid integer value");
  return static_cast<double>(value);
}

// Decimals are written with "." whatever the locale.
double RealOf(const std::string& Text) {
  double value = 0;
  auto [p, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (ec != std::errc() || p != Text.data() + Text.size())
    throw std::runtime_error("'" + Text + "' is not a valid floating point value");
  return value;
}

}  // namespace

std::string UnitsLangLexClass::TokenName(int32_t Token) {
  static const char* const names[] = {"NL", "ID", "ICONST", "RCONST", "SCONST", "+", "-", "*", "/", "=",
                                      ".",  "[",  "]",      "(",      ")",      ",", ";", ":", "^"};
  // The table follows the order of the token enum, which starts at 54: token 59 gives names[5],
  // "+". A token added to the enum needs its name at the same place here.
  if (Token >= kUnitsNL && Token <= kUnitsCaret) return names[Token - kUnitsNL];
  if (Token == -1) return "eof";
  if (Token == -2) return "%error";
  return "Token Not Found";
}

// Reduce and Item cast elements with static_cast, which holds only because this factory makes them
// all TUnitsStackElement.
SSYaccStackElementRef TUnitsYacc::CreateStackElement() { return SSYaccStackElementRef(new TUnitsStackElement()); }

TUnitsStackElement* UnitsLangYaccClass::Item(int32_t K) {
  return static_cast<TUnitsStackElement*>(ElementFromProduction(K));
}

IUnitsRegistry& UnitsLangYaccClass::Units() {
  // Looked up on first use, so a caller can set Registry before parsing. Once filled it stays,
  // even if another process-wide registry is installed later.
  if (!Registry) Registry = GetUnitsRegistry();
  return *Registry;
}

SSYaccStackElementRef UnitsLangYaccClass::Reduce(int32_t Production, int32_t Length) {
  auto* e = static_cast<TUnitsStackElement*>(CurrentElement());
  // Productions without a case of their own rely on this pass-through from their first item. An
  // empty production has no item 0 to read. Substance is not passed on.
  if (Length > 0) {
    const TUnitsStackElement* first = Item(0);
    e->Number = first->Number;
    e->Name = first->Name;
    e->Units = first->Units;
  }
  auto freeName = [&](const std::string& Name) {
    if (Units().FindUnits(Name)) Fail("units name already used (" + Name + ")");
  };
  auto text = [&](int32_t K) { return Item(K)->Lexeme() ? Item(K)->Lexeme()->Text() : std::string(); };
  switch (Production) {
    case 6:
      freeName(Item(0)->Name);
      e->Units = Units().DefineUnits(Item(0)->Name, Item(2)->Units, {});
      break;
    case 7: {
      freeName(Item(0)->Name);
      Ref<IGelloSubstance> substance = Units().FindSubstance(Item(4)->Name);
      if (!substance) Fail("substance name undefined (" + Item(4)->Name + ")");
      Ref<IGelloMeasureUnits> units = Item(2)->Units;
      // Turns an amount into a mass. With a weight of 180 the substance's unit is 0.18 kg/mol, so
      // 0.001 mol becomes 0.00018 kg and the mole cancels out.
      if (units->IsMolar()) units = units->Multiply(substance->GetUnits());
      e->Units = Units().DefineUnits(Item(0)->Name, units, substance);
      break;
    }
    case 8:
      freeName(Item(0)->Name);
      e->Units = Units().DefineBaseUnit(Item(0)->Name);
      break;
    case 9:
      if (Units().FindSubstance(Item(0)->Name)) Fail("substance name already used (" + Item(0)->Name + ")");
      e->Substance = Units().DefineSubstance(Item(0)->Name, Item(2)->Number);
      break;
    case 10: e->Name = text(0); break;
    case 11: {
      const std::string s = text(0);
      // Drops the first and last characters; a text shorter than two gives an empty name.
      e->Name = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
      break;
    }
    case 12: e->Units = Item(0)->Units->Multiply(Item(2)->Units); break;
    case 13: e->Units = Item(0)->Units->Divide(Item(2)->Units); break;
    case 15: {
      const double n = std::nearbyint(Item(2)->Number);
      // Written as a negated <= so that NaN fails too. The check must precede the cast, as
      // converting a double outside the int32_t range is undefined.
      if (!(std::fabs(n) <= 1000)) Fail("exponent out of range (" + std::to_string(n) + ")");
      e->Units = Item(0)->Units->Power(static_cast<int32_t>(n));
      break;
    }
    case 17: e->Number = IntegerOf(text(0)); break;
    case 18: e->Number = -IntegerOf(text(1)); break;
    case 19:
      e->Units = Units().FindUnits(Item(0)->Name);
      if (!e->Units) Fail("units name undefined (" + Item(0)->Name + ")");
      break;
    case 20: {
      Ref<IGelloMeasureUnits> named = Units().FindUnits(Item(1)->Name);
      if (!named) Fail("units name undefined (" + Item(1)->Name + ")");
      // Scale yields a separate unit, leaving the registered one as it was: 2.54 times a unit of
      // factor 0.01 gives 0.0254.
      e->Units = named->Scale(Item(0)->Number);
      break;
    }
    case 21:
      e->Units = Units().NewUnits();
      // SetFactor changes the unit in place, so it is applied to a new one and not to a unit found
      // by name.
      e->Units->SetFactor(Item(0)->Number);
      break;
    case 22: e->Number = IntegerOf(text(0)); break;
    case 23: e->Number = RealOf(text(0)); break;
    default: break;
  }
  return SSYaccStackElementRef(e);
}

TUnitsParser::TUnitsParser() : TParserBase("UnitsLangLEX", "UnitsLangYaccClass", "UnitsLangLexClass", "UnitsLangYACC") {}

TUnitsYacc* TUnitsParser::GetUnitsYacc() { return dynamic_cast<TUnitsYacc*>(TParserBase::GetYacc()); }

Ref<IUnitsParser> NewUnitsParser() {
  Ref<TUnitsParser> p = MakeRef<TUnitsParser>();
  p->Init();
  return Ref<IUnitsParser>(p.get());
}

}  // namespace qv
