// The parser of the units-of-measure definition language (grammar
// UNITSLANG, grammars/unitslang.grammar): each definition takes effect in
// the units registry as its line is reduced.
//
//   Ref<IUnitsParser> p = NewUnitsParser();
//   p->Parse("m:\nx: m^-2\n");
//
// Semantic errors raise std::runtime_error "Units Parser: " + the message
// ("units name undefined (zz)"); the definitions before the error stay.
#pragma once

#include <string>

#include "parser/parser_base.h"
#include "parser/units_registry.h"

namespace qv {

// Token numbers of the grammar.
enum : int32_t {
  kUnitsNL = 54, kUnitsID, kUnitsICONST, kUnitsRCONST, kUnitsSCONST,
  kUnitsPlus, kUnitsMinus, kUnitsTimes, kUnitsSlash, kUnitsEquals, kUnitsDot,
  kUnitsOpenBracket, kUnitsCloseBracket, kUnitsOpen, kUnitsClose, kUnitsComma, kUnitsSemicolon,
  kUnitsColon, kUnitsCaret,
};

class TUnitsStackElement : public SSYaccStackElement {
 public:
  double Number = 0;
  Ref<IGelloMeasureUnits> Units;
  std::string Name;
  Ref<IGelloSubstance> Substance;
};

class TUnitsLex : public SSLexX {
 public:
  using SSLexX::SSLexX;
};

class UnitsLangLexClass : public TUnitsLex {
 public:
  using TUnitsLex::TUnitsLex;
  std::string TokenName(int32_t Token) override;
};

class TUnitsYacc : public SSYaccX {
 public:
  using SSYaccX::SSYaccX;
  SSYaccStackElementRef CreateStackElement() override;
  // The registry the definitions go to; the process-wide one when none.
  Ref<IUnitsRegistry> Registry;
};

class UnitsLangYaccClass : public TUnitsYacc {
 public:
  using TUnitsYacc::TUnitsYacc;
  SSYaccStackElementRef Reduce(int32_t Production, int32_t Length) override;

 private:
  TUnitsStackElement* Item(int32_t K);
  IUnitsRegistry& Units();
};

class IUnitsParser : public virtual IParser {
 public:
  static constexpr TGUID IID{"{5164E5B8-2019-4D30-B47E-74CEE6E35B90}"};
  virtual TUnitsYacc* GetUnitsYacc() = 0;
};

class TUnitsParser : public TParserBase, public IUnitsParser {
 public:
  TUnitsParser();
  TUnitsYacc* GetUnitsYacc() override;

};

Ref<IUnitsParser> NewUnitsParser();

}  // namespace qv
