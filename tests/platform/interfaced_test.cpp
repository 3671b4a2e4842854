/*
 * Tests reference counting over several interfaces of one object, the casts between them, and weak
 * references. TFooBar counts its destructions in g_destroyed, which the tests reset and then
 * compare to see the moment an object dies. Ref raises and lowers the count, As and Supports ask
 * for another interface, and WeakRef watches without counting.
 */
#include "platform/interfaced.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qv {
namespace {

// The virtual base gives an object one IInterface however many interfaces it has, so there is one
// count and one identity.
class IFoo : public virtual IInterface {
 public:
  virtual int Foo() = 0;
};
class IBar : public virtual IInterface {
 public:
  virtual int Bar() = 0;
};
class IOther : public virtual IInterface {};

int g_destroyed = 0;

class TFooBar : public TebInterfacedObject, public IFoo, public IBar {
 public:
  ~TFooBar() override { ++g_destroyed; }
  int Foo() override { return 1; }
  int Bar() override { return 2; }
};

TEST(Interfaced, CountsOnceAcrossInterfacesAndDiesWithLastRef) {
  g_destroyed = 0;
  Ref<IFoo> foo = MakeRef<TFooBar>();
  EXPECT_EQ(ObjectOf<TFooBar>(foo)->GetRefCount(), 1);
  {
    Ref<IBar> bar = As<IBar>(foo);
    EXPECT_EQ(bar->Bar(), 2);
    // Two references through different interfaces count on the same object: foo and bar make 2.
    EXPECT_EQ(ObjectOf<TFooBar>(foo)->GetRefCount(), 2);
    EXPECT_TRUE(Ref<IInterface>(foo.get()) == Ref<IInterface>(bar.get()));
  }
  EXPECT_EQ(g_destroyed, 0);
  foo.reset();
  EXPECT_EQ(g_destroyed, 1);
}

TEST(Interfaced, CheckedQueryRefusesWithSystemText) {
  Ref<IFoo> foo = MakeRef<TFooBar>();
  EXPECT_FALSE(Supports<IOther>(foo));
  try {
    // An object lacking the interface throws, whereas the empty reference below simply gives an
    // empty one.
    As<IOther>(foo);
    FAIL();
  } catch (const EIntfCastError& e) {
    EXPECT_STREQ(e.what(), "unsupported interface in typecast");
  }
  EXPECT_FALSE(As<IOther>(Ref<IFoo>()));
}

TEST(Interfaced, IdentityGivesClassNameAndObject) {
  Ref<IFoo> foo = MakeRef<TFooBar>();
  auto id = As<IebObjectIdentity>(foo);
  EXPECT_EQ(id->GetClassName(), "TFooBar");
  EXPECT_EQ(id->GetObject(), ObjectOf<TObject>(foo));
}

TEST(Interfaced, ComponentStartsAtOne) {
  class TComp : public TInterfacedComponent {};
  // The count is 1 before any Ref holds it, so a single _Release() destroys it and no delete
  // follows.
  auto* c = new TComp;
  EXPECT_EQ(c->GetRefCount(), 1);
  EXPECT_EQ(c->_Release(), 0);  // destroys it
}

TEST(Interfaced, ControllerTakesOverCounting) {
  g_destroyed = 0;
  Ref<IFoo> outer = MakeRef<TFooBar>();
  auto* inner = new TFooBar;
  inner->SetController(outer.get());
  {
    Ref<IBar> viaInner(static_cast<IBar*>(inner));
    // The reference taken through inner is counted on outer: outer has its own plus this one, 2,
    // and inner stays at 0.
    EXPECT_EQ(inner->GetRefCount(), 0);
    EXPECT_EQ(ObjectOf<TFooBar>(outer)->GetRefCount(), 2);
  }
  EXPECT_EQ(g_destroyed, 0);  // the controller decides; the inner object lives
  // With its counting handed over, inner is not destroyed by a release and has to be deleted here.
  delete inner;
  EXPECT_EQ(g_destroyed, 1);
}

TEST(WeakRefTest, ExpiresWithObjectAndNeverKeepsItAlive) {
  g_destroyed = 0;
  Ref<IFoo> foo = MakeRef<TFooBar>();
  WeakRef<IFoo> weak = foo;
  WeakRef<IFoo> copy = weak;
  EXPECT_EQ(weak.Lock()->Foo(), 1);
  EXPECT_EQ(ObjectOf<TFooBar>(foo)->GetRefCount(), 1);
  foo.reset();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_FALSE(weak.Lock());
  EXPECT_TRUE(copy.Expired());
}

// The thread locks while this one drops the last reference. Each Lock() must give either a live
// object or nothing, and many short rounds vary which side comes first.
TEST(WeakRefTest, ConcurrentLockAndReleaseAreSafe) {
  for (int round = 0; round < 200; ++round) {
    Ref<IFoo> foo = MakeRef<TFooBar>();
    WeakRef<IFoo> weak = foo;
    std::thread t([&] {
      for (int i = 0; i < 50; ++i)
        if (auto r = weak.Lock()) {
        EXPECT_EQ(r->Foo(), 1);
      }
    });
    foo.reset();
    t.join();
    // After join() no Ref of the thread is left, so the object must be gone.
    EXPECT_FALSE(weak.Lock());
  }
}

}  // namespace
}  // namespace qv
