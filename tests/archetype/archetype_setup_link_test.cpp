/*
 * Checks that UseArchetypeHash follows the value in the framework's global storage once
 * UseFrameworkArchetypeSetup has connected the two.
 */
#include <gtest/gtest.h>

#include "archetype/archetype_setup.h"
#include "framework/framework.h"

namespace qv {
namespace {

void WriteHashSwitch(bool on) {
  auto fw = GetFramework();
  auto store = fw->GetStore();
  // The write lock on the store lasts until the function returns and so covers the write.
  TebWriteLock<IebStore> lock(*store);
  fw->GetGlobalStorage()->WriteBool("ARCHETYPE_SETUP", "USE_ARCHETYPE_HASH", on);
}

TEST(ArchetypeSetup, HashSwitchIsReadFromTheGlobalSettings) {
  UseFrameworkArchetypeSetup();
  WriteHashSwitch(false);
  EXPECT_FALSE(UseArchetypeHash());
  WriteHashSwitch(true);
  EXPECT_TRUE(UseArchetypeHash());
}

}  // namespace
}  // namespace qv
