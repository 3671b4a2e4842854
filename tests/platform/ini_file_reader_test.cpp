/*
 * Feeds the INI reader a text with the awkward cases in it and compares what each look-up gives,
 * then checks that a file that doesn't exist yields the caller's default.
 */
#include "platform/ini_file_reader.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(IniFileReader, ReadsSectionsAndKeysWithoutRegardToCase) {
  // The byte order mark must not become part of the first line, and CRLF and LF endings are mixed
  // on purpose.
  auto ini = TIniFileReader::FromText(
      "\xEF\xBB\xBForphan=ignored\r\n"
      "; comment\r\n"
      "[QvADLEdit]\r\n"
      "  MainDir =  D:\\Shared  \r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Half=\"open\r\n"
      "Empty=\r\n"
      "maindir=second\r\n"
      "[Other]\n"
      "MainDir=other\n");
  // The first of two equal keys wins, so "second" is not seen. Only a closed pair of quotes is
  // taken off, and a key before the first section belongs to none.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"qvadledit", "MAINDIR", "D:\\Shared"},
      {"QvADLEdit", "Quoted", "  spaced  "},
      {"QvADLEdit", "Half", "\"open"},
      {"QvADLEdit", "Empty", ""},
      {"Other", "MainDir", "other"},
      {"QvADLEdit", "orphan", "(default)"},
      {"Missing", "MainDir", "(default)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.ValueExists("QVADLEDIT", "empty"));
  EXPECT_FALSE(ini.ValueExists("QvADLEdit", "Nothing"));
}

TEST(IniFileReader, MissingFileReadsAsEmpty) {
  TIniFileReader ini("/nonexistent/qv/Redirect.ini");
  EXPECT_EQ(ini.ReadString("QvADLEdit", "MainDir", "/opt/qv/"), "/opt/qv/");
}

}  // namespace
}  // namespace qv
