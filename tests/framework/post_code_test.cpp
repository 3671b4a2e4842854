/*
 * Drives the post code lookups against a canned remote procedure handler, so that both the calls
 * sent and the decoding of the answer can be checked without a server. A test installs rows
 * through Answer, fetches the service by name from the registrar, runs lookups and then reads the
 * recorded calls in order. The handler is set through a free function, not on the service, so the
 * fixture has to clear it after each test.
 */
#include "framework/post_code.h"

#include <gtest/gtest.h>

#include "framework/registrar.h"

namespace qv {
namespace {

class PostCodeTest : public ::testing::Test {
 protected:
  // The handler installed by Answer captures this, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override { SetRemoteProcedureCall({}); }
  // Answers every call with the rows and remembers it.
  void Answer(TRemoteRows rows) {
    SetRemoteProcedureCall([this, rows](const TRemoteProcedureCall& c) {
      calls.push_back(c);
      return rows;
    });
  }
  Ref<IPostCode> Service() { return As<IPostCode>(Registrar().GetRegisteredObject("IPostCode", "ANY", false)); }
  std::vector<TRemoteProcedureCall> calls;
};

TEST_F(PostCodeTest, EachLookupIsOneCallWithItsParameters) {
  Answer({{"NSW", "Sydney\r\nHaymarket"}});
  Ref<IPostCode> pc = Service();
  ASSERT_TRUE(pc);
  std::string state = "old";
  std::vector<std::string> cities{"stale"};
  EXPECT_TRUE(pc->GetLocation("AUS", "2000", state, cities));
  EXPECT_EQ(state, "NSW");
  EXPECT_EQ(cities, (std::vector<std::string>{"Sydney", "Haymarket"}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Event, "Z01");
  EXPECT_EQ(calls[0].QueryTag, "IPOSTCODE");
  EXPECT_EQ(calls[0].Server, "DEFAULT");
  EXPECT_EQ(calls[0].Procedure, "GetLocation");
  // The state goes out empty, whatever the caller held.
  EXPECT_EQ(calls[0].Parameters, (std::vector<std::pair<std::string, std::string>>{
                                     {"Country", "AUS"}, {"Postal_Code", "2000"}, {"TheState", ""}}));
  std::string postcode;
  // The same canned row answers every call, so the post code read here is its first column, NSW.
  // The test checks where the value is taken from, not its meaning.
  pc->GetPostCode("AUS", "NSW", "Sydney", postcode);
  EXPECT_EQ(postcode, "NSW");
  EXPECT_EQ(calls[1].Parameters.at(1), std::make_pair(std::string("TheState"), std::string("NSW")));
  std::vector<std::string> first, second;
  EXPECT_TRUE(pc->GetPostcodesForCity("AUS", "Sydney", first, second));
  EXPECT_EQ(calls[2].Procedure, "GetPostcodesforCity");
  pc->GetMatchingCities("AUS", "NSW", "Syd", cities);
  EXPECT_EQ(cities, (std::vector<std::string>{"NSW"}));
  EXPECT_EQ(calls[3].Parameters.at(2), std::make_pair(std::string("CityFilter"), std::string("Syd")));
}

TEST_F(PostCodeTest, ACityWithoutAStateIsNoAnswer) {
  Answer({{"Sydney", ""}});
  std::string city, state;
  // The city is still handed back although the result is false.
  EXPECT_FALSE(Service()->GetCityStateForPostcode("2000", city, state));
  EXPECT_EQ(city, "Sydney");
  EXPECT_EQ(calls.at(0).Parameters, (std::vector<std::pair<std::string, std::string>>{{"PostalCode", "2000"}}));
}

TEST_F(PostCodeTest, WithoutAServerEveryLookupFailsQuietly) {
  Ref<IPostCode> pc = Service();
  // Each output starts with old content, so the checks below prove that a failed lookup clears it
  // rather than leaving it alone.
  std::string city = "x", state = "y", postcode = "z";
  std::vector<std::string> a{"1"}, b{"2"};
  EXPECT_FALSE(pc->GetCityStateForPostcode("2000", city, state));
  EXPECT_FALSE(pc->GetLocation("AUS", "2000", state, a));
  EXPECT_FALSE(pc->GetPostcodesForCity("AUS", "Sydney", a, b));
  pc->GetPostCode("AUS", "NSW", "Sydney", postcode);
  EXPECT_EQ(city + state + postcode, "");
  EXPECT_TRUE(a.empty() && b.empty());
  // An answer without a row is a failure too.
  Answer({});
  EXPECT_FALSE(pc->GetCityStateForPostcode("2000", city, state));
  pc->Lock();
  pc->Unlock();
}

}  // namespace
}  // namespace qv
