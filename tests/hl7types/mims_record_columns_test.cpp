// The record interfaces of the drug-database tables over one RDT row: both
// column layouts, first components, missing columns, and one object behind
// every interface.
#include <gtest/gtest.h>

#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

Ref<THL7RDT> Row(const Ref<THL7_Message>& m, int Index) {
  Ref<THL7RDT> s = NewSegment<THL7RDT>(m);
  s->SetSegmentIndex(Index);
  return s;
}

TEST(MimsRecordColumns, BothLayoutsReadAlike) {
  auto m = test::Parse(
      "MSH|^~\\&|\rRDT|PRODDAT|123\rRDT|PRODDAT~123~ABC\rRDT|PRODDAT|123|ABC\rRDT|PRODDAT|123^ABC|A\\T\\B&x\r");
  struct TCase {
    int row;
    std::string column1, column2;
  };
  for (const TCase& c : {TCase{1, "123", ""}, TCase{2, "123", "ABC"}, TCase{3, "123", "ABC"}, TCase{4, "123", "A&B"}}) {
    Ref<IMims_AB_PRODDAT> product = Row(m, c.row);
    EXPECT_EQ(product->Column1(), c.column1) << c.row;
    EXPECT_EQ(product->Column2(), c.column2) << c.row;
    EXPECT_EQ(product->Column23(), "") << c.row;
  }
}

// Each operation reads its own column, whatever order the interface
// declares them in and whatever table the row names.
TEST(MimsRecordColumns, EveryOperationReadsItsColumn) {
  std::string text = "MSH|^~\\&|\rRDT|DR";
  for (int i = 1; i <= 30; ++i) text += "|c" + std::to_string(i);
  auto m = test::Parse(text + "\r");
  Ref<THL7RDT> row = Row(m, 1);
  Ref<IMims_Product_Lookup_Results> dr = row;
  EXPECT_EQ(dr->Column5() + dr->Column2(), "c5c2");
  Ref<IMims_AB_PRODDAT> product = row;
  EXPECT_EQ(product->Column23(), "c23");
  Ref<IMims_MANXXDAT> full = row;
  EXPECT_EQ(full->Column30() + full->Column10(), "c30c10");
  Ref<IMims_AB_ACTIVECOMPOSITION> active = row;
  EXPECT_EQ(active->Column25() + active->Column17(), "c25c17");
  Ref<IMims_SUPP_StreamlinedAuthority> authority = row;
  EXPECT_EQ(authority->Column5() + authority->Column4(), "c5c4");
  Ref<IMims_AB_ISSUE> issue = row;
  EXPECT_EQ(issue->Column1(), "c1");
}

TEST(MimsRecordColumns, TheRowIsEveryView) {
  auto m = test::Parse("MSH|^~\\&|\rRDT|FORMDAT|1|2\r");
  Ref<IRDT> row = Row(m, 1);
  Ref<IMims_AB_FORMDAT> a = As<IMims_AB_FORMDAT>(row), b = As<IMims_AB_FORMDAT>(row);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(As<IRDT>(a), row);
  EXPECT_EQ(As<IMims_Header>(a)->Column2(), "2");
}

}  // namespace
}  // namespace qv
