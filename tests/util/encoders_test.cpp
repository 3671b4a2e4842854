#include "util/encoders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace qv {
namespace {

TEST(Crc16, MatchesTheTableAndKnownValues) {
  // From 0, one byte b gives the table entry T[b]: the CRC-16/XMODEM table.
  const std::vector<std::pair<unsigned char, uint16_t>> Table = {
      {0x00, 0x0000}, {0x01, 0x1021}, {0x02, 0x2042}, {0x80, 0x9188}, {0xFF, 0x1EF0}};
  for (const auto& [B, Want] : Table) EXPECT_EQ(Crc16String(std::string(1, char(B)), 0), Want) << int(B);
  EXPECT_EQ(Crc16String("abc", 0), 0xC390);
  EXPECT_EQ(Crc16String("123456789", 0), 0xB955);
  EXPECT_EQ(Crc16String("", 0x1234), 0x1234);
  // The initial value takes part: continuing from "abc" equals the whole text.
  EXPECT_EQ(Crc16String("456789", Crc16String("123", 0)), 0xB955);
}

TEST(Base64, EncodesTheRfc4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> Vectors = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"}, {"ab", "YWI="},
      {std::string("\0\xFF\xFE", 3), "AP/+"},
      {std::string(30, 'x'), "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4"}};
  for (const auto& [Plain, Coded] : Vectors) {
    EXPECT_EQ(Base64Encode(Plain), Coded) << Plain;
    EXPECT_EQ(Base64Decode(Coded), Plain) << Coded;
  }
}

TEST(Base64, DecodingSkipsWhatIsNotInTheAlphabet) {
  // Decoding never fails: stray characters and a lone last character are dropped.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"YW Jj", "abc"}, {"YWJj==", "abc"}, {"YWI", "ab"}, {"Y", ""}, {"", ""},
      {"Zm9v\r\nYmFy", "foobar"}, {"Zm9vY", "foo"}, {"-_Zm9v", "foo"}, {"====", ""}};
  for (const auto& [Coded, Plain] : Cases) EXPECT_EQ(Base64Decode(Coded), Plain) << Coded;
}

TEST(Base64, EncodesAStreamFromItsStart) {
  std::istringstream In("foobar");
  char Skip[3];
  In.read(Skip, 3);
  EXPECT_EQ(Base64EncodeStream(&In), "Zm9vYmFy");
  std::istringstream Empty("");
  EXPECT_EQ(Base64EncodeStream(&Empty), "");
  try {
    Base64EncodeStream(nullptr);
    ADD_FAILURE();
  } catch (const std::logic_error& Ex) {
    EXPECT_NE(std::string(Ex.what()).find("Passes nil stream to Base64EncodeStream"), std::string::npos);
  }
}

TEST(MD5, MatchesTheRfc1321Suite) {
  const std::vector<std::pair<std::string, std::string>> Vectors = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"}};
  for (const auto& [Text, Hex] : Vectors) EXPECT_EQ(MD5Hex(Text), Hex) << Text;
}

// Runs each case in a time zone and puts the old one back afterwards.
class RFC822 : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* Old = std::getenv("TZ");
    HadTz = Old != nullptr;
    if (Old) OldTz = Old;
  }
  void TearDown() override {
    if (HadTz) setenv("TZ", OldTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static void Zone(const char* Tz) {
    setenv("TZ", Tz, 1);
    tzset();
  }
  bool HadTz = false;
  std::string OldTz;
};

TEST_F(RFC822, CarriesTheWholeOffsetIncludingHalfHours) {
  const std::time_t July = 1625097600;    // 2021-07-01 00:00:00 UTC
  const std::time_t January = 1610668800;  // 2021-01-15 00:00:00 UTC
  const std::vector<std::tuple<const char*, std::time_t, const char*>> Cases = {
      {"UTC", July, "Thu, 01 Jul 2021 00:00:00 +0000"},
      {"Australia/Brisbane", July, "Thu, 01 Jul 2021 10:00:00 +1000"},
      {"Australia/Adelaide", July, "Thu, 01 Jul 2021 09:30:00 +0930"},
      {"Australia/Adelaide", January, "Fri, 15 Jan 2021 10:30:00 +1030"},
      {"Australia/Lord_Howe", July, "Thu, 01 Jul 2021 10:30:00 +1030"},
      {"Australia/Lord_Howe", January, "Fri, 15 Jan 2021 11:00:00 +1100"},
      {"America/New_York", January, "Thu, 14 Jan 2021 19:00:00 -0500"},
      {"America/St_Johns", July, "Wed, 30 Jun 2021 21:30:00 -0230"},
  };
  for (const auto& [Tz, When, Want] : Cases) {
    Zone(Tz);
    EXPECT_EQ(RFC822DateTime(When), Want) << Tz;
  }
}

TEST_F(RFC822, NowEndsInTheCurrentOffset) {
  Zone("Australia/Adelaide");
  const std::string Now = RFC822Now();
  EXPECT_TRUE(std::regex_match(Now, std::regex(R"([A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d \+(0930|1030))")))
      << Now;
  Zone("UTC");
  EXPECT_TRUE(RFC822Now().ends_with(" +0000"));
}

TEST(EmailAddress, FollowsTheSyntaxRules) {
  const std::vector<std::pair<const char*, bool>> Cases = {
      {"a@b.com", true},       {"@b.com", false},        {"a@b.c", false},     {"a@b.co1", false},
      {"a.@b.com", false},     {"a b@c.com", false},     {"a+b@c.com", false}, {"a@.bc.com", false},
      {"a..b@c.com", false},   {"-a@b.com", false},      {".a@b.com", false},  {"a@b.com.", false},
      {"a~&_-.b@x-y.org", true}, {"a@b@c.com", true},    {"", false},          {"abc", false},
      {"a@bcd", false},        {"a@b.cd", true},         {"\xC3\xA9@b.com", false}};
  for (const auto& [Address, Want] : Cases) EXPECT_EQ(IsValidEmailAddress(Address), Want) << Address;
}

TEST(ResolveHost, GivesTheDottedAddress) {
  EXPECT_EQ(ResolveHost("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(ResolveHost("localhost"), "127.0.0.1");
  EXPECT_THROW(ResolveHost(""), std::runtime_error);
}

}  // namespace
}  // namespace qv
