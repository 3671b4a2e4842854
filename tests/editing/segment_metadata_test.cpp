// The key table of the segment metadata, the type names and the list filter.
#include "editing/segment_metadata.h"

#include <gtest/gtest.h>

#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

// Gives the lookup a small key table of its own. A key is a type name and a path joined by a
// colon, and the number is what FindField answers. Reading and writing do nothing, as the tests
// need the lookup alone.
class TTestMetadata : public TSegmentMetadata {
 public:
  explicit TTestMetadata(THL7EditingModelBase* model) : TSegmentMetadata(model) {
    AddKey("dtHL7ST:Patients_Legal_Name.FamilyName", 0);
    AddKey("dtHL7XPN:Patients_Legal_Name", 1);
    AddKey("dtXPNList:Patient_Names", 4);  // ordinals may leave gaps
    AddKey("dtHL7XAD:Patient_Names", 5);
  }
  void GetFieldValue(const THL7DataTypes&, const std::string&, Ref<IInterface>&) override {}
  void SetFieldValue(const THL7DataTypes&, const std::string&, THL7Dependants&, const Ref<IInterface>&) override {}
};

TEST(SegmentMetadata, FindFieldByTypeThenSimpleText) {
  THL7EditingModelBase model;
  TTestMetadata m(&model);
  struct Case {
    THL7DataTypes types;
    const char* path;
    int32_t ordinal;
  } cases[] = {
      {HL7DataTypes({dtHL7XPN}), "Patients_Legal_Name", 1},
      {HL7DataTypes({dtHL7XPN}), "Patients_Legal_Name.FamilyName", 0},  // the simple text stands in
      {HL7DataTypes({dtHL7All}), "Patient_Names", 5},                   // dtHL7XAD comes before dtXPNList
      {HL7DataTypes({dtXPNList}), "Patient_Names", 4},
      {HL7DataTypes({dtXPNList, dtHL7XAD}), "Patient_Names", 5},
      {HL7DataTypes({dtHL7All}), "PATIENTS_legal_name", 1},  // any letter case
  };
  // The second case shows the fallback: no dtHL7XPN key has the path ending in FamilyName, so the
  // dtHL7ST key of that path answers 0. Where several types are allowed, the order of the
  // enumeration decides, not that of the keys: dtHL7XAD wins with 5 although dtXPNList was added
  // first.
  for (const Case& c : cases) EXPECT_EQ(m.FindField(c.types, c.path), c.ordinal) << c.path;
  try {
    // Patient_Names exists, but under neither dtHL7CE nor dtHL7ST, so the fallback fails too and
    // the assertion names the field.
    m.FindField(HL7DataTypes({dtHL7CE}), "Patient_Names");
    FAIL() << "no assertion for an unknown field";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid datatype for Field: Patient_Names"), std::string::npos);
  }
  EXPECT_THROW(TTestMetadata(nullptr), EAssertionFailed);
}

TEST(SegmentMetadata, TypeNamesFollowTheEnumeration) {
  std::string name = "kept";
  TSegmentMetadata::TypeName(dtHL7Null, name);
  EXPECT_EQ(name, "dtHL7Null");
  TSegmentMetadata::TypeName(dtHL7CX, name);
  EXPECT_EQ(name, "dtHL7CX");
  TSegmentMetadata::TypeName(dtHL7ListFilter, name);
  EXPECT_EQ(name, "dtHL7ListFilter");
  // The count is one past the last ordinal, so there is no name to give and the caller's text
  // stays.
  TSegmentMetadata::TypeName(kHL7DataTypeCount, name);
  EXPECT_EQ(name, "dtHL7ListFilter");  // unchanged for an ordinal beyond the types
  for (int i = 0; i < kHL7DataTypeCount; ++i) {
    THL7DataType back;
    // ASSERT and not EXPECT: back has no value until the name is found, so the test must stop
    // before it is compared.
    ASSERT_TRUE(HL7DataTypeOfName(HL7DataTypeName(i), back)) << i;
    EXPECT_EQ(back, i);
  }
  EXPECT_EQ(HL7SegmentTypeName(sPID), "sPID");
  EXPECT_EQ(HL7SegmentTypeName(sSCH), "sSCH");
}

TEST(SegmentMetadata, SexText) {
  struct Case {
    const char* code;
    const char* result;
  } cases[] = {{"boy", "male"}, {"M", "male"}, {"Woman", "female"}, {"f", "female"}, {"X", "kept"}, {"", "kept"}};
  for (const Case& c : cases) {
    std::string result = "kept";
    // The result stands between the text for male and the text for female. A code that is neither,
    // the empty one included, leaves it as it was.
    TSegmentMetadata::SexText(c.code, "male", result, "female");
    EXPECT_EQ(result, c.result) << c.code;
  }
}

// Puts the id, the authority and the facility into components 1, 4 and 6. An empty id leaves an
// identifier that names just an authority, which is the form a filter value has.
Ref<IHL7CX> CX(const std::string& id, const std::string& authority, const std::string& facility = "") {
  return CXFromText(id + "^^^" + authority + "^^" + facility);
}

TEST(ListFilter, KeysAndSubstitution) {
  auto filter = MakeRef<THL7ListFilter>();
  std::string key;
  filter->Setup("Internal_ID_List", dtHL7CX, key, "UserDefinedID");
  // The key is made of the list, the type with its value, and the label. [*] holds the place of a
  // value still to be chosen.
  EXPECT_EQ(key, "Internal_ID_List|dtHL7CX:[*]|UserDefinedID");
  EXPECT_EQ(filter->GetListType(), dtCXList);
  filter->SetDataType(dtHL7XPN);
  EXPECT_EQ(filter->GetListType(), dtHL7Null);

  std::string plain = "Internal_ID_List|UserDefinedID";
  // A key without a placeholder needs no value, so it comes back unchanged and still counts as
  // done.
  EXPECT_TRUE(filter->Substitute(plain, CX("1", "NTH&1.2&ISO")));
  EXPECT_EQ(plain, "Internal_ID_List|UserDefinedID");
  EXPECT_TRUE(filter->Substitute(key, CX("", "NTH&1.2&ISO")));
  // The filter's type was set to dtHL7XPN above, yet the key still says dtHL7CX: the substitution
  // exchanges the placeholder and leaves the rest of the text alone.
  EXPECT_EQ(key, "Internal_ID_List|dtHL7CX:^^^NTH&1.2&ISO|UserDefinedID");
}

TEST(ListFilter, ParseKeyReadsTheTypeAndValue) {
  THL7ListFilter filter;
  filter.ParseKey("sPID|dtHL7ListFilter|Internal_ID_List|dtHL7CX:^^^NTH&1.2&ISO|UserDefinedID");
  EXPECT_EQ(filter.GetDataType(), dtHL7CX);
  EXPECT_EQ(filter.GetFilterValue(), "^^^NTH&1.2&ISO");
  THL7ListFilter other;
  other.ParseKey("Internal_ID_List|dtHL7CX:^^^NTH|UserDefinedID");  // no marker: unchanged
  EXPECT_EQ(other.GetDataType(), dtHL7Null);
  EXPECT_EQ(other.GetFilterValue(), "");
  other.ParseKey("sPID|dtHL7ListFilter|");  // too short to hold a value
  other.ParseKey("sPID|dtHL7ListFilter|List|dtNoSuchType:v|Label");
  // An unknown type name gives dtHL7Null, but the value after the colon is still taken. It is just
  // "v" because the two keys before it added nothing.
  EXPECT_EQ(other.GetDataType(), dtHL7Null);
  EXPECT_EQ(other.GetFilterValue(), "v");
}

TEST(ListFilter, MatchCXAnswersTheFirstEntryOfTheAuthority) {
  Ref<IPID> pid = As<IPID>(THL7ComboBase::NewSegment("PID", {}));
  THL7ComboBase scratch;
  pid = As<IPID>(scratch.AddSegment("PID"));
  pid->SetInternal_ID(0, CX("111", "NTH&1.2&ISO"));
  // Two identifiers share one authority, so the first match, 111, can be told from a later one.
  pid->SetInternal_ID(1, CX("222", "NTH&1.2&ISO"));
  pid->SetInternal_ID(2, CX("333", "STH&1.3&ISO"));
  Ref<IHL7CXList> list = pid->GetInternal_ID_List();
  std::string result = "none";
  // The text has no id in its first component. Entries are compared by authority, and the id of
  // the entry found is the answer.
  THL7ListFilter::MatchCX("^^^NTH&1.2&ISO", list, result);
  EXPECT_EQ(result, "111");
  THL7ListFilter::MatchCX("^^^STH&1.3&ISO", list, result);
  EXPECT_EQ(result, "333");
  result = "none";
  THL7ListFilter::MatchCX("^^^NTH&1.2&ISO^^ELSEWHERE", list, result);  // the facility differs
  EXPECT_EQ(result, "none");

  // FindEntry acts only for a CX filter over a list.
  auto filter = MakeRef<THL7ListFilter>();
  const std::string field = "sPID|dtHL7ListFilter|Internal_ID_List|dtHL7CX:^^^STH&1.3&ISO|UserDefinedID";
  filter->FindEntry(nullptr, field, result);
  EXPECT_EQ(result, "none");
  // Each reading of a key adds its value to the filter's: a fresh filter.
  MakeRef<THL7ListFilter>()->FindEntry(list, field, result);
  EXPECT_EQ(result, "333");
  auto xpn = MakeRef<THL7ListFilter>();
  result = "none";
  // The type in the key is not dtHL7CX, so the list is not searched and the result stays.
  xpn->FindEntry(list, "sPID|dtHL7ListFilter|Internal_ID_List|dtHL7XPN:x|Label", result);
  EXPECT_EQ(result, "none");
}

TEST(ListFilter, PromptFilterAsksForTheIdentifier) {
  const std::string field = "sPID|dtHL7ListFilter|Internal_ID_List|dtHL7CX:[*]|UserDefinedID";
  // Nobody to ask yet: no value, text unchanged.
  std::string text = field;
  EXPECT_FALSE(MakeRef<THL7ListFilter>()->PromptFilter(text));
  EXPECT_EQ(text, field);
  std::string caption;
  // The prompt is shared by the program and this one refers to a local variable, so it has to be
  // removed before the test returns.
  SetHL7IdentifierPrompt([&](const std::string& c, Ref<IHL7CX>& cx) {
    caption = c;
    cx = CX("", "NTH&1.2&ISO");
    return true;
  });
  EXPECT_TRUE(MakeRef<THL7ListFilter>()->PromptFilter(text));
  EXPECT_EQ(caption, "Identifier");
  // The identifier chosen has no id, so the placeholder gives way to its authority alone and the
  // key is ready for FindEntry.
  EXPECT_EQ(text, "sPID|dtHL7ListFilter|Internal_ID_List|dtHL7CX:^^^NTH&1.2&ISO|UserDefinedID");
  // The user cancels.
  SetHL7IdentifierPrompt([](const std::string&, Ref<IHL7CX>&) { return false; });
  text = field;
  // A cancelled prompt answers false like a missing one, and the placeholder stays, so the key can
  // be asked for again.
  EXPECT_FALSE(MakeRef<THL7ListFilter>()->PromptFilter(text));
  EXPECT_EQ(text, field);
  SetHL7IdentifierPrompt(nullptr);
}

}  // namespace
}  // namespace qv
