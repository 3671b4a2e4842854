/*
 * Checks how GELLO types are registered, looked up and compared, together with the three-valued
 * logic and the shared values that other code relies on. Registration fills one registry and a set
 * of global type pointers, and the tests check that both lead to the same objects. Types built
 * directly, outside the registry, serve to test overloads, inherited members and conformance of
 * collections and tuples. Since registry and globals are shared by the whole process, a test that
 * adds a type uses a name of its own, and the last test drops the globals and fetches them again.
 */
#include <gtest/gtest.h>

#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_bool.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "platform/text_case.h"

namespace qv {
namespace {

class GelloRegistry : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  // This initialiser runs when the fixture is constructed, before SetUp, so the registry is
  // obtained first and then filled.
  Ref<IGelloRegistry> registry = GetGelloRegistry();
};

TEST_F(GelloRegistry, NamesAreFoundWithoutRegardToCase) {
  Ref<IGelloType> any = registry->FindType("Any");
  EXPECT_EQ(registry->FindType("any"), any);
  EXPECT_EQ(registry->FindType("ANY"), any);
  EXPECT_EQ(any, GelloAnyType);
  EXPECT_EQ(any->GetName(), "Any");
  EXPECT_EQ(any->GetClassName(), "TOCLAny");
  // The try block is used instead of EXPECT_THROW so that the message can be checked too. It
  // repeats the name as the caller spelled it.
  try {
    registry->FindType("Foo");
    FAIL();
  } catch (const EGelloClassError& e) {
    EXPECT_STREQ(e.what(), "Unknown gello class \"Foo\"");
  }
  // Types stand in name order, without regard to case.
  for (int32_t i = 1; i < registry->GetTypeCount(); ++i)
    EXPECT_LT(CompareText(registry->GetTypeAt(i - 1)->GetName(), registry->GetTypeAt(i)->GetName()), 0);
}

TEST_F(GelloRegistry, ASecondRegistrationAddsNothing) {
  // The count and the Integer object are taken before the second registration, to show that it
  // neither adds entries nor replaces type objects that others may already hold.
  const int32_t count = registry->GetTypeCount();
  Ref<IGelloType> integer = registry->FindType("Integer");
  RegisterGelloTypes();
  EXPECT_EQ(registry->GetTypeCount(), count);
  EXPECT_EQ(registry->FindType("Integer"), integer);
  // Asking whether a name is registered gives False for an absent type, whereas FindType throws.
  EXPECT_FALSE(registry->IsRegistered("RatioInterval"));
}

TEST_F(GelloRegistry, WellKnownTypesCarryTheirDeclarations) {
  // Integer derives from Real, so it inherits Real's methods and can stand where a Real is
  // expected.
  EXPECT_EQ(GelloIntegerType->GetParent(), GelloRealType);
  EXPECT_EQ(GelloRealType->GetParent(), GelloAnyType);
  EXPECT_EQ(GelloStringType->GetParent(), GelloAnyType);
  EXPECT_EQ(GelloBooleanType->GetParent(), GelloAnyType);
  EXPECT_EQ(GelloAnyType->GetParent(), nullptr);
  // Any counts as numeric, but String and Boolean, which derive from it, do not. The answer is
  // therefore not inherited from the parent.
  EXPECT_TRUE(GelloAnyType->IsNumeric());
  EXPECT_TRUE(GelloRealType->IsNumeric());
  EXPECT_TRUE(GelloIntegerType->IsNumeric());
  EXPECT_FALSE(GelloStringType->IsNumeric());
  EXPECT_FALSE(GelloBooleanType->IsNumeric());
  EXPECT_EQ(registry->FindTypeByGUID(IOCLReal::IID), GelloRealType);
  // An identifier that belongs to no type yields null, unlike an unknown name, which throws.
  EXPECT_EQ(registry->FindTypeByGUID(TGUID{"{00000000-0000-0000-0000-000000000001}"}), nullptr);
  // Integer finds format and round through Real, equals through Any.
  EXPECT_EQ(GelloIntegerType->FindMethod("format")->ParamCount(), 2);
  // Method names ignore case too, and the search climbs through the parents.
  EXPECT_EQ(GelloIntegerType->FindMethod("EQUALS")->GetResultType(), GelloBooleanType);
  EXPECT_EQ(GelloIntegerType->FindMethod("power")->GetResultType(), GelloRealType);
}

TEST_F(GelloRegistry, RedeclaringKeepsTheTypeObjectAndItsMembers) {
  // Starts as a plain type with no parent and no value class, so that each of the later changes
  // can be seen.
  Ref<IGelloType> t = registry->RegisterType("ZzRedeclared", gkPlain, nullptr, nullptr, IOCLAny::IID);
  t->AddPropertyOfType("p", GelloIntegerType);
  // A second declaration under the same name, in whatever case, updates the existing object: kind,
  // parent and class change, while the property p added before stays. Pointers already held to the
  // type remain valid.
  Ref<IGelloType> again = registry->RegisterType("zzredeclared", gkBag, GelloAnyType, &TOCLString::Class(),
                                                 IOCLString::IID);
  EXPECT_EQ(again, t);
  EXPECT_EQ(t->GetKind(), gkBag);
  EXPECT_EQ(t->GetParent(), GelloAnyType);
  EXPECT_EQ(t->GetClassName(), "TOCLString");
  EXPECT_EQ(t->PropertyCount(), 1);
  // A collection type cannot take over a name that is already in use; this raises the duplicate
  // error of the list.
  EXPECT_THROW(registry->RegisterCollectionType("ZZREDECLARED", GelloAnyType, GelloAnyType, IOCLAny::IID),
               EStringListError);
}

Ref<IOCLAny> Nothing(const Ref<IOCLAny>&, const Ref<IGelloList>&) { return {}; }

TEST(GelloTypes, OverloadsAreFoundByAgeOrByArgumentType) {
  RegisterGelloTypes();
  Ref<IGelloType> t(new TGelloType("Overloads", nullptr, gkPlain, GelloAnyType, nullptr));
  Ref<IGelloMethod> integer = t->AddMethod("plus", {"x"}, {GelloIntegerType}, GelloIntegerType, Nothing);
  Ref<IGelloMethod> real = t->AddMethod("plus", {"x"}, {GelloRealType}, GelloRealType, Nothing);
  // Looking up by name alone gives the overload that was added last, here the one taking a Real.
  EXPECT_EQ(t->FindMethod("plus"), real);
  Ref<IGelloMethod> found;
  // With an argument type the overload is chosen by fit. An Integer would also conform to the Real
  // parameter, but the Integer overload is the one found.
  EXPECT_TRUE(t->FindMethodForArg("plus", GelloIntegerType, found));
  EXPECT_EQ(found, integer);
  // Any conforms to neither Integer nor Real. The output reference is reset on failure, so the
  // method found earlier does not linger in it.
  EXPECT_FALSE(t->FindMethodForArg("plus", GelloAnyType, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(t->FindMethods("plus")->Count(), 2);
  // Only the type's own two methods are counted; isDefined is still found, through the parent Any.
  EXPECT_EQ(t->MethodCount(), 2);
  EXPECT_TRUE(t->HasMethod("isDefined"));
  EXPECT_EQ(t->FindMethod("isDefined"), GelloAnyType->FindMethod("isDefined"));
  // The message names Any rather than Overloads, as the search has moved up to the parent by the
  // time it gives up.
  try {
    t->FindMethod("nope");
    FAIL();
  } catch (const EGelloClassError& e) {
    EXPECT_STREQ(e.what(), "Unknown gello method \"Any.nope\"");
  }
  // Two parameter names with a single type do not match up, so the declaration is refused.
  EXPECT_THROW(t->AddMethod("bad", {"a", "b"}, {GelloIntegerType}, GelloIntegerType, Nothing), EGelloClassError);
  t->AddPropertyOfType("value", GelloIntegerType);
  // Property names must be unique without regard to case.
  EXPECT_THROW(t->AddPropertyOfType("Value", GelloIntegerType), EStringListError);
  try {
    t->FindProperty("missing");
    FAIL();
  } catch (const EGelloClassError& e) {
    EXPECT_STREQ(e.what(), "Unknown gello property \"Any.missing\"");
  }
  t->ClearMembers();
}

TEST(GelloTypes, ConformanceOfCollectionsAndTuples) {
  RegisterGelloTypes();
  Ref<IGelloType> seq(new TGelloType("Seq", nullptr, gkSequence, GelloAnyType, nullptr));
  Ref<IGelloType> bag(new TGelloType("Bag", nullptr, gkBag, GelloAnyType, nullptr));
  // A temporary type pairs a collection type with an element type and gets a generated name
  // starting with "$TempClass$".
  Ref<IGelloType> seqInt = CreateTempGelloType(seq, GelloIntegerType);
  Ref<IGelloType> seqReal = CreateTempGelloType(seq, GelloRealType);
  Ref<IGelloType> bagInt = CreateTempGelloType(bag, GelloIntegerType);
  EXPECT_TRUE(seqInt->IsTemporary());
  EXPECT_EQ(seqInt->GetName().rfind("$TempClass$", 0), 0u);
  // Collections conform when their elements do: Integer fits Real, but not the reverse. The
  // collection kinds must match as well, so a sequence is no bag, while a sequence without an
  // element type accepts one with any of these elements.
  EXPECT_TRUE(seqInt->ConformsTo(seqReal));
  EXPECT_FALSE(seqReal->ConformsTo(seqInt));
  EXPECT_FALSE(seqInt->ConformsTo(bagInt));
  EXPECT_TRUE(seqInt->ConformsTo(seq));
  // Here the element itself is tested against the element type of the sequence.
  EXPECT_TRUE(GelloIntegerType->ConformsToNested(seqReal, gkSequence));
  EXPECT_FALSE(GelloStringType->ConformsToNested(seqReal, gkSequence));

  // Builds a tuple type from name and type pairs, with one property for each pair.
  auto tuple = [](std::vector<std::pair<std::string, Ref<IGelloType>>> members) {
    Ref<IGelloType> t(new TGelloType("Tuple", nullptr, gkTuple, GelloAnyType, nullptr));
    for (auto& [n, ty] : members) t->AddPropertyOfType(n, ty);
    return t;
  };
  Ref<IGelloType> ab = tuple({{"a", GelloIntegerType}, {"b", GelloStringType}});
  Ref<IGelloType> ba = tuple({{"b", GelloStringType}, {"a", GelloIntegerType}});
  Ref<IGelloType> a = tuple({{"a", GelloIntegerType}});
  // Members are matched by name, so their order does not matter. A surplus member such as b breaks
  // conformance.
  EXPECT_TRUE(ab->ConformsTo(ba));
  EXPECT_FALSE(ab->ConformsTo(a));
  EXPECT_EQ(ab->GetDisplayName(), "Tuple{a:Integer,b:String}");

  Ref<IGelloType> set(new TGelloType("Set", nullptr, gkSet, GelloAnyType, nullptr));
  // For display a missing element type is shown as a question mark, but asking for it is an error.
  // On a type that is no collection, the same question gives null.
  EXPECT_EQ(set->GetDisplayName(), "Set(?)");
  EXPECT_EQ(CreateTempGelloType(seq, CreateTempGelloType(set, GelloStringType))->GetDisplayName(),
            "Sequence(Set(String))");
  try {
    set->GetElementType();
    FAIL();
  } catch (const EGelloClassError& e) {
    EXPECT_STREQ(e.what(), "Collection defined without an element type.");
  }
  EXPECT_EQ(GelloIntegerType->GetElementType(), nullptr);
  for (auto& t : {ab, ba, a}) t->ClearMembers();
}

TEST(GelloLogic, KleeneTables) {
  using B = TOCLBool;
  const B U = B::oclUnknown, F = B::oclFalse, T = B::oclTrue;
  // One False settles an And and one True settles an Or, whatever the other side is. If the known
  // side does not settle it, the answer stays Unknown.
  EXPECT_EQ(OCLAnd(F, U), F);
  EXPECT_EQ(OCLAnd(U, T), U);
  EXPECT_EQ(OCLOr(T, U), T);
  EXPECT_EQ(OCLOr(U, F), U);
  // A False premise or a True conclusion is enough to make an implication True.
  EXPECT_EQ(OCLImplies(F, U), T);
  EXPECT_EQ(OCLImplies(U, F), U);
  EXPECT_EQ(OCLImplies(U, T), T);
  // Xor needs both sides, so a single Unknown on either side makes the result Unknown.
  for (B x : {U, F, T}) {
    EXPECT_EQ(OCLXor(x, U), U);
    EXPECT_EQ(OCLXor(U, x), U);
  }
  EXPECT_EQ(OCLNot(U), U);
  EXPECT_EQ(OCLNot(F), T);
  EXPECT_EQ(OCLBoolToStr(F), "False");
  // Returns the number of the enum value, or -1 for text that is none of the three words; hence
  // the casts to int.
  EXPECT_EQ(StrToOCLBool("unknown"), static_cast<int>(U));
  EXPECT_EQ(StrToOCLBool("TRUE"), static_cast<int>(T));
  EXPECT_EQ(StrToOCLBool("yes"), -1);
}

TEST(GelloGlobals, SharedValuesAndTheirRenewal) {
  Ref<IGelloGlobals> g = GetGelloGlobals();
  EXPECT_EQ(g->BooleanOf(true), g->True());
  EXPECT_EQ(g->FromOCLBool(TOCLBool::oclUnknown), g->Unknown());
  // A number outside the enum is treated as Unknown.
  EXPECT_EQ(g->FromOCLBool(static_cast<TOCLBool>(7)), g->Unknown());
  EXPECT_TRUE(g->Null()->IsNull());
  EXPECT_EQ(g->Null()->AsString(), "<undefined>");
  EXPECT_EQ(g->DefaultCodeSystem()->GetValue(), "SNOMED-CT");
  EXPECT_EQ(g->Zero()->GetInt64Value(), 0);
  // Holding this reference keeps the old object alive, so the new True cannot be created at the
  // same address and pass for it.
  Ref<IOCLBoolean> oldTrue = g->True();
  ClearGelloGlobals();
  Ref<IGelloGlobals> fresh = GetGelloGlobals();
  // After a renewal the shared values are new objects. Code that compares by identity must not
  // keep one from before the clearing.
  EXPECT_FALSE(fresh->True() == oldTrue);
  EXPECT_TRUE(fresh->True()->IsTrue());
}

}  // namespace
}  // namespace qv
