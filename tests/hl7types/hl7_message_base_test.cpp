/*
 * Checks the objects that read and write parts of a message in place, from the segment down to
 * single components. A segment object owns its parts, and each part reads the shared message at
 * its own field, repetition and component, so moving a part moves its children with it. Ownership
 * runs upwards: a reference to a part keeps the segment, and the segment keeps the message.
 * Further cases cover change notices, the weak cache of segment objects and the errors for wrong
 * use.
 */
#include <gtest/gtest.h>

#include "hl7/hl7_copy.h"
#include "hl7types/hl7_list_adapters.h"
#include "hl7types_test_support.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

using test::Parse;
using test::Typed;
using test::ViewOf;

// PID-3 holds two repetitions, 123 with a full authority and 456 with just the name B, so a read
// shows which one an object stands on.
const char* const kPID =
    "MSH|^~\\&|APP^1.2.3^ISO|FAC\r"
    "PID|1||123^^^AUTH&1.2.3&ISO^MR~456^^^B^PI||Smith^John||||||||(03) 9555-1234\r";

// A segment with a simple field, a repeating simple field and a composite
// field, built the way the generated segments are, that counts its
// notices and its destruction.
class TCountingSegment : public THL7MessageSegment {
 public:
  TCountingSegment(const Ref<IHL7Message>& m, int* destroyed) : THL7MessageSegment(m), destroyed_(destroyed) {
    cx = AddPart(new THL7CX(this), 0);
    cx->SetField(3);
  }
  ~TCountingSegment() override { ++*destroyed_; }
  void Changed() override { ++changed; }
  std::string GetSet_ID() { return GetFieldValue(1); }
  Ref<IHL7CXList> GetIDs() { return MakeFieldList<TGenericCXListAdapter, IHL7CX>(this, 3, cx); }
  Ref<IHL7StringList> GetIDTexts() { return MakeFieldStringList(this, 3); }
  THL7CX* cx;
  int changed = 0;

 private:
  int* destroyed_;
};

Ref<TCountingSegment> Counting(const Ref<THL7_Message>& m, int* destroyed) {
  Ref<TCountingSegment> s = Ref<TCountingSegment>::Adopt(new TCountingSegment(m, destroyed));
  s->SetSegmentIndex(1);
  // Being placed on a segment can itself count as a change, so counting starts here.
  s->changed = 0;
  return s;
}

TEST(HL7MessageBase, SimpleAndCompositeReads) {
  auto m = Parse(kPID);
  auto cx = ViewOf<THL7CX>(m, 1, 3);
  EXPECT_EQ(cx->value->GetIDNumber(), "123");
  Ref<IHL7HD> authority = cx->value->GetAssigningAuthority();
  EXPECT_EQ(authority->GetNameSpaceID(), "AUTH");
  EXPECT_EQ(authority->GetUniversalID(), "1.2.3");
  EXPECT_EQ(authority->GetUniversalIDType(), "ISO");
  EXPECT_EQ(cx->value->GetIdentifierTypeCode(), "MR");

  // Moving the CX moves both of its HD children.
  cx->value->SetRepetition(2);
  // Repetitions count from 1 here, while list indexes count from 0, so repetition 2 is the entry
  // 456.
  EXPECT_EQ(cx->value->GetIDNumber(), "456");
  EXPECT_EQ(authority->GetNameSpaceID(), "B");
  EXPECT_EQ(cx->value->GetAssigningFacility()->GetNameSpaceID(), "");

  // A simple read of a composite field answers its first component; an
  // absent field reads empty and counts no repetitions.
  auto simple = ViewOf<THL7SimpleTypes>(m, 1, 5);
  EXPECT_EQ(simple->value->GetSimpleTypeValue(), "Smith");
  auto absent = ViewOf<THL7CE>(m, 1, 30);
  EXPECT_EQ(absent->value->GetIdentifier(), "");
  EXPECT_EQ(absent->value->GetRepetitionCount(), 0);
}

TEST(HL7MessageBase, HeaderFieldsAreOneLessOnTheCursor) {
  auto m = Parse(kPID);
  // In MSH and BHS the separator character is itself field 1, so the fields after it sit one place
  // earlier when the line is split: MSH-3 is at 2, while PID-3 stays at 3.
  EXPECT_EQ(THL7MessageSegment::CursorField("MSH", 3), 2);
  EXPECT_EQ(THL7MessageSegment::CursorField("BHS", 10), 9);
  EXPECT_EQ(THL7MessageSegment::CursorField("PID", 3), 3);
  auto app = ViewOf<THL7HD>(m, 0, THL7MessageSegment::CursorField("MSH", 3));
  EXPECT_EQ(app->value->GetNameSpaceID(), "APP");
  EXPECT_EQ(app->value->GetUniversalID(), "1.2.3");
}

TEST(HL7MessageBase, EmptyWritesNeedARewritableMessage) {
  auto m = Parse(kPID);
  auto cx = ViewOf<THL7CX>(m, 1, 3);
  cx->value->SetIdentifierTypeCode("");
  EXPECT_EQ(cx->value->GetIdentifierTypeCode(), "MR");
  // Copying an empty value in changes nothing either.
  CopyCX(nullptr, Typed<IHL7CX>(cx));
  EXPECT_EQ(m->GetSegmentString(1), Parse(kPID)->GetSegmentString(1));

  // Only now does an empty text clear the component; before, the same call was ignored and MR
  // stayed.
  m->SetRewritable(true);
  cx->value->SetIdentifierTypeCode("");
  EXPECT_EQ(cx->value->GetIdentifierTypeCode(), "");
  EXPECT_EQ(cx->value->GetIDNumber(), "123");
}

TEST(HL7MessageBase, WritesCreateMissingLevelsAndKeepWhatIsAlreadyThere) {
  auto m = Parse("MSH|^~\\&|A\rPID|1\r");
  auto cx = ViewOf<THL7CX>(m, 1, 3);
  cx->value->GetAssigningFacility()->SetNameSpaceID("FAC");
  // The segment ended at PID-1. Writing component 6 of PID-3 creates the empty PID-2 and the five
  // empty components before it on the way.
  EXPECT_EQ(m->GetSegmentString(1), "PID|1||^^^^^FAC");

  // Writing the value a position holds leaves the stored escapes alone.
  auto escaped = Parse("MSH|^~\\&|A\rOBX|1|ST|||A\\X26\\B\r");
  auto value = ViewOf<THL7CE>(escaped, 1, 5);
  const std::string read = value->value->GetIdentifier();
  EXPECT_EQ(read, "A&B");
  value->value->SetIdentifier(read);
  EXPECT_EQ(escaped->GetSegmentString(1), "OBX|1|ST|||A\\X26\\B");
  value->value->SetIdentifier("A&C");
  EXPECT_EQ(value->value->GetIdentifier(), "A&C");
}

TEST(HL7MessageBase, FieldAndRepetitionReachChildrenOnlyWhenTheyChange) {
  auto m = Parse(kPID);
  auto cx = ViewOf<THL7CX>(m, 1, 3);
  THL7MessageBase* authority = cx->value->Child(0);
  EXPECT_EQ(authority->GetField(), 3);
  EXPECT_EQ(authority->GetComponent(), 4);
  // The child is moved away on its own, so that field 9 staying or going shows whether the parent
  // passed its number on.
  authority->SetField(9);
  cx->value->SetField(3);  // the same number: not passed on
  EXPECT_EQ(authority->GetField(), 9);
  cx->value->SetField(4);
  EXPECT_EQ(authority->GetField(), 4);
  EXPECT_EQ(cx->value->Child(1)->GetField(), 4);
}

TEST(HL7MessageBase, SegmentModeReturnsToTheFirstRepetition) {
  int destroyed = 0;
  auto m = Parse(kPID);
  auto s = Counting(m, &destroyed);
  Ref<IHL7StringList> ids = s->GetIDTexts();
  EXPECT_EQ(ids->Count(), 2);
  EXPECT_EQ(ids->Get(1), "456");
  // Get(1) had to read the second repetition, and the segment must not stay there; otherwise its
  // own reads of field 3 would answer 456 and not 123.
  EXPECT_EQ(s->GetRepetition(), 0);
  EXPECT_EQ(s->GetFieldText(3, 0, 1, 0), "123");
  EXPECT_EQ(s->GetSet_ID(), "1");
}

TEST(HL7MessageBase, ReferencesKeepTheSegmentAndItsMessage) {
  int destroyed = 0;
  WeakRef<IHL7Message> message;
  Ref<IHL7HD> authority;
  {
    auto m = Parse(kPID);
    message = Ref<IHL7Message>(m);
    auto s = Counting(m, &destroyed);
    // A single reference does not count as in use; a second one, even through an interface, does
    // until it is released.
    EXPECT_FALSE(s->IsInUse());
    {
      Ref<IHL7SegmentObject> more(s.get());
      EXPECT_TRUE(s->IsInUse());
      EXPECT_EQ(more->GetSegmentText(), m->GetSegmentString(1));
      EXPECT_EQ(more->HL7Message(), Ref<IHL7Message>(m));
    }
    EXPECT_FALSE(s->IsInUse());
    authority = s->cx->GetAssigningAuthority();
  }
  // A data-type reference alone holds the segment, which holds the message.
  EXPECT_EQ(destroyed, 0);
  EXPECT_FALSE(message.Expired());
  EXPECT_EQ(authority->GetUniversalID(), "1.2.3");
  // Letting go of the last reference frees the segment and, with it, the message.
  authority.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(message.Expired());
}

TEST(HL7MessageBase, ChangedComesOnlyWithANewPosition) {
  int destroyed = 0;
  auto m = Parse(kPID);
  auto s = Counting(m, &destroyed);
  s->SetSegmentIndex(1);
  EXPECT_EQ(s->changed, 0);
  s->SetSegmentIndex(0);
  EXPECT_EQ(s->changed, 1);
  s->SetHL7Message(m);  // the same message still counts as a move
  EXPECT_EQ(s->changed, 2);
}

TEST(HL7MessageBase, TheMessageCacheHoldsSegmentsWeakly) {
  int destroyed = 0;
  auto m = Parse(kPID);
  WeakRef<THL7MessageSegment> first;
  {
    // Message, segment index and class together choose the object: the same three give the same
    // object, another index or class a different one.
    auto a = SegmentObject<test::TView<THL7CX>>(m, 1);
    auto b = SegmentObject<test::TView<THL7CX>>(m, 1);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(SegmentObject<test::TView<THL7CX>>(m, 0).get(), a.get());
    EXPECT_NE(static_cast<THL7MessageSegment*>(SegmentObject<test::TView<THL7CE>>(m, 1).get()),
              static_cast<THL7MessageSegment*>(a.get()));
    first = Ref<THL7MessageSegment>(a.get());
  }
  // Nobody holds it: the cache did not keep it.
  EXPECT_TRUE(first.Expired());
  auto again = SegmentObject<test::TView<THL7CX>>(m, 1);
  // A count of 1 shows that the cache's own link is not counted.
  EXPECT_EQ(again->GetRefCount(), 1);
  (void)destroyed;
}

TEST(HL7MessageBase, Failures) {
  auto m = Parse(kPID);
  try {
    THL7CE orphan(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Assertion failure");
  }
  auto ce = ViewOf<THL7CE>(m, 1, 3);
  try {
    // A data-type object follows the segment it sits in, so the segment number can be set only on
    // the segment object.
    ce->value->SetSegmentIndex(2);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Should only be set on Segment Object");
  }
  // A data-type object has no copy of its own.
  Ref<IHL7Assign> assign(static_cast<IHL7Assign*>(ce->value));
  EXPECT_THROW(assign->HL7Assign(nullptr), std::runtime_error);
}

}  // namespace
}  // namespace qv
