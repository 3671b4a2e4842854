// Provider numbers, provider names and provider identities brought into the
// canonical form; the fixer is the one the security library forwards to.
#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "directory/provider_fix.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "security/hl7_security.h"

namespace qv {
namespace {

// Feeds raw provider numbers, names and identities to FixProviderNumber, FixXCN and FixXPN and
// compares the outcome field by field. The number cases come first because the type and authority
// FixXCN chooses depend on whether the number is valid. Direct FixXCN calls pass false last, so
// their results come from the given fields alone, without the staff cache. The final test reaches
// the same fixing through THL7Security, using the framework its fixture supplies.
TEST(FixProviderNumber, TrimsUpperCasesAndPadsValidNumbers) {
  struct Case {
    const char* text;
    bool valid;
    const char* fixed;
  };
  // Trace of the first case: " 423451x " becomes 423451X, seven characters, and one leading zero
  // makes 0423451X. Invalid texts have two outcomes: blanks and 99999999 turn into 0000000Y, while
  // 423451Y keeps its own text.
  const Case cases[] = {
      {" 423451x ", true, "0423451X"},   // passes the check: padded
      {" 423451y ", false, "423451Y"},   // fails it: trimmed and upper-cased only
      {"\t0423451X\r", true, "0423451X"},
      {"", false, "0000000Y"},
      {"   ", false, "0000000Y"},
      {"99999999", false, "0000000Y"},
      {"0000000Y", false, "0000000Y"},
      {"000000y", false, "0000000Y"},    // pads to the unknown number
      {"ab1234567890", false, "AB1234567890"},  // longer texts stay as they are
  };
  for (const Case& c : cases) {
    // Both outputs start out wrong, so a fixer that leaves either one unset fails the case.
    bool valid = !c.valid;
    std::string fixed = "stale";
    FixProviderNumber(c.text, valid, fixed);
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_EQ(fixed, c.fixed) << c.text;
  }
}

Ref<IHL7XCN> Provider(const std::string& id, const std::string& family, const std::string& given = "",
                      const std::string& type = "") {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(id);
  xcn->SetFamilyName(family);
  xcn->SetGivenName(given);
  xcn->SetIdentifierTypeCode(type);
  return xcn;
}

TEST(FixXCN, ProviderNumberGetsTheMedicareAuthority) {
  Ref<IHL7XCN> xcn = Provider(" 423451x ", "o'neil2", "mary-jane", "");
  // Filled beforehand so that the empty check digit and universal ID expected below prove they
  // were cleared.
  xcn->SetIdentifierCheckDigit("7");
  xcn->SetPrefix("dr.");
  xcn->SetDegree("mbbs");
  xcn->GetAssigningAuthority()->SetUniversalID("1.2.3");
  FixXCN(xcn, "L", false);
  EXPECT_EQ(xcn->GetIDNumber(), "0423451X");
  EXPECT_EQ(xcn->GetIdentifierTypeCode(), "UPIN");
  EXPECT_EQ(xcn->GetIdentifierCheckDigit(), "");
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetNameSpaceID(), "AUSHICPR");
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetUniversalID(), "");
  // The apostrophe and the digit go, but the hyphen of the given name stays.
  EXPECT_EQ(xcn->GetFamilyName(), "ONEIL");
  EXPECT_EQ(xcn->GetGivenName(), "MARY-JANE");
  EXPECT_EQ(xcn->GetPrefix(), "DR");
  EXPECT_EQ(xcn->GetDegree(), "MBBS");
  EXPECT_EQ(xcn->GetNameTypeCode(), "L");
}

TEST(FixXCN, WithoutAProviderNumberTheTypeIsLocal) {
  Ref<IHL7XCN> alone = Provider("", "O'Brien-Smith");
  FixXCN(alone, "L", false);
  EXPECT_EQ(alone->GetIDNumber(), "0000000Y");
  EXPECT_EQ(alone->GetIdentifierTypeCode(), "L");
  EXPECT_EQ(alone->GetFamilyName(), "OBRIEN-SMITH");

  // The type claims a provider number, but 12345 is not a valid one: the number stays and the type
  // falls back to L.
  Ref<IHL7XCN> upin = Provider("12345", "Smith", "", "upin");
  FixXCN(upin, "A", false);
  EXPECT_EQ(upin->GetIDNumber(), "12345");
  EXPECT_EQ(upin->GetIdentifierTypeCode(), "L");
  EXPECT_EQ(upin->GetNameTypeCode(), "A");
  upin->GetAssigningAuthority()->SetNameSpaceID("KEEP");
  // An invalid number alone does not cost a record its type: MC and its authority survive, where
  // upin did not.
  Ref<IHL7XCN> mc = Provider("12345", "Smith", "", "MC");
  mc->GetAssigningAuthority()->SetNameSpaceID("KEEP");
  FixXCN(mc, "L", false);
  EXPECT_EQ(mc->GetIdentifierTypeCode(), "MC");
  EXPECT_EQ(mc->GetAssigningAuthority()->GetNameSpaceID(), "KEEP");

  // Nothing to go by: nothing changes.
  Ref<IHL7XCN> empty = Provider("", "");
  // Shows that the fixer stopped early; had it gone on, "dr." would have become "DR".
  empty->SetPrefix("dr.");
  FixXCN(empty, "L", false);
  EXPECT_EQ(empty->GetIDNumber(), "");
  EXPECT_EQ(empty->GetPrefix(), "dr.");
  EXPECT_EQ(empty->GetNameTypeCode(), "");
}

TEST(FixXPN, NamesAreTidied) {
  Ref<IHL7XPN> name = MakeRef<TDefaultXPN>();
  name->SetFamilyName(" O'Brien-Smith ");
  name->SetGivenName("mary-jane");
  FixXPN(name, "L");
  EXPECT_EQ(name->GetFamilyName(), "OBRIEN-SMITH");
  // A person's given name ends in mixed case, where FixXCN gives MARY-JANE for the same input.
  EXPECT_EQ(name->GetGivenName(), "Mary-Jane");
  EXPECT_EQ(name->GetNameTypeCode(), "L");
}

class DirectorySecurityTest : public test::ConfigTest {};

TEST_F(DirectorySecurityTest, NewIdentitiesAreFixed) {
  THL7Security s(framework_);
  // The token holds a short lower-case number and name; the identity must come out fixed without
  // the test calling FixXCN.
  s.LoadFromToken("423451x=smith^john^5");
  ASSERT_EQ(s.IdentityCount(), 1);
  Ref<IHL7XCN> xcn = s.GetIdentity(0);
  EXPECT_EQ(xcn->GetIDNumber(), "0423451X");
  EXPECT_EQ(xcn->GetIdentifierTypeCode(), "UPIN");
  EXPECT_EQ(xcn->GetFamilyName(), "SMITH");
}

}  // namespace
}  // namespace qv
