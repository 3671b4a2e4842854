// The grammar units of the ADL readers, and the reduce actions both
// grammars take, under the numbers of the ADL 1.1 productions; the actions
// only call the builder of the current parse.
#include "adl/adl_grammar_unit.h"

#include "adl/adl_factory.h"
#include "adl/adl_scanner.h"
#include "adl/adl_utils.h"

namespace qv {

// Keeps the resource name pointers and a reference to the pattern array without copying either, so
// all of them must outlive the unit. Nothing is loaded here, which lets units be built during
// static initialisation.
TADLGrammarUnit::TADLGrammarUnit(const char* lexResource, const char* yaccResource,
                                 const TADLDatePatterns& datePatterns, TOwnAction ownAction,
                                 TSharedNumber sharedNumber)
    : lexResource_(lexResource),
      yaccResource_(yaccResource),
      datePatterns_(datePatterns),
      ownAction_(ownAction),
      sharedNumber_(sharedNumber) {}

std::shared_ptr<const TLexYaccScannerTables> TADLGrammarUnit::ScannerTables() {
  // call_once loads the tables once even when several threads ask together. If FromResource
  // throws, the flag stays unset and the next call tries again. The shared pointer keeps the
  // tables alive for a scanner that still holds them.
  std::call_once(scannerLoaded_, [this] { scanner_ = TLexYaccScannerTables::FromResource(lexResource_); });
  return scanner_;
}

std::shared_ptr<const TLexYaccParserTables> TADLGrammarUnit::ParserTables() {
  std::call_once(parserLoaded_, [this] { parser_ = TLexYaccParserTables::FromResource(yaccResource_); });
  return parser_;
}

std::unique_ptr<TOOLexer> TADLGrammarUnit::MakeLexer() {
  // The flag belongs to the unit, not to the scanner, so clearing it here also clears it for a
  // scanner of this unit that is still in use. Finish one scan before making the next scanner.
  intervalFlag_ = false;
  return std::make_unique<TADLLexer>(ScannerTables(), intervalFlag_);
}

// Runs one parse and returns nothing: the result stays in the current builder, which this method
// does not reset. When Execute reports failure the parser's text is thrown as EYaccException, and
// what the actions had already given the builder is not undone.
void TADLGrammarUnit::Parse(std::istream& stream) {
  intervalFlag_ = false;
  TADLLexer lexer(ScannerTables(), intervalFlag_);
  lexer.SetInput(&stream);
  // The parser holds a pointer to the lexer, so the lexer is declared first and is destroyed last.
  TADLParser parser(&lexer, *this);
  if (parser.Execute() != 0) throw EYaccException(parser.GetErrorText());
}

TADLParser::TADLParser(TOOLexer* lexer, TADLGrammarUnit& unit)
    : TLexYaccParser(lexer, unit.ParserTables()), unit_(unit) {}

void TADLParser::Action(int32_t rule) {
  // The grammar's own action has first claim, and returning true ends the reduction. Otherwise the
  // production is translated to its ADL 1.1 number, or used as it stands when the unit has no
  // translation. A translation of -1 matches no case in SharedAction and does nothing.
  if (unit_.ownAction_(*this, rule)) return;
  SharedAction(unit_.sharedNumber_ ? unit_.sharedNumber_(rule) : rule);
}

void TADLParser::SharedAction(int32_t rule) {
  // The builder is fetched anew for each reduction, and the Ref keeps it alive until the action
  // ends.
  Ref<TADLFactory> f = GetADLFactory();
  TLexValue& r = Result();
  switch (rule) {
    // Reductions run bottom up, so this one comes last: rule 2 has created the archetype, rule 23
    // has given it the definition, and rule 24 has built the dADL taken here.
    case 1: f->GetArchetype()->SetOntology(f->TakedADL()); break;
    case 2: f->CreateArchetype(Arg(3).StrValue); break;
    // The scanner delivers the version as a real number, so it is turned back into text for the
    // builder.
    case 4: f->SetADLVersion(ADLFloatText(Arg(4).RealValue)); break;
    case 6: f->GetArchetype()->SetParentArchetypeID(Arg(2).StrValue); break;
    // Pushes an empty list before the codes are read, so that rules 17 and 18 have one to add to.
    // Rule 8 pops it again, and the two must stay paired.
    case 7: f->PushReferenceList(); break;
    case 8: f->GetArchetype()->SetConcept(f->PopReferenceList()); break;
    // Clears the prefix left by an earlier code reference. Without this, a reference with no
    // prefix of its own would get the old one in rule 10.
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
    // Appends to the text moved out of Arg(1), which must not be read afterwards. With "a" in
    // Arg(1) and "b" in Arg(3) the result is "a,b".
    case 13: r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += ",";
      r.StrValue += Arg(3).StrValue; break;
    case 14: r.StrValue.clear(); break;
    case 15:
      f->SetTerminologyID(Arg(1).StrValue);
      r.StrValue = Arg(1).StrValue;
      break;
    case 17:
      f->CurrentReferenceList()->Add(Arg(1).StrValue);
      r.StrValue = Arg(1).StrValue;
      break;
    case 18:
      f->CurrentReferenceList()->Add(Arg(3).StrValue);
      r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += ",";
      r.StrValue += Arg(3).StrValue;
      break;
    case 20: f->CreatedADL(); break;
    case 23: f->GetArchetype()->SetDefinition(f->TakecADL()); break;
    case 24: f->CreatedADL(); break;
    case 25: r = Arg(1); break;
    case 26:
      // "ontology" with nothing after it: a syntax error, not the failed
      // assertion of taking the definition a second time.
      Error("syntax error");
      RaiseError();
      break;
    case 27: case 28: f->EnddADLStatement(); break;
    case 29: r = Arg(1); break;
    // Leaf values of these rules are all kept as text, with the type number telling them apart:
    // the integer 5 becomes "5" with type 2. Text and type are set before CreatedADLLeaf is
    // called, because it is given no arguments of its own.
    case 31: f->SetValueText(Arg(4).StrValue); f->SetValueType(0); f->CreatedADLLeaf(); break;
    case 32: f->SetValueText(std::to_string(Arg(4).IntValue)); f->SetValueType(2); f->CreatedADLLeaf(); break;
    case 33: f->SetValueText(ADLFloatText(Arg(4).RealValue)); f->SetValueType(3); f->CreatedADLLeaf(); break;
    case 34: f->SetValueType(10); break;
    case 35: f->SetValueText(ISODateTimeText(Arg(4).DateValue)); f->SetValueType(8); f->CreatedADLLeaf(); break;
    case 36: f->SetValueText(""); f->SetValueType(0); f->CreatedADLLeaf(); break;
    case 37: f->SetValueText(Arg(4).StrValue); f->SetValueType(11); f->CreatedADLLeaf(); break;
    case 38: f->SetValueText(Arg(4).StrValue); f->SetValueType(13); f->CreatedADLLeaf(); break;
    case 39: f->SetValueText(Arg(4).StrValue); f->SetValueType(6); f->CreatedADLLeaf(); break;
    case 40: f->SetValueText(Arg(1).StrValue); f->SetValueType(9); f->CreatedADLLeaf(); break;
    // Rules 41 to 45 pass the key as text whatever its token was, and the last argument records
    // which form it had. Kind 4 goes with an empty key text.
    case 41:
      f->PushdADLNodeName(Arg(1).StrValue, Arg(3).StrValue, 0);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 42:
      f->PushdADLNodeName(Arg(1).StrValue, ADLFloatText(Arg(3).RealValue), 1);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 43:
      f->PushdADLNodeName(Arg(1).StrValue, Arg(3).StrValue, 2);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 44:
      f->PushdADLNodeName(Arg(1).StrValue, Arg(3).StrValue, 3);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    case 45:
      f->PushdADLNodeName(Arg(1).StrValue, "", 4);
      r.StrValue = Arg(1).StrValue;  // the name, which a bare attribute takes as its value
      break;
    // The values are gathered twice, as joined text for the production's result and as numbers in
    // the builder. Reading 3, 5, 7 gives "3,5,7" and three AddIntegerValue calls.
    case 46:
      r.StrValue = std::to_string(Arg(1).IntValue);
      f->AddIntegerValue(Arg(1).IntValue);
      break;
    case 47:
      r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += "," + std::to_string(Arg(3).IntValue);
      f->AddIntegerValue(Arg(3).IntValue);
      break;
    case 48:
      r.StrValue = Arg(1).StrValue;
      f->AddString(Arg(1).StrValue);
      break;
    case 49:
      r.StrValue = std::move(Arg(1).StrValue);
      r.StrValue += ",";
      r.StrValue += Arg(3).StrValue;
      f->AddString(Arg(3).StrValue);
      break;
    case 50: case 51: f->EndcADLStatement(); break;
    // This marker runs before the body is parsed. Arg(0) is the value just below the production on
    // the parser stack, here the type name already read, so the rule depends on what precedes it
    // in the grammar.
    case 52:
      f->PushcADLStackItem();
      f->BegincADLStatement(Arg(0).StrValue, 0);
      f->PushReferenceList();
      break;
    case 53: case 54: case 55: f->ResetValues(); break;
    case 56: r = Arg(1); break;
    case 57: f->PushcADLStackItem(); f->PushReferenceList(); break;
    // Here the work of rule 52 is split: this rule only pushes the stack item, and rule 60 begins
    // the statement, with node kind 2 instead of 0.
    case 59: f->PushcADLStackItem(); break;
    case 60:
      f->BegincADLStatement(Arg(0).StrValue, 2);
      f->PushReferenceList();
      break;
    case 61: case 62: case 63: f->ResetValues(); break;
    case 64: r = Arg(1); break;
    case 66: f->SetStatementText(Arg(2).StrValue); break;
    // Rules 75 to 79 serve both targets, so the target must be chosen before they run: 0 here, 1
    // in rule 73. Both also clear the flags left by an earlier constraint.
    case 70: f->SetCardinalityFlags(0); f->SetOccurrencesTarget(0); break;
    case 71: r = Arg(1); break;
    case 73: f->SetCardinalityFlags(0); f->SetOccurrencesTarget(1); break;
    case 74: r = Arg(1); break;
    // The first argument gives the form: 0 for a single number, 1 for no bounds, 2 for a range. A
    // lone 1 passes (0, 1, 0), where the last 0 is filler and not an upper bound; 0 to 1 passes
    // (2, 0, 1).
    case 75: f->SetOccurrences(0, Arg(1).IntValue, 0); break;
    case 76: f->SetOccurrences(1, 0, 0); break;
    case 77: f->SetOccurrences(2, Arg(1).IntValue, Arg(3).IntValue); break;
    case 78: f->SetOccurrences(2, Arg(1).IntValue, kADLOpenUpper); break;
    case 79: f->SetOccurrences(2, 0, kADLOpenUpper); break;
    // The flags are bits, so rule 83 passes 3 and rule 85 passes 6. Bits 1 and 4 are not combined
    // by any of these rules.
    case 81: f->SetCardinalityFlags(1); break;
    case 82: f->SetCardinalityFlags(2); break;
    case 83: f->SetCardinalityFlags(1 | 2); break;
    case 84: f->SetCardinalityFlags(4); break;
    case 85: f->SetCardinalityFlags(4 | 2); break;
    case 86: f->CreateMatch(TcADLMatchType::mtOrdinalChoice, "TBA"); break;
    // An integer operand goes into the real register too, so a comparison has one place for its
    // operand: 5 is stored as 5.0. The operator was set earlier by one of rules 132 to 136.
    case 87: f->SetRealLow(Arg(3).IntValue); f->CreateMatch(TcADLMatchType::mtNumericalComparator, ""); break;
    case 88: f->SetRealLow(Arg(3).RealValue); f->CreateMatch(TcADLMatchType::mtNumericalComparator, ""); break;
    // A single integer becomes a range with equal ends, 5 giving 5 to 5. The registers must be
    // filled before CreateMatch, which receives only the type and a text.
    case 89:
      f->SetIntegerLow(Arg(1).IntValue);
      f->SetIntegerHigh(Arg(1).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    // The text is empty because the numbers are already in the builder, added one by one by rules
    // 128 and 129.
    case 90: f->CreateMatch(TcADLMatchType::mtIntegerList, ""); break;
    case 91:
      f->SetIntegerLow(Arg(1).IntValue);
      f->SetIntegerHigh(Arg(3).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 92:
      f->SetIntegerLow(Arg(1).IntValue);
      f->SetIntegerHigh(kADLOpenUpper);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 93:
      f->SetIntegerLow(Arg(2).IntValue);
      f->SetIntegerHigh(Arg(4).IntValue);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 94:
      f->SetIntegerLow(Arg(2).IntValue);
      f->SetIntegerHigh(kADLOpenUpper);
      f->CreateMatch(TcADLMatchType::mtIntegerRange, "");
      break;
    case 95: f->CreateMatch(TcADLMatchType::mtStringlist, Arg(1).StrValue); break;
    case 96: r = Arg(1); break;
    case 97:
      f->SetRealLow(Arg(1).RealValue);
      f->SetRealHigh(Arg(1).RealValue);
      f->CreateMatch(TcADLMatchType::mtExtendedrange, "");
      break;
    case 98: f->CreateMatch(TcADLMatchType::mtExtendedList, ""); break;
    case 99:
      f->SetRealLow(Arg(2).RealValue);
      f->SetRealHigh(Arg(4).RealValue);
      f->CreateMatch(TcADLMatchType::mtExtendedrange, "");
      break;
    case 100: f->CreateMatch(TcADLMatchType::mtAny, "*"); break;
    case 101: f->CreateMatch(TcADLMatchType::mtRegex, Arg(1).StrValue); break;
    case 102: f->CreateMatch(TcADLMatchType::mtBoolean, "TRUE"); break;
    case 103: f->CreateMatch(TcADLMatchType::mtBoolean, "FALSE"); break;
    case 104: f->CreateMatch(TcADLMatchType::mtBoolean, "TRUE, FALSE"); break;
    case 105: f->CreateMatch(TcADLMatchType::mtCharacter, Arg(1).StrValue); break;
    // Rule numbers index the twelve patterns directly: 106 to 109 use entries 0 to 3, and 110 to
    // 117 use entries 4 to 11. Renumbering these productions or reordering the array would pair a
    // token with the wrong pattern.
    case 106: case 107: case 108: case 109:
      f->CreateMatch(TcADLMatchType::mtDate, unit_.datePatterns_[rule - 106]);
      break;
    case 110: case 111: case 112: case 113: case 114: case 115: case 116: case 117:
      f->CreateMatch(TcADLMatchType::mtDateTime, unit_.datePatterns_[rule - 106]);
      break;
    case 118: f->CreateMatch(TcADLMatchType::mtDuration, Arg(1).StrValue); break;
    case 119: f->CreateMatch(TcADLMatchType::mtDuration, Arg(2).StrValue); break;
    case 120: f->PushReferenceList(); break;
    case 121: f->CreateMatch(TcADLMatchType::mtReferenceSection, Arg(2).StrValue); break;
    case 122: f->StartNodeReference(Arg(1).StrValue, Arg(3).StrValue); break;
    case 123: f->AddPathSegment(Arg(2).StrValue, Arg(4).StrValue); break;
    case 124: f->AddNameValue(Arg(1).IntValue, Arg(4).StrValue, Arg(5).StrValue); break;
    // The same three values as in rule 124, each two places further along because the list so far
    // and its separator come first.
    case 125: f->AddNameValue(Arg(3).IntValue, Arg(6).StrValue, Arg(7).StrValue); break;
    case 127: r = Arg(1); break;
    case 128: f->AddIntegerValue(Arg(1).IntValue); break;
    case 129: f->AddIntegerValue(Arg(3).IntValue); break;
    case 130: f->AddRealValue(Arg(1).RealValue); break;
    case 131: f->AddRealValue(Arg(3).RealValue); break;
    // Rules 132 to 136 set 0 to 4; the builder starts at 5, which none of them sets.
    case 132: f->SetComparison(0); break;
    case 133: f->SetComparison(1); break;
    case 134: f->SetComparison(2); break;
    case 135: f->SetComparison(3); break;
    case 136: f->SetComparison(4); break;
    default: break;  // empty markers, and the actions of one grammar alone
  }
}

}  // namespace qv
