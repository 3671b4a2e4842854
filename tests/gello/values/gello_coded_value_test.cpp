// Coded values over an HL7 coded element.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "gello/values/gello_types.h"
#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_structured_numeric.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

// SetUp runs before each test of the fixture, so RegisterGelloTypes has to bear repeated calls in
// one process.
class GelloCodedValue : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  // The first three arguments are the primary identifier, text and coding system, and the last
  // three are the alternate ones in the same order.
  static Ref<IHL7CE> CE(std::string id, std::string text, std::string sys, std::string altId = {},
                        std::string altText = {}, std::string altSys = {}) {
    return Ref<IHL7CE>(new TDefaultCE(id, text, sys, altId, altText, altSys));
  }
  static Ref<IOCLCodedValue> V(const Ref<IHL7CE>& ce) { return Ref<IOCLCodedValue>(new TOCLCodedvalue(ce)); }
  static Ref<IOCLCodedValue> C(const std::string& code, const std::string& system) {
    return Ref<IOCLCodedValue>(new TOCLConcept(code, "", system));
  }
  static bool Yes(const Ref<IOCLBoolean>& b) { return b->GetValue() == TOCLBool::oclTrue; }
};

TEST_F(GelloCodedValue, PrimaryAndAlternateComponents) {
  // With no primary identifier the value reads the alternate code X1 and its system LOCAL. The
  // alternate text is empty, so GetConceptName falls back to the primary "Xylose", while
  // GetConceptNameText answers the empty text.
  Ref<IOCLCodedValue> alt = V(CE("", "Xylose", "", "X1", "", "LOCAL"));
  EXPECT_EQ(alt->GetCode()->GetValue(), "X1");
  EXPECT_EQ(alt->GetCodeSystem()->GetValue(), "LOCAL");
  EXPECT_EQ(alt->GetConceptName()->GetValue(), "Xylose");
  EXPECT_EQ(alt->GetConceptNameText(), "");
  // When both identifiers are empty the value stays with the primary side: the system is LN and
  // not LOCAL.
  Ref<IOCLCodedValue> none = V(CE("", "Xylose", "LN", "", "", "LOCAL"));
  EXPECT_EQ(none->GetCode()->GetValue(), "");
  EXPECT_EQ(none->GetCodeSystem()->GetValue(), "LN");
  EXPECT_EQ(none->GetConceptName()->GetValue(), "Xylose");
  // All six components are written, so a CE with only an identifier still gets five separators.
  EXPECT_EQ(V(CE("A", "", ""))->AsString(), "A^^^^^");
  EXPECT_EQ(alt->GetTypeName(), "CodedValue");
  EXPECT_EQ(alt->GetGelloType(), GelloCodedValueType);
}

TEST_F(GelloCodedValue, WritesReachTheMessageCE) {
  Ref<IHL7CE> ce = CE("", "Xylose", "", "X1", "", "LOCAL");
  Ref<IOCLCodedValue> v = V(ce);
  // The setters write the primary components, even though this value reads its code from the
  // alternate ones. After SetCode("P1") the message holds P1 and GetCode still answers X1.
  v->SetCode("P1");
  v->SetCodeSystem("LN");
  v->SetConceptName("Sugar");
  EXPECT_EQ(ce->GetIdentifier(), "P1");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "LN");
  EXPECT_EQ(ce->GetText(), "Sugar");
  // Which components the value reads is decided once, at construction.
  EXPECT_EQ(v->GetCode()->GetValue(), "X1");
}

TEST_F(GelloCodedValue, ConceptEqualsIgnoresCaseAndSeesAlternates) {
  Ref<IOCLCodedValue> sodium = V(CE("123", "Sodium", "LN"));
  EXPECT_TRUE(Yes(sodium->ConceptEquals(C("123", "ln"))));
  EXPECT_FALSE(Yes(sodium->ConceptEquals(C("123", "SNOMED-CT"))));
  // A plain concept asks the coded value through the comparison interface.
  Ref<IOCLCodedValue> k1 = V(CE("K0", "", "X", "K1", "", "L"));
  EXPECT_TRUE(Yes(C("K1", "L")->ConceptEquals(k1)));
  EXPECT_TRUE(Yes(k1->Implies(C("K1", "L"))));
  EXPECT_FALSE(Yes(k1->Implies(C("K2", "L"))));
}

// The system name must be exactly "ORDINAL": the lower-case spelling gives 0, unlike
// ConceptEquals, which ignores case. An identifier that is not wholly a number, such as "2x",
// gives 0 as well. The alternate identifier counts when its system is the ordinal one and the
// primary's is not, so A in L with 7 in ORDINAL gives 7.
TEST_F(GelloCodedValue, Ordinals) {
  struct Case {
    Ref<IHL7CE> ce;
    const char* ordinal;
  } cases[] = {
      {CE("2x", "", "ORDINAL"), "0"},
      {CE("4", "", "ordinal"), "0"},
      {CE("4", "", "ORDINAL"), "4"},
      {CE("3", "", "ORDINAL", "9", "", "LOCAL"), "3"},
      {CE("A", "", "L", "7", "", "ORDINAL"), "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(V(c.ce)->AsOrdinal()->AsString(), c.ordinal) << c.ce->GetIdentifier();
}

TEST_F(GelloCodedValue, WithoutACE) {
  // Built from plain texts, the value has no CE behind it. Its text form is then "null" and its
  // ordinal 0, but code, system and comparison still work from the constructor's arguments.
  Ref<IOCLCodedValue> v(new TOCLCodedvalue("STRUCTURAL", "", "L"));
  EXPECT_EQ(v->AsString(), "null");
  EXPECT_EQ(v->AsOrdinal()->AsString(), "0");
  EXPECT_EQ(v->GetCode()->GetValue(), "STRUCTURAL");
  EXPECT_EQ(v->GetCodeSystemText(), "L");
  EXPECT_TRUE(Yes(v->ConceptEquals(C("STRUCTURAL", "L"))));
}

TEST_F(GelloCodedValue, NameDispatch) {
  Ref<IOCLCodedValue> v = V(CE("123", "Sodium", "LN"));
  Ref<IGelloList> none = Ref<IGelloList>(new TGelloList());
  // Method names are matched without regard to case, and the error for an unknown one quotes it in
  // upper case: "frob" comes back as "FROB".
  EXPECT_EQ(v->InvokeMethod("get_code", none)->AsString(), "123");
  EXPECT_EQ(v->InvokeMethod("Get_Code_System", none)->AsString(), "LN");
  EXPECT_EQ(v->InvokeMethod("GET_NAME", none)->AsString(), "Sodium");
  try {
    v->InvokeMethod("frob", none);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unknown Method \"FROB\" or Invalid parameter list");
  }
}

TEST_F(GelloCodedValue, FromCE) {
  Ref<IOCLCodedValue> v = CodedValueFromCE(CE("123", "Sodium", "Snomed-CT"));
  EXPECT_EQ(v->GetCodeText(), "123");
  EXPECT_EQ(v->AsString(), "123^Sodium^Snomed-CT^^^");
}

TEST(GelloStructuredNumeric, DeclaredAndEmpty) {
  // This test does not use the fixture, so it has to register the types itself before it asks the
  // registry for one.
  RegisterGelloTypes();
  Ref<IGelloType> t = GetGelloRegistry()->FindType("StructuredNumeric");
  ASSERT_TRUE(t);
  Ref<IOCLAny> v(new TOCLStructuredNumeric());
  // It calls itself a Real.
  EXPECT_EQ(v->GetTypeName(), "Real");
  Ref<IGelloList> none(new TGelloList());
  // These four names are known to the value, yet each raises because there is nothing to answer.
  // ADD_FAILURE lets the loop go on to the remaining names after a miss.
  for (const char* name : {"get_comparator", "GET_NUM1", "get_num2", "get_seperator"}) {
    try {
      v->InvokeMethod(name, none);
      ADD_FAILURE() << name;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "StructuredNumeric holds no value");
    }
  }
  EXPECT_THROW(v->InvokeMethod("get_other", none), std::runtime_error);
}

}  // namespace
}  // namespace qv
