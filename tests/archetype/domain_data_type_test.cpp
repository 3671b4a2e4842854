/*
 * Checks the value constraints an element can carry: which HL7, GELLO, data and panel class names
 * they answer, their defaults, their ADL text, and how their lists are edited. Most tests build a
 * constraint on its own with null arguments; those that need terms, bindings or a place in the
 * tree use ArchetypeFixture. Class names are not fixed per kind, since flags, display style, codes
 * and the terminology link can change them. ADL output goes through ADLOf, which compares whole
 * texts including tabs and line ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archetype/terminology_link.h"
#include "archetype_fixture.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"
#include "util/string_buffer.h"

namespace qv::test {
namespace {

using K = TcADLMatchType;

// The table holds the answers of a constraint just created by its kind. Some change later: an
// ordinal without items and a reference section without choices answer the string and SNOMED
// classes here, and others once they hold codes. mtAny and mtObject share one class.
TEST_F(ArchetypeFixture, EachKindNamesItsClassesAndTypes) {
  struct Case {
    K kind;
    std::string className, hl7, gello, data, panel;
  };
  const std::vector<Case> cases = {
      {K::mtIntegerRange, "TIntegerRangeData", "NM", "INTEGER", "TINTArchetypeData", "TINTArchetypePanel"},
      {K::mtIntegerList, "TIntegerListData", "NM", "INTEGER", "TINTArchetypeData", "TINTArchetypePanel"},
      {K::mtExtendedrange, "TExtendedRangeData", "ST", "REAL", "TRealArchetypeData", "TRealArchetypePanel"},
      {K::mtExtendedList, "TExtendedListData", "NM", "REAL", "TRealArchetypeData", "TRealArchetypePanel"},
      {K::mtNumericalComparator, "TNumericalComparatorData", "NM", "NULL", "TStringArchetypeData",
       "TStringArchetypePanel"},
      {K::mtQuantity, "TQuantityData", "NM", "PHYSICALQUANTITY", "TPQArchetypeData", "TPQArchetypePanel"},
      {K::mtRatio, "TRatioData", "SN", "RATIO", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtCount, "TCountData", "NM", "INTEGER", "TINTArchetypeData", "TStringArchetypePanel"},
      {K::mtIntervalCount, "TIntervalCountData", "ST", "INTEGER", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtAny, "TAnyData", "FT", "STRING", "TFreeTextArchetypeData", "TFreeTextArchetypePanel"},
      {K::mtObject, "TAnyData", "FT", "STRING", "TFreeTextArchetypeData", "TFreeTextArchetypePanel"},
      {K::mtCharacter, "TCharacterData", "ST", "STRING", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtRegex, "TRegexData", "ST", "STRING", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtString, "TStringData", "ST", "STRING", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtStringlist, "TStringListData", "ST", "STRING", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtURI, "TURIData", "RP", "STRING", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtBoolean, "TBooleanData", "CE", "BOOLEAN", "TBooleanArchetypeData", "TBooleanCheckBoxArchetypePanel"},
      {K::mtReferenceSection, "TReferenceSectionData", "CE", "CODEDVALUE", "TSnomedArchetypeData",
       "TSnomedArchetypePanel"},
      {K::mtDate, "TDateData", "DT", "ABSOLUTEDATETIME", "TDateArchetypeData", "TDateArchetypePanel"},
      {K::mtDateTime, "TDateTimeData", "TS", "ABSOLUTEDATETIME", "TDateArchetypeData", "TDateArchetypePanel"},
      {K::mtDuration, "TDurationData", "ST", "ABSOLUTEDATETIME", "TDateArchetypeData", "TDurationArchetypePanel"},
      {K::mtMultimedia, "TMultimediaData", "RP", "NULL", "TStringArchetypeData", "TMultimediaArchetypePanel"},
      {K::mtOrdinalChoice, "TOrdinalData", "CE", "CODEDVALUE", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtOrdinalDay, "TOrdinalDayData", "CE", "NULL", "TCodedOrdinalByDayArchetypeData",
       "TCodedOrdinalByDayArchetypePanel"},
      {K::mtUseNode, "TUseNodeData", "FT", "NULL", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtArchetype, "TUseArchetypeData", "FT", "NULL", "TStringArchetypeData", "TStringArchetypePanel"},
      {K::mtAllowArchetype, "TAllowArchetypeData", "FT", "NULL", "TStringArchetypeData", "TAllowArchetypePanel"},
  };
  for (const Case& c : cases) {
    TDataElement* e = AddElement(Root(), "at0001", c.kind);
    TDomainDataType* d = e->GetDomainDataType();
    ASSERT_NE(d, nullptr) << ADLMatchTypeName(c.kind);
    const std::string name = ADLMatchTypeName(c.kind);
    EXPECT_EQ(d->ClassName(), c.className) << name;
    EXPECT_EQ(d->GetHL7Type(), c.hl7) << name;
    EXPECT_EQ(d->GetGELLOType(), c.gello) << name;
    EXPECT_EQ(d->GetDataClassName(), c.data) << name;
    EXPECT_EQ(d->GetPanelClassName(), c.panel) << name;
    EXPECT_EQ(d->GetArchetype(), archetype) << name;
  }
}

// Last means last in the set's own order, not in the order written: {MO, REAL} answers the type of
// MO although REAL is written after it. An empty set falls back to ST.
TEST_F(ArchetypeFixture, HL7TypeFollowsTheLastMemberOfTheSet) {
  struct Case {
    THL7Datatypes set;
    std::string hl7;
  };
  using D = THL7Datatype;
  for (const Case& c : std::vector<Case>{{{}, "ST"},
                                         {{D::PNAME, D::ONAME}, "XCN"},
                                         {{D::ED, D::URL}, "RP"},
                                         {{D::TEL, D::BL}, "XTN"},
                                         {{D::AD}, "XAD"},
                                         {{D::MO, D::REAL}, "MO"},
                                         {{D::DUR, D::ANY}, "ST"}}) {
    TStringData d(nullptr, nullptr);
    d.SetHL7Datatypes(c.set);
    EXPECT_EQ(d.GetHL7Type(), c.hl7) << HL7DatatypesToText(c.set);
  }
  // Quantity and date answer a fixed type, whatever set they are given; CE changes neither.
  TQuantityData q(nullptr, nullptr);
  q.SetHL7Datatypes({D::CE});
  EXPECT_EQ(q.GetHL7Type(), "NM") << "a quantity always answers NM";
  TDateData date(nullptr, nullptr);
  date.SetHL7Datatypes({D::CE});
  EXPECT_EQ(date.GetHL7Type(), "DT");
}

TEST(HL7Datatypes, TextForm) {
  // The set prints in its own member order, so URL and ED come out as "ED URL".
  EXPECT_EQ(HL7DatatypesToText({THL7Datatype::URL, THL7Datatype::ED}), "ED URL");
  // Names that are no member (an imported archetype's HL7 v2 types) are kept
  // as read and written after the members.
  const THL7Datatypes mixed = HL7DatatypesFromText("FT bogus ST");
  EXPECT_TRUE(mixed.Contains(THL7Datatype::ST) && mixed.Contains(THL7Datatype::FT));
  EXPECT_EQ(mixed.Others(), std::vector<std::string>{"bogus"});
  EXPECT_EQ(HL7DatatypesToText(mixed), "ST FT bogus");
  const THL7Datatypes v2 = HL7DatatypesFromText("NM SN");
  // A set that holds nothing but unknown names is still not empty and not equal to a default one.
  // Otherwise "NM SN" could pass for an unset value and be lost on saving.
  EXPECT_FALSE(v2.Empty());
  EXPECT_EQ(HL7DatatypesToText(v2), "NM SN");
  EXPECT_NE(v2, THL7Datatypes{});
  EXPECT_TRUE(HL7DatatypesFromText("").Empty());
  TAnyData any(nullptr, nullptr);
  // The set is published as text, so setting the property replaces it as a whole: ST and FT give
  // way to INT, and the HL7 type becomes NM.
  EXPECT_EQ(std::get<std::string>(GetPropValue(any, "HL7Datatypes")), "ST FT");
  SetPropValue(any, "HL7Datatypes", std::string("INT"));
  EXPECT_EQ(any.GetHL7Type(), "NM");
}

TEST(ValueConstraints, DefaultsAtCreation) {
  TMultimediaData media(nullptr, nullptr);
  EXPECT_EQ(media.GetMaxSizeKb(), 500);
  TIntegerRangeData range(nullptr, nullptr);
  EXPECT_EQ(range.GetRangeLow(), 0);
  // The largest signed 32-bit integer, so an untouched range runs from zero to the top of that
  // type.
  EXPECT_EQ(range.GetRangeHigh(), 2147483647);
  TNumericalComparatorData comparator(nullptr, nullptr);
  EXPECT_EQ(comparator.GetOperator(), ">");
  TAnyData any(nullptr, nullptr);
  EXPECT_EQ(any.GetMatchValue(), "*");
  TOrdinalDayData day(nullptr, nullptr);
  EXPECT_EQ(day.GetDayCount(), 7);
  EXPECT_EQ(day.GetMax(), 10);
  EXPECT_EQ(day.GetMin(), 0);
  TBooleanData b(nullptr, nullptr);
  EXPECT_EQ(b.GetInitialValue(), TOCLBool::oclUnknown);
  // An enum property shows the name of its member as text, not the number.
  EXPECT_EQ(PropValueToText(*PropertiesOf(b)->Find("NormalValue"), GetPropValue(b, "NormalValue")), "oclUnknown");
}

// The yes/no flag decides first and gives radio buttons whatever the other flag says. Without it,
// allowing unknown needs the archetype panel, and a plain true/false fits a check box.
TEST(ValueConstraints, BooleanPanels) {
  struct Case {
    bool yesNo, unknown;
    std::string panel;
  };
  for (const Case& c : std::vector<Case>{{true, true, "TBooleanRadioButtonPanel"},
                                         {true, false, "TBooleanRadioButtonPanel"},
                                         {false, true, "TBooleanArchetypePanel"},
                                         {false, false, "TBooleanCheckBoxArchetypePanel"}}) {
    TBooleanData b(nullptr, nullptr);
    b.SetUseYesNo(c.yesNo);
    b.SetAllowUnknown(c.unknown);
    EXPECT_EQ(b.GetPanelClassName(), c.panel);
  }
}

TEST(ValueConstraints, OrdinalPanels) {
  TOrdinalData o(nullptr, nullptr);
  // One item is enough to leave the string classes that an empty ordinal answers. The item is
  // filled in place through the returned reference.
  TOrdinalItem& item = o.GetOrdinalList()->Add();
  item.Code = "at0001";
  item.Value = 1;
  struct Case {
    TCodeDisplayStyle style;
    std::string panel;
  };
  for (const Case& c : std::vector<Case>{{TCodeDisplayStyle::dsList, "TCodedOrdinalArchetypePanel"},
                                         {TCodeDisplayStyle::dsRadio, "TCodedOrdinalRadioArchetypePanel"},
                                         {TCodeDisplayStyle::dsRadioHorizontal, "TCodedOrdinalRadioArchetypePanel"}}) {
    o.SetDisplayStyle(c.style);
    EXPECT_EQ(o.GetDataClassName(), "TCodedOrdinalArchetypeData");
    EXPECT_EQ(o.GetPanelClassName(), c.panel);
  }
  // A style without a panel of its own raises an assertion and does not fall back to a default
  // panel.
  o.SetDisplayStyle(static_cast<TCodeDisplayStyle>(7));
  EXPECT_THROW(o.GetPanelClassName(), EAssertionFailed);

  TOrdinalList copy;
  // The copy is changed on its own: a second item is added and swapped to the front, and the
  // constraint sees it only after SetOrdinalList.
  copy.Assign(*o.GetOrdinalList());
  copy.Add().Code = "at0002";
  copy.Exchange(0, 1);
  EXPECT_EQ(copy.GetItem(0).Code, "at0002");
  o.SetOrdinalList(copy);
  EXPECT_EQ(o.GetOrdinalList()->GetCount(), 2);
  copy.Clear();
  EXPECT_EQ(o.GetOrdinalList()->GetCount(), 2) << "assigning copies the items";
}

// Gives fixed answers and ignores the query text, so the case table alone decides whether a query
// counts as simple.
class TFakeTerminology : public TebInterfacedObject, public ITerminologyLink {
 public:
  TFakeTerminology(bool local, bool simple) : local_(local), simple_(simple) {}
  bool IsLocalSnomedAvailable() override { return local_; }
  bool IsSimpleQuery(const std::string&) override { return simple_; }

 private:
  bool local_, simple_;
};

TEST_F(ArchetypeFixture, ReferenceSectionClasses) {
  TDataElement* e = AddElement(Root(), "at0001", K::mtReferenceSection);
  // The static cast relies on mtReferenceSection creating a TReferenceSectionData, as the table in
  // EachKindNamesItsClassesAndTypes checks.
  auto* r = static_cast<TReferenceSectionData*>(e->GetDomainDataType());
  r->GetChoices().Add("at0001");
  r->GetChoices().Add("at0002");
  EXPECT_EQ(r->GetDataClassName(), "TReferenceSectionArchetypeData");
  EXPECT_EQ(r->GetPanelClassName(), "TReferenceSectionArchetypePanel");
  r->SetDisplayStyle(TCodeDisplayStyle::dsRadioHorizontal);
  EXPECT_EQ(r->GetPanelClassName(), "TReferenceSectionRadioArchetypePanel");

  // Changing from local "at" codes to an "ac" code moves the section to the SNOMED classes. The
  // horizontal radio style stays set but no longer affects the panel.
  r->GetChoices().Clear();
  r->GetChoices().Add("ac0001");
  struct Case {
    std::string query;
    bool local, simple;
    std::string panel;
  };
  // The query bound to ac0001 picks the panel. SMF- gives the fragment panel with or without local
  // SNOMED. SM- gives the SQLite panel if local, else the simple one. No binding gives SQLite if
  // local, else the general panel. Any other query here needs both local SNOMED and a simple query
  // for SQLite: "<< 123" gets it with both, and the general panel without local.
  const std::vector<Case> cases = {
      {"SMF-123", false, false, "TFragmentSnomedArchetypePanel"},
      {"SMF-123", true, false, "TFragmentSnomedArchetypePanel"},
      {"SM-123", true, false, "TSQLiteSnomedArchetypePanel"},
      {"SM-123", false, false, "TSimpleSnomedArchetypePanel"},
      {"", false, false, "TSnomedArchetypePanel"},
      {"", true, false, "TSQLiteSnomedArchetypePanel"},
      {"<< 123", true, true, "TSQLiteSnomedArchetypePanel"},
      {"<< 123 : 456 = 789", true, false, "TSnomedArchetypePanel"},
      {"<< 123", false, true, "TSnomedArchetypePanel"},
  };
  for (const Case& c : cases) {
    // Drops the binding of the case before; otherwise an empty query, which adds none, would still
    // find the old one.
    Constraints()->GetConstraintBindings().EmptyDataSet();
    if (!c.query.empty()) Constraints()->AddConstraintBinding("ac0001", "SNOMED-CT", c.query);
    SetTerminologyProvider([&c] { return Ref<ITerminologyLink>(new TFakeTerminology(c.local, c.simple)); });
    EXPECT_EQ(r->GetDataClassName(), "TSnomedArchetypeData") << c.query;
    EXPECT_EQ(r->GetPanelClassName(), c.panel) << c.query << " local " << c.local;
  }
  // Without a provider the link can still be asked and reports no local SNOMED. The reset also
  // drops the last lambda, which refers to an entry of the case table and must not outlive it.
  SetTerminologyProvider(nullptr);
  EXPECT_FALSE(GetTerminologyLink()->IsLocalSnomedAvailable());
}

// The indent counts tabs before the first line; nested lines add their own to it.
std::string ADLOf(TDomainDataType& d, int indent) {
  TStringBuffer buffer(256, 256);
  d.WriteADL(buffer, indent);
  return buffer.CopyText();
}

TEST_F(ArchetypeFixture, ConstraintsAsADL) {
  // Free text is written as the any-text constraint, which reads back.
  TStringData s(nullptr, nullptr);
  EXPECT_EQ(ADLOf(s, 2), "\t\tvalue matches {\r\n\t\t\tTEXT matches {*}\r\n\t\t}\r\n");
  TIntegerListData list(nullptr, nullptr);
  // An empty list has no ADL form: the any-text constraint, not the class name.
  EXPECT_EQ(ADLOf(list, 2), "\t\tvalue matches {\r\n\t\t\tTEXT matches {*}\r\n\t\t}\r\n");
  TIntegerRangeData range(nullptr, nullptr);
  range.SetRangeLow(-100);
  range.SetRangeHigh(1100);
  EXPECT_EQ(ADLOf(range, 1), "\tvalue matches {|-100..1100|}\r\n");
  TOrdinalData ordinal(nullptr, nullptr);
  // Each item leaves one field unset: the first has no value and is written as 0, the second has
  // no namespace and is written as local.
  TOrdinalItem& none = ordinal.GetOrdinalList()->Add();
  none.Code = "at0032";
  none.Namespace = "local";
  TOrdinalItem& some = ordinal.GetOrdinalList()->Add();
  some.Code = "at0033";
  some.Value = 2;
  EXPECT_EQ(ADLOf(ordinal, 1), "\tvalue matches {0|[local::at0032], 2|[local::at0033]}\r\n");
  // Only the low bound is set, so the high bound is the default maximum, written as a real with
  // ".0".
  TExtendedRangeData x(nullptr, nullptr);
  x.SetRangeLow(1.5);
  EXPECT_EQ(ADLOf(x, 1), "\tvalue matches {|1.5..2147483647.0|}\r\n");
  TAnyData any(nullptr, nullptr);
  EXPECT_EQ(ADLOf(any, 0), "value matches {\r\n\tTEXT matches {*}\r\n}\r\n");
  TBooleanData b(nullptr, nullptr);
  EXPECT_EQ(ADLOf(b, 1), "\tvalue matches {True, False}\r\n");

  TQuantityData q(nullptr, nullptr);
  q.SetPropertyType("pressure");
  // The three items show how a range text is read: "0-300" has two bounds, "5" alone is a lower
  // bound written as >=5, and an empty text becomes 0 up to the integer maximum. List keys count
  // from 1.
  q.AddQuantityItem("mm[Hg]", "0-300");
  q.AddQuantityItem("kPa", "5");
  q.AddQuantityItem("Pa", "");
  EXPECT_EQ(ADLOf(q, 0),
            "value matches {\r\n"
            "\tC_QUANTITY <\r\n"
            "\t\tproperty = <\"pressure\">\r\n"
            "\t\tlist = <\r\n"
            "\t\t\t[\"1\"] = <\r\n\t\t\t\tunits = <\"mm[Hg]\">\r\n\t\t\t\tmagnitude = <|0..300|>\r\n\t\t\t>\r\n"
            "\t\t\t[\"2\"] = <\r\n\t\t\t\tunits = <\"kPa\">\r\n\t\t\t\tmagnitude = <|>=5|>\r\n\t\t\t>\r\n"
            "\t\t\t[\"3\"] = <\r\n\t\t\t\tunits = <\"Pa\">\r\n\t\t\t\tmagnitude = <|0..2147483647|>\r\n\t\t\t>\r\n"
            "\t\t>\r\n"
            "\t>\r\n"
            "}\r\n");

  Terms()->AddTermDefinition("at0001", "en", "Left", "Left side");
  // This term has an empty description, so its ADL comment below falls back to the text "Right".
  Terms()->AddTermDefinition("at0002", "en", "Right", "");
  TDataElement* e = AddElement(Root(), "at0003", K::mtReferenceSection);
  auto* r = static_cast<TReferenceSectionData*>(e->GetDomainDataType());
  const std::string head = "value matches {\r\n\tCODED_TEXT matches {\r\n\t\tcode matches {\r\n\t\t\t[local::\r\n";
  const std::string tail = "\t\t}\r\n\t}\r\n}\r\n";
  // Without choices the bracket still closes, on a line of its own.
  EXPECT_EQ(ADLOf(*r, 0), head + "]\r\n" + tail);
  r->GetChoices().Add("at0001");
  r->GetChoices().Add("at0002");
  // The comma or closing bracket stands before the comment, because an ADL comment runs to the end
  // of the line and would swallow it.
  EXPECT_EQ(ADLOf(*r, 0), head + "\t\t\tat0001,   -- Left side\r\n\t\t\tat0002]   -- Right\r\n" + tail);
}

// Number lists and comparisons are written as the ADL constraints they are;
// what no ADL constraint holds is written as the any-text constraint (null
// below), which reads back, not as the class name, which does not.
TEST_F(ArchetypeFixture, NumberListsAndComparisonsAsADL) {
  // Builds the expected text: one line around the given constraint, or the any-text block when adl
  // is null.
  const auto written = [](int tabs, const char* adl) {
    const std::string t(static_cast<size_t>(tabs), '\t');
    return adl ? t + "value matches {" + adl + "}\r\n"
               : t + "value matches {\r\n" + t + "\tTEXT matches {*}\r\n" + t + "}\r\n";
  };
  struct List {
    std::vector<std::string> items;
    const char *integers, *reals;
  };
  // The same items go into an integer list and a real list. Empty items are skipped and reals gain
  // ".0". One item that does not fit turns the whole list into any-text: with "1.5" and "3" the
  // integer list does not write the 3 alone, while the real list writes both.
  const List lists[] = {
      {{"1", "", "2"}, "1, 2", "1.0, 2.0"},  // "1, 2" read from the XML holds an empty item
      {{"-3", "7"}, "-3, 7", "-3.0, 7.0"},
      {{"1.5", "3"}, nullptr, "1.5, 3.0"},
      {{"x"}, nullptr, nullptr},
  };
  for (const List& c : lists) {
    TIntegerListData integers(nullptr, nullptr);
    TExtendedListData reals(nullptr, nullptr);
    for (const std::string& item : c.items) {
      integers.GetIntegers().Add(item);
      reals.GetValues().Add(item);
    }
    EXPECT_EQ(ADLOf(integers, 1), written(1, c.integers)) << c.items[0];
    EXPECT_EQ(ADLOf(reals, 1), written(1, c.reals)) << c.items[0];
  }
  struct Comparison {
    const char* sign;
    double value;
    const char* adl;
  };
  // Spaces around the sign are dropped, so " < " with -1.5 gives |<-1.5|. A whole value is written
  // without decimals here, and "=" has no interval form and becomes any-text.
  const Comparison comparisons[] = {
      {">=", 5, "|>=5|"}, {" < ", -1.5, "|<-1.5|"}, {"<>", 0, "|<>0|"}, {"=", 2, nullptr},
  };
  for (const Comparison& c : comparisons) {
    TNumericalComparatorData d(nullptr, nullptr);
    d.SetOperator(c.sign);
    d.SetValue(c.value);
    EXPECT_EQ(ADLOf(d, 0), written(0, c.adl)) << c.sign;
  }
}

TEST(ValueConstraints, QuantityItemsAreTreeChildren) {
  TQuantityData q(nullptr, nullptr);
  EXPECT_TRUE(q.CanCreateChild() && q.CanDeleteChild() && q.CanMoveChild());
  EXPECT_FALSE(q.CanCutChild());
  auto* first = static_cast<TQuantityItem*>(q.CreateChild());
  first->SetUnits("kg");
  q.AddQuantityItem("g", "0-1000");
  ASSERT_EQ(q.GetChildCount(), 2);
  // Exchanging moves the items themselves, not their contents, so first now stands at index 1 and
  // keeps its address.
  q.ExchangeChildren(0, 1);
  EXPECT_EQ(q.GetQuantityItem(0)->GetUnits(), "g");
  // The display text is a fixed name and does not show the units "kg".
  EXPECT_EQ(q.GetChild(1)->GetDisplayText(), "QuantityItem");
  SetPropValue(*q.GetChild(1), "Range", std::string("1-2"));
  EXPECT_EQ(first->GetRange(), "1-2");
  // Deleting "g" at index 0 moves first back to the front; its pointer stays valid.
  q.DeleteChild(0);
  EXPECT_EQ(q.GetQuantityItem(0), first);
  EXPECT_THROW(q.GetChild(3), EHL7FailedMethod);
  q.ClearQuantityItems();
  EXPECT_EQ(q.GetChildCount(), 0);
}

TEST(ValueConstraints, ListPropertiesAreEditedAsLines) {
  TStringListData list(nullptr, nullptr);
  // Reading accepts CR LF and a bare LF in the same text. Writing joins the lines with CR LF and
  // adds none after the last.
  SetPropValue(list, "Choices", std::string("one\r\ntwo\nthree"));
  EXPECT_EQ(list.GetChoices().Count(), 3);
  EXPECT_EQ(std::get<std::string>(GetPropValue(list, "Choices")), "one\r\ntwo\r\nthree");
  TExtendedListData ext(nullptr, nullptr);
  EXPECT_EQ(PropertiesOf(ext)->Find("Values"), nullptr) << "its value list is not published";
}

}  // namespace
}  // namespace qv::test
