// Concept searches and attribute questions: their text forms and keys, and
// their trip into a QRD and back.
#include "terminology/sm_queries.h"

#include <gtest/gtest.h>

#include "hl7/hl7_combo_base.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"

namespace qv {
namespace {

class SnomedQuery : public ::testing::Test {
 protected:
  // A QRD of its own, alone in its message.
  Ref<IQRD> NewQRD() { return As<IQRD>(written_.AddSegment("QRD")); }
  // A QRD read back from its text.
  Ref<IQRD> Parse(const std::string& qrd) {
    request_.SetMessageText("MSH|^~\\&|A|B|||20240101||MFQ^M03|Q1|P|2.3.1\r" + qrd + "\r");
    return As<IQRD>(request_.GetHL7Decoder().GetSegment(1));
  }
  std::string Text(const Ref<IQRD>&) { return written_.GetHL7Message().GetSegmentText(0); }
  THL7ComboBase request_, written_;
};

TEST_F(SnomedQuery, ANewQuery) {
  Ref<TsmQuery> q = MakeRef<TsmQuery>();
  EXPECT_TRUE(q->IsRestricted());  // outdated concepts are not wanted
  EXPECT_TRUE(q->NoParentOfNoQualifiers());
  EXPECT_FALSE(q->HasChildOfOrQualifiers());
  EXPECT_EQ(q->GetMaxResults(), 500);
  EXPECT_TRUE(q->GetWantPrimitive());
  EXPECT_EQ(q->GetKind(), "CONCEPT_SEARCH");
  EXPECT_EQ(q->AsText(), "::::FALSE:-1:0:CONCEPT_SEARCH");
  q->SetWantOutdated(true);
  EXPECT_FALSE(q->IsRestricted());
  q->SetRootConcept("404684003");
  EXPECT_TRUE(q->IsRestricted());
}

TEST_F(SnomedQuery, WrittenIntoAQRD) {
  Ref<TsmQuery> q = MakeRef<TsmQuery>();
  q->SetSearchText("Heart ATTACK");
  q->SetRootConcept("404684003");
  q->AddQualifier(false, "363698007", "123037004");
  q->AddQualifier(true, "116676008", "55641003");
  q->AddChildOf("64572001", false);
  q->AddParentOf("138875005", true);
  q->SetMaxResults(20);
  q->SetStructured(true);
  Ref<IQRD> qrd = NewQRD();
  q->WriteToQRD(qrd);
  EXPECT_EQ(qrd->GetWhat_Subject_Filter(0)->GetIdentifier(), "heart attack");
  ASSERT_EQ(qrd->GetWhat_Data_Code_Value_QualCount(), 4);
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(0), "WANT_PRIMITIVE=True");
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(1), "WANT_OUTDATED=False");
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(2), "363698007=123037004:1");
  EXPECT_EQ(qrd->GetWhat_Data_Code_Value_Qual(3), "116676008=55641003:0");
  EXPECT_EQ(Text(qrd),
            "QRD||||CONCEPT_SEARCH|||20||heart attack|404684003^ROOT~64572001^FALSE^CHILDOF~138875005^TRUE^PARENTOF|"
            "WANT_PRIMITIVE=True~WANT_OUTDATED=False~363698007=123037004:1~116676008=55641003:0|R");
  // The text form keeps the words as given.
  EXPECT_EQ(q->AsText(), "Heart ATTACK:64572001-False:404684003:363698007=123037004,116676008=55641003:FALSE:-1:-1:CONCEPT_SEARCH");

  // Read back: the flags' texts are no Booleans, so the defaults stand; the
  // qualifiers keep their marks and every QRD-11 text is a raw parameter.
  Ref<TsmQuery> back = MakeRef<TsmQuery>(qrd);
  EXPECT_EQ(back->GetSearchText(), "heart attack");
  EXPECT_EQ(back->GetRootConcept(), "404684003");
  EXPECT_TRUE(back->GetWantPrimitive());
  EXPECT_FALSE(back->GetWantOutdated());
  EXPECT_EQ(back->GetMaxResults(), 20);
  EXPECT_TRUE(back->GetStructured());
  ASSERT_EQ(back->QualifierCount(), 2);
  EXPECT_EQ(back->QualifierItem(0)->Name(), "363698007");
  EXPECT_EQ(back->QualifierItem(0)->Value(), "123037004");
  EXPECT_FALSE(back->QualifierItem(0)->Include());
  EXPECT_TRUE(back->QualifierItem(1)->Include());
  ASSERT_EQ(back->ChildOfCount(), 1);
  EXPECT_EQ(back->ChildOfItem(0)->AsText(), "64572001-False");
  ASSERT_EQ(back->ParentOfCount(), 1);
  EXPECT_EQ(back->ParentOfItem(0)->Concept(), "138875005");
  EXPECT_TRUE(back->ParentOfItem(0)->Negated());
  EXPECT_EQ(back->GetRawParameters().size(), 4u);
  EXPECT_EQ(back->GetKind(), "CONCEPT_SEARCH");
  EXPECT_THROW(back->QualifierItem(2), std::out_of_range);
}

TEST_F(SnomedQuery, RawParametersAreAllThatIsWritten) {
  Ref<TsmQuery> q = MakeRef<TsmQuery>(Parse("QRD||||SOMETHING|||7||Words|1^ROOT||T"));
  q->GetRawParameters() = {"A=1", "B"};
  Ref<IQRD> qrd = NewQRD();
  q->WriteToQRD(qrd);
  EXPECT_EQ(Text(qrd), "QRD||||CONCEPT_SEARCH|||||words||A=1~B");
}

TEST_F(SnomedQuery, ReadingAQRD) {
  struct Case {
    const char* qrd;
    const char* text;
    int qualifiers, maxResults;
  };
  const Case cases[] = {
      {"QRD||||CONCEPT_BY_ID|||||22298006^^SNOMEDCT", "22298006::::FALSE:-1:0:CONCEPT_BY_ID", 0, 500},
      // Two QRD-11 texts give no qualifier; the flags read as Booleans.
      {"QRD||||CONCEPT_SEARCH|||x||a||0~1|T", "a:::0,1:TRUE:0:0:CONCEPT_SEARCH", 0, 500},
      {"QRD||||CONCEPT_SEARCH|||30||a||False~TRUE~1=2~3=4:0~5=6:x|R", "a:::1=2,3=4,5=6False,TRUE,1=2,3=4:0,5=6:x:TRUE:0:-1:CONCEPT_SEARCH", 3, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qrd);
    Ref<TsmQuery> q = MakeRef<TsmQuery>(Parse(c.qrd));
    EXPECT_EQ(q->AsText(), c.text);
    EXPECT_EQ(q->QualifierCount(), c.qualifiers);
    EXPECT_EQ(q->GetMaxResults(), c.maxResults);
  }
  Ref<TsmQuery> q = MakeRef<TsmQuery>(Parse(cases[2].qrd));
  EXPECT_FALSE(q->QualifierItem(0)->Include());  // no mark: excluded
  EXPECT_TRUE(q->QualifierItem(1)->Include());
  EXPECT_FALSE(q->QualifierItem(2)->Include());  // not a number: excluded
}

TEST_F(SnomedQuery, Keys) {
  // A question by identifier keeps the key of its text form.
  Ref<TsmQuery> byId = MakeRef<TsmQuery>(Parse("QRD||||CONCEPT_BY_ID|||||22298006^^SNOMEDCT"));
  EXPECT_EQ(byId->Key(), MD5Hex("22298006::::FALSE:-1:0:CONCEPT_BY_ID"));
  EXPECT_EQ(byId->Key().size(), 32u);
  EXPECT_EQ(MakeRef<TsmQuery>(Parse("QRD||||CONCEPT_BY_ID|||||22298006^^CTV3_ID"))->Key(), byId->Key());

  auto search = [] {
    Ref<TsmQuery> q = MakeRef<TsmQuery>();
    q->SetSearchText("heart");
    q->AddChildOf("404684003", false);
    return q;
  };
  Ref<TsmQuery> plain = search();
  EXPECT_EQ(plain->Key(), MD5Hex(plain->AsText()));
  // The text form leaves "parent of" and the limit out; the key does not,
  // so such searches never share an answer.
  Ref<TsmQuery> fewer = search(), above = search();
  fewer->SetMaxResults(20);
  above->AddParentOf("22298006", false);
  EXPECT_EQ(fewer->AsText(), plain->AsText());
  EXPECT_EQ(above->AsText(), plain->AsText());
  EXPECT_NE(fewer->Key(), plain->Key());
  EXPECT_NE(above->Key(), plain->Key());
  EXPECT_NE(above->Key(), fewer->Key());
  EXPECT_EQ(above->Key(), MD5Hex(plain->AsText() + "|22298006-False"));
  EXPECT_EQ(fewer->Key(), MD5Hex(plain->AsText() + "|20"));
}

TEST_F(SnomedQuery, Clones) {
  Ref<TsmQuery> q = MakeRef<TsmQuery>();
  q->SetSearchText("Heart");
  q->SetMaxResults(3);
  q->AddChildOf("404684003", true);
  q->AddParentOf("138875005", false);
  q->AddQualifier(false, "363698007", "80891009");
  q->SetWantPrimitive(false);
  Ref<ISMQuery> copy = q->Clone();
  EXPECT_EQ(copy->Key(), q->Key());
  EXPECT_EQ(copy->AsText(), q->AsText());
  EXPECT_EQ(copy->GetMaxResults(), 3);
  EXPECT_EQ(copy->ParentOfCount(), 1);
  // A query read from a QRD has raw parameters and a kind of its own: no clone.
  Ref<TsmQuery> read = MakeRef<TsmQuery>(Parse("QRD||||CONCEPT_BY_ID|||||1||A"));
  EXPECT_THROW(read->Clone(), EAssertionFailed);
}

TEST_F(SnomedQuery, AttributeQuestions) {
  Ref<TsmAttributeQuery> a = MakeRef<TsmAttributeQuery>();
  a->SetConcept("22298006");
  a->SetAttributes({"363698007", "116676008"});
  a->SetDefining(true);
  a->SetRecursive(true);
  EXPECT_EQ(a->AsText(), "ATTRIB:22298006:363698007\r\n116676008\r\n:True:True");
  EXPECT_EQ(a->Key(), MD5Hex(a->AsText()));
  Ref<IQRD> qrd = NewQRD();
  a->WriteToQRD(qrd);
  // "DEFINING" comes first, the attributes after it.
  EXPECT_EQ(Text(qrd), "QRD||||FIND_ATTRIBUTES|||||22298006||DEFINING~363698007~116676008|RECURSIVE");
  Ref<TsmAttributeQuery> back = MakeRef<TsmAttributeQuery>(qrd);
  EXPECT_TRUE(back->Defining());
  EXPECT_TRUE(back->Recursive());
  EXPECT_EQ(back->Attributes(), (std::vector<std::string>{"363698007", "116676008"}));
  EXPECT_EQ(back->Key(), a->Key());

  Ref<TsmAttributeQuery> plain = MakeRef<TsmAttributeQuery>(Parse("QRD||||FIND_ATTRIBUTES|||||1||363698007|T"));
  EXPECT_FALSE(plain->Defining());
  EXPECT_FALSE(plain->Recursive());
  EXPECT_EQ(plain->Attributes(), std::vector<std::string>{"363698007"});
}

}  // namespace
}  // namespace qv
