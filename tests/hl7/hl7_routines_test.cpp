/*
 * Pins down the text helpers, name tidying, hashing and file naming of the HL7 routines. Most
 * tests feed a table or a few literals to a function without state. File naming instead draws its
 * numbers from an installed hook, so its test uses a fixture that clears the hooks afterwards.
 */
#include "hl7/hl7_routines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hl7/hl7_values.h"

namespace qv {
namespace {

class RoutineHooksTest : public ::testing::Test {
 protected:
  // Runs even when a test fails. The installed hook refers to a counter local to the test body, so
  // it must not stay installed after the test.
  void TearDown() override { SetHL7RoutineHooks({}); }
};

TEST(Routines, TextPieces) {
  // Empty input gives empty output, without a blank or brackets, so pieces can be joined without
  // stray separators. Parenthesize treats blanks alone as empty too.
  EXPECT_EQ(WithBlank("a"), "a ");
  EXPECT_EQ(WithBlank(""), "");
  EXPECT_EQ(Parenthesize("x"), "(x) ");
  EXPECT_EQ(Parenthesize("  "), "");
  EXPECT_EQ(LabelValue("ID Type:", "MR"), "ID Type: MR ");
  EXPECT_EQ(LabelValue("ID Type:", ""), "");
  EXPECT_EQ(FirstLetterUpper("john"), "J");
  EXPECT_EQ(FirstLetterUpper(""), "");
}

TEST(Routines, ProperCaseName) {
  // A letter after Mc, Mac, a hyphen, an apostrophe or a blank is raised, so even MACK becomes
  // MacK.
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"MCDONALD", "McDonald"}, {"van-dyke", "Van-Dyke"}, {"MACK", "MacK"},
      {"o'brien", "O'Brien"},   {"SMITH JONES", "Smith Jones"}, {"mc", "Mc"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProperCaseName(c.name), c.expected) << c.name;
}

TEST(Routines, HashedCode) {
  // The length is shifted left and combined with the bytes in little-endian order: 3 << 1 is 6,
  // and 6 ^ 0x636261 is 0x636267.
  EXPECT_EQ(HashedCode("abc"), "99A-0000000000636267");
  EXPECT_EQ(HashedCode(""), "");
  // Two blocks: (9 << 1) ^ "abcdefgh" little-endian, shifted, then ^ "i".
  const uint64_t first = (uint64_t{9} << 1) ^ 0x6867666564636261ULL;
  char expected[32];
  std::snprintf(expected, sizeof expected, "99A-%016llX",
                static_cast<unsigned long long>((first << 1) ^ 0x69));
  EXPECT_EQ(HashedCode("abcdefghi"), expected);
}

TEST_F(RoutineHooksTest, UniqueFileNamesSkipNamesInUse) {
  const auto dir = std::filesystem::temp_directory_path() / ("qv_unique_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The hook increments first, so it yields 7, 8 and 9; files with the first two names exist, so
  // the third is returned.
  int counter = 6;
  SetHL7RoutineHooks({[&] { return ++counter; }, nullptr});
  std::ofstream(dir / "00000007.rdt") << "x";
  std::ofstream(dir / "00000008.rdt") << "x";
  EXPECT_EQ(MakeUniqueFileName(dir.string(), ".rdt"), (dir / "00000009.rdt").string());
  // Starting again from 6 gives the same name, so the first call left no file of that name behind.
  counter = 6;
  std::string windowsStyle = dir.string();
  // A trailing backslash counts as the separator and does not end up in the result.
  EXPECT_EQ(MakeUniqueFileName(windowsStyle + "\\", ".rdt"), (dir / "00000009.rdt").string());
  counter = 0;
  const std::string temp = MakeTempFileName(".tmp");
  EXPECT_EQ(std::filesystem::path(temp).filename(), "00000001.tmp");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(Routines, FixXPNTidiesEachPartOfAName) {
  struct Case {
    const char* family;
    const char* given;
    const char* middle;
    const char* prefix;
    const char* degree;
    const char* type;
    const char* fixedFamily;
    const char* fixedGiven;
    const char* fixedMiddle;
    const char* fixedPrefix;
    const char* fixedDegree;
    const char* fixedType;
  } cases[] = {
      {"o'neil-smith3", " mary-ann ", "jo_2", "dr.", " frcp ", "", "ONEIL-SMITH", "Mary-Ann", "Jo", "Dr", "FRCP", "L"},
      {"van der berg", "", "", "", "", "A", "VAN DER BERG", "", "", "", "", "A"},  // a type given stays
      {" {smith}; ", "john!?", "", "mister", "", "", "SMITH", "John", "", "", "", "L"},
      {"", "", "", "", "", "", "", "", "", "", "", ""},  // nothing to show: no type either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    Ref<IHL7XPN> xpn = MakeRef<TDefaultXPN>();
    xpn->SetFamilyName(c.family);
    xpn->SetGivenName(c.given);
    xpn->SetMiddleName(c.middle);
    xpn->SetPrefix(c.prefix);
    xpn->SetDegree(c.degree);
    xpn->SetNameTypeCode(c.type);
    // The L fills in only an empty type, and only when some part of the name remains: the second
    // row keeps its A, and the all-empty row gets none.
    FixXPN(xpn, "L");
    EXPECT_EQ(xpn->GetFamilyName(), c.fixedFamily);
    EXPECT_EQ(xpn->GetGivenName(), c.fixedGiven);
    EXPECT_EQ(xpn->GetMiddleName(), c.fixedMiddle);
    EXPECT_EQ(xpn->GetPrefix(), c.fixedPrefix);
    EXPECT_EQ(xpn->GetDegree(), c.fixedDegree);
    EXPECT_EQ(xpn->GetNameTypeCode(), c.fixedType);
  }
  EXPECT_NO_THROW(FixXPN(nullptr, "L"));
}

}  // namespace
}  // namespace qv
