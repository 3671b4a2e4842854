// The unit table's indexes: names are found by an exact key without reading
// the text, products are interned by their whole entry set, lookups take no
// lock while the table grows, and measures hold units of the table uncounted.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "gello/values/gello_measure.h"

namespace qv {
namespace {

// Names of every length up to 40 that differ from each other in one byte at
// each position (the key packs up to 16 bytes; longer ones compare text).
TEST(GelloMeasureIndex, NamesOfEveryLengthAndEveryDifferingByte) {
  std::map<std::string, TGelloMeasureUnits*> made;
  for (size_t n = 1; n <= 40; ++n) {
    const std::string plain = "~" + std::string(n - 1, 'q');
    made[plain] = FindOrCreateBaseUnit(plain).get();
    for (size_t p = 1; p < n; ++p) {
      std::string name = plain;
      name[p] = 'z';
      made[name] = FindOrCreateBaseUnit(name).get();
    }
  }
  ASSERT_GT(made.size(), 800u);  // enough to grow the index more than once
  std::map<TGelloMeasureUnits*, int> seen;
  for (const auto& [name, unit] : made) {
    ASSERT_TRUE(unit) << name;
    EXPECT_EQ(FindUnit(name).get(), unit) << name;
    EXPECT_EQ(unit->GetName(), name);
    ++seen[unit];
  }
  EXPECT_EQ(seen.size(), made.size());  // one unit per name
  for (size_t n = 2; n <= 40; ++n)
    for (size_t p = 1; p < n; ++p) {
      std::string missing = "~" + std::string(n - 1, 'q');
      missing[p] = 'y';
      EXPECT_FALSE(FindUnit(missing)) << missing;
    }
  EXPECT_FALSE(FindUnit("~" + std::string(40, 'q')));  // one longer than any made
  EXPECT_EQ(FindUnit("")->GetCount(), 0);
}

TEST(GelloMeasureIndex, ProductsWhoseEntryHashesAgreeInternApart) {
  Ref<TGelloMeasureUnits> m = FindUnit("m"), s = FindUnit("s"), kg = FindUnit("kg");
  // m·s^2 and m^2·s: the same entry hash, different units.
  Ref<TGelloMeasureUnits> a = m->MultiplyUnits(s->PowerUnits(2));
  Ref<TGelloMeasureUnits> b = m->PowerUnits(2)->MultiplyUnits(s);
  ASSERT_EQ(a->GetHash(), b->GetHash());
  EXPECT_FALSE(a->IsCompatible(b));
  Ref<TGelloMeasureUnits> ia = InternUnits(a), ib = InternUnits(b);
  EXPECT_NE(ia.get(), ib.get());
  // Built in another order, each finds its own.
  EXPECT_EQ(InternUnits(s->PowerUnits(2)->MultiplyUnits(m)).get(), ia.get());
  EXPECT_EQ(InternUnits(s->MultiplyUnits(m->PowerUnits(2))).get(), ib.get());
  // The same entries with another scale are another unit; a substance too.
  Ref<TGelloMeasureUnits> scaled = InternUnits(a->ScaledBy(1000));
  EXPECT_NE(scaled.get(), ia.get());
  EXPECT_EQ(InternUnits(a->ScaledBy(1000)).get(), scaled.get());
  Ref<TGelloMeasureUnits> tagged = kg->Copy();
  tagged->SetSubstance(FindSubstance("Ca"));
  EXPECT_NE(InternUnits(tagged).get(), InternUnits(kg->Copy()).get());
  EXPECT_EQ(InternUnits(kg->Copy()).get(), kg.get());
  // Unnamed units in the table leave the named dimensionless unit first.
  EXPECT_EQ(FindUnit("")->GetCount(), 0);
  EXPECT_EQ(FindUnit("")->GetScale(), 1.0);
}

TEST(GelloMeasureIndex, LookupsWhileTheTableGrows) {
  ASSERT_TRUE(FindUnit("mg/dL"));
  std::atomic<bool> done{false};
  std::atomic<int> misses{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!done.load()) {
        Ref<TGelloMeasureUnits> to = FindUnit("g/L");
        if (!to) ++misses;
        else if (MakeMeasure("mg/dL", 100)->Convert(to)->GetValue() < 0.999) ++misses;
      }
    });
  std::thread writer([] {
    for (int i = 0; i < 3000; ++i) FindOrCreateBaseUnit("grow-unit-" + std::to_string(i));
  });
  writer.join();
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(misses.load(), 0);
  for (int i = 0; i < 3000; ++i) EXPECT_TRUE(FindUnit("grow-unit-" + std::to_string(i))) << i;
}

TEST(GelloMeasureIndex, MeasuresKeepUnitsOutsideTheTableAlive) {
  Ref<IGelloMeasure> measure;
  {
    Ref<TGelloMeasureUnits> product = FindUnit("m")->PowerUnits(7);
    measure = MakeRef<TGelloMeasure>(product, 2.0);
  }
  EXPECT_EQ(measure->GetUnits()->GetExponent(FindUnit("m")->GetBaseUnit(0)), 7);
  Ref<TGelloMeasureUnits> other = FindUnit("cm")->PowerUnits(7);
  EXPECT_NEAR(measure->Convert(other)->GetValue(), 2.0e14, 1e2);
  measure->SetUnits(FindUnit("g"));
  EXPECT_EQ(measure->GetUnits()->GetName(), "g");
  EXPECT_NEAR(measure->Convert(FindUnit("mg"))->GetValue(), 2000, 1e-9);
}

}  // namespace
}  // namespace qv
