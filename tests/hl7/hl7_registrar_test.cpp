// The local registrar's practice identity and the display text of an HD.
#include "hl7/hl7_registrar.h"

#include <gtest/gtest.h>

#include "framework/framework.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"

namespace qv {
namespace {

Ref<IHL7HD> HD(const std::string& n, const std::string& u, const std::string& t) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(n);
  hd->SetUniversalID(u);
  hd->SetUniversalIDType(t);
  return hd;
}

TEST(HL7Registrar, DisplayTextPrefersTheRegisteredNameThenTheNamespaceThenTheUniversalID) {
  // The registered text holds two names split by a bar, and the flag picks the first (true) or the
  // second (false). With one name and the flag false the answer is empty: it does not fall back to
  // the namespace NTH. That fallback needs an empty registered text, and then NORTH_CLINIC reads
  // as North Clinic.
  struct Case {
    const char* nameSpace;
    const char* universal;
    const char* registered;
    bool before;
    const char* text;
  } cases[] = {
      {"NTH", "1.2", "North Pathology|Pathology North", true, "North Pathology"},
      {"NTH", "1.2", "North Pathology|Pathology North", false, "Pathology North"},
      {"NTH", "1.2", "North Pathology", false, ""},
      {"NORTH_CLINIC", "1.2", "", true, "North Clinic"},
      {"", "1.2.36.1", "", true, "1.2.36.1"},
      {"", "", "", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HDDisplayText(HD(c.nameSpace, c.universal, "ISO"), c.registered, c.before), c.text)
        << c.nameSpace << " " << c.registered << " " << c.before;
  // The hook knows only NTH, so STH_LAB below gets an empty registered text and is shown from its
  // namespace.
  SetHL7AuthorityDisplayNameHook([](const Ref<IHL7HD>& hd) {
    return hd->GetNameSpaceID() == "NTH" ? std::string("North Pathology|Pathology North") : std::string();
  });
  auto local = MakeRef<THL7LocalRegistrar>();
  EXPECT_EQ(local->GetHDDisplayText(HD("NTH", "", ""), false), "Pathology North");
  EXPECT_EQ(local->GetHDDisplayText(HD("STH_LAB", "", ""), true), "Sth Lab");
  // The hook is set outside any registrar object, so it would outlive this test if it were not
  // removed.
  SetHL7AuthorityDisplayNameHook(nullptr);
}

TEST(HL7Registrar, TheIdentityIsLoadedOnceOverThePresets) {
  int loads = 0;
  // The loader receives both designators with the presets already in them. It changes one part
  // only, which is why the facility's type is still GUID afterwards.
  SetHL7IdentityLoader([&](const Ref<IHL7HD>& authority, const Ref<IHL7HD>& facility) {
    ++loads;
    EXPECT_EQ(authority->GetNameSpaceID(), "Quorvane");
    EXPECT_EQ(authority->GetUniversalID(), kOrganisationGUID);
    facility->SetNameSpaceID("NORTHCLINIC");
  });
  auto local = MakeRef<THL7LocalRegistrar>();
  EXPECT_EQ(local->AssigningFacility()->GetNameSpaceID(), "NORTHCLINIC");
  EXPECT_EQ(local->AssigningFacility()->GetUniversalIDType(), "GUID");
  EXPECT_EQ(local->AssigningAuthority()->GetUniversalIDType(), "GUID");
  EXPECT_EQ(local->GetHomeFacilityHD()->GetNameSpaceID(), "NORTHCLINIC");
  // Four reads through three getters made one load.
  EXPECT_EQ(loads, 1);

  // A store that cannot be read leaves the presets.
  SetHL7IdentityLoader([](const Ref<IHL7HD>&, const Ref<IHL7HD>& facility) {
    // Written before the throw on purpose: a half-done load must not show, so the facility has to
    // read Unassigned and not HALF.
    facility->SetNameSpaceID("HALF");
    throw std::runtime_error("store broken");
  });
  // A new registrar is needed here, because the first one has already loaded its identity.
  auto broken = MakeRef<THL7LocalRegistrar>();
  EXPECT_EQ(broken->AssigningFacility()->GetNameSpaceID(), "Unassigned");
  EXPECT_EQ(broken->AssigningAuthority()->GetNameSpaceID(), "Quorvane");
  SetHL7IdentityLoader(nullptr);
  EXPECT_EQ(MakeRef<THL7LocalRegistrar>()->AssigningFacility()->GetNameSpaceID(), "Unassigned");
}

TEST(HL7Registrar, OrderNumbersComeFromTheStoredBlock) {
  Ref<IebGlobalStorage> global = GetFramework()->GetGlobalStorage();
  auto local = MakeRef<THL7LocalRegistrar>();
  // No block (only a server hands one out): a unique text each time.
  global->EraseSection("ORDER_NUMBER");
  const std::string a = local->NextOrderNumber(), b = local->NextOrderNumber();
  EXPECT_EQ(a.size(), 36u);
  EXPECT_NE(a, b);

  global->WriteString("ORDER_NUMBER", "PREFIX", "AB");
  // CURRENT_VALUE is the next number to give and MAX_VALUE the first one not to give. With 42 and
  // 44 the block yields 42 and 43, each padded to eight digits, and is spent once the current
  // value reaches 44.
  global->WriteInteger("ORDER_NUMBER", "CURRENT_VALUE", 42);
  global->WriteInteger("ORDER_NUMBER", "MAX_VALUE", 44);
  EXPECT_EQ(local->NextOrderNumber(), "AB-00000042");
  EXPECT_EQ(local->NextOrderNumber(), "AB-00000043");
  EXPECT_EQ(global->ReadInteger("ORDER_NUMBER", "CURRENT_VALUE", -1), 44);
  // A spent block hands out nothing, and stays spent.
  try {
    local->NextOrderNumber();
    ADD_FAILURE() << "a spent block gave a number";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Need to have server access for orderID");
  }
  EXPECT_EQ(global->ReadInteger("ORDER_NUMBER", "CURRENT_VALUE", -1), 44);
  // The section lives in the framework's storage, not in the registrar, so a spent block left
  // there could make later users of order numbers raise.
  global->EraseSection("ORDER_NUMBER");
}

TEST(HL7Registrar, TheLockIsHeldAcrossNestedUse) {
  auto local = MakeRef<THL7LocalRegistrar>();
  THL7RegistrarLock outer(local);
  // With a lock that one thread cannot take twice, the test would hang here.
  THL7RegistrarLock inner(local);  // the same thread may take it again
  EXPECT_TRUE(local->AssigningFacility());
}

// The numbered-line codes: the table's ends and every line outside it.
TEST(HL7Registrar, LineLOINCCodes) {
  const struct {
    int32_t line;
    const char* code;
  } cases[] = {{1, "8251-1"},   {2, "8262-8"},   {3, "8264-4"},  {9, "8270-1"},  {10, "8252-9"},
               {19, "8261-0"},  {20, "8263-6"},  {21, "15412-0"}, {39, "15430-2"}, {40, "15431-0"},
               {0, "15431-0"},  {-1, "15431-0"}, {1000, "15431-0"}};
  Ref<IHL7Registrar> local = MakeRef<THL7LocalRegistrar>();
  for (const auto& c : cases) EXPECT_EQ(local->GetLineLOINCCode(c.line), c.code) << c.line;
  EXPECT_EQ(GetHL7Registrar()->GetLineLOINCCode(4), "8265-1");
}

}  // namespace
}  // namespace qv
