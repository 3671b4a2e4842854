// The address fixer over the postcode service, whose remote calls the test
// answers from hand-made rows.
#include "editing/ui/xad_fixer.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/post_code.h"

namespace qv {
namespace {

// Runs TebXADFixer against a TebPostCode service whose remote procedure calls are answered by a
// lambda in the fixture. The first test fills in part of an address, calls Fix and compares the
// whole result as one string; the second checks which fields make an address count as not blank.
class XADFixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sydney 2000 NSW and Hobart 7000 TAS; any other place is unknown.
    SetRemoteProcedureCall([this](const TRemoteProcedureCall& c) -> TRemoteRows {
      std::map<std::string, std::string> p(c.Parameters.begin(), c.Parameters.end());
      calls.push_back(c.Procedure);
      if (c.Procedure == "GetPostCode") {
        // The lookup matches upper case only, so "sydney" finds 2000 only if the city is
        // upper-cased before the call.
        if (p["City"] == "SYDNEY") return {{"2000"}};
        if (p["City"] == "HOBART") return {{"7000"}};
        return {};
      }
      if (c.Procedure == "GetLocation") {
        // The second column packs several cities into one value, separated by CR LF.
        if (p["Postal_Code"] == "2000") return {{"NSW", "SYDNEY\r\nHAYMARKET"}};
        if (p["Postal_Code"] == "7000") return {{"TAS", "HOBART"}};
        return {};
      }
      return {};
    });
  }
  // The installed lambda captures this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { SetRemoteProcedureCall({}); }
  static std::string Text(TebXADFixer& a) {
    return a.GetStreetAddress() + "|" + a.GetCity() + "|" + a.GetState() + "|" + a.GetPostCode() + "|" +
           a.GetAddressType();
  }
  std::vector<std::string> calls;
};

TEST_F(XADFixer, CompletesWhatIsMissingFromTheService) {
  struct Case {
    const char *street, *city, *state, *postcode, *fixed;
  } cases[] = {
      {"12 high road.", "sydney", "", "", "12 High Road|SYDNEY|NSW|2000|C"},  // a city alone
      {"", "", "", "7000", "|HOBART|TAS|7000|C"},                        // a postcode alone
      {"", "", "vic", "9999", "||VIC|9999|C"},                          // unknown: the typed state stays
      {"", "Nowhere", "", "", "|NOWHERE|||C"},
  };
  Ref<IPostCode> service = MakeRef<TebPostCode>();
  for (const Case& c : cases) {
    TebXADFixer a;
    a.SetStreetAddress(c.street);
    a.SetCity(c.city);
    a.SetState(c.state);
    a.SetPostCode(c.postcode);
    // Traced for "sydney": GetPostCode gives 2000 and GetLocation then gives NSW. In the "9999"
    // row GetLocation returns no rows, so "vic" is only upper-cased. An address type left empty
    // comes out as "C".
    a.Fix(service);
    EXPECT_EQ(Text(a), c.fixed);
  }
}

TEST_F(XADFixer, OnlyAnOtherDesignationIsBlank) {
  TebXADFixer a;
  a.SetOtherDesignation("Care of the ward clerk");
  // A country does not make the address count as filled in, whereas the postcode set below does.
  a.SetCountry("AUS");
  EXPECT_TRUE(a.IsBlank());
  a.SetPostCode("2000");
  EXPECT_FALSE(a.IsBlank());
}

}  // namespace
}  // namespace qv
