// The archetype XML file: the fixture with every constraint kind read,
// written and read again; the defaults a file that lacks a value gets;
// the collection's load, save, copy and digest.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "archetype_fixture.h"
#include "util/encoders.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Built from the source folder given at compile time, so the tests can be run from any working
// directory.
const fs::path kFixture = fs::path(QV_SOURCE_DIR) / "tests" / "archetype" / "data" / "all_constraints.xml";

Ref<IArchetypeCollection> LoadFile(const fs::path& path) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromFile(path.string());
  return c;
}

// "memory.xml" is just the name the collection reports afterwards; a test below checks that
// GetFileName gives it back.
Ref<IArchetypeCollection> LoadText(const std::string& xml) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString(xml, "memory.xml");
  return c;
}

// A file of one archetype whose definition holds the given items.
std::string WithDefinition(const std::string& items, const std::string& more = {}) {
  // The items go in unescaped, so callers pass ready markup. The second text lands after the
  // definition but still inside the archetype, which is where a description or an ontology
  // belongs. No attributes are set, so everything else takes its default.
  return "<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>a.v1</identifier></concept>"
         "<definition>" + items + "</definition>" + more + "</archetype></qva:qvArchetypes>";
}

// The root group stands for the definition element itself, so its first item is the first group or
// element written inside it. The definition has to hold at least one.
TDataItem* TopItem(IArchetypeCollection& c, int archetype = 0) {
  return c.GetArchetype(archetype)->GetDefinition()->GetRootGroup()->GetItem(0);
}

// The element with this local code anywhere under the group.
TDataItem* ByCode(TDataGroup& group, const std::string& code) {
  // Searches depth first: an item is tested before the items below it, and the first match wins.
  // The group passed in is not tested itself, and a code that is not found gives null.
  for (int i = 0; i < group.ItemCount(); ++i) {
    TDataItem* item = group.GetItem(i);
    if (item->GetLocalCode() == code) return item;
    if (auto* sub = dynamic_cast<TDataGroup*>(item))
      if (TDataItem* found = ByCode(*sub, code)) return found;
  }
  return nullptr;
}

template <class T>
T& Constraint(IArchetypeCollection& c, const std::string& code) {
  // Looks in the first archetype. Both casts are checked with the code in the message, so a
  // missing element and a constraint of another kind are reported apart.
  auto* element = dynamic_cast<TDataElement*>(ByCode(*c.GetArchetype(0)->GetDefinition()->GetRootGroup(), code));
  EXPECT_NE(element, nullptr) << code;
  auto* constraint = dynamic_cast<T*>(element->GetDomainDataType());
  EXPECT_NE(constraint, nullptr) << code;
  return *constraint;
}

class TempDir {
 public:
  // The process id keeps test programs that run at the same time apart, and the counter keeps
  // several folders of one program apart. It is raised before use, so the first folder ends in
  // "_1".
  TempDir() : path_(fs::temp_directory_path() / ("archxml_" + std::to_string(::getpid()) + "_" + std::to_string(++n_))) {
    fs::create_directories(path_);
  }
  // Removes the folder with all it holds, also when an ASSERT leaves the test early.
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int n_ = 0;
  fs::path path_;
};

// --- the fixture

TEST(ArchetypeXmlFixture, SaveLoadSaveGivesTheSameBytesAndTheDigestOfTheFile) {
  Ref<IArchetypeCollection> original = LoadFile(kFixture);
  ASSERT_EQ(original->GetCount(), 2);
  TempDir dir;
  const fs::path first = dir.path() / "first.xml";
  // Saving also renames the collection: it now reports the saved path instead of the fixture's, as
  // the next check shows.
  original->SaveToFile(first.string());
  EXPECT_EQ(original->GetFileName(), first.string());

  // The second save starts from what was read out of the first, so a value that is written but not
  // read back, or read but written differently, changes the bytes.
  Ref<IArchetypeCollection> again = LoadFile(first);
  const fs::path second = dir.path() / "second.xml";
  again->SaveToFile(second.string());

  const std::string bytes = FileToString(first.string());
  EXPECT_EQ(bytes, FileToString(second.string()));
  EXPECT_EQ(bytes, original->GetXML());
  // The digest is that of the very bytes written, so it can be compared with one taken from the
  // file by other means. Its 128 bits are given as 32 hex digits.
  EXPECT_EQ(original->GetMD5(), MD5Hex(bytes));
  EXPECT_EQ(again->GetMD5(), original->GetMD5());
  EXPECT_EQ(original->GetMD5().size(), 32u);
  // Nothing is left beside the file but the two saves.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

  // A change shows in the digest.
  again->GetArchetype(0)->SetText("Changed");
  // This comes last because the change spoils the second collection for the comparisons above.
  EXPECT_NE(again->GetMD5(), original->GetMD5());
}

TEST(ArchetypeXmlFixture, WrittenFileStartsWithTheRootAndItsNamespaces) {
  const std::string xml = LoadFile(kFixture)->GetXML();
  // rfind with position 0 can match just at the start, so this tests for a prefix without
  // searching the whole text.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?>\n<qva:qvArchetypes xmlns:qva=\"", 0), 0u) << xml.substr(0, 120);
  EXPECT_NE(xml.find("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  <archetype useage=\"openEHR\" "
                     "published=\"true\">\n    <concept>\n      <identifier>openEHR-EHR-CLUSTER.every_kind.v1</identifier>"),
            std::string::npos);
  // Elements of an archetype in the order written.
  size_t at = 0;
  // Each search starts where the previous tag was found, so a tag written too early is not found
  // and the test fails. "<ontology " ends in a blank because that element carries attributes.
  for (const char* tag : {"<concept>", "<uses>", "<description>", "<definition>", "<ontology ", "<presentation>"}) {
    const size_t next = xml.find(tag, at);
    ASSERT_NE(next, std::string::npos) << tag;
    at = next;
  }
  // The two attributes are written with different case, "True" and "true". The check is on the
  // exact text, so making them alike would change saved files and their digests.
  EXPECT_NE(xml.find("hasDate=\"True\""), std::string::npos);
  EXPECT_NE(xml.find("hasReferenceRange=\"true\""), std::string::npos);
}

// Every value of the fixture, read from the file the reader's result wrote:
// both directions are checked at once.
class ArchetypeXmlValues : public ::testing::Test {
 protected:
  // The fixture is read, written and read again, so the tests see what survived both steps. Each
  // test gets its own collection and may change it freely.
  void SetUp() override { c = LoadText(LoadFile(kFixture)->GetXML()); }
  TArchetype& A() { return *c->GetArchetype(0); }
  Ref<IArchetypeCollection> c;
};

TEST_F(ArchetypeXmlValues, ArchetypeDescriptionAndPresentation) {
  EXPECT_EQ(A().GetArchetypeID(), "openEHR-EHR-CLUSTER.every_kind.v1");
  EXPECT_EQ(A().GetText(), "Every kind");
  EXPECT_EQ(A().GetNameOfCodingSystem(), "LN");
  EXPECT_TRUE(A().GetPublished());
  EXPECT_EQ(c->GetArchetype(1)->GetUseage(), "HL7");
  // Archetypes are found whatever the case of the identifier: the upper-case form gives the second
  // archetype.
  EXPECT_EQ(c->FindArchetype("OPENEHR-EHR-CLUSTER.USED.V1"), c->GetArchetype(1));

  ASSERT_EQ(A().GetUsesArchetypes()->Count(), 1);
  EXPECT_EQ(A().GetUsesArchetypes()->Get(0), "openEHR-EHR-CLUSTER.used.v1");

  TDescription& d = *A().GetDescription();
  // An author is one text, name and address joined by a colon. The colon stays when there is no
  // address, as in the second entry.
  EXPECT_EQ(d.GetAuthors().Items(), (std::vector<std::string>{"Ann Example:ann@example.org", "Борис:"}));
  EXPECT_EQ(d.GetSubmission()->GetNameSpaceID(), "QV");
  EXPECT_EQ(d.GetSubmission()->GetUniversalID(), "1.2.36.1");
  EXPECT_EQ(d.GetSubmission()->GetUniversalIDType(), "ISO");
  // The time stamp is a floating-point sum of a date part and a time part, so it is compared with
  // a tolerance instead of bit by bit.
  EXPECT_NEAR(d.GetSubmission()->GetDate(), EncodeDate(2011, 3, 4) + EncodeTime(5, 6, 7, 89), 1e-9);
  EXPECT_EQ(d.GetVersion(), 3);
  EXPECT_EQ(d.GetStatus(), TArchetypeStatus::asProduction);
  EXPECT_EQ(d.GetRevision(), "7");
  EXPECT_EQ(d.GetDiagnosticServiceSection(), "CH");
  EXPECT_EQ(d.GetLabNumberSuffix(), "-A");
  EXPECT_EQ(d.GetConfidentialityCode(), "R");
  ASSERT_EQ(d.LanguageCount(), 4);
  // Languages are kept in upper case, while the look-ups below pass lower case, so case must not
  // matter when one is searched.
  EXPECT_EQ(d.LanguageKey(1), "RU");
  // The line break inside the text has to come through both the writing and the reading. The two
  // texts after it hold '&', '<' and '>', which must be escaped in the file and decoded again.
  EXPECT_EQ(d.FindLanguage("en")->GetPurpose(), "To record every kind of value.\nSecond line of the purpose.");
  EXPECT_EQ(d.FindLanguage("en")->GetUse(), "Tests & fixtures.");
  EXPECT_EQ(d.FindLanguage("en")->GetMisuse(), "Not for <real> patients.");
  EXPECT_EQ(d.FindLanguage("ru")->GetPurpose(), "Для записи каждого вида значения.");
  EXPECT_EQ(d.FindLanguage("ar")->GetPurpose(), "لتسجيل كل نوع من القيم.");
  EXPECT_EQ(d.FindLanguage("zh")->GetPurpose(), "记录每一种数值。");
  EXPECT_EQ(d.GetRights(), "CC BY-SA 3.0");
  EXPECT_EQ(d.GetxslVersion(), "1.1");
  EXPECT_EQ(d.GetKeywords().Items(), (std::vector<std::string>{"pulse", "blood pressure", "体温"}));
  TCEValue& usi = *d.GetUniversalServiceID();
  EXPECT_EQ(FieldsOf(usi.AsCE()), (TCEFields{"8867-4", "Heart rate", "LN", "HR", "Pulse", "L"}));

  TPresentation& p = *A().GetPresentation();
  // One item for each line. The blanks in front of "h1" belong to the text and must not be
  // trimmed.
  EXPECT_EQ(p.GetCSS().Items(), (std::vector<std::string>{"body { color: black; }", "  h1 { font-size: 2em; }"}));
  EXPECT_EQ(p.GetHeader().Items(), (std::vector<std::string>{"Ниже — форма", "second line"}));
  EXPECT_EQ(p.GetFooter().Items(), (std::vector<std::string>{"© 2011"}));
}

TEST_F(ArchetypeXmlValues, GroupsElementsAndRules) {
  TDataGroup* root = A().GetDefinition()->GetRootGroup();
  // The root group reads "definition" as a group without attributes.
  EXPECT_EQ(root->GetOpenEHRName(), "");
  EXPECT_EQ(root->GetCardinalityLow(), 1);
  EXPECT_EQ(root->GetCardinalityHigh(), 1);
  ASSERT_EQ(root->ItemCount(), 1);

  auto& top = *dynamic_cast<TDataGroup*>(root->GetItem(0));
  EXPECT_EQ(top.GetLocalCode(), "at0000");
  EXPECT_EQ(top.GetCardinalityHigh(), 30);
  EXPECT_TRUE(top.GetOrdered());
  EXPECT_TRUE(top.GetBubbleEventsUp());
  EXPECT_EQ(top.GetisVisible()->GetLanguage(), "gello");
  // An expression of two lines is held as two items. GetExpressionText, used further down, gives
  // the same expression as one text.
  EXPECT_EQ(top.GetisVisible()->GetExpression().Items(),
            (std::vector<std::string>{"Observation.value > 0", "and Observation.unit = 'mm'"}));
  EXPECT_EQ(top.GetisValid()->GetExpressionText(), "true");
  EXPECT_FALSE(top.GetisCalculated()->HasExpression());
  EXPECT_EQ(top.ItemCount(), 25);

  auto& e1 = *dynamic_cast<TDataElement*>(top.GetItem(0));
  EXPECT_EQ(e1.GetOccurrencesLow(), 0);
  EXPECT_EQ(e1.GetLevelOfDetail(), 1);
  EXPECT_EQ(e1.GetV3OutboundRelationShip(), "COMP");
  EXPECT_EQ(e1.GetOpenEHRName(), "ELEMENT");
  EXPECT_EQ(e1.GetElementOpenEHRName(), "ELEMENT");
  EXPECT_EQ(top.ItemKey(0), "ELEMENT");
  // The assumed value is kept as text, even for an element whose constraint is an integer range.
  EXPECT_EQ(e1.GetAssumedValue(), "5");
  EXPECT_TRUE(e1.GetHasReferenceRange());
  EXPECT_TRUE(e1.GetHasDateField());
  EXPECT_EQ(e1.GetReferenceRange(), "1-10");
  EXPECT_EQ(e1.GetMachineCode(), "HR-1");
  EXPECT_EQ(e1.GetSubscribeTo().Items(), (std::vector<std::string>{"at0002", "at0003"}));
  EXPECT_EQ(e1.GetisCalculated()->GetExpressionText(), "1 + 1");
  EXPECT_EQ(e1.GetOnInitialize()->GetExpressionText(), "let x = 1");
  EXPECT_EQ(e1.GetOnCalcReferenceRange()->GetExpressionText(), "x < 2");

  // Visibility, unique, visibleAtStart and the upper occurrence all differ here from the defaults
  // nvVisible, true, true and 1 that a test below checks, so a value that isn't read shows up.
  auto& inner = *dynamic_cast<TDataGroup*>(ByCode(top, "at0025"));
  EXPECT_EQ(inner.GetVisibility(), TNodeVisibility::nvGroupBy);
  EXPECT_TRUE(inner.GetChoiceNode());
  EXPECT_FALSE(inner.GetUnique());
  EXPECT_TRUE(inner.GetCollapsedAtStart());
  EXPECT_TRUE(inner.GetStructural());
  EXPECT_FALSE(inner.GetVisibleAtStart());
  EXPECT_EQ(inner.GetOccurrencesHigh(), 3);
  EXPECT_EQ(inner.GetRegions().Items(), (std::vector<std::string>{"39607008=Lung structure"}));
  EXPECT_EQ(inner.GetSystems().Items(), (std::vector<std::string>{"20139000=Respiratory system"}));

  // The "visible" attribute wins over "visibility"; an element without
  // elementType is mtAny.
  auto& used = *dynamic_cast<TDataGroup*>(TopItem(*c, 1));
  EXPECT_EQ(used.GetVisibility(), TNodeVisibility::nvStructural);
  EXPECT_EQ(dynamic_cast<TDataElement*>(used.GetItem(0))->GetADLMatchType(), TcADLMatchType::mtAny);
}

TEST_F(ArchetypeXmlValues, EveryConstraintKind) {
  using enum TcADLMatchType;
  using enum THL7Datatype;
  // One row for each element of the fixture: its code, the kind it must have and the HL7 types its
  // constraint must hold. An empty set, as for at0003, means that no type may have been added.
  struct Case {
    std::string code;
    TcADLMatchType kind;
    THL7Datatypes datatypes;
  };
  const Case cases[] = {
      {"at0001", mtIntegerRange, {INT, REAL}}, {"at0002", mtIntegerList, {INT}},
      {"at0003", mtExtendedrange, {}},          {"at0004", mtExtendedList, {REAL}},
      {"at0005", mtNumericalComparator, {REAL}}, {"at0006", mtQuantity, {PQ}},
      {"at0007", mtRatio, {RTO}},               {"at0008", mtCount, {INT}},
      {"at0009", mtIntervalCount, {INT}},       {"at0010", mtAny, {ST, FT}},
      {"at0011", mtString, {ST}},               {"at0012", mtCharacter, {ST}},
      {"at0013", mtRegex, {ST}},                {"at0014", mtURI, {URL}},
      {"at0015", mtStringlist, {ST}},           {"at0016", mtBoolean, {CE}},
      {"at0017", mtReferenceSection, {CE}},     {"at0018", mtDate, {TS}},
      {"at0019", mtDateTime, {TS}},             {"at0020", mtDuration, {DUR}},
      {"at0021", mtMultimedia, {ED, URL}},      {"at0022", mtOrdinalChoice, {CE}},
      {"at0023", mtOrdinalDay, {CE}},           {"at0024", mtUseNode, {ANY}},
      {"at0026", mtArchetype, {ANY}},           {"at0027", mtAllowArchetype, {ANY}},
  };
  TDataGroup& root = *A().GetDefinition()->GetRootGroup();
  for (const Case& k : cases) {
    auto* element = dynamic_cast<TDataElement*>(ByCode(root, k.code));
    // ASSERT, because the element is dereferenced right below; a missing code ends the test with
    // its name.
    ASSERT_NE(element, nullptr) << k.code;
    EXPECT_EQ(element->GetADLMatchType(), k.kind) << k.code;
    EXPECT_EQ(element->GetDomainDataType()->GetHL7Datatypes(), k.datatypes) << k.code;
  }

  // From here on the values belonging to each kind are checked. Constraint fails if the element's
  // data is of another type than the one asked for.
  EXPECT_EQ(Constraint<TIntegerRangeData>(*c, "at0001").GetRangeLow(), -5);
  EXPECT_EQ(Constraint<TIntegerRangeData>(*c, "at0001").GetRangeHigh(), 250);
  EXPECT_EQ(Constraint<TIntegerListData>(*c, "at0002").GetIntegers().Items(),
            (std::vector<std::string>{"1", "2", "3", "5", "8"}));
  auto& ext = Constraint<TExtendedRangeData>(*c, "at0003");
  EXPECT_DOUBLE_EQ(ext.GetRangeLow(), 0.5);
  EXPECT_DOUBLE_EQ(ext.GetRangeHigh(), 37.25);
  EXPECT_EQ(ext.GetDecimalPlaces(), 3);
  EXPECT_EQ(Constraint<TExtendedListData>(*c, "at0004").GetValues().Items(),
            (std::vector<std::string>{"1.5", "2.25", "3"}));
  EXPECT_EQ(Constraint<TNumericalComparatorData>(*c, "at0005").GetOperator(), ">=");
  EXPECT_DOUBLE_EQ(Constraint<TNumericalComparatorData>(*c, "at0005").GetValue(), 12.75);
  auto& q = Constraint<TQuantityData>(*c, "at0006");
  EXPECT_EQ(q.GetPropertyType(), "pressure");
  ASSERT_EQ(q.QuantityItemCount(), 2);
  EXPECT_EQ(q.GetQuantityItem(0)->GetUnits(), "mm[Hg]");
  EXPECT_EQ(q.GetQuantityItem(1)->GetRange(), "0-133");
  // The index counts from 0, so this is the second unit. A file that gives none reads as -1, which
  // a test below checks.
  EXPECT_EQ(q.GetDefaultIndex(), 1);
  EXPECT_EQ(q.GetDecimalPlaces(), 1);
  EXPECT_EQ(Constraint<TRatioData>(*c, "at0007").GetRatioChoices().Items(), (std::vector<std::string>{"1:2", "1:10"}));
  EXPECT_EQ(Constraint<TCountData>(*c, "at0008").GetExpression().Items(),
            (std::vector<std::string>{"count := 0", "count := count + 1"}));
  EXPECT_EQ(Constraint<TAnyData>(*c, "at0010").GetMatchValue(), "*");
  EXPECT_EQ(Constraint<TStringData>(*c, "at0011").GetMatchValue(), "Ärztin – 医師 – طبيب");
  EXPECT_EQ(Constraint<TCharacterData>(*c, "at0012").GetCharacters(), "ABC");
  // '<' and '>' in the expression, and '&' in the address below, come back only if the writer
  // escapes them and the reader decodes them.
  EXPECT_EQ(Constraint<TRegexData>(*c, "at0013").GetRegex(), "[A-Z]{2}<\\d+>");
  EXPECT_EQ(Constraint<TURIData>(*c, "at0014").GetURI(), "http://example.org/a?b=1&c=2");
  EXPECT_EQ(Constraint<TStringListData>(*c, "at0015").GetChoices().Items(), (std::vector<std::string>{"left", "右"}));
  auto& b = Constraint<TBooleanData>(*c, "at0016");
  EXPECT_TRUE(b.GetUseYesNo());
  EXPECT_TRUE(b.GetAllowUnknown());
  // These are three-valued: besides true and false there is unknown, which a text that is not
  // understood gives.
  EXPECT_EQ(b.GetNormalValue(), TOCLBool::oclTrue);
  EXPECT_EQ(b.GetInitialValue(), TOCLBool::oclFalse);
  auto& rs = Constraint<TReferenceSectionData>(*c, "at0017");
  EXPECT_EQ(rs.GetDisplayStyle(), TCodeDisplayStyle::dsRadioHorizontal);
  EXPECT_TRUE(rs.GetAllowTextValue());
  EXPECT_EQ(rs.GetChoices().Items(), (std::vector<std::string>{"at0030", "at0031"}));
  EXPECT_EQ(rs.GetDefaultIndex(), 0);
  EXPECT_EQ(Constraint<TDateData>(*c, "at0018").GetDateMask(), "yyyy-mm-dd");
  EXPECT_EQ(Constraint<TDateTimeData>(*c, "at0019").GetDateTimeMask(), "yyyy-mm-ddThh:nn");
  EXPECT_EQ(Constraint<TDurationData>(*c, "at0020").GetDurationMask(), "PYMWD");
  auto& mm = Constraint<TMultimediaData>(*c, "at0021");
  EXPECT_EQ(mm.GetAllowedTypes().Items(), (std::vector<std::string>{"image/png", "image/jpeg"}));
  EXPECT_EQ(mm.GetMaxSizeKb(), 2048);
  auto& ord = Constraint<TOrdinalData>(*c, "at0022");
  EXPECT_EQ(ord.GetDisplayStyle(), TCodeDisplayStyle::dsRadio);
  ASSERT_EQ(ord.GetOrdinalList()->GetCount(), 2);
  EXPECT_EQ(ord.GetOrdinalList()->GetItem(1).Code, "at0031");
  EXPECT_EQ(ord.GetOrdinalList()->GetItem(1).Namespace, "local");
  EXPECT_EQ(ord.GetOrdinalList()->GetItem(1).Value, 2);
  auto& day = Constraint<TOrdinalDayData>(*c, "at0023");
  // 14, 1 and 5 differ from the defaults 10, 0 and 7, so a value that was not read can't pass by
  // chance.
  EXPECT_EQ(day.GetMax(), 14);
  EXPECT_EQ(day.GetMin(), 1);
  EXPECT_EQ(day.GetDayCount(), 5);
  // The path names nodes by their codes from the top group down. A test below resolves it and
  // reaches the group at0025.
  EXPECT_EQ(Constraint<TUseNodeData>(*c, "at0024").GetNodePath(), "/[at0000]/[at0025]");
  EXPECT_EQ(Constraint<TUseArchetypeData>(*c, "at0026").GetArchetypeID(), "openEHR-EHR-CLUSTER.used.v1");
  auto& allow = Constraint<TAllowArchetypeData>(*c, "at0027");
  EXPECT_EQ(allow.GetIncludes(), "openEHR-EHR-CLUSTER\\..*");
  EXPECT_EQ(allow.GetExcludes(), ".*draft.*");
  EXPECT_EQ(allow.GetSelectArchetype().Items(), (std::vector<std::string>{"openEHR-EHR-CLUSTER.used.v1"}));
}

TEST_F(ArchetypeXmlValues, OntologyTermsConstraintsAndBindings) {
  TOntology& o = *A().GetOntology();
  EXPECT_EQ(o.GetDefaultOntology(), "LOINC");
  TTermDefinitionManager& t = *o.GetTerminologyDefinition();
  EXPECT_EQ(t.GetTermDefinitions().RecordCount(), 7);
  EXPECT_EQ(t.GetTermText("at0000", "ru"), "Каждый вид");
  EXPECT_EQ(t.GetTermText("at0000", "ar"), "كل نوع");
  EXPECT_EQ(t.GetTermText("at0000", "zh"), "每一种");
  // A description of several lines keeps them.
  EXPECT_EQ(t.GetRawTermDescription("at0000", "en"), "The root cluster.\nIt has two lines.");
  // Field names are joined by semicolons, with one value for each. Locate also moves to the row it
  // finds, and the two reads below take their values from that row, so their order matters.
  EXPECT_TRUE(t.GetTermLookup().Locate("atCode;Language_Code", {"at0000", "en"}));
  EXPECT_EQ(t.GetTermLookup().AsString("Provenance"), "test");
  EXPECT_EQ(t.GetTermLookup().AsString("Quality_Control"), "checked");
  // Term definitions and bindings stand on their first row.
  EXPECT_EQ(t.GetTermDefinitions().GetRecNo(), 1);
  EXPECT_EQ(t.GetTermBindings().GetRecNo(), 1);
  // A row the user adds after loading still gets the next free code.
  t.GetTermDefinitions().Append();
  // at0031 is a code the fixture uses, so the next free one is at0032. Had loading not told the
  // table which codes are taken, a new row could repeat one of them.
  EXPECT_EQ(t.GetTermDefinitions().AsString("atCode"), "at0032");
  // Drops the row that was started, so that the checks after this see the table as it was loaded.
  t.GetTermDefinitions().Cancel();

  // "LOINC" reads as "LN"; a binding without a target code is dropped; the
  // text is the code's English term.
  TMemTable& bindings = t.GetTermBindings();
  ASSERT_EQ(bindings.RecordCount(), 2);
  // The system is stored under its short form, so it is found as "LN" and no longer under the
  // spelling in the file.
  EXPECT_TRUE(t.HasBinding("8867-4", "LN"));
  EXPECT_FALSE(t.HasBinding("8867-4", "LOINC"));
  EXPECT_TRUE(bindings.Locate("atCode", {"at0001"}));
  EXPECT_EQ(bindings.AsString("Code"), "8867-4");
  EXPECT_EQ(bindings.AsString("Text"), "Integer range");

  TConstraintDefinitionManager& cd = *o.GetConstraintDefinition();
  ASSERT_EQ(cd.GetConstraintDefinitions().RecordCount(), 1);
  EXPECT_EQ(cd.GetConstraintDefinitions().AsString("Text"), "Any finding");
  std::string query;
  // The answer tells whether there is a query for the code in that terminology; the query itself
  // comes back through the last argument.
  EXPECT_TRUE(cd.GetConstraintQuery("ac0001", "SNOMED-CT", query));
  EXPECT_EQ(query, "SMF-404684003");
}

// --- defaults of what a file lacks, and value forms

TEST(ArchetypeXmlDefaults, MissingAttributesAndChildren) {
  // The checks below pick these ten elements by position, 0 to 9, in the order of this text. A
  // further element therefore belongs at the end, or the numbers have to move with it.
  Ref<IArchetypeCollection> c = LoadText(WithDefinition(
      "<DataGroup><DataElement id=\"at0001\" />"
      "<DataElement elementType=\"mtNoSuchKind\"><any><HL7Datatypes /></any></DataElement>"
      "<DataElement elementType=\"MTMULTIMEDIA\" />"
      "<DataElement elementType=\"mtMultimedia\"><multimedia /></DataElement>"
      "<DataElement elementType=\"mtQuantity\"><quantity /></DataElement>"
      "<DataElement elementType=\"mtReferenceSection\"><referenceSection displayStyle=\"dsNone\" /></DataElement>"
      "<DataElement elementType=\"mtBoolean\"><boolean><normalValue>oclMaybe</normalValue></boolean></DataElement>"
      "<DataElement elementType=\"mtOrdinalDay\"><ordinalDay /></DataElement>"
      "<DataElement elementType=\"mtExtendedrange\"><extendedRange><format /></extendedRange></DataElement>"
      "<DataElement elementType=\"mtNumericalComparator\"><numericalComparator><value>high</value>"
      "</numericalComparator></DataElement>"
      "</DataGroup>",
      "<ontology><termBindings /></ontology>"));
  TArchetype& a = *c->GetArchetype(0);
  auto& group = *dynamic_cast<TDataGroup*>(TopItem(*c));
  EXPECT_EQ(group.GetCardinalityLow(), 1);
  EXPECT_EQ(group.GetCardinalityHigh(), 1);
  EXPECT_EQ(group.GetOccurrencesLow(), 1);
  EXPECT_EQ(group.GetOccurrencesHigh(), 1);
  EXPECT_TRUE(group.GetVisibleAtStart());
  EXPECT_TRUE(group.GetUnique());
  EXPECT_EQ(group.GetVisibility(), TNodeVisibility::nvVisible);
  auto element = [&](int i) { return dynamic_cast<TDataElement*>(group.GetItem(i)); };
  EXPECT_EQ(element(0)->GetADLMatchType(), TcADLMatchType::mtAny);
  EXPECT_EQ(element(0)->GetDomainDataType()->GetHL7Datatypes(),
            (THL7Datatypes{THL7Datatype::ST, THL7Datatype::FT}));  // as created
  EXPECT_FALSE(element(0)->GetHasDateField());
  // A kind that is not known reads as mtAny, the same as no elementType at all, instead of failing
  // the load.
  EXPECT_EQ(element(1)->GetADLMatchType(), TcADLMatchType::mtAny);
  // The names of kinds are read in any case: "MTMULTIMEDIA" is the same as "mtMultimedia".
  EXPECT_EQ(element(2)->GetADLMatchType(), TcADLMatchType::mtMultimedia);
  // A missing constraint element keeps the values of creation; a present
  // one without maxSizekb reads 1.
  EXPECT_EQ(dynamic_cast<TMultimediaData*>(element(2)->GetDomainDataType())->GetMaxSizeKb(), 500);
  EXPECT_EQ(dynamic_cast<TMultimediaData*>(element(3)->GetDomainDataType())->GetMaxSizeKb(), 1);
  auto* q = dynamic_cast<TQuantityData*>(element(4)->GetDomainDataType());
  EXPECT_EQ(q->GetDefaultIndex(), -1);
  EXPECT_EQ(q->GetDecimalPlaces(), 2);
  auto* rs = dynamic_cast<TReferenceSectionData*>(element(5)->GetDomainDataType());
  // Of the display styles, "dsNone" is not kept: it reads back as dsList.
  EXPECT_EQ(rs->GetDisplayStyle(), TCodeDisplayStyle::dsList);
  EXPECT_EQ(rs->GetDefaultIndex(), -1);
  // "oclMaybe" is none of the known values, so the result is unknown rather than true or false.
  EXPECT_EQ(dynamic_cast<TBooleanData*>(element(6)->GetDomainDataType())->GetNormalValue(), TOCLBool::oclUnknown);
  auto* day = dynamic_cast<TOrdinalDayData*>(element(7)->GetDomainDataType());
  EXPECT_EQ(day->GetMax(), 10);
  EXPECT_EQ(day->GetMin(), 0);
  EXPECT_EQ(day->GetDayCount(), 7);
  auto* ext = dynamic_cast<TExtendedRangeData*>(element(8)->GetDomainDataType());
  EXPECT_EQ(ext->GetDecimalPlaces(), 2);
  // The upper end defaults to 2147483647, the largest 32-bit signed integer, even though this
  // range holds real numbers.
  EXPECT_DOUBLE_EQ(ext->GetRangeHigh(), 2147483647);
  // "high" is not a number and gives 0 here. The range of real numbers is stricter: a bad limit
  // there makes the load throw, as a test below shows.
  EXPECT_DOUBLE_EQ(dynamic_cast<TNumericalComparatorData*>(element(9)->GetDomainDataType())->GetValue(), 0);

  // The archetype has no useage attribute, the ontology does not name a default and there is no
  // description at all; each of them still gives a usable value.
  EXPECT_EQ(a.GetUseage(), "openEHR");
  EXPECT_EQ(a.GetOntology()->GetDefaultOntology(), "SNOMED-CT");
  EXPECT_EQ(a.GetDescription()->GetVersion(), 1);
}

TEST(ArchetypeXmlDefaults, EmptyValuesComeBackAsTheirDefaults) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  TArchetype* a = c->NewArchetype("x.v1");
  a->SetArchetypeID("x.v1");
  // Empty or zero values set in memory do not survive a save: they come back as the defaults. A
  // collection with such values therefore changes when it is read again.
  a->SetUseage("");
  a->GetDescription()->SetVersion(0);
  a->GetDescription()->SetConfidentialityCode("");
  a->GetDescription()->SetxslVersion("");
  a->GetDescription()->SetStatus(TArchetypeStatus::asRetired);
  Ref<IArchetypeCollection> back = LoadText(c->GetXML());
  TArchetype& b = *back->GetArchetype(0);
  EXPECT_EQ(b.GetUseage(), "openEHR");
  EXPECT_EQ(b.GetDescription()->GetVersion(), 1);
  EXPECT_EQ(b.GetDescription()->GetConfidentialityCode(), "U");
  EXPECT_EQ(b.GetDescription()->GetxslVersion(), "0.9");
  // The status is the contrast: it isn't a default, so it must come back unchanged. In the file it
  // stands without the "as" in front, as the last check shows.
  EXPECT_EQ(b.GetDescription()->GetStatus(), TArchetypeStatus::asRetired);
  EXPECT_NE(c->GetXML().find("<status>Retired</status>"), std::string::npos);
}

TEST(ArchetypeXmlDefaults, BooleanIntegerAndEnumerationTexts) {
  struct Case {
    std::string attribute;
    bool expected;
  };
  // Boolean texts in any case, or integers; anything else is the default.
  const Case cases[] = {{"TRUE", true}, {"False", false}, {"1", true}, {"-3", true},
                        {"0", false},   {"yes", true},    {"", true}};
  for (const Case& k : cases) {
    Ref<IArchetypeCollection> c = LoadText(WithDefinition("<DataGroup unique=\"" + k.attribute + "\" />"));
    EXPECT_EQ(dynamic_cast<TDataGroup*>(TopItem(*c))->GetUnique(), k.expected) << k.attribute;
  }
  // The file holds the bare name in any case. The full enumeration name is not understood and
  // gives the default, nvVisible.
  const std::pair<std::string, TNodeVisibility> visibilities[] = {{"GROUPBY", TNodeVisibility::nvGroupBy},
                                                                  {"Structural", TNodeVisibility::nvStructural},
                                                                  {"nvGroupBy", TNodeVisibility::nvVisible}};
  for (const auto& [text, expected] : visibilities) {
    Ref<IArchetypeCollection> c = LoadText(WithDefinition("<DataGroup visibility=\"" + text + "\" />"));
    EXPECT_EQ(dynamic_cast<TDataGroup*>(TopItem(*c))->GetVisibility(), expected) << text;
  }
  // An empty status and an unknown one both give draft.
  const std::pair<std::string, TArchetypeStatus> statuses[] = {
      {"replaced", TArchetypeStatus::asReplaced}, {"", TArchetypeStatus::asDraft}, {"Gone", TArchetypeStatus::asDraft}};
  for (const auto& [text, expected] : statuses) {
    Ref<IArchetypeCollection> c = LoadText(WithDefinition("", "<description><status>" + text + "</status></description>"));
    EXPECT_EQ(c->GetArchetype(0)->GetDescription()->GetStatus(), expected) << text;
  }
}

TEST(ArchetypeXmlDefaults, ListSeparatorsOfNumberLists) {
  Ref<IArchetypeCollection> c = LoadText(WithDefinition(
      "<DataElement elementType=\"mtIntegerList\"><integerList><values> 1;2,3:4  5 </values></integerList>"
      "</DataElement>"));
  auto* list = dynamic_cast<TIntegerListData*>(dynamic_cast<TDataElement*>(TopItem(*c))->GetDomainDataType());
  // Semicolon, comma, colon and blank each separate two numbers, and blanks at both ends are cut
  // first. The two blanks between 4 and 5 are two separators, so they leave an empty item between
  // them.
  EXPECT_EQ(list->GetIntegers().Items(), (std::vector<std::string>{"1", "2", "3", "4", "", "5"}));
}

// --- reals

TEST(ArchetypeXmlReals, WrittenWithAPointReadWithEither) {
  Ref<IArchetypeCollection> c = LoadText(WithDefinition(
      "<DataElement elementType=\"mtExtendedrange\"><extendedRange><rangeLowExt>1,5</rangeLowExt>"
      "<rangeHighExt>1E20</rangeHighExt></extendedRange></DataElement>"));
  auto* ext = dynamic_cast<TExtendedRangeData*>(dynamic_cast<TDataElement*>(TopItem(*c))->GetDomainDataType());
  // A decimal comma is accepted when reading, so "1,5" is one and a half and not a list of two
  // numbers.
  EXPECT_DOUBLE_EQ(ext->GetRangeLow(), 1.5);
  EXPECT_DOUBLE_EQ(ext->GetRangeHigh(), 1e20);
  // The sum is 0.30000000000000004 as a double. The file must hold 0.3, so fewer digits are
  // written than the double carries.
  ext->SetRangeLow(0.1 + 0.2);
  const std::string xml = c->GetXML();
  const size_t low = xml.find("<rangeLowExt>0.3</rangeLowExt>\n");
  ASSERT_NE(low, std::string::npos) << xml;
  // Finds the first character that isn't a blank on the line after the lower limit and expects the
  // upper limit to begin there. This pins the order and that nothing stands between the two.
  EXPECT_EQ(xml.find("<rangeHighExt>1E20</rangeHighExt>", low), xml.find_first_not_of(' ', xml.find('\n', low) + 1));

  // A limit that isn't a number makes the whole load fail with a conversion error; no default is
  // put in its place.
  EXPECT_THROW(LoadText(WithDefinition("<DataElement elementType=\"mtExtendedrange\"><extendedRange>"
                                       "<rangeLowExt>low</rangeLowExt></extendedRange></DataElement>")),
               EConvertError);
}

// Under a decimal-comma locale the file still holds ".".
TEST(ArchetypeXmlReals, LocaleDoesNotChangeTheFile) {
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  // Taken before the locale is switched, as the text to compare with.
  const std::string expected = c->GetXML();
  // Copied into a string because the text setlocale returns may be overwritten by the calls that
  // follow.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  // setlocale answers null for a locale that isn't installed and leaves the current one in force,
  // so the loop stops at the first that works. If none does, there is nothing to restore before
  // the skip.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no decimal-comma locale installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string xml = c->GetXML();
  // Restored before anything is checked, so that a failing ASSERT can't leave the tests that
  // follow under a decimal comma.
  std::setlocale(LC_ALL, previous.c_str());
  // Shows that the locale really wrote a comma while the XML was made. Without this the comparison
  // below could pass without testing anything.
  ASSERT_EQ(std::string(probe), "1,5") << comma;
  EXPECT_EQ(xml, expected);
  EXPECT_NE(xml.find("<rangeHighExt>37.25</rangeHighExt>"), std::string::npos);
}

// --- references keep the referenced item's own rule

TEST(ArchetypeXmlReferences, ResolvingDoesNotChangeWhatIsSaved) {
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  const std::string before = c->GetXML();
  TDataGroup& root = *c->GetArchetype(0)->GetDefinition()->GetRootGroup();

  // at0024 refers to the group at0025 by its path. It is given a rule of its own so that the two
  // rules can be told apart.
  auto& useNode = *dynamic_cast<TDataElement*>(ByCode(root, "at0024"));
  useNode.GetisVisible()->SetLanguage("gello");
  useNode.GetisVisible()->SetExpressionText("Referrer.rule = 2");
  TDataItem* target = useNode.Resolve();
  ASSERT_EQ(target, ByCode(root, "at0025"));
  // After resolving, the referenced group shows the referrer's rule, marked as transient. Its own
  // rule is hidden in memory but must still be the one that is saved.
  EXPECT_EQ(target->GetisVisible()->GetExpressionText(), "Referrer.rule = 2");
  EXPECT_TRUE(target->GetisVisible()->GetTransient());

  // The used archetype's group has no rule of its own; the referrer's copy
  // is not written for it.
  auto& useArchetype = *dynamic_cast<TDataElement*>(ByCode(root, "at0026"));
  // The second case refers to a whole archetype, whose top group has no rule, so here the borrowed
  // rule is all the group shows.
  useArchetype.GetisVisible()->SetExpressionText("Other.rule = 3");
  ASSERT_EQ(useArchetype.Resolve(), TopItem(*c, 1));

  const std::string after = c->GetXML();
  EXPECT_NE(after.find("Referenced.own = 1"), std::string::npos);
  // The search starts at the used archetype's own identifier element. The closing tag in the
  // searched text sets it apart from places that merely mention the identifier, and the referrer,
  // which does hold the rule, stands earlier in the file.
  EXPECT_EQ(after.find("Other.rule = 3", after.find("openEHR-EHR-CLUSTER.used.v1</identifier>")), std::string::npos);
  // What changed is the referrers' own rules, written with them.
  Ref<IArchetypeCollection> back = LoadText(after);
  TDataGroup& backRoot = *back->GetArchetype(0)->GetDefinition()->GetRootGroup();
  EXPECT_EQ(ByCode(backRoot, "at0025")->GetisVisible()->GetExpressionText(), "Referenced.own = 1");
  EXPECT_EQ(ByCode(backRoot, "at0024")->GetisVisible()->GetExpressionText(), "Referrer.rule = 2");
  EXPECT_FALSE(TopItem(*back, 1)->GetisVisible()->HasExpression());
  // The two texts have to differ, since the rules given to the referrers are real changes and are
  // saved with them.
  EXPECT_NE(before, after);
}

TEST(ArchetypeXmlRules, TransientAndBlankRulesAreNotWritten) {
  Ref<IArchetypeCollection> c = LoadText(WithDefinition("<DataGroup />"));
  TDataItem& item = *TopItem(*c);
  // Blanks and line breaks alone count as no rule. The second rule below has real text and is kept
  // out of the file by its transient mark alone.
  item.GetisValid()->SetExpressionText("  \r\n ");
  item.GetisCalculated()->SetExpressionText("a");
  item.GetisCalculated()->SetTransient(true);
  const std::string xml = c->GetXML();
  EXPECT_EQ(xml.find("<constraint "), std::string::npos) << xml;
}

// --- the collection

TEST(ArchetypeCollectionXml, LoadingTheSameFileTwiceHoldsEveryArchetypeTwice) {
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  // A load adds to what the collection holds and does not replace it, so two archetypes become
  // four.
  c->LoadFromFile(kFixture.string());
  ASSERT_EQ(c->GetCount(), 4);
  EXPECT_EQ(c->GetArchetype(2)->GetArchetypeID(), c->GetArchetype(0)->GetArchetypeID());
  // With the identifier held twice, at 1 and at 3, the first position is given.
  EXPECT_EQ(c->IndexOfID("openEHR-EHR-CLUSTER.used.v1"), 1);
  EXPECT_EQ(c->GetFileName(), kFixture.string());
  // Nodes belong to the collection they were read into.
  EXPECT_EQ(TopItem(*c, 3)->GetCollection().get(), c.get());
}

TEST(ArchetypeCollectionXml, BadTextFailsAndKeepsWhatWasLoaded) {
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  EXPECT_THROW(c->LoadFromString("<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype></qva:qvArchetypes>", "bad"),
               std::runtime_error);
  EXPECT_EQ(c->GetCount(), 2);
  // A missing file is a different failure from bad text, so just a std::exception is asked for;
  // the archetypes must stay in both cases.
  EXPECT_THROW(c->LoadFromFile("/nonexistent/folder/file.xml"), std::exception);
  EXPECT_EQ(c->GetCount(), 2);
}

// A hostile file nests groups far deeper than any archetype: the load fails
// with a clear message and the collection, file name included, stays as it was.
TEST(ArchetypeCollectionXml, DeeplyNestedGroupsAreRefusedAndKeepWhatWasLoaded) {
  // Gives the definition the stated number of groups, one inside the other, each without an id.
  auto nested = [](int depth) {
    std::string groups;
    for (int i = 0; i < depth; ++i) groups += "<DataGroup>";
    for (int i = 0; i < depth; ++i) groups += "</DataGroup>";
    return WithDefinition(groups);
  };
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  const std::string before = c->GetXML();
  try {
    // 257 groups, one more than allowed. With the three elements around them they make 260 levels,
    // which is within the XML reader's 272, so it is the definition that refuses them.
    c->LoadFromString(nested(TDefinition::kMaxGroupDepth + 1), "deep.xml");
    ADD_FAILURE() << "loaded";
  } catch (const EArchetypeTooDeep& e) {
    // The groups have no id here, so the message ends without naming one; the last refusal below
    // shows the other form.
    EXPECT_EQ(std::string(e.what()), "Data groups are nested deeper than 256 levels");
  }
  EXPECT_EQ(c->GetCount(), 2);
  EXPECT_EQ(c->GetFileName(), kFixture.string());
  EXPECT_EQ(c->GetXML(), before);
  // 80,000 levels (1.8 MB) through a file: the reader stops at the first
  // element too deep and names its line.
  const fs::path file = fs::path(testing::TempDir()) / "qv_deep_groups.xml";
  std::string text = nested(80000);
  // "<DataGroup>" is 11 characters long, so skipping 256 of them from the first lands on the
  // 257th, the first group too deep. It gets an id so that a message can name it.
  text.replace(text.find("<DataGroup>") + 256 * 11, 11, "<DataGroup id=\"at0.257\">");
  std::ofstream(file, std::ios::binary) << text;
  try {
    c->LoadFromFile(file.string());
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // The line number is left out of the check; the start and the reason are compared on their
    // own.
    EXPECT_EQ(what.rfind("XML error at line: ", 0), 0u) << what;
    EXPECT_NE(what.find("msg: Elements nested deeper than 272 levels"), std::string::npos) << what;
  }
  fs::remove(file);
  EXPECT_EQ(c->GetFileName(), kFixture.string());
  EXPECT_EQ(c->GetXML(), before);
  // A document read without a depth limit (as the editor reads its files)
  // is refused by the definition, which names the group.
  TXMLDoc deep;
  deep.LoadFromString(text);
  try {
    // The same 80,000 levels, already parsed, now reach the definition. It has to stop at the
    // group numbered 257 and still leave the collection unchanged.
    c->LoadFromDoc(deep, "deep.xml");
    ADD_FAILURE() << "loaded";
  } catch (const EArchetypeTooDeep& e) {
    EXPECT_EQ(std::string(e.what()), "Data groups are nested deeper than 256 levels at group \"at0.257\"");
  }
  EXPECT_EQ(c->GetFileName(), kFixture.string());
  EXPECT_EQ(c->GetXML(), before);
  // At the limit the groups load.
  EXPECT_EQ(LoadText(nested(TDefinition::kMaxGroupDepth))->GetCount(), 1);
}

TEST(ArchetypeCollectionXml, RootNameIsNotRequiredAndOtherChildrenAreIgnored) {
  Ref<IArchetypeCollection> c = LoadText(
      "<?xml version=\"1.0\"?>\n<anything><note /><archetype><concept><identifier>a.v1</identifier></concept>"
      "</archetype><Archetype /><archetype /></anything>");
  // Two are counted: the full archetype and the empty one. "Archetype" with a capital is another
  // name and is passed over like the note.
  ASSERT_EQ(c->GetCount(), 2);
  EXPECT_EQ(c->GetArchetype(0)->GetArchetypeID(), "a.v1");
  EXPECT_EQ(c->GetFileName(), "memory.xml");
}

TEST(ArchetypeCollectionXml, ArchetypeXmlHoldsOnlyThatArchetypeUnderTheRoot) {
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  const std::string one = c->GetArchetypeXML(1);
  Ref<IArchetypeCollection> back = LoadText(one);
  ASSERT_EQ(back->GetCount(), 1);
  EXPECT_EQ(back->GetArchetype(0)->GetArchetypeID(), "openEHR-EHR-CLUSTER.used.v1");
  // All that stands before the first archetype, the declaration and the root with its namespaces,
  // must be the same as in the file of the whole collection.
  EXPECT_EQ(one.substr(0, one.find("<archetype ")), c->GetXML().substr(0, c->GetXML().find("<archetype ")));
  // The fixture holds archetypes 0 and 1, so 2 is the first index past the end, and it must throw
  // instead of giving an empty file.
  EXPECT_THROW(c->GetArchetypeXML(2), std::exception);
}

TEST(ArchetypeCollectionXml, CopiesAreDeepAndBelongToTheirCollection) {
  Ref<IArchetypeCollection> c = LoadFile(kFixture);
  Ref<IArchetypeCollection> all = c->CopyTo(nullptr);
  ASSERT_EQ(all->GetCount(), 2);
  EXPECT_EQ(all->GetXML(), c->GetXML());

  // The filter matches identifiers in any case, and one that no archetype has is passed over
  // without an error. The null pointer above means no filter, so everything is copied.
  const std::vector<std::string> filter = {"OPENEHR-EHR-CLUSTER.USED.V1", "not.there"};
  Ref<IArchetypeCollection> some = c->CopyTo(&filter);
  ASSERT_EQ(some->GetCount(), 1);
  EXPECT_EQ(some->GetArchetype(0)->GetArchetypeID(), "openEHR-EHR-CLUSTER.used.v1");

  TDataItem* copied = TopItem(*all);
  EXPECT_EQ(copied->GetCollection().get(), all.get());
  // Changes the copy and then looks at the source: a node shared between the two would show the
  // new code in both.
  copied->SetLocalCode("at9999");
  EXPECT_EQ(TopItem(*c)->GetLocalCode(), "at0000");

  // The copy is keyed by its trimmed identifier and the source's uses list
  // is rebuilt on the way.
  Ref<IArchetypeCollection> target = MakeRef<TArchetypeCollection>();
  TArchetype& source = *c->GetArchetype(0);
  source.SetArchetypeID("  spaced.v1 ");
  source.GetUsesArchetypes()->Add("stale.v1");
  // Copying also touches the source: its list of used archetypes is made anew from what the
  // definition refers to, so the stale entry is gone and one is left. The blanks around the
  // identifier are not part of the key.
  TArchetype* copy = CopyArchetypeToCollection(source, *target);
  EXPECT_EQ(target->FindArchetype("spaced.v1"), copy);
  EXPECT_EQ(source.GetUsesArchetypes()->Count(), 1);
  EXPECT_EQ(copy->GetUsesArchetypes()->Get(0), "openEHR-EHR-CLUSTER.used.v1");
}

TEST(ArchetypeCollectionXml, ANewArchetypeWritesTheSameBytesAfterItIsRead) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  TArchetype* a = c->NewArchetype("n.v1");
  a->SetArchetypeID("n.v1");
  auto group = CreateDataGroup(*a);
  group->SetOpenEHRName("CLUSTER");
  auto element = CreateDataElement(*a);
  element->SetADLMatchType(TcADLMatchType::mtString);
  // Ownership moves on here and again below, so the element is set up before it goes into the
  // group, and the group is filled before it goes into the definition.
  group->AddItem(std::move(element));
  a->GetDefinition()->GetRootGroup()->AddItem(std::move(group));
  // Reads as four keywords: one; two, three; say "hi"; and an empty one after the last comma. A
  // blank between quoted texts separates them as a comma does.
  a->GetDescription()->GetKeywords().SetCommaText("one, \"two, three\" \"say \"\"hi\"\"\",");
  // The first reading may fill in defaults, as the string type below shows, so the text after one
  // round is what a further round must repeat.
  const std::string first = LoadText(c->GetXML())->GetXML();
  EXPECT_EQ(LoadText(first)->GetXML(), first);
  // The empty HL7 type set of a string constraint is written as ST.
  const size_t string = first.find("<string>\n");
  ASSERT_NE(string, std::string::npos) << first;
  // The first '<' after the string tag opens its first child, so the types must come before
  // anything else in it.
  EXPECT_EQ(first.find("<HL7Datatypes>ST</HL7Datatypes>", string), first.find('<', string + 1));
  // The list is written with commas alone as separators. Inner quotes are doubled for the list,
  // and each quote is then escaped for the XML. The comma at the end keeps the empty fourth
  // keyword.
  EXPECT_NE(first.find("<keyWords>one,&quot;two, three&quot;,&quot;say &quot;&quot;hi&quot;&quot;&quot;,</keyWords>"),
            std::string::npos)
      << first;
}

// --- comma text of keyword lists

TEST(ADLStringsCommaText, ReadsWhatItWrites) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  // Blanks around an item are cut and a comma with nothing after it adds an empty item, while an
  // empty text gives no items at all. A quote that is not closed runs to the end of the text.
  const Case cases[] = {
      {"", {}},
      {"a,b", {"a", "b"}},
      {"a b", {"a", "b"}},
      {" a , b ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"\"x, y\",z", {"x, y", "z"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"open", {"open"}},
      {"Кровь,血压", {"Кровь", "血压"}},
  };
  for (const Case& k : cases) {
    TADLStrings list;
    list.SetCommaText(k.text);
    EXPECT_EQ(list.Items(), k.items) << k.text;
    TADLStrings back;
    // Items are compared, not texts, because one list can be spelled in several ways: "a b" and
    // "a,b" give the same two items.
    back.SetCommaText(list.GetCommaText());
    EXPECT_EQ(back.Items(), k.items) << list.GetCommaText();
  }
  TADLStrings single;
  single.Add("");
  // One empty item is written as a pair of quotes. Written as nothing it would read back as a list
  // without items.
  EXPECT_EQ(single.GetCommaText(), "\"\"");
}

}  // namespace
}  // namespace qv::test
