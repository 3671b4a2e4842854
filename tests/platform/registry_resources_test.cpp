/*
 * Checks two look-ups that ignore case: classes registered by name, which can then be created from
 * it, and resource files built into the program, found by type and name.
 */
#include <gtest/gtest.h>

#include "platform/class_registry.h"
#include "platform/resources.h"

namespace qv {
namespace {

struct TRegA : TObject {
  int v = 1;
};
struct TRegB : TObject {
  int v = 2;
};
// Both registrations run before main(), in this order because they stand in one file, so TRegA is
// first.
const TClassRegistration<TRegA> regA("TRegistryProbe");
const TClassRegistration<TRegB> regB("TREGISTRYPROBE");  // same name: ignored

TEST(ClassRegistry, FindsByNameWithoutCaseFirstRegistrationWins) {
  ASSERT_NE(FindClass("tregistryprobe"), nullptr);
  EXPECT_EQ(FindClass("tregistryprobe")->name, "TRegistryProbe");
  std::unique_ptr<TObject> o(CreateObjectByClassName("TRegistryPROBE"));
  ASSERT_TRUE(o);
  // The 1 tells TRegA from TRegB, whose v is 2.
  EXPECT_EQ(dynamic_cast<TRegA*>(o.get())->v, 1);
  EXPECT_EQ(CreateObjectByClassName("TNoSuchClass"), nullptr);
}

TEST(Resources, CompiledInFilesAreFoundByTypeAndNameWithoutCase) {
  auto r = FindResource("txt", "sample");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "hello resource\n");
  // The type counts as well: the sample exists as TXT, so asking for it as BIN finds nothing.
  EXPECT_FALSE(FindResource("BIN", "SAMPLE"));
  EXPECT_FALSE(FindResource("TXT", "MISSING"));
  auto names = ResourceNames("TXT");
  EXPECT_NE(std::find(names.begin(), names.end(), "SAMPLE"), names.end());
}

}  // namespace
}  // namespace qv
