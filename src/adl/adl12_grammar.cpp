// The ADL 1.2 reader: the reduce actions of grammars/adl12.grammar, which
// only call the builder of the current parse.
#include <istream>
#include <stdexcept>

#include "adl/adl_factory.h"
#include "adl/adl_scanner.h"
#include "adl/adl_utils.h"
#include "adl/adl12_grammar.h"

namespace qv {
namespace {

// The grammar unit's interval flag, shared by its scanners (one parse runs
// at a time under the parser guard).
bool intervalFlag12 = false;

class TADL12Parser : public TLexYaccParser {
 public:
  explicit TADL12Parser(TOOLexer* lexer) : TLexYaccParser(lexer, ADL12ParserTables()) {}

 protected:
  void Action(int32_t rule) override;
};

void TADL12Parser::Action(int32_t rule) {
  Ref<TADLFactory> f = GetADLFactory();
  TLexValue& r = Result();
  auto real = [&](int n) { return ADLFloatText(Arg(n).RealValue); };
  auto integer = [&](int n) { return std::to_string(Arg(n).IntValue); };
  switch (rule) {
    case 1: f->GetArchetype()->SetOntology(f->TakedADL()); break;
    case 2: f->CreateArchetype(Arg(3).StrValue); break;
    case 4: f->SetADLVersion(real(4)); break;
    case 6: f->GetArchetype()->SetParentArchetypeID(Arg(2).StrValue); break;
    case 7: f->PushReferenceList(); break;
    case 8: f->GetArchetype()->SetConcept(f->PopReferenceList()); break;
    case 9: f->SetTerminologyID(""); break;
    case 10: {
      TReferenceList* list = f->CurrentReferenceList();
      list->SetTerminologyID(f->GetTerminologyID());
      // The value is the text of the last code, or the terminology prefix
      // when there is no code, as code_ref_list concatenates it.
      if (list->Count() > 0) r.StrValue = list->Item(list->Count() - 1);
      else if (!Arg(3).StrValue.empty()) r.StrValue = Arg(3).StrValue;
      break;
    }
    case 11: f->PushReferenceList(); break;
    case 12: r.StrValue = Arg(2).StrValue; break;
    case 13: r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += ",";
      r.StrValue += Arg(3).StrValue; break;
    case 14: r.StrValue.clear(); break;
    case 15:
      f->SetTerminologyID(Arg(1).StrValue);
      r.StrValue = Arg(1).StrValue;
      break;
    case 16: case 17: r = Arg(1); break;
    case 19:
      f->CurrentReferenceList()->Add(Arg(1).StrValue);
      r.StrValue = Arg(1).StrValue;
      break;
    case 20:
      f->CurrentReferenceList()->Add(Arg(3).StrValue);
      r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += ",";
      r.StrValue += Arg(3).StrValue;
      break;
    case 22: f->CreatedADL(); break;
    case 23:
      f->GetdADL();
      f->GetArchetype()->SetDescription(f->TakedADL());
      break;
    case 24: f->CreatecADL(); break;
    case 25: f->GetArchetype()->SetDefinition(f->TakecADL()); break;
    case 26: f->CreatedADL(); break;
    case 27: r = Arg(1); break;
    case 28:
      // "ontology" with nothing after it: a syntax error, not the failed
      // assertion of taking the definition a second time.
      Error("syntax error");
      RaiseError();
      break;
    case 29: f->CreatedADL(); break;
    case 30: f->GetArchetype()->SetLanguage(f->TakedADL()); break;
    case 31: r = Arg(1); break;
    case 33: case 34: f->EnddADLStatement(); break;
    case 35: r = Arg(1); break;
    case 37: f->SetValueText(Arg(4).StrValue); f->SetValueType(0); f->CreatedADLLeaf(); break;
    case 38: f->SetValueText(integer(4)); f->SetValueType(2); f->CreatedADLLeaf(); break;
    case 39: f->SetValueText(real(4)); f->SetValueType(3); f->CreatedADLLeaf(); break;
    case 40: f->SetValueText(Arg(4).StrValue); f->SetValueType(13); f->CreatedADLLeaf(); break;
    case 41: f->SetValueText(Arg(4).StrValue); f->SetValueType(6); f->CreatedADLLeaf(); break;
    case 42: f->SetValueType(10); break;
    case 43: f->SetValueText(ISODateTimeText(Arg(4).DateValue)); f->SetValueType(8); f->CreatedADLLeaf(); break;
    case 44: f->SetValueText(""); f->SetValueType(0); f->CreatedADLLeaf(); break;
    case 45: f->SetValueText(Arg(4).StrValue); f->SetValueType(11); f->CreatedADLLeaf(); break;
    case 46: f->SetValueText(Arg(1).StrValue); f->SetValueType(9); f->CreatedADLLeaf(); break;
    case 47: f->SetValueText(Arg(5).StrValue); f->SetValueType(12); f->CreatedADLLeaf(); break;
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
    case 59:
      f->PushdADLNodeName(Arg(1).StrValue, Arg(3).StrValue, 0);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 60:
      f->PushdADLNodeName(Arg(1).StrValue, real(3), 1);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 61:
      f->PushdADLNodeName(Arg(1).StrValue, Arg(3).StrValue, 2);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 62:
      f->PushdADLNodeName(Arg(1).StrValue, Arg(3).StrValue, 3);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 63:
      f->PushdADLNodeName(Arg(1).StrValue, "", 4);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 64:
      f->PushdADLKey(Arg(2).StrValue, 4);
      r.StrValue = Arg(2).StrValue;
      break;
    case 65:
      r.StrValue = integer(1);
      f->AddIntegerValue(Arg(1).IntValue);
      break;
    case 66:
      r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += "," + integer(3);
      f->AddIntegerValue(Arg(3).IntValue);
      break;
    case 67:
      r.StrValue = Arg(1).StrValue;
      f->AddString(Arg(1).StrValue);
      break;
    case 68:
      r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += ",";
      r.StrValue += Arg(3).StrValue;
      f->AddString(Arg(3).StrValue);
      break;
    case 69: case 70: f->EndcADLStatement(); break;
    case 71: f->PushcADLStackItem(); f->PushReferenceList(); break;
    case 72:
      f->CreateMatch(TcADLMatchType::mtUseNode, "");
      f->BegincADLStatement(Arg(3).StrValue, 1);
      f->ResetValues();
      break;
    case 73: case 79: case 84: case 89: f->PushcADLStackItem(); break;
    case 74:
      f->BegincADLStatement(Arg(0).StrValue, 2);
      f->PushReferenceList();
      break;
    case 80: case 85: case 90:
      f->BegincADLStatement(Arg(0).StrValue, rule == 80 ? 3 : rule == 85 ? 4 : 5);
      f->PushReferenceList();
      f->ResetValues();
      break;
    case 75: case 76: case 77: case 81: case 82: case 86: case 87: case 91: case 92:
    case 95: case 96: case 97:
      f->ResetValues();
      break;
    case 78: case 83: case 88: case 93: case 98: r = Arg(1); break;
    case 94:
      f->PushcADLStackItem();
      f->BegincADLStatement(Arg(0).StrValue, 0);
      f->PushReferenceList();
      break;
    case 99: r.StrValue = Arg(1).StrValue; break;
    case 100: r.StrValue = "/"; break;
    case 102: f->SetStatementText(Arg(2).StrValue); break;
    case 106: f->SetCardinalityFlags(0); f->SetOccurrencesTarget(0); break;
    case 107: r = Arg(1); break;
    case 109: f->SetCardinalityFlags(0); f->SetOccurrencesTarget(1); break;
    case 110: r = Arg(1); break;
    case 111: f->SetOccurrences(0, Arg(1).IntValue, 0); break;
    case 112: f->SetOccurrences(1, 0, 0); break;
    case 113: f->SetOccurrences(2, Arg(1).IntValue, Arg(3).IntValue); break;
    case 114: f->SetOccurrences(2, Arg(1).IntValue, kADLOpenUpper); break;
    case 115: f->SetOccurrences(2, 0, kADLOpenUpper); break;
    case 117: f->SetCardinalityFlags(1); break;
    case 118: f->SetCardinalityFlags(2); break;
    case 119: f->SetCardinalityFlags(1 | 2); break;
    case 120: f->SetCardinalityFlags(4); break;
    case 121: f->SetCardinalityFlags(4 | 2); break;
    case 122: f->CreateMatch(TcADLMatchType::mtOrdinalChoice, "TBA"); break;
    case 123: f->SetRealLow(Arg(3).IntValue); f->CreateMatch(TcADLMatchType::mtNumericalComparator, ""); break;
    case 124: f->SetRealLow(Arg(3).RealValue); f->CreateMatch(TcADLMatchType::mtNumericalComparator, ""); break;
    case 125: f->CreateMatch(TcADLMatchType::mtQuantity, ""); break;
    case 126:
      f->SetIntegerLow(Arg(1).IntValue);
      f->SetIntegerHigh(Arg(1).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 127:
      f->SetIntegerLow(Arg(2).IntValue);
      f->SetIntegerHigh(Arg(2).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 128: f->CreateMatch(TcADLMatchType::mtIntegerList, ""); break;
    case 129:
      f->SetIntegerLow(Arg(1).IntValue);
      f->SetIntegerHigh(Arg(3).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 130:
      f->SetIntegerLow(Arg(1).IntValue);
      f->SetIntegerHigh(kADLOpenUpper);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 131:
      f->SetIntegerLow(Arg(2).IntValue);
      f->SetIntegerHigh(Arg(4).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 132:
      f->SetIntegerLow(Arg(2).IntValue);
      f->SetIntegerHigh(kADLOpenUpper);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 133: f->CreateMatch(TcADLMatchType::mtStringlist, Arg(1).StrValue); break;
    case 134: r = Arg(1); break;
    case 135:
      f->SetRealLow(Arg(1).RealValue);
      f->SetRealHigh(Arg(1).RealValue);
      f->CreateMatch(TcADLMatchType::mtExtendedrange, "");
      break;
    case 136: f->CreateMatch(TcADLMatchType::mtExtendedList, ""); break;
    case 137:
      f->SetRealLow(Arg(2).RealValue);
      f->SetRealHigh(Arg(4).RealValue);
      f->CreateMatch(TcADLMatchType::mtExtendedrange, "");
      break;
    case 138: f->CreateMatch(TcADLMatchType::mtAny, "*"); break;
    case 139: f->CreateMatch(TcADLMatchType::mtRegex, Arg(1).StrValue); break;
    case 140: f->CreateMatch(TcADLMatchType::mtBoolean, "TRUE"); break;
    case 141: f->CreateMatch(TcADLMatchType::mtBoolean, "FALSE"); break;
    case 142: f->CreateMatch(TcADLMatchType::mtBoolean, "TRUE, FALSE"); break;
    case 143: f->CreateMatch(TcADLMatchType::mtCharacter, Arg(1).StrValue); break;
    case 144: f->CreateMatch(TcADLMatchType::mtDate, "YYYYMMDD"); break;
    case 145: f->CreateMatch(TcADLMatchType::mtDate, "YYYYMM"); break;
    case 146: f->CreateMatch(TcADLMatchType::mtDate, "YYYYMMXX"); break;
    case 147: f->CreateMatch(TcADLMatchType::mtDate, "YYYY"); break;
    case 148: f->CreateMatch(TcADLMatchType::mtDateTime, "HHMMSS"); break;
    case 149: f->CreateMatch(TcADLMatchType::mtDateTime, "HHMMXX"); break;
    case 150: f->CreateMatch(TcADLMatchType::mtDateTime, "HH"); break;
    case 151: f->CreateMatch(TcADLMatchType::mtDateTime, "YYYYMMDDHHMMSS"); break;
    case 152: f->CreateMatch(TcADLMatchType::mtDateTime, "YYYYMMDDHHMM"); break;
    case 153: f->CreateMatch(TcADLMatchType::mtDateTime, "YYYYMMDDHHMMXX"); break;
    case 154: f->CreateMatch(TcADLMatchType::mtDateTime, "YYYYMMDDHH"); break;
    case 155: f->CreateMatch(TcADLMatchType::mtDateTime, "YYYY"); break;
    case 156: f->CreateMatch(TcADLMatchType::mtDuration, Arg(2).StrValue); break;
    case 157: f->CreateMatch(TcADLMatchType::mtDuration, Arg(1).StrValue); break;
    case 158: f->PushReferenceList(); break;
    case 159: f->CreateMatch(TcADLMatchType::mtReferenceSection, Arg(2).StrValue); break;
    case 160: case 162: f->CreatedADL(); break;
    case 161: case 163: r = Arg(1); break;
    case 164: f->StartNodeReference(Arg(1).StrValue, Arg(3).StrValue); break;
    case 165:
      f->StartNodeReference("/", "at0000");
      f->AddPathSegment(Arg(2).StrValue, Arg(4).StrValue);
      break;
    case 166: f->AddPathSegment(Arg(2).StrValue, Arg(4).StrValue); break;
    case 167: f->AddNameValue(Arg(1).IntValue, Arg(4).StrValue, Arg(5).StrValue); break;
    case 168: f->AddNameValue(Arg(3).IntValue, Arg(6).StrValue, Arg(7).StrValue); break;
    case 170: r = Arg(1); break;
    case 171: f->AddIntegerValue(Arg(1).IntValue); break;
    case 172: f->AddIntegerValue(Arg(3).IntValue); break;
    case 173: f->AddRealValue(Arg(1).RealValue); break;
    case 174: f->AddRealValue(Arg(3).RealValue); break;
    case 175: f->SetComparison(0); break;
    case 176: f->SetComparison(1); break;
    case 177: f->SetComparison(2); break;
    case 178: f->SetComparison(3); break;
    case 179: f->SetComparison(4); break;
    default: break;  // empty markers without an action
  }
}

void ParseADL12Grammar(std::istream& stream) {
  intervalFlag12 = false;
  TADLLexer lexer(ADL12ScannerTables(), intervalFlag12);
  lexer.SetInput(&stream);
  TADL12Parser parser(&lexer);
  if (parser.Execute() != 0) throw EYaccException(parser.GetErrorText());
}

struct TRegister {
  TRegister() { SetADLGrammar("1.2", ParseADL12Grammar); }
} registerGrammar;

}  // namespace

std::shared_ptr<const TLexYaccScannerTables> ADL12ScannerTables() {
  static auto t = TLexYaccScannerTables::FromResource("ADL12LEX");
  return t;
}

std::shared_ptr<const TLexYaccParserTables> ADL12ParserTables() {
  static auto t = TLexYaccParserTables::FromResource("ADL12YACC");
  return t;
}

std::unique_ptr<TOOLexer> MakeADL12Lexer() {
  intervalFlag12 = false;
  return std::make_unique<TADLLexer>(ADL12ScannerTables(), intervalFlag12);
}

}  // namespace qv
