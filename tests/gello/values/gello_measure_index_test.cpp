// The unit table's indexes: names are found by an exact key without reading
// the text, products are interned by their whole entry set, lookups and
// interning of units met before take no lock while the table grows, and
// measures hold units of the table uncounted.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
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

// Three readers, each answering how many wrong finds it made, run until
// Write is done; the number of wrong finds.
int MissesWhileWriting(const std::function<int()>& Read, const std::function<void()>& Write) {
  std::atomic<bool> done{false};
  std::atomic<int> misses{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!done.load()) misses += Read();
    });
  std::thread writer(Write);
  writer.join();
  done = true;
  for (auto& t : readers) t.join();
  return misses.load();
}

TEST(GelloMeasureIndex, LookupsWhileTheTableGrows) {
  ASSERT_TRUE(FindUnit("mg/dL"));
  const int misses = MissesWhileWriting(
      [] {
        Ref<TGelloMeasureUnits> to = FindUnit("g/L");
        return !to || MakeMeasure("mg/dL", 100)->Convert(to)->GetValue() < 0.999 ? 1 : 0;
      },
      [] {
        for (int i = 0; i < 3000; ++i) FindOrCreateBaseUnit("grow-unit-" + std::to_string(i));
      });
  EXPECT_EQ(misses, 0);
  for (int i = 0; i < 3000; ++i) EXPECT_TRUE(FindUnit("grow-unit-" + std::to_string(i))) << i;
}

// Units met before are interned without the lock: while a writer interns
// enough new products to grow the interning index several times, readers
// keep getting the first equal unit of the table, and every product interned
// then is found again afterwards.
TEST(GelloMeasureIndex, InterningWhileTheTableGrows) {
  TGelloMeasureUnits* ml = InternUnits(FindUnit("mm^2")->MultiplyUnits(FindUnit("m"))).get();
  ASSERT_EQ(ml->GetName(), "mL");
  TGelloMeasureUnits* perKg = ReadUnitText("mg/kg").get();
  Ref<TGelloMeasureUnits> m = FindUnit("m"), a = FindUnit("A");
  auto product = [&](int i) { return m->PowerUnits(i % 60 + 11)->MultiplyUnits(a->PowerUnits(i / 60 + 11)); };
  std::vector<TGelloMeasureUnits*> first;
  const int misses = MissesWhileWriting(
      [&] {
        return (InternUnits(FindUnit("cm")->PowerUnits(3)).get() != ml ? 1 : 0) +
               (ReadUnitText("mg/kg").get() != perKg ? 1 : 0);
      },
      [&] {
        for (int i = 0; i < 3000; ++i) first.push_back(InternUnits(product(i)).get());
      });
  EXPECT_EQ(misses, 0);
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(InternUnits(product(i)).get(), first[i]) << i;
  EXPECT_NE(first[0], first[1]);
}

// A measure counts its own holders: held and dropped on several threads at
// once it lives while held and is freed once (the sanitizer build catches
// either fault).
TEST(GelloMeasureIndex, AMeasureHeldOnSeveralThreadsIsFreedOnce) {
  Ref<IGelloMeasure> shared = MakeMeasure("mg", 1500);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        Ref<IGelloMeasure> held = shared;
        if (std::fabs(held->Convert(FindUnit("g"))->GetValue() - 1.5) > 1e-12) ++wrong;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(shared->GetValue(), 1500);
  // Converted into its own unit a measure answers itself.
  Ref<IGelloMeasure> same = shared->Convert(FindUnit("mg"));
  EXPECT_EQ(same.get(), shared.get());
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
