// Searches of the public directory against slapd started by the test.
#include "pki/ldap_directory.h"

#include <gtest/gtest.h>

#include <memory>

#include "pki/ldap_peer.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::vector<std::string> Names(const std::vector<Ref<ldapEntry>>& entries) {
  std::vector<std::string> names;
  // The first CN value stands for the entry. The names are sorted below because a directory server
  // promises no order for its results.
  for (const auto& e : entries) names.push_back(e->FindAttribute("CN")->GetValue(0));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LdapDirectory, SearchesByPartOfTheCommonName) {
  test::TLdapPeer peer;
  // The text matches anywhere in the name and without regard to case: "smith" finds both "John
  // Smith" and "Jane Smithers".
  const auto entries = LdapSearchByName("smith", peer.Settings());
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"Jane Smithers", "John Smith"}));
  Ref<ldapEntry> john;
  for (const auto& e : entries)
    if (e->GetDN() == "cn=John Smith,c=au") john = e;
  ASSERT_TRUE(john);
  EXPECT_EQ(john->FindAttribute("CN")->GetValue(0), "John Smith");
  // An index past the last value gives an empty string, and an attribute the entry lacks gives an
  // object with a count of 0, so such chained calls need no check first.
  EXPECT_EQ(john->FindAttribute("CN")->GetValue(5), "");
  EXPECT_EQ(john->FindAttribute("userCertificate;binary")->GetValue(0), std::string("\x30\x03\x02\x01\x01", 5));
  EXPECT_EQ(john->FindAttribute("missing")->GetCount(), 0);

  const auto location = LdapSearchByName("Medicare", peer.Settings());
  ASSERT_EQ(location.size(), 1u);
  EXPECT_EQ(location[0]->FindAttribute("authorityRevocationList;binary")->GetValue(0),
            std::string("\x30\x03\x02\x01\x03", 5));
  // Only the attributes asked for come back.
  EXPECT_EQ(location[0]->FindAttribute("certificateRevocationList;binary")->GetCount(), 0);
}

TEST(LdapDirectory, TheSearchTextCannotChangeTheFilter) {
  // Each special character becomes a backslash and its two-digit hex code. In "a\2ab" the code is
  // 2a for the asterisk, and the last b is the letter that followed it.
  EXPECT_EQ(LdapEscapeFilter("a*b(c)d\\e"), "a\\2ab\\28c\\29d\\5ce");
  test::TLdapPeer peer;
  for (const char* text : {"*)(cn=*", "*", "smith)(|(cn=*", "nobody"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(LdapSearchByName(text, peer.Settings()).empty());
  }
  TLdapSettings s = peer.Settings();
  s.sizeLimit = 1;
  EXPECT_EQ(LdapSearchByName("smith", s).size(), 1u);  // what came before the limit
  // Taken afresh to drop the size limit of 1, so that the base is the only setting that differs
  // from the first search.
  s = peer.Settings();
  s.base = "c=nz";
  EXPECT_TRUE(LdapSearchByName("smith", s).empty());
}

TEST(LdapDirectory, AStoppedOrMissingServerGivesAClearError) {
  // Held by pointer so the server can be stopped in mid-test. The settings are copied out first,
  // as the port comes from the running peer.
  auto peer = std::make_unique<test::TLdapPeer>();
  const TLdapSettings s = peer->Settings();
  peer.reset();
  try {
    LdapSearchByName("smith", s);
    ADD_FAILURE() << "no error";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_EQ(std::string(e.what()).rfind("The directory at 127.0.0.1:" + std::to_string(s.port) +
                                              " could not be searched: ",
                                          0),
              0u)
        << e.what();
  }
  // Settings with no server filled in raise the same exception type, not an empty result that
  // would read as "nobody found".
  TLdapSettings none;
  EXPECT_THROW(LdapSearchByName("smith", none), EHL7FailedMethod);
}

}  // namespace
}  // namespace qv
