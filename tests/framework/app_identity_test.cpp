/*
 * Checks how an application name or kind is resolved, how the month list is filled and which
 * numbers some shared enumerations have. The program's own kind and the registrar's kind are
 * looked up separately: the first describes the running executable, the second whatever the
 * installed provider returns at that moment. The provider is process-wide, so the test that sets
 * one clears it again before it ends.
 */
#include "framework/app_identity.h"

#include <gtest/gtest.h>

#include "framework/hl7_registrar_link.h"

namespace qv {
namespace {

// A leading ap counts only in lower case, while the rest matches in any case: apqvadledit gives
// 14, but APQvADLEdit gives 12, as unrecognised names do.
TEST(ApplicationKind, FromName) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {
      {"QvADLEdit", 14}, {"qvadledit", 14}, {"QVADLEDIT", 14},
      {"apQvADLEdit", 14}, {"apqvadledit", 14}, {"APQvADLEdit", 12}, {"ApQvADLEdit", 12},
      {"ANY", 0}, {"any", 0}, {"", 12}, {"QvADLEdit2", 12}, {"ap", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationKindFromName(c.name), c.kind) << '"' << c.name << '"';
}

// The eighth bit is ignored: 14 | 0x80 is 142, and 142 & 127 is 14 again.
TEST(ApplicationKind, ShortNameLooksAtTheLowSevenBits) {
  struct Case {
    int kind;
    const char* shortName;
  } cases[] = {
      {14, "QvADLEdit"}, {14 | 0x80, "QvADLEdit"}, {0, ""}, {3, ""}, {12, ""}, {13, ""}, {17, ""}, {255, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplicationShortName(static_cast<TApplicationKind>(c.kind)), c.shortName) << c.kind;
}

TEST(ApplicationKind, RunningProgramAndRegistrar) {
  // The test program is not one of the family.
  EXPECT_EQ(RunningApplicationKind(), akUnknown);
  EXPECT_TRUE(IsRunningApplication(akUnknown));
  EXPECT_FALSE(IsRunningApplication(akQvADLEdit));
  EXPECT_EQ(ApplicationKindFromRegistrar(), akUnknown);

  class TEditorRegistrar : public TebInterfacedObject, public IHL7RegistrarLink {
   public:
    bool UsesServerLogin() override { return false; }
    std::string GetApplicationName() override { return "apQvADLEdit"; }
  };
  SetHL7RegistrarProvider([] { return Ref<IHL7RegistrarLink>(MakeRef<TEditorRegistrar>()); });
  EXPECT_EQ(ApplicationKindFromRegistrar(), akQvADLEdit);
  SetHL7RegistrarProvider({});
  EXPECT_EQ(ApplicationKindFromRegistrar(), akUnknown);
}

TEST(MonthNames, ReplaceTheListWithTwelveMonths) {
  std::vector<TMonthName> list{{"old", 99}, {"lines", 98}};
  FillMonthNames(list);
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list.front(), (TMonthName{"January", 1}));
  EXPECT_EQ(list[8], (TMonthName{"September", 9}));
  EXPECT_EQ(list.back(), (TMonthName{"December", 12}));
}

// A value inserted early in a list would shift the later ones, which these numbers catch.
TEST(SharedEnumerations, DataTypeOrderAsStoredAndBound) {
  EXPECT_EQ(kHL7DataTypeCount, 52);
  EXPECT_EQ(dtHL7ST, 2);
  EXPECT_EQ(dtHL7RI, 38);
  EXPECT_EQ(dtXCNList, 39);
  EXPECT_EQ(dtHL7ListFilter, 51);
  EXPECT_EQ(sSCH, 15);
  EXPECT_EQ(raAnaesthetic, 11);
}

}  // namespace
}  // namespace qv
