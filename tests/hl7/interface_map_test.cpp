/*
 * Exercises TInterfaceMap with small reference-counted objects that carry an integer tag and can
 * raise a counter when they are destroyed. The tag tells which entry a lookup returned, and the
 * counter tells when the last reference to an entry went away. Entries go in and come out as
 * Ref<IInterface>, so the tests look at the concrete object only where they need its reference
 * count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "hl7/interface_map.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

class ITagged : public virtual IInterface {
 public:
  virtual int Tag() = 0;
};

class TTagged : public TebInterfacedObject, public ITagged {
 public:
  explicit TTagged(int tag, int* destroyed = nullptr) : tag_(tag), destroyed_(destroyed) {}
  ~TTagged() override {
    if (destroyed_) ++*destroyed_;
  }
  int Tag() override { return tag_; }

 private:
  int tag_;
  int* destroyed_;
};

Ref<IInterface> Tagged(int tag, int* destroyed = nullptr) { return Ref<IInterface>(Ref<ITagged>(new TTagged(tag, destroyed))); }
int TagOf(const Ref<IInterface>& v) { return As<ITagged>(v)->Tag(); }

TEST(InterfaceMap, NamesAreUpperCasedAndFoundWithoutCase) {
  TInterfaceMap map;
  EXPECT_EQ(map.Add("abc", Tagged(1)), 0);
  EXPECT_EQ(map.AddByNumber(7, Tagged(2)), 1);
  EXPECT_EQ(map.Add("ABC", Tagged(3)), 2);
  EXPECT_EQ(map.GetName(0), "ABC");
  EXPECT_EQ(TagOf(map.Find("ABC")), 1);  // duplicates: the first
  // AddByNumber(7) stores the entry under the decimal text "7", so a lookup by name and one by
  // number reach the same object.
  EXPECT_EQ(TagOf(map.Find("7")), 2);
  EXPECT_EQ(TagOf(map.FindByNumber(7)), 2);
  EXPECT_EQ(map.FindByNumber(8), nullptr);
  EXPECT_EQ(map.IndexOf("aBc"), 0);
  EXPECT_EQ(map.IndexOf("none"), -1);
  EXPECT_EQ(map.FindAs<ITagged>("abc")->Tag(), 1);
  // Starts out non-null, so the check after Find proves that a miss clears the caller's reference.
  Ref<IInterface> out = Tagged(9);
  map.Find("none", out);
  EXPECT_EQ(out, nullptr);
  EXPECT_THROW(map.Add("nil", nullptr), EAssertionFailed);
  EXPECT_EQ(map.Count(), 3);
}

TEST(InterfaceMap, RemoveHandsOutTheCallersReference) {
  int destroyed = 0;
  TInterfaceMap map;
  map.Add("a", Tagged(1, &destroyed));
  map.Add("b", Tagged(2, &destroyed));
  Ref<IInterface> out = Tagged(5);
  EXPECT_FALSE(map.Remove("zz", out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_TRUE(map.Remove("A", out));
  EXPECT_EQ(map.Count(), 1);
  EXPECT_EQ(ObjectOf<TTagged>(out)->GetRefCount(), 1);  // only the caller's
  EXPECT_EQ(destroyed, 0);
  out.reset();
  EXPECT_EQ(destroyed, 1);
  // The number is a name, not a position: "B" sits at position 0 here and must survive this call.
  EXPECT_TRUE(map.RemoveByNumber(0) == false);
  map.AddByNumber(12, Tagged(3, &destroyed));
  EXPECT_TRUE(map.RemoveByNumber(12));
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(map.GetName(0), "B");
}

TEST(InterfaceMap, PositionsAndReleases) {
  int destroyed = 0;
  {
    TInterfaceMap map;
    map.Add("one", Tagged(1, &destroyed));
    map.Add("two", Tagged(2, &destroyed));
    map.Add("three", Tagged(3, &destroyed));
    map.SetItem(1, "MixedCase", Tagged(4, &destroyed));
    EXPECT_EQ(destroyed, 1);
    // SetItem keeps the case it is given, unlike Add, yet Find still ignores case.
    EXPECT_EQ(map.GetName(1), "MixedCase");
    EXPECT_EQ(TagOf(map.Find("mixedcase")), 4);
    Ref<IInterface> item;
    map.GetItem(2, item);
    EXPECT_EQ(TagOf(item), 3);
    // Without this reset the local reference would keep object 3 alive past Clear, and the count
    // of 4 below would be 3.
    item.reset();
    map.Delete(0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(map.GetName(0), "MixedCase");
    // Two entries are left after Delete, so -1 and 2 are the nearest positions outside the range 0
    // to 1.
    for (int bad : {-1, 2}) {
      try {
        map.GetName(bad);
        FAIL();
      } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
      }
    }
    EXPECT_THROW(map.Delete(5), std::out_of_range);
    EXPECT_THROW(map.SetItem(0, "x", nullptr), EAssertionFailed);
    map.Clear();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(map.Count(), 0);
    map.Add("last", Tagged(5, &destroyed));
  }
  EXPECT_EQ(destroyed, 5);  // the map's destruction drops its references
}

}  // namespace
}  // namespace qv
