/*
 * Builds GELLO absolute times and durations from text or from an amount and a unit, runs one
 * operation on each and compares the printed result or the error message. The fixture registers
 * the GELLO types and fixes the process's time zone before each test, since arithmetic on a time
 * without a zone writes the local offset into its answer. Operations are reached both by direct
 * calls and by looking up a method or property by name. The XML tests write a value to a node and
 * read it back into a new instance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_duration.h"
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_interval.h"
#include "hl7/hl7_datetime.h"
#include "xml/xml_node.h"

namespace qv {
namespace {

// Runs the tests in a zone ten hours east of UTC.
class GelloTime : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGelloTypes();
    const char* tz = std::getenv("TZ");
    // An unset TZ and an empty one are different states, so the flag is kept beside the text. The
    // text is copied at once because setenv may invalidate the pointer that getenv returned.
    hadTz_ = tz != nullptr;
    if (tz) savedTz_ = tz;
    // POSIX zone names count the sign westwards, so "Etc/GMT-10" lies ten hours east of UTC and
    // shows up as +1000 in the expected texts.
    setenv("TZ", "Etc/GMT-10", 1);
    // The C library keeps its own copy of the zone data; tzset makes it read the changed TZ.
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static Ref<IOCLAbsoluteTime> T(const std::string& text) { return TOCLAbsoluteTime::CreateFromText(text); }
  static Ref<IOCLDuration> D(int32_t amount, const std::string& unit) { return NewOCLDuration(amount, unit); }
  // Gives the message of a thrown std::exception, or "no error" when f returns, so a missing
  // exception shows up as a plain text mismatch. Other kinds of exception pass through and fail
  // the test.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }
  // Member initialisers run when the fixture is constructed, so the globals are fetched before
  // SetUp registers the types.
  Ref<IGelloGlobals> g = GetGelloGlobals();

 private:
  bool hadTz_ = false;
  std::string savedTz_;
};

TEST_F(GelloTime, TextsAndTheLocalZone) {
  Ref<IOCLAbsoluteTime> t(new TOCLAbsoluteTime());
  // SetFromString adds the local offset to a text without a zone, while CreateFromText keeps the
  // text as written. A zone already given is kept, and blanks around the text are dropped.
  t->SetFromString("20240105");
  EXPECT_EQ(t->GetText(), "20240105+1000");
  EXPECT_EQ(T("20240105")->GetText(), "20240105");
  t->SetFromString(" 20240105-0500 ");
  EXPECT_EQ(t->GetText(), "20240105-0500");
  Ref<IOCLAbsoluteTime> empty(new TOCLAbsoluteTime());
  // A time without a timestamp prints as nothing, yet it still answers a year instead of raising
  // an error.
  EXPECT_EQ(empty->AsString(), "");
  EXPECT_EQ(empty->ExtractYear()->GetValue(), 1817);
  EXPECT_EQ(T("")->GetText().size(), 12u + 5u);  // the current minute and the zone
  EXPECT_EQ(T("202401051030+1000")->AsString(), "5.1.2024 10:30");
  EXPECT_EQ(T("20240105")->AsString(), "5.1.2024");
  EXPECT_EQ(T("20240105")->AsJSON(), "\"5.1.2024\"");
}

TEST_F(GelloTime, AddSubtractAndDifference) {
  // Months and years move the calendar fields and keep the precision of a date: 31 January plus
  // one month is cut back to 29 February, the last day in leap year 2024. Days and seconds move
  // the instant, so the answer is written down to fractions of a second; midnight on the 5th less
  // 30 seconds is 23:59:30 on the 4th.
  EXPECT_EQ(T("20240131")->Add(D(1, "m"))->GetText(), "20240229+1000");
  EXPECT_EQ(T("20240131")->Add(D(1, "d"))->GetText(), "20240201000000.0000+1000");
  EXPECT_EQ(T("20240131")->Add(D(1, "y"))->GetText(), "20250131+1000");
  EXPECT_EQ(T("20240105")->Subtract(D(30, "sec"))->GetText(), "20240104235930.0000+1000");
  // A default duration is in ticks, which cannot be converted to days, so adding it fails even
  // though its amount is zero.
  EXPECT_EQ(ErrorOf([&] { T("20240105")->Add(Ref<IOCLDuration>(new TOCLDuration())); }),
            "duration units are not scalable");
  Ref<IOCLAbsoluteTime> start = T("20240101");
  // The unit of a difference gets coarser as the span grows. Six days give 6 x 86400000 =
  // 518400000 msec, seven days give 7 x 86400 = 604800 sec, and ten years give 3653 d, which is
  // 3650 plus the leap days of 2024, 2028 and 2032.
  EXPECT_EQ(T("20240108")->Difference(start)->AsString(), "604800 sec");
  EXPECT_EQ(T("20240107")->Difference(start)->AsString(), "518400000 msec");
  EXPECT_EQ(T("20340101")->Difference(start)->AsString(), "3653 d");
  // The argument is taken from the receiver, so an earlier receiver gives a negative amount.
  EXPECT_EQ(start->Difference(T("20240102"))->AsString(), "-86400000 msec");
  Ref<IOCLAbsoluteTime> now = T("")->Now();
  const double yesterday = now->BeforeNow(D(1, "d"))->GetDateTime();
  // GetDateTime counts in days, so one day is 1.0. The tolerance of 1/1440 is one minute and lets
  // the clock move on between the calls.
  EXPECT_NEAR(now->GetDateTime() - yesterday, 1.0, 1.0 / 1440);
}

// Amounts whose result lies past the four-digit years are refused with a
// GELLO error naming the time and the amount, never wrapped into a wrong
// date or an overflow.
TEST_F(GelloTime, AbsurdAmountsRaiseAClearError) {
  struct Case {
    const char* time;
    int32_t amount;
    const char* unit;
    // A positive sign selects Add, any other Subtract. The amount can be negative as well, so a
    // row can run below year 1 through Add.
    int sign;
  };
  // The first amount is picked by its product: 357913942 x 12 months is 4294967304, which is 8
  // more than 2^32, so 32-bit arithmetic would wrap it to a believable eight months. The last two
  // rows just need to leave the range: 2024 + 8000 is 10024, and 2024 - 2024 is year 0.
  const Case cases[] = {
      {"20240105", 357913942, "y", 1},  {"20240105", 200000000, "y", 1}, {"20240105", 200000000, "y", -1},
      {"20240105", 2147483647, "y", 1}, {"20240105", -2147483647, "y", 1}, {"20240105", 2147483647, "m", 1},
      {"20240105", 3000000, "d", 1},    {"20240105", 3000000, "d", -1},   {"20240105", 2147483647, "w", 1},
      {"20240105", 8000, "y", 1},       {"20240105", 2024, "y", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + c.unit);
    Ref<IOCLDuration> d = D(c.amount, c.unit);
    const std::string error = ErrorOf([&] { c.sign > 0 ? T(c.time)->Add(d) : T(c.time)->Subtract(d); });
    EXPECT_EQ(error, std::string("Gello error: the time ") + c.time + (c.sign > 0 ? " plus " : " minus ") +
                         d->AsString() + " is out of range (years 1 to 9999)");
  }
  // The last years that fit still count.
  EXPECT_EQ(T("20240105")->Add(D(7975, "y"))->GetText(), "99990105+1000");
  // 2024 - 2023 is year 1, the lowest year accepted; the table above shows that one year more is
  // refused. At the upper end 2024 + 7975 is exactly 9999.
  EXPECT_EQ(T("20240105")->Subtract(D(2023, "y"))->GetText(), "00010105+1000");
  // Scale, by name too: an empty time interval (the text is not read).
  Ref<IOCLAbsoluteTimeInterval> scaled = T("20240105")->Scale(NewOCLString("day"));
  // ASSERT stops the test here, because the next line dereferences the result.
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->GetTypeName(), "AbsoluteTimeInterval");
  Ref<IGelloList> text(new TGelloList({NewOCLString("day")}));
  EXPECT_EQ(T("20240105")->InvokeMethod("scale", text)->GetTypeName(), "AbsoluteTimeInterval");
}

// An absent time (undefined, or without a timestamp) is neither before nor
// after any time: every ordering answers Unknown, on either side.
TEST_F(GelloTime, OrderingWithAnAbsentTimeIsUnknown) {
  Ref<IOCLAbsoluteTime> undefined = As<IOCLAbsoluteTime>(TOCLAbsoluteTime::Class().CreateUndefined());
  Ref<IOCLAbsoluteTime> empty(new TOCLAbsoluteTime());
  Ref<IOCLAbsoluteTime> date = T("20240105");
  for (const Ref<IOCLAbsoluteTime>& absent : {undefined, empty}) {
    // The three pairs put the absent time on the left, on the right and on both sides, since a
    // check of one operand alone would still pass some of them.
    for (const auto& [a, b] : {std::pair{absent, date}, std::pair{date, absent}, std::pair{absent, absent}}) {
      EXPECT_EQ(a->LessThan(b)->GetValue(), TOCLBool::oclUnknown);
      EXPECT_EQ(a->LessOrEqual(b)->GetValue(), TOCLBool::oclUnknown);
      EXPECT_EQ(a->GreaterThan(b)->GetValue(), TOCLBool::oclUnknown);
      EXPECT_EQ(a->GreaterOrEqual(b)->GetValue(), TOCLBool::oclUnknown);
      EXPECT_EQ(a->IsBefore(b)->GetValue(), TOCLBool::oclUnknown);
      EXPECT_EQ(a->IsAfter(b)->GetValue(), TOCLBool::oclUnknown);
      // The operator looked up by name must agree with the direct LessThan call.
      Ref<IGelloList> other(new TGelloList({b}));
      EXPECT_EQ(GelloCast<IOCLBoolean>(a->InvokeMethod("LT", other))->GetValue(), TOCLBool::oclUnknown);
    }
  }
  // Two present times do get a definite answer, which shows that the Unknown results above come
  // from the absent side.
  EXPECT_TRUE(date->LessThan(T("20240106"))->IsTrue());
}

TEST_F(GelloTime, EqualityOrderAndFields) {
  // Without zones on both sides the local rule holds: the instant for
  // equality, the text for order.
  EXPECT_TRUE(T("20240105")->Equals(T("20240105+1000"))->IsTrue());
  // OccursAt is stricter than Equals: the same pair names one instant, but only one of the texts
  // carries a zone.
  EXPECT_FALSE(T("20240105")->OccursAt(T("20240105+1000"))->IsTrue());
  // As text, "20240105" is a prefix of "20240105+1000" and sorts first, so this pair is both equal
  // and ordered.
  EXPECT_TRUE(T("20240105")->LessThan(T("20240105+1000"))->IsTrue());
  EXPECT_TRUE(T("20240105")->Equals(T("202401050000"))->IsTrue());
  // With both zones the instants are compared in UTC.
  EXPECT_FALSE(T("20240105+1000")->Equals(T("20240105-0500"))->IsTrue());
  EXPECT_TRUE(T("202401051500+1000")->Equals(T("202401050000-0500"))->IsTrue());
  EXPECT_TRUE(T("202401051400+1000")->LessThan(T("202401050000-0500"))->IsTrue());
  EXPECT_TRUE(T("202401050000-0500")->IsAfter(T("202401051400+1000"))->IsTrue());
  EXPECT_TRUE(T("20240105093000")->OnSameDayAs(T("20240105"))->IsTrue());
  // Equality with another type or with null gives an ordinary answer, whereas Compare raises an
  // error because it needs a time on the other side.
  EXPECT_FALSE(T("20240105")->Equals(NewOCLString("20240105"))->IsTrue());
  EXPECT_TRUE(T("20240105")->NotEquals(g->Null())->IsTrue());
  EXPECT_EQ(ErrorOf([&] { T("20240105")->Compare(g->Null()); }), "Interface not supported");

  Ref<IOCLAbsoluteTime> t = T("20240107153045.1230");
  EXPECT_EQ(t->ExtractDayOfWeek()->GetValue(), "Sunday");
  EXPECT_EQ(t->ExtractYear()->GetValue(), 2024);
  EXPECT_EQ(t->ExtractMonth()->GetValue(), 1);
  EXPECT_EQ(t->ExtractDay()->GetValue(), 7);
  EXPECT_EQ(t->ExtractHour()->GetValue(), 15);
  EXPECT_EQ(t->ExtractMinute()->GetValue(), 30);
  EXPECT_EQ(t->ExtractSecond()->GetValue(), 45);
  // The fraction has four digits, so .1230 is 1230 ten-thousandths, which is 123 milliseconds.
  EXPECT_EQ(t->ExtractMillisecond()->GetValue(), 123);
  EXPECT_EQ(T("20240105-0500")->ExtractTimeZone()->GetValue(), "-0500");
  EXPECT_EQ(T("20240105")->ExtractTimeZone()->GetValue(), "");
  // A zone without a date before it is not reported as a zone.
  EXPECT_EQ(T("+1000")->ExtractTimeZone()->GetValue(), "");
  // Only completed years count: on 14 June 2024 the 44th year since 15 June 1980 is one day short.
  EXPECT_EQ(T("19800615")->YearsUntil(NewOCLReal(HL7TSToDateTime("20240614")))->GetInt64Value(), 43);
  EXPECT_EQ(T("19800615")->YearsUntil(NewOCLReal(HL7TSToDateTime("20240615")))->GetInt64Value(), 44);
}

TEST_F(GelloTime, DispatchByNameAndXml) {
  Ref<IGelloList> args(new TGelloList({D(1, "d")}));
  Ref<IOCLAbsoluteTime> t = T("20240131");
  // Method names match in any case; the error below shows the name in upper case, whatever the
  // caller wrote.
  EXPECT_EQ(t->InvokeMethod("add", args)->AsString(), t->InvokeMethod("ADD", args)->AsString());
  EXPECT_EQ(ErrorOf([&] { t->InvokeMethod("next", args); }), "Unknown Method \"NEXT\" or Invalid parameter list");
  Ref<IGelloMethod> m = GelloAbsoluteTimeType->FindMethod("extract_day");
  EXPECT_EQ(t->CallMethod(m->GetCallback(), Ref<IGelloList>(new TGelloList()))->AsString(), "31");

  TXMLNode node("t");
  T("20240105")->WriteToXML(&node);
  EXPECT_EQ(node.GetAttribute("gelloType"), "AbsoluteTime");
  // The display form is for reading only. The value is restored from gelloValue, which keeps the
  // HL7 text, so no local zone appears after the round trip.
  EXPECT_EQ(node.GetAttribute("display_string"), "5.1.2024");
  EXPECT_EQ(node.GetAttribute("gelloValue"), "20240105");
  Ref<IOCLAny> back = GelloAbsoluteTimeType->CreateInstance();
  back->ReadFromXML(&node);
  EXPECT_EQ(GelloCast<IOCLAbsoluteTime>(back)->GetText(), "20240105");
}

TEST_F(GelloTime, DurationArithmetic) {
  EXPECT_EQ(Ref<IOCLDuration>(new TOCLDuration())->AsString(), "0 tick");
  EXPECT_EQ(ErrorOf([&] { Ref<IOCLDuration>(new TOCLDuration())->ToDays(); }), "duration units are not scalable");
  // Picks the overload by the argument's GELLO type, then calls it through its callback. A null
  // argument selects the form without parameters, which turns "minus" into negation.
  auto call = [](const Ref<IOCLDuration>& d, const std::string& name, const Ref<IOCLAny>& arg) {
    Ref<IGelloMethod> method;
    Ref<IGelloType> argType = arg ? arg->GetGelloType() : nullptr;
    EXPECT_TRUE(GelloDurationType->FindMethodForArg(name, argType, method)) << name;
    Ref<IGelloList> args(new TGelloList());
    if (arg) args->Add(arg);
    return d->CallMethod(method->GetCallback(), args)->AsString();
  };
  EXPECT_EQ(call(D(5, "d"), "plus", NewOCLInteger(2)), "7 d");
  // The factor is rounded to a whole number before it is used, with halves going to the even
  // neighbour: 1.5 and 2.5 both become 2, so both products are 10. By the same rule 0.5 becomes 0,
  // which is why dividing by it below is a division by zero.
  EXPECT_EQ(call(D(5, "d"), "multiply", NewOCLReal(1.5)), "10 d");
  EXPECT_EQ(call(D(5, "d"), "multiply", NewOCLReal(2.5)), "10 d");
  // Division of amounts drops the remainder: 7 / 2 gives 3.
  EXPECT_EQ(call(D(7, "d"), "divide", NewOCLInteger(2)), "3 d");
  EXPECT_EQ(call(D(5, "d"), "minus", nullptr), "-5 d");
  EXPECT_EQ(ErrorOf([&] { call(D(5, "d"), "divide", NewOCLReal(0.5)); }), "Division by zero");
  // The answer is in the finer unit, whichever side holds it.
  EXPECT_EQ(D(1, "hour")->PlusDuration(D(30, "min"))->AsString(), "90 min");
  EXPECT_EQ(D(30, "min")->PlusDuration(D(1, "hour"))->AsString(), "90 min");
  EXPECT_EQ(D(1, "hour")->MinusDuration(D(30, "min"))->AsString(), "30 min");
  EXPECT_EQ(D(1, "y")->PlusDuration(D(1, "y"))->AsString(), "2 y");
  // Years and months have no common scale here, so they do not mix, while two durations in years
  // can still be added.
  EXPECT_EQ(ErrorOf([&] { D(1, "y")->PlusDuration(D(1, "m")); }), "duration units are incompatible");
  EXPECT_EQ(D(-3, "msec")->AsString(), "-3 msec");
}

TEST_F(GelloTime, DurationOrderCastAndUnits) {
  EXPECT_TRUE(D(60, "min")->Equals(D(1, "hour"))->IsTrue());
  // For units that do not convert into each other, Equals answers false but ordering raises an
  // error.
  EXPECT_FALSE(D(1, "y")->Equals(D(12, "m"))->IsTrue());
  EXPECT_EQ(ErrorOf([&] { D(1, "y")->LessThan(D(12, "m")); }), "duration units are not comparable");
  EXPECT_TRUE(D(1, "w")->GreaterThan(D(6, "d"))->IsTrue());
  // Casting cuts towards zero: 36 hours are 1.5 days and give 1, and -90 minutes give -1 hour, not
  // -2.
  EXPECT_EQ(D(36, "hour")->Cast(NewOCLString("d"))->AsString(), "1 d");
  EXPECT_EQ(D(1, "d")->Cast(NewOCLString("HOUR"))->AsString(), "24 hour");
  EXPECT_EQ(D(-90, "min")->Cast(NewOCLString("hour"))->AsString(), "-1 hour");
  EXPECT_EQ(ErrorOf([&] { D(1, "d")->Cast(NewOCLString("y")); }), "cannot cast duration to different units");
  Ref<IOCLDuration> year = D(1, "y");
  // A cast to the unit already held needs no conversion, so it works for years too and hands back
  // the same reference.
  EXPECT_TRUE(year->Cast(NewOCLString("y")) == year);
  EXPECT_EQ(ErrorOf([&] { D(1, "days"); }), "invalid duration units");
  EXPECT_EQ(ErrorOf([&] { D(1, "h"); }), "invalid duration units");
  EXPECT_NO_THROW(D(1, "D"));
  EXPECT_NO_THROW(D(1, "MSEC"));

  Ref<IOCLDuration> five = D(5, "d");
  Ref<IGelloProperty> units = GelloDurationType->FindProperty("units");
  EXPECT_EQ(five->GetPropertyValue(units)->AsString(), "d");
  // Setting the units relabels the amount without converting it: 5 d becomes 5 min, not 7200 min.
  // The name is stored in lower case.
  five->SetPropertyValue(units, NewOCLString("MIN"));
  EXPECT_EQ(five->AsString(), "5 min");

  TXMLNode node("d");
  D(7, "hour")->WriteToXML(&node);
  EXPECT_EQ(node.GetAttribute("amount"), "7");
  EXPECT_EQ(node.GetAttribute("units"), "hour");
  Ref<IOCLAny> back = GelloDurationType->CreateInstance();
  back->ReadFromXML(&node);
  EXPECT_EQ(back->AsString(), "7 hour");
  EXPECT_EQ(D(7, "hour")->AsJSON(), "{\"amount\":7, \"units\":\"hour\"}");
  Ref<IOCLDuration> days(new TOCLDuration(0, "hour"));
  // SetFromDays keeps the unit the duration already has, so 1.5 days are stored as 1.5 x 24 = 36
  // hours.
  days->SetFromDays(1.5);
  EXPECT_EQ(days->AsString(), "36 hour");
}

}  // namespace
}  // namespace qv
