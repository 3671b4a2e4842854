/*
 * Exercises the collection that owns archetypes: adding, finding by key, removing, and the state
 * it carries for its caller. The tests hold the collection through IArchetypeCollection and cast
 * to TArchetypeCollection where they need KeyOf. NewArchetype and AddArchetype hand back plain
 * pointers, while ownership stays with the collection, so a pointer is good only until its
 * archetype is removed.
 */
#include <gtest/gtest.h>

#include "archetype_fixture.h"
#include "util/exceptions.h"

namespace qv::test {
namespace {

TEST(ArchetypeCollection, FindsArchetypesByKeyIgnoringCase) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  TArchetype* abc = c->NewArchetype("abc");
  EXPECT_EQ(abc->GetArchetypeID(), "") << "the caller sets the identifier";
  EXPECT_EQ(c->FindArchetype("ABC"), abc);
  EXPECT_EQ(c->IndexOfID("Abc"), 0);
  EXPECT_EQ(c->FindArchetype("none"), nullptr);
  EXPECT_EQ(c->IndexOfID("none"), -1);

  auto added = std::make_unique<TArchetype>(c.get());
  // The key is the identifier without its outer blanks, here "spaced.v1", and this archetype gets
  // index 1 because "abc" holds 0.
  added->SetArchetypeID("  spaced.v1 ");
  TArchetype* spaced = c->AddArchetype(std::move(added));
  EXPECT_EQ(static_cast<TArchetypeCollection*>(c.get())->KeyOf(1), "spaced.v1");
  EXPECT_EQ(c->FindArchetype("SPACED.V1"), spaced);
  EXPECT_EQ(c->IndexOfArchetype(spaced), 1);

  TArchetype* duplicate = c->NewArchetype("abc");  // duplicates are allowed; the first wins
  EXPECT_EQ(c->GetCount(), 3);
  EXPECT_EQ(c->FindArchetype("abc"), abc);
  EXPECT_EQ(c->GetArchetype(2), duplicate);
}

TEST(ArchetypeCollection, DeleteRemoveAndClearFreeTheArchetypes) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  TArchetype* a = c->NewArchetype("a");
  TArchetype* b = c->NewArchetype("b");
  c->NewArchetype("c");
  c->Remove(b);
  EXPECT_EQ(c->GetCount(), 2);
  EXPECT_EQ(c->IndexOfArchetype(b), -1);
  c->Delete(0);
  EXPECT_EQ(c->IndexOfArchetype(a), -1);
  // With b removed and a deleted, the third archetype moves to index 0; its identifier is empty
  // because NewArchetype("c") sets only the key.
  EXPECT_EQ(c->GetArchetype(0)->GetArchetypeID(), "");
  EXPECT_THROW(c->Delete(5), EHL7FailedMethod);
  EXPECT_THROW(c->GetArchetype(-1), EHL7FailedMethod);
  c->Clear();
  EXPECT_EQ(c->GetCount(), 0);
}

TEST(ArchetypeCollection, FileNameAndModifiedAreTheCallersState) {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  EXPECT_FALSE(c->GetModified());
  EXPECT_EQ(c->GetFileName(), "");
  c->SetModified(true);
  c->SetFileName("/tmp/x.xml");
  // Adding an archetype leaves both values as the caller set them.
  c->NewArchetype("a");
  EXPECT_TRUE(c->GetModified());
  EXPECT_EQ(c->GetFileName(), "/tmp/x.xml");
}

TEST(ArchetypeCollection, AskedThroughItsInterface) {
  Ref<IInterface> any = MakeRef<TArchetypeCollection>();
  EXPECT_NE(Supports<IArchetypeCollection>(any), nullptr);
  EXPECT_EQ(IArchetypeCollection::IID.text, "{649E47CA-3E48-4654-B3F3-80E88163E3AF}");
}

}  // namespace
}  // namespace qv::test
