// Intervals, GTS timings, ratios and annotated Booleans.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gello/values/gello_globals.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_gts.h"
#include "gello/values/ocl_interval.h"
#include "gello/values/ocl_ratio.h"
#include "hl7/hl7_datetime.h"

namespace qv {
namespace {

class GelloInterval : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGelloTypes(); }
  static Ref<IOCLAny> I(int64_t v) { return Ref<IOCLAny>(NewOCLInteger(v).get()); }
  // The one flag sets both ends. SetLowerClosed changes a single end later.
  static Ref<IOCLInterval> Ints(int64_t a, int64_t b, bool closed = true) {
    return Ref<IOCLInterval>(new TOCLIntegerInterval(I(a), I(b), closed));
  }
  static bool Yes(const Ref<IOCLBoolean>& b) { return b->GetValue() == TOCLBool::oclTrue; }
};

TEST_F(GelloInterval, RelationsOfOneToFive) {
  Ref<IOCLInterval> closed = Ints(1, 5), open = Ints(1, 5, false);
  EXPECT_TRUE(Yes(closed->ContainsValue(I(3))));
  // A closed end holds its limit; an open one does not.
  EXPECT_TRUE(Yes(closed->ContainsValue(I(1))));
  EXPECT_TRUE(Yes(closed->ContainsValue(I(5))));
  EXPECT_FALSE(Yes(open->ContainsValue(I(1))));
  EXPECT_FALSE(Yes(open->ContainsValue(I(5))));
  EXPECT_TRUE(Yes(open->ContainsValue(I(3))));
  EXPECT_TRUE(Yes(closed->ContainsInterval(Ints(1, 5))));
  // The limits 1 and 5 belong to the argument but not to the open interval, so equal limits are
  // not enough.
  EXPECT_FALSE(Yes(open->ContainsInterval(Ints(1, 5))));
  // A value on a closed limit is inside, so the interval is neither before 5 nor after 1. It takes
  // 6 and 0 to get a true answer.
  EXPECT_FALSE(Yes(closed->BeforeValue(I(5))));
  EXPECT_TRUE(Yes(closed->BeforeValue(I(6))));
  EXPECT_FALSE(Yes(closed->AfterValue(I(1))));
  EXPECT_TRUE(Yes(closed->AfterValue(I(0))));
  // Meeting needs a shared limit, 5 with 5. The next integer, 6, does not count as touching.
  EXPECT_TRUE(Yes(closed->Meets(Ints(5, 9))));
  EXPECT_FALSE(Yes(closed->Meets(Ints(6, 9))));
  EXPECT_TRUE(Yes(closed->Overlaps(Ints(3, 9))));
  // Overlaps has a direction: 1 to 5 and 0 to 3 share values, yet the answer is not true because
  // the argument begins below this interval. In the open case the argument's lower limit 1 is not
  // inside either.
  EXPECT_FALSE(Yes(closed->Overlaps(Ints(0, 3))));
  EXPECT_FALSE(Yes(open->Overlaps(Ints(1, 3))));
  // For Starts and Finishes the longer interval is the receiver and the shorter the argument.
  // FinishedBy and During are called on the shorter one.
  EXPECT_TRUE(Yes(closed->Starts(Ints(1, 3))));
  EXPECT_FALSE(Yes(Ints(1, 3)->Starts(Ints(1, 5))));
  EXPECT_TRUE(Yes(closed->Finishes(Ints(3, 5))));
  EXPECT_FALSE(Yes(Ints(3, 5)->Finishes(Ints(1, 5))));
  EXPECT_TRUE(Yes(Ints(3, 5)->FinishedBy(closed)));
  EXPECT_TRUE(Yes(Ints(2, 3)->During(closed)));
  // Equality compares the limits and ignores whether the ends are closed.
  EXPECT_TRUE(Yes(closed->Equals(Ints(1, 5, false))));
  EXPECT_FALSE(Yes(closed->NotEquals(Ints(1, 5, false))));
  EXPECT_FALSE(Yes(closed->Equals(I(3))));
  // Against a value that is no interval NotEquals is true, unlike the ratios further down, where
  // both comparisons fail.
  EXPECT_TRUE(Yes(closed->NotEquals(I(3))));
  EXPECT_EQ(closed->AsString(), "{1, 5}");
  closed->SetLowerClosed(false);
  EXPECT_FALSE(closed->GetLowerClosed());
  EXPECT_TRUE(closed->GetUpperClosed());
}

TEST_F(GelloInterval, LengthLimitsAndDurations) {
  Ref<IOCLAny> len = Ints(1, 5)->Getinterval_length();
  EXPECT_EQ(len->GetTypeName(), "Integer");
  // The difference of the limits, 5 - 1, not the count of the five integers inside.
  EXPECT_EQ(len->AsString(), "4");
  Ref<IOCLInterval> times(new TOCLAbsoluteTimeInterval(Ref<IOCLAny>(NewOCLAbsoluteTime("20200101").get()),
                                                       Ref<IOCLAny>(NewOCLAbsoluteTime("20200102").get()), true));
  try {
    // The length is a subtraction of the limits, which absolute times do not support, so it
    // throws.
    times->Getinterval_length();
    FAIL();
  } catch (const EGelloException& e) {
    EXPECT_STREQ(e.what(), "GenericSubtract not supported.");
  }
  Ref<IGelloProperty> lowerInt = GetGelloRegistry()->FindType("IntegerInterval")->FindProperty("lower_limit");
  Ref<IOCLInterval> ints = Ints(1, 5);
  try {
    // The property setter checks the type of the new limit. A real is refused by an integer
    // interval, and the old limit 1 stays in place.
    lowerInt->GetSetter()(ints, Ref<IOCLAny>(NewOCLReal(2.5).get()));
    FAIL();
  } catch (const EGelloException& e) {
    EXPECT_STREQ(e.what(), "Interface not supported");
  }
  EXPECT_EQ(ints->Getlower_limit()->AsString(), "1");
  Ref<IOCLInterval> reals(new TOCLRealInterval(Ref<IOCLAny>(NewOCLReal(1.5).get()), Ref<IOCLAny>(NewOCLReal(2.5).get()), true));
  // The other way round is accepted: an integer may limit a real interval, and it remains an
  // integer, printed as "1".
  GetGelloRegistry()->FindType("RealInterval")->FindProperty("lower_limit")->GetSetter()(reals, I(1));
  EXPECT_EQ(reals->Getlower_limit()->AsString(), "1");
  Ref<IOCLDurationInterval> d(new TOCLDurationInterval(Ref<IOCLAny>(NewOCLDuration(2, "hour").get()),
                                                       Ref<IOCLAny>(NewOCLDuration(5, "min").get()), true));
  EXPECT_EQ(d->GetDuration()->AsString(), "3 tick");
  EXPECT_EQ(d->GetGelloType().get(), GelloDurationIntervalType.get());
  Ref<IOCLInterval> empty(new TOCLIntegerInterval());
  try {
    empty->ContainsValue(I(1));
    FAIL();
  } catch (const EGelloException& e) {
    EXPECT_STREQ(e.what(), "interval has no lower limit");
  }
  // With the lower limit set, the upper is still missing, and the text form needs both.
  empty->Setlower_limit(I(1));
  EXPECT_THROW(empty->AsString(), EGelloException);
}

TEST_F(GelloInterval, GeneralTiming) {
  const std::string t1 = "20200101", t2 = "20200201", t3 = "20200301", t4 = "20200401";
  Ref<IOCLGTS> g(new TOCLGTS());
  // "=" joins the start and end of one interval and a comma separates intervals. The blank after
  // the comma is skipped.
  g->SetFromString(t1 + "=" + t2 + ", " + t3 + "=" + t4);
  EXPECT_EQ(g->GetIntervals()->Count(), 2);
  // 15 February lies in the gap between the two intervals. It is within low and high, so
  // containment is decided per interval.
  EXPECT_FALSE(g->ContainsTime(NewOCLAbsoluteTime("20200215"))->IsTrue());
  EXPECT_TRUE(g->ContainsTime(NewOCLAbsoluteTime("20200115"))->IsTrue());
  // The start itself is not contained. The configured time zone is added to the text because the
  // timing adds it to its own limits.
  EXPECT_FALSE(g->ContainsTime(NewOCLAbsoluteTime(AddConfiguredTimeZone(t1)))->IsTrue());
  EXPECT_EQ(g->Gethigh()->GetText(), AddConfiguredTimeZone(t4));
  EXPECT_EQ(g->Getlow()->GetText(), AddConfiguredTimeZone(t1));

  Ref<IOCLGTS> e(new TOCLGTS());
  e->SetFromString("");
  EXPECT_EQ(e->GetIntervals()->Count(), 0);
  // With no intervals, low (9999) lies above high (1900), so callers cannot rely on low coming
  // first.
  EXPECT_EQ(e->Getlow()->ExtractYear()->AsString(), "9999");
  EXPECT_EQ(e->Gethigh()->ExtractYear()->AsString(), "1900");
  EXPECT_EQ(e->AsString(), "");

  Ref<IOCLGTS> up(new TOCLGTS());
  up->SetFromString("=" + t2);
  // A missing start is filled with the year 1800 and a missing end with 9999, so both limits exist
  // even for a half-open text.
  EXPECT_EQ(up->Getlow()->GetText(), AddConfiguredTimeZone("18000101"));
  up->SetFromString(t1 + "=");
  EXPECT_EQ(up->Gethigh()->GetText(), AddConfiguredTimeZone("99990101"));

  Ref<IOCLGTS> one(new TOCLGTS());
  one->SetFromString(t1);
  Ref<IOCLAbsoluteTimeInterval> point(new TOCLAbsoluteTimeInterval(
      Ref<IOCLAny>(NewOCLAbsoluteTime(AddConfiguredTimeZone(t1)).get()),
      Ref<IOCLAny>(NewOCLAbsoluteTime(AddConfiguredTimeZone(t1)).get()), true));
  EXPECT_TRUE(one->OverlapsInterval(point)->IsTrue());
  // Among several items one without "=" is the instant itself.
  Ref<IOCLGTS> mixed(new TOCLGTS());
  mixed->SetFromString(t1 + "," + t3 + "=" + t4);
  EXPECT_EQ(mixed->Getlow()->GetText(), AddConfiguredTimeZone(t1));
  Ref<IOCLAbsoluteTimeInterval> all(new TOCLAbsoluteTimeInterval(
      Ref<IOCLAny>(NewOCLAbsoluteTime("19990101").get()), Ref<IOCLAny>(NewOCLAbsoluteTime("20300101").get()), true));
  EXPECT_TRUE(g->OverlapsInterval(all)->IsTrue());

  g->Setperiod(NewOCLString("daily"));
  EXPECT_EQ(g->Getperiod()->AsString(), "daily");
  Ref<IOCLGTS> a(new TOCLGTS()), b(new TOCLGTS());
  a->SetFromString(t1 + "=" + t2);
  b->SetFromString(t1 + "=" + t2);
  EXPECT_TRUE(a->Equals(b)->IsTrue());
  a->Setperiod(NewOCLString("daily"));
  // The period takes part in equality: the intervals still agree, but one timing is now "daily".
  EXPECT_FALSE(a->Equals(b)->IsTrue());
}

TEST_F(GelloInterval, RatiosAndAnnotatedBooleans) {
  // An empty separator falls back to ":". The quotient 1/128 is a power of two, so the exact
  // comparison below holds.
  Ref<IOCLRatio> r(new TOCLRatio("", 1, 128));
  EXPECT_EQ(r->AsString(), "1:128");
  EXPECT_EQ(r->GetValueAsReal()->GetValue(), 0.0078125);
  EXPECT_EQ(Ref<IOCLRatio>(new TOCLRatio("/", 3, 4))->AsString(), "3/4");
  // Ratios compare by quotient: 1:2 and 2:4 are both 0.5 and so equal, though their terms differ.
  Ref<IOCLRatio> half(new TOCLRatio(":", 1, 2)), alsoHalf(new TOCLRatio(":", 2, 4)), third(new TOCLRatio(":", 1, 3));
  EXPECT_TRUE(Yes(half->Equals(alsoHalf)));
  EXPECT_FALSE(Yes(half->NotEquals(alsoHalf)));
  EXPECT_TRUE(Yes(half->NotEquals(third)));
  EXPECT_TRUE(Yes(half->GreaterThan(third)));
  EXPECT_FALSE(Yes(half->LessOrEqual(third)));
  Ref<IOCLAny> real(NewOCLReal(0.5).get());
  EXPECT_FALSE(Yes(half->Equals(real)));
  // NotEquals is not the reverse of Equals here: against a real of the same value neither is true.
  EXPECT_FALSE(Yes(half->NotEquals(real)));
  // Open ends of ratio ranges: a zero denominator is an infinite quotient.
  Ref<IOCLRatio> top(new TOCLRatio(":", 1, 0));
  EXPECT_TRUE(Yes(top->GreaterThan(half)));
  // Zero over zero has no quotient and throws, unlike 1:0, which counts as infinite.
  EXPECT_THROW(Ref<IOCLRatio>(new TOCLRatio(":", 0, 0))->GetValueAsDouble(), EInvalidOp);
  Ref<IOCLInterval> range(new TOCLRatioInterval(Ref<IOCLAny>(third.get()), Ref<IOCLAny>(top.get()), true));
  // 0.5 lies between 1:3, about 0.33, and the infinite upper end.
  EXPECT_TRUE(Yes(range->ContainsValue(half)));
  EXPECT_TRUE(Supports<IOCLRatioInterval>(range));

  Ref<TOCLAnnotatedBoolean> ab(new TOCLAnnotatedBoolean()), other(new TOCLAnnotatedBoolean());
  EXPECT_EQ(ab->GetValue()->GetValue(), TOCLBool::oclUnknown);
  EXPECT_EQ(ab->GetReasonText(), "");
  EXPECT_EQ(ab->AsString(), "<undefined>");
  EXPECT_TRUE(Yes(ab->Equals(other)));
  // Two undefined annotated Booleans are equal, but a plain unknown Boolean is another type and
  // does not match.
  EXPECT_FALSE(Yes(ab->Equals(Ref<IOCLAny>(NewOCLBoolean(TOCLBool::oclUnknown).get()))));
  ab->SetReason(NewOCLString("too high"));
  ab->SetValue(NewOCLBoolean(TOCLBool::oclFalse));
  // A second reference to the same object through its interface, so it sees the reason and value
  // set through ab.
  Ref<IOCLAnnotatedBoolean> link(ab.get());
  EXPECT_EQ(link->GetReasonText(), "too high");
  EXPECT_FALSE(link->GetValue()->IsTrue());

  Ref<IGelloRegistry> reg = GetGelloRegistry();
  EXPECT_TRUE(reg->IsRegistered("Ratio"));
  EXPECT_TRUE(reg->IsRegistered("AnnotatedBoolean"));
  // The class exists and is used above, but its name cannot be looked up in the registry as
  // IntegerInterval can.
  EXPECT_FALSE(reg->IsRegistered("RatioInterval"));
  EXPECT_TRUE(reg->IsRegistered("IntegerInterval"));
  EXPECT_TRUE(reg->IsRegistered("GTS"));
  EXPECT_EQ(GelloAnnotatedBooleanType->GetName(), "AnnotatedBoolean");
}

}  // namespace
}  // namespace qv
