/*
 * Reads terminology query text into a concept search with a table-driven scanner and parser. The
 * scanner turns its rules into tokens, and the parser's actions collect one statement at a time in
 * the reader: values, kind and negation. When a statement ends, it is translated into a call on
 * the query and the collected state is emptied. That state and the query being filled belong to
 * the single shared reader, so a parse must hold the parser lock throughout. Loading the code also
 * installs the link through which the archetype model asks about queries.
 */
#include "terminology/terminology_reader.h"

#include <array>
#include <stdexcept>

#include "adl/parser_guard.h"
#include "archetype/terminology_link.h"
#include "parser/parser_notices.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "terminology/sm_types.h"
#include "terminology/snomed_lite_manager.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// The value names of the two enumerations, in their order.
constexpr std::array kTopLevelNames{
    "tlNull", "tlAttribute", "tlBodyStructure", "tlContextDependant", "tlEnvironment", "tlEvent",
    "tlClinicalFinding", "tlObservableEntity", "tlOrganism", "tlPharmProduct", "tlPhysicalForce",
    "tlPhysicalObject", "tlProcedure", "tlQualifierValue", "tlSocialContext", "tlSpecimen", "tlStaging",
    "tlSubstance", "tlSpecial", "tlNamespace", "tlNavigational", "tlInactive"};
constexpr std::array kRelationshipNames{
    "rlAccessInstrument", "rlAccess", "rlApproach", "rlAssociatedEtiologicFinding", "rlAssociatedMorphology",
    "rlCausativeAgent", "rlComponent", "rlCourse", "rlDirectDevice", "rlDirectMorphology", "rlDirectSubstance",
    "rlEpisodicity", "rlFindingSite", "rlHasActiveIngredient", "rlHasDefinitionalManifestation", "rlHasFocus",
    "rlHasIntent", "rlHasInterpretation", "rlHasSpecimen", "rlIndirectDevice", "rlIndirectMorphology",
    "rlInterprets", "rlIsA", "rlLaterality", "rlMeasurementMethod", "rlMethod", "rlOccurrence", "rlOnset",
    "rlPartOf", "rlPathologicalProcess", "rlPriority", "rlProcedureDevice", "rlProcedureMorphology",
    "rlProcedureSite", "rlProcedureSiteDirect", "rlProcedureSiteIndirect", "rlProperty", "rlRecipientCategory",
    "rlRevisionStatus", "rlScaleType", "rlSeverity", "rlSpecimenProcedure", "rlSpecimenSourceIdentity",
    "rlSpecimenSourceMorphology", "rlSpecimenSourceTopography", "rlSpecimenSubstance", "rlStage",
    "rlSubjectOfInformation", "rlTemporalContext", "rlTimeAspect", "rlUsing", "rlAfter", "rlAssociatedProcedure",
    "rlAssociatedWith", "rlDueTo", "rlFindingContext", "rlProcedureContext", "rlAssociatedFinding",
    "rlSubjectRelationship", "rlNull"};
// An index found in these lists is cast straight to the enumeration. The assertions catch a
// missing or extra name at compile time but not two names in the wrong order.
static_assert(kTopLevelNames.size() == tlInactive + 1);
static_assert(kRelationshipNames.size() == rlNull + 1);

// Gives the position of the name without regard to case, or -1 when it is not in the list.
template <class A>
int IndexOfName(const A& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const TLexYaccScannerTables> ScannerTables() {
  // Loaded on first use and then shared by every lexer made afterwards.
  static const auto tables = TLexYaccScannerTables::FromResource("TERMINOLOGYQUERYLEX");
  return tables;
}

std::shared_ptr<const TLexYaccParserTables> ParserTables() {
  static const auto tables = TLexYaccParserTables::FromResource("TERMINOLOGYQUERYYACC");
  return tables;
}

// The archetype model's link: a query is simple when it parses and asks
// for no parent-of entries and no qualifiers; the local database is there
// when it holds SNOMED CT data.
class TTerminologyLink : public TebInterfacedObject, public virtual ITerminologyLink {
 public:
  bool IsLocalSnomedAvailable() override { return GetSnomedLiteManager()->IsReady(false); }
  bool IsSimpleQuery(const std::string& query) override {
    Ref<ISMQuery> parsed;
    try {
      // A query that cannot be read counts as not simple, and the partly filled one is dropped on
      // return.
      GetTerminologyReader()->Parse(query, parsed);
    } catch (const std::exception&) {
      return false;
    }
    return parsed->NoParentOfNoQualifiers();
  }
};

// The variable exists for its initialiser, which registers the provider during static
// initialisation. The provider makes a new link at each call.
const bool linkInstalled = [] {
  SetTerminologyProvider([] { return Ref<ITerminologyLink>(MakeRef<TTerminologyLink>().get()); });
  return true;
}();

}  // namespace

TTerminologyReader::TLexer::TLexer() : TLexYaccLexer(ScannerTables()) {}

void TTerminologyReader::TLexer::Action(int32_t rule) {
  // Rules 1 to 16 stand in the same order as the token numbers, so rule 1 gives 257 (kQuery) and
  // rule 7 gives 263 (kChildOf). A keyword added to the one needs the same place in the other.
  if (rule >= 1 && rule <= 16) {
    ReturnToken(kQuery + rule - 1);
    return;
  }
  switch (rule) {
    case 17:
    // No token is returned, so the parser never sees the matched text.
    case 18: break;
    case 19:
      // Drops the first and last character, the quotes: 'heart attack' goes from 14 characters to
      // 12.
      Value.StrValue = Text().substr(1, Text().size() - 2);
      ReturnToken(kQuotedText);
      break;
    case 20:
      Value.StrValue = Text();
      ReturnToken(kIdentifier);
      break;
    // Any other character stands for itself; the named tokens start at 257 and so cannot collide
    // with it.
    default: ReturnChar(Text()[0]); break;
  }
}

TTerminologyReader::TParser::TParser(TOOLexer* lexer, ITerminologyStack* stack)
    : TLexYaccParser(lexer, ParserTables()), stack_(stack) {}

// Runs as each production is reduced, with Arg(n) the value of its nth symbol. The parts of a
// statement are reduced before the whole, so values, kind and negation are in place when rule 6 or
// 7 applies it.
void TTerminologyReader::TParser::Action(int32_t rule) {
  // Kinds of statement by production, 0 for those that set none.
  static constexpr uint8_t kKinds[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  switch (rule) {
    case 1: ParserDiagnostic("Terminology query", "Finished"); break;
    case 6:
    case 7: stack_->Apply(); break;
    case 9: stack_->SetTerminologyID(Arg(3).StrValue); break;
    case 18:
      stack_->SetSearchPhrase(Arg(3).StrValue);
      stack_->SetKind(kKinds[rule]);
      break;
    case 21: stack_->SetNegated(true); break;
    case 23: stack_->Push(Arg(1).StrValue); break;
    default:
      // The range keeps the index inside the table. Rule 10 gives kind 3, a relation, and rule 11
      // gives kind 4, a child-of; these are the numbers Apply switches on.
      if (rule >= 8 && rule <= 19) stack_->SetKind(kKinds[rule]);
      break;
  }
}

// The search phrase is left alone: Apply reads it only for kind 11, which the parser sets together
// with a new phrase.
void TTerminologyReader::ClearStatement() {
  values_.clear();
  negated_ = false;
  kind_ = 0;
  reservedFlag_ = false;
}

std::string TTerminologyReader::Convert(size_t index, TSort sort) {
  // Reached when a statement names no concept, since Apply asks for a value without counting
  // first, except for relations.
  if (index >= values_.size()) throw std::runtime_error("Invalid Concept ID");
  const std::string& value = values_[index];
  if (IsAllDigits(value)) return value;
  if (sort == TSort::Relationship) {
    const int i = IndexOfName(kRelationshipNames, value);
    // An unknown relationship name gives an empty identifier, whereas an unknown concept name
    // below raises.
    return i < 0 ? std::string() : RelationshipToID(static_cast<TsmRelationShip>(i));
  }
  // Tested before the names, so a text holding "-C" is never looked up as a top-level concept.
  if (value.find("-C") != std::string::npos) return value;
  const int i = IndexOfName(kTopLevelNames, value);
  if (i < 0) throw ESNOMEDException("Unknown Top Level Concept");
  // The position is the enumeration value: "tlProcedure" is found at 12.
  return TopLevelConceptToID(static_cast<TsmTopLevelConcept>(i));
}

void TTerminologyReader::Apply() {
  Assert(query_ != nullptr, "No terminology query to fill");
  switch (kind_) {
    case 3: {
      Assert(values_.size() == 2, "A relation statement takes a relationship and a target");
      const std::string relationship = Convert(0, TSort::Relationship);
      const std::string target = Convert(1, TSort::Concept);
      // The first argument is true for a plain relation, so "not has relation [rlFindingSite] with
      // target [123037004]" passes false. AddChildOf takes the flag the other way round, true when
      // negated.
      query_->AddQualifier(!negated_, relationship, target);
      break;
    }
    case 4: query_->AddChildOf(Convert(0, TSort::Concept), negated_); break;
    case 8: query_->SetRootConcept(Convert(0, TSort::Concept)); break;
    case 11: query_->SetSearchText(searchPhrase_); break;
    case 12: query_->SetStructured(true); break;
    // The remaining kinds parse without error but add nothing to the query.
    default: break;
  }
  ClearStatement();
}

void TTerminologyReader::Parse(const std::string& text, Ref<ISMQuery>& query) {
  // Assigned before the lock is taken, so the caller has a new query even when the lock refuses.
  query = Ref<ISMQuery>(MakeRef<TsmQuery>().get());
  // Must come before the reader's state is touched: a nested parse is refused here, before it
  // could clear the outer one's statement.
  TParserLock lock;
  // What a failed parse left of its statement never reaches this one.
  ClearStatement();
  // Declared after the lock and so destroyed before it: the reader lets go of the query while
  // still protected, also when the parser throws. The caller's own reference keeps the query
  // alive.
  struct TRelease {
    Ref<ISMQuery>& q;
    ~TRelease() { q.reset(); }
  } release{query_};
  TLexer lexer;
  lexer.SetInputText(text);
  TParser parser(&lexer, this);
  query_ = query;
  parser.Execute();
}

Ref<ITerminologyReader> GetTerminologyReader() {
  // Made once, under the parser lock; released when the library unloads.
  static const Ref<ITerminologyReader> reader = [] {
    // If the lock raises, the static stays uninitialised and the next call tries again.
    TParserLock lock;
    return Ref<ITerminologyReader>(MakeRef<TTerminologyReader>().get());
  }();
  return reader;
}

}  // namespace qv
