/*
 * Builds the value tree of a SNOMED CT expression while the table-driven engine reduces
 * productions. Reduce takes finished parts from four stacks and puts larger ones back: concepts
 * become expressions, a concept and an expression become an attribute, and attributes go into a
 * group or straight into an expression. Parse clears the last result, runs the engine and reports
 * its error flag; GetExpression then hands out the tree. Loading the library registers the lexer
 * and parser classes and installs NewSnomedCTParser as GELLO's maker.
 */
#include "terminology/snomed_ct_parser.h"

#include <stdexcept>

#include "gello/values/gello_types.h"
#include "gello/values/ocl_concept.h"
#include "platform/class_registry.h"

namespace qv {

// The registered names must equal those TSnomedCTParser's constructor passes to TParserBase.
static const TClassRegistration<SnomedCTLexClass> snomedLexReg("SnomedCTLexClass");
static const TClassRegistration<SnomedCTYaccClass> snomedYaccReg("SnomedCTYaccClass");

namespace {

// Replaces GELLO's stand-in as soon as this library is loaded.
const bool installed = [] {
  SetSnomedCTParserMaker([] { return NewSnomedCTParser(); });
  return true;
}();

Ref<IOCLAny> NewConcept(std::string_view code, std::string term) {
  return Ref<IOCLAny>(new TOCLConcept(std::string(code), std::move(term), "SNOMED-CT"));
}

}  // namespace

std::string SnomedCTLexClass::TokenName(int32_t Token) {
  // Indexed from kSnomedBar, 52, so token 58 reads entry 6, conceptid.
  static const char* const names[] = {"|", "{", "}", "(", ")", "+", "conceptid", ",", "=", ":", "term"};
  if (Token >= kSnomedBar && Token <= kSnomedTerm) return names[Token - kSnomedBar];
  if (Token == -1) return "eof";
  if (Token == -2) return "%error";
  return "Token Not Found";
}

SSYaccSM::SSYaccSM()
    : Concepts(new TGelloStack), Expressions(new TGelloStack), Groups(new TGelloStack), Attributes(new TGelloStack) {}

SSYaccStackElementRef SSYaccSM::CreateStackElement() { return SSYaccStackElementRef(new TSnomedStackElement()); }

Ref<IOCLSnomedUtterance> SnomedCTYaccClass::TopExpression() {
  return GelloCast<IOCLSnomedUtterance>(Expressions->Top());
}

void SnomedCTYaccClass::MoveAttributes(int32_t Count, const Ref<IOCLSequence>& To) {
  for (int32_t i = 0; i < Count; ++i) To->AddElement(Attributes->Pop());
}

SSYaccStackElementRef SnomedCTYaccClass::Reduce(int32_t Production, int32_t Length) {
  auto* e = static_cast<TSnomedStackElement*>(CurrentElement());
  switch (Production) {
    case 1:
    case 2:
      Result = TopExpression();
      Result->SortParts();
      break;
    case 3: {
      // Expressions left from earlier parses do not count: with a base of 2, a size of 66 means 64
      // are open, and one more is refused.
      if (Expressions->Count() - ExpressionBase >= static_cast<size_t>(kMaxNesting))
        throw std::runtime_error("SNOMED CT expression nested too deeply");
      Ref<IOCLSnomedUtterance> x(new TOCLSnomedUtterance());
      x->concepts()->AddElement(Concepts->Pop());
      e->Value = x;
      Expressions->Push(x);
      break;
    }
    case 4:
      e->Value = Item(0)->Value;
      TopExpression()->concepts()->AddElement(Concepts->Pop());
      break;
    case 5:
      e->Value = NewConcept(TextFromProduction(0), "");
      Concepts->Push(e->Value);
      break;
    case 6:
      e->Value = NewConcept(TextFromProduction(0), std::string(TextFromProduction(2)));
      Concepts->Push(e->Value);
      break;
    case 8:
    case 10:
      TopExpression()->groups()->AddElement(Groups->Pop());
      break;
    case 9:
      MoveAttributes(Item(0)->Count, TopExpression()->attributes());
      break;
    case 11: {
      Ref<TOCLSnomedAttributeGroup> g(new TOCLSnomedAttributeGroup());
      MoveAttributes(Item(1)->Count, g->attributes());
      Groups->Push(Ref<IOCLAny>(g));
      e->Value = g;
      break;
    }
    case 12: e->Count = 1; break;
    case 13: e->Count = Item(0)->Count + 1; break;
    case 14: {
      // The value's own concepts were popped when its expression was made, so the top of Concepts
      // is now the attribute's name.
      Ref<IOCLCodedValue> name = GelloCast<IOCLCodedValue>(Concepts->Pop());
      Ref<IOCLSnomedUtterance> value = GelloCast<IOCLSnomedUtterance>(Expressions->Pop());
      e->Value = Ref<IOCLAny>(new TOCLSnomedAttribute(name, value));
      Attributes->Push(e->Value);
      break;
    }
    // Wraps a single concept in an expression, since case 14 takes an attribute's value from the
    // Expressions stack.
    case 16: {
      Ref<IOCLSnomedUtterance> x(new TOCLSnomedUtterance());
      x->concepts()->AddElement(Concepts->Pop());
      Expressions->Push(x);
      e->Value = x;
      break;
    }
    default: break;
  }
  return SSYaccStackElementRef(e);
}

TSnomedCTParser::TSnomedCTParser()
    : TParserBase("SNOMEDCTLEX", "SnomedCTYaccClass", "SnomedCTLexClass", "SNOMEDCTYACC") {}

bool TSnomedCTParser::Parse(const std::string& Text) {
  // Without this a parse that raises would leave the previous expression for GetExpression to
  // return.
  GetParser()->Result.reset();
  TParserBase::Parse(Text);
  return !GetYacc()->ErrorFlag();
}

// Reduce reads the finished expression without popping it, so a parser used again may start with a
// higher count; this records the base from which the nesting limit is measured.
void TSnomedCTParser::BeforeParse() { GetParser()->ExpressionBase = GetParser()->Expressions->Count(); }

Ref<IOCLSnomedUtterance> TSnomedCTParser::GetExpression() { return GetParser()->Result; }

uint8_t TSnomedCTParser::TokenCategory(int32_t Token) {
  switch (Token) {
    case kSnomedBar:
    case kSnomedTerm: return 4;
    case kSnomedConceptId: return 5;
    case kSnomedOpenBrace:
    case kSnomedCloseBrace:
    case kSnomedOpen:
    case kSnomedClose:
    case kSnomedPlus:
    case kSnomedComma:
    case kSnomedEquals:
    case kSnomedColon: return 1;
    default: return 0;
  }
}

SSYaccSM* TSnomedCTParser::GetParser() { return static_cast<SSYaccSM*>(TParserBase::GetYacc()); }

Ref<ISnomedCTParser> NewSnomedCTParser() {
  Ref<TSnomedCTParser> p = MakeRef<TSnomedCTParser>();
  p->Init();
  return Ref<ISnomedCTParser>(p.get());
}

}  // namespace qv
