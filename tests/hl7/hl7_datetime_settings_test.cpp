/*
 * Checks that the time zone switch and the date separator follow the framework's global HTML
 * settings, with changed values seen on the next read.
 */
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "hl7/hl7_datetime.h"

namespace qv {
namespace {

void WriteGlobal(const std::string& section, const std::string& key, const std::string& value) {
  auto fw = GetFramework();
  auto store = fw->GetStore();
  // The write is made while the store's write lock is held.
  TebWriteLock<IebStore> lock(*store);
  fw->GetGlobalStorage()->WriteString(section, key, value);
}

TEST(HL7DateTimeSettings, AreReadFromTheGlobalSettings) {
  UseFrameworkHL7DateTimeSettings();
  WriteGlobal("HTML", "SHOW_TIMEZONE", "1");
  EXPECT_TRUE(ReadShowTimeZone());
  WriteGlobal("HTML", "SHOW_TIMEZONE", "0");
  EXPECT_FALSE(ReadShowTimeZone());
  WriteGlobal("HTML", "DateSeparator", "-");
  EXPECT_EQ(HL7DateSeparator(), '-');
  WriteGlobal("HTML", "DateSeparator", "/");
  EXPECT_EQ(HL7DateSeparator(), '/');
  // Removes the framework readers for later tests.
  SetHL7DateTimeHooks({});
}

}  // namespace
}  // namespace qv
