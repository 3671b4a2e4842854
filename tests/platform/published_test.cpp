/*
 * Tests property tables: how a class describes its properties by name and kind, and how values are
 * read, written and turned into text through that description. TBase and TDerived each build a
 * static table, the derived one linked to its base, and return it from the virtual
 * GetPropertyTable(). PropertiesOf() therefore finds the table of the actual class, and the free
 * functions work from it.
 */
#include "platform/published.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

class TBase : public TObject, public IPublished {
 public:
  static const TPropertyTable& PropertyTable() {
    // Built once, on first use, and kept until the program ends, so pointers to it and its entries
    // stay valid.
    static const TPropertyTable t = TPropertyTableBuilder<TBase>()
                                        .Str("Name", &TBase::GetName, &TBase::SetName)
                                        .Int("Count", &TBase::GetCount)
                                        .Build();
    return t;
  }
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }
  std::string GetName() const { return name; }
  void SetName(const std::string& s) { name = s; }
  // Published without a setter, which is what makes "Count" read-only.
  int GetCount() const { return 7; }
  std::string name = "n";
};

enum TKind { kA, kB, kC };

class TDerived : public TBase {
 public:
  static const TPropertyTable& PropertyTable() {
    // The base table is handed over by address, so calling TBase::PropertyTable() here also makes
    // sure it is built first.
    static const TPropertyTable t = TPropertyTableBuilder<TDerived>(&TBase::PropertyTable())
                                        .Enum("Kind", {"kA", "kB", "kC"}, &TDerived::GetKind, &TDerived::SetKind)
                                        .Bool("On", &TDerived::on, &TDerived::SetOn)
                                        .Float("Ratio", &TDerived::ratio, &TDerived::SetRatio)
                                        .Build();
    return t;
  }
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }
  TKind GetKind() const { return kind; }
  void SetKind(TKind k) { kind = k; }
  void SetOn(bool b) { on = b; }
  void SetRatio(double d) { ratio = d; }
  // The accessors and the fields are both accepted as getters: "Kind" reads through GetKind, "On"
  // and "Ratio" straight from the members.
  TKind kind = kB;
  bool on = false;
  double ratio = 0.5;
};

TEST(Published, TablesChainBaseFirstAndFindIgnoresCase) {
  TDerived d;
  auto all = PropertiesOf(d)->All();
  // Two properties of the base and three of its own make 5, so index 2 is the first of the derived
  // class.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->name, "Name");
  EXPECT_EQ(all[2]->name, "Kind");
  EXPECT_EQ(PropertiesOf(d)->Find("name")->name, "Name");
  EXPECT_TRUE(PropertiesOf(d)->Find("Count")->ReadOnly());
}

TEST(Published, GetAndSetGoThroughAccessors) {
  TDerived d;
  SetPropValue(d, "Name", std::string("x"));
  EXPECT_EQ(d.name, "x");
  // Enumerations travel as their ordinal: kB is 1, and writing 2 gives kC.
  EXPECT_EQ(std::get<int64_t>(GetPropValue(d, "Kind")), 1);
  SetPropValue(d, "kind", int64_t{2});
  EXPECT_EQ(d.kind, kC);
  // The two failures have different types: logic_error for a property that can't be written,
  // invalid_argument for a name that isn't there.
  EXPECT_THROW(SetPropValue(d, "Count", int64_t{1}), std::logic_error);
  EXPECT_THROW(GetPropValue(d, "Nope"), std::invalid_argument);
}

TEST(Published, TextConversionTable) {
  TDerived d;
  struct Case {
    const char* prop;
    const char* text;
    // Differs from text where reading is more lenient than writing: "true" is accepted but written
    // as "True".
    const char* back;
  } cases[] = {{"Kind", "kC", "kC"}, {"On", "true", "True"}, {"Ratio", "2.25", "2.25"}, {"Name", "héllo", "héllo"}};
  for (auto& c : cases) {
    auto* info = PropertiesOf(d)->Find(c.prop);
    SetPropValue(d, c.prop, PropValueFromText(*info, c.text));
    EXPECT_EQ(PropValueToText(*info, GetPropValue(d, c.prop)), c.back) << c.prop;
  }
  // The decimal sign is a point, so "1,5" is refused as a whole rather than read as 1.
  EXPECT_THROW(PropValueFromText(*PropertiesOf(d)->Find("Ratio"), "1,5"), std::invalid_argument);
  EXPECT_THROW(PropValueFromText(*PropertiesOf(d)->Find("On"), "maybe"), std::invalid_argument);
}

}  // namespace
}  // namespace qv
