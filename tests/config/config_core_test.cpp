/*
 * Checks the shared mechanics of the configuration layer: how lists and enumerations turn into
 * text, when sections and roots are reused or made anew, and how locking behaves across threads
 * and failures. The fixture tests mostly go through config_, which works over framework_, while
 * GetFrameworkConfig() answers a root kept for the whole process, so some tests touch both.
 * Releasing that root or writing to its sections changes state that outlives the test within the
 * same process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "archetype/archetype_setup.h"
#include "config/framework_config.h"
#include "config_test_support.h"

namespace qv {
namespace {

using test::ConfigTest;

TEST(ConfigCommaText, WritesQuotedItemsAndReadsBlanksAsSeparators) {
  // A blank, quote or comma puts the item in quotes and doubles an inner quote, while an empty
  // item between others stays bare, hence the two commas in a row.
  EXPECT_EQ(ListToCommaText({"a b", "", "x\"y", "c,d"}), "\"a b\",,\"x\"\"y\",\"c,d\"");
  // A lone empty item has to be quoted, since bare it would read the same as the empty list on the
  // next line.
  EXPECT_EQ(ListToCommaText({""}), "\"\"");
  EXPECT_EQ(ListToCommaText({}), "");
  EXPECT_EQ(ListToCommaText({"a\tb"}), "\"a\tb\"");
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  // Blanks around a comma merge into it, so the last case gives two items, but a trailing comma
  // still opens a final empty one.
  for (const Case& c : std::vector<Case>{{"a b,c", {"a", "b", "c"}},
                                         {"a,", {"a", ""}},
                                         {"", {}},
                                         {"\"\"", {""}},
                                         {"\"a b\",,\"x\"\"y\",\"c,d\"", {"a b", "", "x\"y", "c,d"}},
                                         {"  a ,  b  ", {"a", "b"}}})
    EXPECT_EQ(CommaTextToList(c.text), c.items) << c.text;
}

TEST(ConfigEnumText, UnknownTextReadsAsTheDefault) {
  const std::vector<std::string> ids{"hsQv", "hsOpenEHR"};
  EXPECT_EQ(EnumFromText("HSOPENEHR", ids, 0), 1);
  // A prefix is no match, so the default index 0 comes back.
  EXPECT_EQ(EnumFromText("hsOpen", ids, 0), 0);
  EXPECT_EQ(EnumFromText("", ids, 1), 1);
  EXPECT_EQ(EnumToText(1, ids), "hsOpenEHR");
}

TEST_F(ConfigTest, SectionLifetimes) {
  EXPECT_EQ(config_->GetGeneralConfig(), config_->GetGeneralConfig());
  EXPECT_EQ(config_->GetHL7Identity(), config_->GetHL7Identity());
  EXPECT_EQ(config_->GetComplianceConfig(), config_->GetComplianceConfig());
  EXPECT_FALSE(config_->GetOrderConfig() == config_->GetOrderConfig());
}

TEST_F(ConfigTest, ConcurrentFirstUseMakesOneSection) {
  std::vector<std::future<Ref<IComplianceConfig>>> got;
  for (int i = 0; i < 8; ++i)
    got.push_back(std::async(std::launch::async, [this] { return config_->GetComplianceConfig(); }));
  Ref<IComplianceConfig> first = got[0].get();
  for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].get(), first);
}

TEST_F(ConfigTest, UsesOtherFrameworkOnlyOverAnotherFramework) {
  EXPECT_TRUE(config_->UsesOtherFramework());
  EXPECT_FALSE(GetFrameworkConfig()->UsesOtherFramework());
  EXPECT_FALSE(CreateFrameworkConfig(GetFramework())->UsesOtherFramework());
}

TEST_F(ConfigTest, ProcessRootIsKeptUntilReleased) {
  Ref<IFrameworkConfig> a = GetFrameworkConfig();
  EXPECT_EQ(GetFrameworkConfig(), a);
  ReleaseFrameworkConfig();
  Ref<IFrameworkConfig> b = GetFrameworkConfig();
  // Holding a keeps its object alive, so b cannot reuse the address and pass for the old root.
  EXPECT_FALSE(a == b);
  // The old root stays usable by its holder.
  EXPECT_EQ(a->GetArchetypeConfig()->GetDefaultLanguage(), b->GetArchetypeConfig()->GetDefaultLanguage());
}

// The stop list runs in a child of its own, since it shuts services down.
TEST(ConfigStop, TheStopListReleasesTheProcessRoot) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Ref<IFrameworkConfig> before = GetFrameworkConfig();
        GetFramework()->RunShutdownProcs();
        Ref<IFrameworkConfig> after = GetFrameworkConfig();
        std::_Exit(before == after ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ConfigTest, WritesReachTheFileBeforeTheSetterReturns) {
  config_->GetGeneralConfig()->SetSQLLog("select 1");
  EXPECT_EQ(config_->GetGeneralConfig()->GetSQLLog(), "select 1");
  std::vector<std::string> rows = GlobalRows();
  // Exactly one row: the read just before it stored nothing of its own.
  EXPECT_EQ(rows, std::vector<std::string>{"GENERAL|SQL_LOG|select 1"});
}

TEST_F(ConfigTest, AFailingStoreLeavesTheLockFree) {
  framework_->failStorage = true;
  EXPECT_THROW(config_->GetGeneralConfig()->SetLogLevel(5), std::runtime_error);
  // The getter must fail in the same way and also give its lock back.
  EXPECT_THROW(config_->GetGeneralConfig()->GetLogLevel(), std::runtime_error);
  framework_->failStorage = false;
  // Another thread can write and read, through both frameworks' locks.
  auto other = std::async(std::launch::async, [this] {
    config_->GetGeneralConfig()->SetLogLevel(4);
    GetFrameworkConfig()->GetArchetypeConfig()->GetLevelOfDetail();
    return config_->GetGeneralConfig()->GetLogLevel();
  });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(other.get(), 4);
}

TEST_F(ConfigTest, AReaderWaitsForAWriter) {
  std::promise<void> locked, release;
  auto writer = std::async(std::launch::async, [&] {
    auto guard = AcquireConfigWriteLock(framework_);
    locked.set_value();
    release.get_future().wait();
  });
  locked.get_future().wait();
  auto reader = std::async(std::launch::async, [this] { return config_->GetPIDConfig()->GetPIDMaxID(); });
  // An ASSERT would return here with release unset, and the destructors of both async futures
  // would then wait forever.
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  release.set_value();
  writer.get();
  // Nothing was stored for this key, so the delayed read ends in 0.
  EXPECT_EQ(reader.get(), 0);
}

TEST(ConfigArchetypeSetup, TheArchetypeLibraryReadsTheArchetypeSection) {
  Ref<IArchetypeConfig> a = GetFrameworkConfig()->GetArchetypeConfig();
  a->SetUseArchetypeHash(false);
  EXPECT_FALSE(UseArchetypeHash());
  // Both values are written, so a fixed default cannot satisfy the two checks.
  a->SetUseArchetypeHash(true);
  EXPECT_TRUE(UseArchetypeHash());
  EXPECT_TRUE(ArchetypeSetupBool("UNKNOWN_SWITCH", true));
}

}  // namespace
}  // namespace qv
