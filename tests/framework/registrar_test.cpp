/*
 * Checks how the registrar maps an interface name and a qualifier to a class name, creates the
 * object and optionally caches it, and how the creation lock behaves under misuse and contention.
 * Small service classes are entered in the class registry by static objects; a test then adds
 * registrar rows that refer to those class names and looks them up. Global counters show how often
 * TServiceA was built and how many objects were destroyed. Rows and cached answers outlive a test,
 * and so do the counters, which a test sets to zero before it relies on them.
 */
#include "framework/registrar.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/class_registry.h"

namespace qv {
namespace {

// Each test uses interface names of its own: the registrar is one per process.

int g_created = 0;
// Raised by TServiceA and TComponentService only, so a test that reads it must use one of these.
int g_destroyed = 0;

class ITestService : public virtual IInterface {};

class TServiceA : public TebInterfacedObject, public ITestService {
 public:
  TServiceA() { ++g_created; }
  ~TServiceA() override { ++g_destroyed; }
};
// This class and the next two differ only in name, which is what ClassOf reports, so a test can
// tell which row was chosen.
class TServiceB : public TebInterfacedObject, public ITestService {};
class TServiceZeta : public TebInterfacedObject, public ITestService {};
class TServiceAlpha : public TebInterfacedObject, public ITestService {};

// A component starts with a count of 1 held by its owner.
class TComponentService : public TInterfacedComponent, public ITestService {
 public:
  ~TComponentService() override { ++g_destroyed; }
};

class TThrowingService : public TebInterfacedObject {
 public:
  TThrowingService() { throw std::runtime_error("boom"); }
};
// Throws something not derived from std::exception, which the wrapping of creation errors does not
// cover.
class TThrowingOther : public TebInterfacedObject {
 public:
  TThrowingOther() { throw 42; }
};

// Not counted: the registrar cannot hand it out.
class TPlainObject : public TObject {};

// Looks up another service while being created.
class TOuterService : public TebInterfacedObject {
 public:
  // This re-enters the registrar while the outer creation is still under way. It would hang if
  // creation held a non-recursive lock that the lookup also needs.
  TOuterService() { inner = Registrar().GetRegisteredObject("ITestInner", "ANY", true); }
  Ref<IInterface> inner;
};

// The text is the name by which a registrar row finds the class. A row naming a class without such
// an entry, as TNoSuchClass below, is accepted at first and fails at creation.
const TClassRegistration<TServiceA> regA("TServiceA");
const TClassRegistration<TServiceB> regB("TServiceB");
const TClassRegistration<TServiceZeta> regZeta("TServiceZeta");
const TClassRegistration<TServiceAlpha> regAlpha("TServiceAlpha");
const TClassRegistration<TComponentService> regComponent("TComponentService");
const TClassRegistration<TThrowingService> regThrowing("TThrowingService");
const TClassRegistration<TThrowingOther> regThrowingOther("TThrowingOther");
const TClassRegistration<TPlainObject> regPlain("TPlainObject");
const TClassRegistration<TOuterService> regOuter("TOuterService");

// An empty reference gives a fixed text, so misses can be compared in the same table as hits. A
// filled one must also offer IebObjectIdentity.
std::string ClassOf(const Ref<IInterface>& intf) {
  return intf ? As<IebObjectIdentity>(intf)->GetClassName() : std::string("(empty)");
}

TEST(Registrar, SameRowTwiceKeepsOneRowAndTheFirstKind) {
  auto& r = Registrar();
  r.RegisterImplementation("ITestDup", "TServiceA", "any", 2);
  // Interface, class and qualifier match the first row without regard to case, so this row is
  // dropped and its kind 1 does not replace the 2.
  r.RegisterImplementation("itestdup", "tservicea", "ANY", 1);
  r.RegisterImplementation("ITESTDUP", "TServiceB", "Any", 0);
  const TebKnownObject* known = r.ClassTable().Find("ITestDup");
  ASSERT_NE(known, nullptr);
  ASSERT_EQ(known->Rows().size(), 2u);
  EXPECT_EQ(known->Rows()[0].text, "ANY=TServiceA");
  EXPECT_EQ(known->Rows()[0].kind, 2);
  EXPECT_EQ(known->Rows()[1].text, "ANY=TServiceB");
}

TEST(Registrar, QualifierLookupFallsBackToAnyAndIgnoresCase) {
  auto& r = Registrar();
  r.RegisterImplementation("ITestAnyOnly", "TServiceA", "ANY", 2);
  r.RegisterImplementation("ITestPgpOnly", "TServiceB", "PGP", 2);
  r.RegisterImplementation("ITestMixed", "TServiceB", "ANY", 2);
  r.RegisterImplementation("ITestMixed", "TServiceZeta", "RUNTIME", 2);
  r.RegisterImplementation("ITestMixed", "TServiceAlpha", "Runtime", 2);  // sorts first among RUNTIME rows

  struct Case {
    const char* name;
    const char* qualifier;
    const char* expected;
  } cases[] = {
      {"ITestAnyOnly", "RUNTIME", "TServiceA"},
      {"ITestPgpOnly", "RUNTIME", "(empty)"},
      {"itestpgponly", "pgp", "TServiceB"},
      {"ITestMixed", "runtime", "TServiceAlpha"},
      {"ITestMixed", "DESIGN", "TServiceB"},
      {"ITestNeverRegistered", "ANY", "(empty)"},
  };
  // For ITestMixed, runtime has two candidate rows and TServiceAlpha wins over the earlier
  // TServiceZeta by sort order; DESIGN has none and falls back to the ANY row, TServiceB. The
  // fallback goes to ANY alone: a PGP row does not serve RUNTIME.
  for (const auto& c : cases)
    EXPECT_EQ(ClassOf(r.GetRegisteredObject(c.name, c.qualifier, false)), c.expected)
        << c.name << " / " << c.qualifier;
}

TEST(Registrar, CachedLookupCreatesOnceAndServesUncachedCallsToo) {
  auto& r = Registrar();
  r.RegisterImplementation("ITestCached", "TServiceA", "ANY", 2);
  g_created = 0;
  Ref<IInterface> first = r.GetRegisteredObject("ITestCached", "ANY", true);
  Ref<IInterface> second = r.GetRegisteredObject("itestcached", "any", true);
  // Passing false only means that a new object is not stored; an answer already cached for this
  // key is still used.
  Ref<IInterface> uncached = r.GetRegisteredObject("ITestCached", "ANY", false);
  EXPECT_EQ(g_created, 1);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == uncached);

  // Another qualifier is another key: not cached, a new object each time.
  Ref<IInterface> a = r.GetRegisteredObject("ITestCached", "RUNTIME", false);
  Ref<IInterface> b = r.GetRegisteredObject("ITestCached", "RUNTIME", false);
  // One object from the cached lookup plus one for each of the two RUNTIME calls, which both fall
  // back to the ANY row.
  EXPECT_EQ(g_created, 3);
  EXPECT_FALSE(a == b);
}

TEST(Registrar, CachedEmptyAnswerStaysEmptyAfterALateRegistration) {
  auto& r = Registrar();
  // No row exists yet, and this empty result is cached under the name and ANY.
  EXPECT_FALSE(r.GetRegisteredObject("ITestLate", "ANY", true));
  r.RegisterImplementation("ITestLate", "TServiceA", "ANY", 2);
  EXPECT_FALSE(r.GetRegisteredObject("ITestLate", "ANY", true));
  EXPECT_FALSE(r.GetRegisteredObject("ITestLate", "ANY", false));
  // RUNTIME is a key without a cached answer, so this lookup reaches the new row through the
  // fallback to ANY.
  EXPECT_EQ(ClassOf(r.GetRegisteredObject("ITestLate", "RUNTIME", false)), "TServiceA");
}

TEST(Registrar, HandedOutReferenceIsTheOnlyOne) {
  auto& r = Registrar();
  r.RegisterImplementation("ITestCountObject", "TServiceA", "ANY", 2);
  r.RegisterImplementation("ITestCountComponent", "TComponentService", "ANY", 1);
  for (const char* name : {"ITestCountObject", "ITestCountComponent"}) {
    g_destroyed = 0;
    Ref<IInterface> intf = r.GetRegisteredObject(name, "ANY", false);
    ASSERT_TRUE(intf) << name;
    // Whatever count a class starts with, its object must leave the registrar with exactly 1. A
    // higher count would keep it alive after the reset below, a lower one would free it too early.
    EXPECT_EQ(ObjectOf<TebInterfacedObject>(intf)->GetRefCount(), 1) << name;
    intf.reset();
    EXPECT_EQ(g_destroyed, 1) << name;
  }
}

TEST(Registrar, CreationErrorsAreWrappedWithTheInterfaceName) {
  auto& r = Registrar();
  // The row hangs on the name of an interface used elsewhere, so its own qualifier keeps it away
  // from lookups of IebLog under other qualifiers.
  r.RegisterImplementation("IebLog", "TThrowingService", "BOOMTEST", 2);
  r.RegisterImplementation("ITestNoClass", "TNoSuchClass", "ANY", 2);
  struct Case {
    const char* name;
    const char* qualifier;
    std::string expected;
  } cases[] = {
      {"IebLog", "BOOMTEST", " Error creating IebLog: boom"},
      {"ITestNoClass", "ANY", " Error creating ITestNoClass: Class TNoSuchClass Not found ("},
  };
  for (const auto& c : cases) {
    for (int attempt = 0; attempt < 2; ++attempt) {  // nothing is cached after a failure
      try {
        r.GetRegisteredObject(c.name, c.qualifier, true);
        ADD_FAILURE() << c.name << " did not raise";
      } catch (const std::runtime_error& e) {
        // Only the start is compared, because the table does not fix the text after the opening
        // bracket.
        EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
      }
    }
  }
}

TEST(Registrar, NonStandardThrowPassesUnchanged) {
  Registrar().RegisterImplementation("ITestThrowsInt", "TThrowingOther", "ANY", 2);
  EXPECT_THROW(Registrar().GetRegisteredObject("ITestThrowsInt", "ANY", false), int);
}

TEST(Registrar, UncountedObjectOrUnknownKindGivesEmpty) {
  auto& r = Registrar();
  r.RegisterImplementation("ITestPlain", "TPlainObject", "ANY", 0);
  r.RegisterImplementation("ITestBadKind", "TServiceA", "ANY", 7);
  // The bad kind is paired with TServiceA, a class that can be created, so a count of 0 shows that
  // the kind is refused before anything is built.
  g_created = 0;
  EXPECT_FALSE(r.GetRegisteredObject("ITestPlain", "ANY", false));
  EXPECT_FALSE(r.GetRegisteredObject("ITestBadKind", "ANY", false));
  EXPECT_EQ(g_created, 0);
}

TEST(Registrar, ConstructorMayLookUpAnotherService) {
  auto& r = Registrar();
  r.RegisterImplementation("ITestInner", "TServiceB", "ANY", 2);
  r.RegisterImplementation("ITestOuter", "TOuterService", "ANY", 2);
  Ref<IInterface> outer = r.GetRegisteredObject("ITestOuter", "ANY", false);
  ASSERT_TRUE(outer);
  EXPECT_EQ(ClassOf(ObjectOf<TOuterService>(outer)->inner), "TServiceB");
}

TEST(Registrar, ModeCountryAndSecurityRights) {
  auto& r = Registrar();
  // Expects the starting values, so no test that runs before this one in the same process may
  // change the mode, the country or the rights.
  EXPECT_EQ(r.Mode(), "RUNTIME");
  EXPECT_EQ(r.GetCountry(), "AUS");
  r.SetMode("DESIGN");
  EXPECT_EQ(r.Mode(), "DESIGN");
  r.SetMode("");
  EXPECT_EQ(r.Mode(), "RUNTIME");

  EXPECT_EQ(r.GetSecurityRights(), 0);
  // The second argument comes back as the rights and the third as the extra value. A later
  // broadcast replaces the rights rather than adding to them, as the 0 below shows.
  r.BroadcastSecurity(2026, 0x15, 3);
  EXPECT_EQ(r.GetSecurityRights(), 0x15);
  EXPECT_EQ(r.GetSecurityExtra(), 3);
  r.BroadcastSecurity(2026, 0, 0);
  EXPECT_EQ(r.GetSecurityRights(), 0);
}

TEST(CreationLock, MisuseRaisesAndKeepsTheWord) {
  struct Case {
    int32_t word;
    bool acquire;
    const char* expected;
  } cases[] = {
      {clFree, false, "singleton is not acquired."},
      {clShutDown, false, "singleton is shut down."},
      {clShutDown, true, "singleton is shut down."},
  };
  // A refused call must leave the word as it was: releasing a free lock raises and the word stays
  // clFree, and acquiring after shutdown raises instead of waiting.
  for (const auto& c : cases) {
    std::atomic<int32_t> word{c.word};
    try {
      c.acquire ? AcquireCreationLock(word) : ReleaseCreationLock(word);
      ADD_FAILURE() << "no error for word " << c.word;
    } catch (const ECreationLockError& e) {
      EXPECT_STREQ(e.what(), c.expected);
    }
    EXPECT_EQ(word.load(), c.word);
  }
}

TEST(CreationLock, ExcludesOtherHoldersAndWakesThemOnRelease) {
  std::atomic<int32_t> word{clFree};
  AcquireCreationLock(word);
  EXPECT_EQ(word.load(), clTaken);

  int counter = 0;  // guarded only by the creation lock
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // The plain increment is correct only if the guard lets one thread in at a time. Four
        // threads of 200 rounds must then end at 800; a lost update would show as a smaller sum.
        TCreationLockGuard g(word);
        ++counter;
      }
    });
  // The workers can only start once this holder lets go.
  EXPECT_EQ(counter, 0);
  ReleaseCreationLock(word);
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 800);
  EXPECT_EQ(word.load(), clFree);
}

}  // namespace
}  // namespace qv
