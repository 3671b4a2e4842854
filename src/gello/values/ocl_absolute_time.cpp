/*
 * Implements a point in time that is stored only as its HL7 timestamp text and converted to a
 * date-time number whenever arithmetic, field extraction or comparison needs one. Script calls
 * arrive either through the callbacks attached by RegisterType or by name through InvokeMethod,
 * and both end in the same member functions. Operations that yield a time build a new object, so
 * the receiver's text changes only through its setters. Ordering first asks whether either side is
 * absent, then compares UTC instants if both texts carry a zone and the raw texts otherwise.
 */
#include "gello/values/ocl_absolute_time.h"

#include <cmath>
#include <stdexcept>

#include "gello/values/gello_globals.h"
#include "gello/values/ocl_interval.h"
#include "hl7/hl7_datetime.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

// Passed wherever a timestamp is made from a date-time or from the current moment on request;
// MinutePrecision serves only the case of an empty text standing for now.
constexpr int FullPrecision = 7;
constexpr int MinutePrecision = 4;

IGelloGlobals* Globals() { return GelloGlobalsHeld(); }

Ref<IOCLAbsoluteTime> Self(const Ref<IOCLAny>& v) { return GelloCast<IOCLAbsoluteTime>(v); }
Ref<IOCLAbsoluteTime> ArgTime(const Ref<IGelloList>& a) { return GelloCast<IOCLAbsoluteTime>(a->GetItem(0)); }
Ref<IOCLDuration> ArgDuration(const Ref<IGelloList>& a) { return GelloCast<IOCLDuration>(a->GetItem(0)); }

// Adapts a member function to the callback shape of the method table: s is the receiver and a the
// argument list. ArgTime and ArgDuration read item 0 without looking at the count, so a callback
// using them must be registered with one parameter.
#define QV_TIME_METHOD(Name, Body) \
  Ref<IOCLAny> Name(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Body; }
QV_TIME_METHOD(Gt, Self(s)->GreaterThan(ArgTime(a)))
QV_TIME_METHOD(Gte, Self(s)->GreaterOrEqual(ArgTime(a)))
QV_TIME_METHOD(Lt, Self(s)->LessThan(ArgTime(a)))
QV_TIME_METHOD(Lte, Self(s)->LessOrEqual(ArgTime(a)))
QV_TIME_METHOD(Ms, Self(s)->ExtractMillisecond())
QV_TIME_METHOD(Sec, Self(s)->ExtractSecond())
QV_TIME_METHOD(Min, Self(s)->ExtractMinute())
QV_TIME_METHOD(Hour, Self(s)->ExtractHour())
QV_TIME_METHOD(Day, Self(s)->ExtractDay())
QV_TIME_METHOD(Month, Self(s)->ExtractMonth())
QV_TIME_METHOD(Year, Self(s)->ExtractYear())
QV_TIME_METHOD(Zone, Self(s)->ExtractTimeZone())
QV_TIME_METHOD(AddDur, Self(s)->Add(ArgDuration(a)))
QV_TIME_METHOD(SubDur, Self(s)->Subtract(ArgDuration(a)))
QV_TIME_METHOD(Diff, Self(s)->Difference(ArgTime(a)))
QV_TIME_METHOD(NowM, Self(s)->Now())
QV_TIME_METHOD(Dow, Self(s)->ExtractDayOfWeek())
#undef QV_TIME_METHOD
Ref<IOCLAny> Display(const Ref<IOCLAny>& s) { return Self(s)->DisplayString(); }

// RegisterType copies the Any, Boolean, Real, String and Duration type globals into the
// signatures, so those must be set before this step runs. The result is kept in
// GelloAbsoluteTimeType, which GetGelloType hands out.
const TGelloStartupStep timeStep(14, [](const Ref<IGelloRegistry>& r) {
  GelloAbsoluteTimeType = TOCLAbsoluteTime::RegisterType(r);
});
const TGelloInterfaceRegistration<IOCLAbsoluteTime> timeInterface;
const TClassRegistration<TOCLAbsoluteTime> timeClass("TOCLAbsoluteTime");

// The zone of a timestamp in minutes east of UTC; false without one.
bool ZoneMinutes(const std::string& text, int& minutes) {
  const std::string zone = GetTimeZoneSuffix(text);
  // A usable suffix is one sign character and four digits; anything else counts as having no zone,
  // and minutes is left untouched.
  if (zone.size() != 5) return false;
  for (size_t i = 1; i < 5; ++i)
    if (zone[i] < '0' || zone[i] > '9') return false;
  // Hours and minutes are read as separate digit pairs: "-0330" gives 3 * 60 + 30 = 210, and the
  // sign then makes it -210.
  const int m = ((zone[1] - '0') * 10 + (zone[2] - '0')) * 60 + (zone[3] - '0') * 10 + (zone[4] - '0');
  minutes = zone[0] == '-' ? -m : m;
  return true;
}

// Both instants in UTC when both texts carry a zone.
bool UtcInstants(const std::string& a, const std::string& b, TDateTime& ua, TDateTime& ub) {
  int za = 0, zb = 0;
  // One zone alone is not enough, since the other time could not be placed on the same scale. On
  // false, ua and ub stay unset and the caller must not read them.
  if (!ZoneMinutes(a, za) || !ZoneMinutes(b, zb)) return false;
  // The conversion drops the zone, so the offset is taken off here as a fraction of a day: 10:00
  // at +0200 loses 120 / 1440 and becomes 08:00 UTC.
  ua = HL7TSToDateTime(a) - za / 1440.0;
  ub = HL7TSToDateTime(b) - zb / 1440.0;
  return true;
}

// Reduces the result of compare, of which only the sign is defined, to -1, 0 or 1. A text that is
// a prefix of the other sorts first, so "20150101" comes before "201501011000".
int TextOrder(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Ref<IOCLReal> Whole(int v) { return NewOCLReal(static_cast<double>(v)); }

// A time that is not there: made undefined, or without a timestamp.
bool Absent(IOCLAny& value) {
  // The empty-text test applies only to values that are times; any other value is absent only if
  // it is not defined.
  Ref<IOCLAbsoluteTime> time = Supports<IOCLAbsoluteTime>(Ref<IOCLAny>(&value));
  return !value.IsDefined()->IsTrue() || (time && time->GetText().empty());
}

// The ordering answer, unknown when either side is absent.
template <class Order>
Ref<IOCLBoolean> Ordered(IOCLAny& self, const Ref<IOCLAny>& other, Order order) {
  // A null other is not treated as absent here; it goes on to the comparison itself. The order
  // callback runs only when neither side is absent.
  if (Absent(self) || (other && Absent(*other))) return Globals()->Unknown();
  return order();
}

// The years a timestamp can hold: four digits.
constexpr int64_t kFirstYear = 1, kLastYear = 9999;

[[noreturn]] void OutOfRange(const std::string& timestamp, int sign, const Ref<IOCLDuration>& dur) {
  throw EGelloException("Gello error: the time " + timestamp + (sign < 0 ? " minus " : " plus ") + dur->AsString() +
                        " is out of range (years " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) +
                        ")");
}

}  // namespace

Ref<IOCLAbsoluteTime> NewOCLAbsoluteTime(const std::string& text) { return TOCLAbsoluteTime::CreateFromText(text); }

// The text is produced by SetDateTime, so it has full precision whatever the source of the number
// was.
Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::CreateFromDateTime(TDateTime value) {
  Ref<TOCLAbsoluteTime> t(new TOCLAbsoluteTime());
  t->SetDateTime(value);
  return t;
}

Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::CreateFromText(const std::string& text) {
  Ref<TOCLAbsoluteTime> t(new TOCLAbsoluteTime());
  t->timestamp_ = text.empty() ? NowAsHL7TS(MinutePrecision, true) : text;
  return t;
}

const IGelloValueClass& TOCLAbsoluteTime::Class() {
  static const TGelloValueClassOf<TOCLAbsoluteTime> cls("TOCLAbsoluteTime");
  return cls;
}

Ref<IGelloType> TOCLAbsoluteTime::RegisterType(const Ref<IGelloRegistry>& registry) {
  // The type is created before its methods because several of them take or return AbsoluteTime
  // itself and need t in their signatures.
  Ref<IGelloType> t =
      registry->RegisterType("AbsoluteTime", gkPlain, GelloAnyType, &Class(), IOCLAbsoluteTime::IID);
  Ref<IGelloType> b = GelloBooleanType, r = GelloRealType, s = GelloStringType, d = GelloDurationType;
  t->AddMethod("gt", {"rhs"}, {t}, b, Gt);
  t->AddMethod("gte", {"rhs"}, {t}, b, Gte);
  t->AddMethod("lt", {"rhs"}, {t}, b, Lt);
  t->AddMethod("lte", {"rhs"}, {t}, b, Lte);
  t->AddMethod("extract_millisecond", {}, {}, r, Ms);
  t->AddMethod("extract_second", {}, {}, r, Sec);
  t->AddMethod("extract_minute", {}, {}, r, Min);
  t->AddMethod("extract_hour", {}, {}, r, Hour);
  t->AddMethod("extract_day", {}, {}, r, Day);
  t->AddMethod("extract_month", {}, {}, r, Month);
  t->AddMethod("extract_year", {}, {}, r, Year);
  t->AddMethod("extract_time_zone", {}, {}, s, Zone);
  t->AddMethod("add", {"dur"}, {d}, t, AddDur);
  t->AddMethod("subtract", {"dur"}, {d}, t, SubDur);
  t->AddMethod("difference", {"time"}, {t}, d, Diff);
  t->AddMethod("now", {}, {}, t, NowM);
  t->AddMethod("extract_day_of_week", {}, {}, s, Dow);
  t->AddProperty("display_string", s, Display, nullptr);
  return t;
}

// The pattern has neither seconds nor zone, so different timestamps can show the same text.
// Anything that must restore the value needs the timestamp, which is why XMLText returns that
// instead.
std::string TOCLAbsoluteTime::AsString() { return FormatHL7DateSafe(timestamp_, "d.m.yyyy hh:nn"); }

// JSON carries the display text, with the loss of detail that brings.
void TOCLAbsoluteTime::WriteJSON(TJSONEncoder& encoder, const std::string& name) {
  encoder.WriteString(name, AsString());
}

void TOCLAbsoluteTime::WriteToXML(TXMLNode* element) {
  TOCLAny::WriteToXML(element);
  // The attribute is added only if the base writer has not already set it, so an existing value is
  // kept and not written twice.
  if (!element->HasAttribute("gelloValue")) element->AddAttribute("gelloValue", timestamp_);
}

// The cast means other is expected to be an AbsoluteTime; Equals, in contrast, accepts any value
// and answers False for other kinds.
int32_t TOCLAbsoluteTime::Compare(const Ref<IOCLAny>& other) {
  const std::string theirs = GelloCast<IOCLAbsoluteTime>(other)->GetText();
  TDateTime a, b;
  // Two zoned times are ordered as instants; otherwise by their texts.
  if (UtcInstants(timestamp_, theirs, a, b)) return a < b ? -1 : (a > b ? 1 : 0);
  return TextOrder(timestamp_, theirs);
}

Ref<IOCLBoolean> TOCLAbsoluteTime::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLAbsoluteTime> o = Supports<IOCLAbsoluteTime>(other);
  if (!o) return Globals()->False();
  TDateTime a, b;
  // Taking off zone offsets as day fractions leaves rounding noise, so instants less than half a
  // millisecond apart count as equal. 10:00+0200 and 09:00+0100 both come to 08:00 UTC and match.
  if (UtcInstants(timestamp_, o->GetText(), a, b)) return Globals()->BooleanOf(std::fabs(a - b) < 0.5 / 86400000.0);
  // Without two zones the date-times are compared exactly as written, with any single zone
  // ignored.
  return Globals()->BooleanOf(GetDateTime() == o->GetDateTime());
}

Ref<IOCLAny> TOCLAbsoluteTime::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  // The base answers null, so the chain below does the work. Names are matched in upper case,
  // which makes the lookup blind to ASCII case.
  Ref<IOCLAny> result = TOCLAny::InvokeMethod(name, args);
  const std::string n = AsciiUpper(name);
  // The argument is fetched only inside the branch that needs it, so methods without parameters
  // work with a null list.
  auto arg = [&]() { return args ? args->GetItem(0) : Ref<IOCLAny>(); };
  auto dur = [&]() { return GelloCast<IOCLDuration>(arg()); };
  auto time = [&]() { return GelloCast<IOCLAbsoluteTime>(arg()); };
  if (!result) {
    if (n == "ADD") result = Add(dur());
    else if (n == "AFTER") result = After(dur());
    else if (n == "AFTER_NOW") result = AfterNow(dur());
    else if (n == "BEFORE") result = Before(dur());
    else if (n == "BEFORE_NOW") result = BeforeNow(dur());
    else if (n == "CAST") result = Cast(GelloCast<IOCLString>(arg()));
    else if (n == "DIFFERENCE") result = Difference(time());
    else if (n == "EXTRACT_DAY") result = ExtractDay();
    else if (n == "EXTRACT_DAY_OF_WEEK") result = ExtractDayOfWeek();
    else if (n == "EXTRACT_HOUR") result = ExtractHour();
    else if (n == "EXTRACT_MILLISECOND") result = ExtractMillisecond();
    else if (n == "EXTRACT_MINUTE") result = ExtractMinute();
    else if (n == "EXTRACT_MONTH") result = ExtractMonth();
    else if (n == "EXTRACT_SECOND") result = ExtractSecond();
    else if (n == "EXTRACT_TIME_ZONE") result = ExtractTimeZone();
    else if (n == "EXTRACT_YEAR") result = ExtractYear();
    else if (n == "GT") result = GreaterThan(time());
    else if (n == "GTE") result = GreaterOrEqual(time());
    else if (n == "IS_AFTER") result = IsAfter(time());
    else if (n == "IS_BEFORE") result = IsBefore(time());
    else if (n == "IS_CONTAINED_IN") result = IsContainedIn(arg());
    else if (n == "LT") result = LessThan(time());
    else if (n == "LTE") result = LessOrEqual(time());
    else if (n == "NOW") result = Now();
    else if (n == "OCCURS_AT") result = OccursAt(time());
    else if (n == "ON_SAME_DAY_AS") result = OnSameDayAs(time());
    else if (n == "PRECEDES") result = Precedes(arg());
    else if (n == "SCALE") result = Scale(GelloCast<IOCLString>(arg()));
    else if (n == "SUBTRACT") result = Subtract(dur());
  }
  // A null result is the sign of no match, so a branch whose method returned null would end here
  // too.
  if (!result) throw std::runtime_error("Unknown Method \"" + n + "\" or Invalid parameter list");
  return result;
}

void TOCLAbsoluteTime::AssignFrom(const Ref<IOCLAny>& other) {
  // Only a String is taken over; null and other types leave the timestamp alone. Going through
  // SetText means an empty string becomes the current minute.
  if (other && other->GetGelloType() == GelloStringType) SetText(GelloCast<IOCLString>(other)->GetValue());
}

TDateTime TOCLAbsoluteTime::GetDateTime() { return HL7TSToDateTime(timestamp_); }

// The fields are those of the time as written, since the zone is dropped: the hour of 10:00+0200
// is 10, not 8.
void TOCLAbsoluteTime::Decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec) {
  DecodeDateTime(GetDateTime(), year, month, day, hour, minute, second, msec);
}

// Serves both Add (sign 1) and Subtract (sign -1). Years and months have no fixed length, so they
// are moved on the calendar through the timestamp text; the other units are converted to days and
// added to the date-time.
Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::Shift(const Ref<IOCLDuration>& dur, int sign) {
  Ref<IOCLDuration> d = GelloCast<IOCLDuration>(dur);
  Ref<TOCLAbsoluteTime> t(new TOCLAbsoluteTime());
  const TOCLDurationUnit unit = d->GetUnitsCode();
  if (unit == duYear || unit == duMonth) {
    // The target month in 64 bits: an amount past the four-digit years is
    // refused, never wrapped round into a wrong date.
    const int64_t n = static_cast<int64_t>(d->GetAmount()->GetIntegerValue()) * sign;
    int year, month, day, hour, minute, second, msec;
    Decode(year, month, day, hour, minute, second, msec);
    // Months are counted from year 0 with January as 0: March 2015 is 2015 * 12 + 2 = 24182, and
    // two years later is 24206. The accepted range is 12 (January of year 1) to 119999 (December
    // 9999).
    const int64_t months = int64_t(year) * 12 + (month - 1) + (unit == duYear ? n * 12 : n);
    if (months < kFirstYear * 12 || months > kLastYear * 12 + 11) OutOfRange(timestamp_, sign, d);
    // The narrowing loses nothing, because the range check above has already bounded n.
    const int32_t amount = static_cast<int32_t>(n);
    t->SetText(unit == duYear ? IncHL7Years(timestamp_, amount) : IncHL7Months(timestamp_, amount));
  } else {
    const double shifted = GetDateTime() + sign * d->ToDays();
    // The finite test is needed because NaN fails both comparisons and would slip through. The
    // upper limit is the midnight after 31 December 9999, so all of that last day is allowed.
    if (!std::isfinite(shifted) || shifted < EncodeDate(kFirstYear, 1, 1) || shifted >= EncodeDate(kLastYear, 12, 31) + 1)
      OutOfRange(timestamp_, sign, d);
    t->SetDateTime(shifted);
  }
  return t;
}

// The receiver's own timestamp plays no part here or in BeforeNow: both start from the current
// moment, at full precision rather than the minute an empty text would give.
Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::AfterNow(const Ref<IOCLDuration>& dur) {
  return CreateFromText(NowAsHL7TS(FullPrecision, true))->Add(dur);
}

Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::BeforeNow(const Ref<IOCLDuration>& dur) {
  return CreateFromText(NowAsHL7TS(FullPrecision, true))->Subtract(dur);
}

// Counts completed years from this time to a date given as a date-time number. From 15 June 2000
// to 14 June 2015 the difference of 15 drops to 14, as the anniversary has not come. An earlier
// date rounds downwards, so one a month before gives -1.
Ref<IOCLInteger> TOCLAbsoluteTime::YearsUntil(const Ref<IOCLReal>& date) {
  int y1, m1, d1, y2, m2, d2;
  DecodeDate(GetDateTime(), y1, m1, d1);
  DecodeDate(GelloCast<IOCLReal>(date)->GetValue(), y2, m2, d2);
  if (y1 == y2 && m1 == m2 && d1 == d2) return NewOCLInteger(0);
  int years = y2 - y1;
  if (m1 > m2 || (m1 == m2 && d1 > d2)) --years;
  return NewOCLInteger(years);
}

Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::Cast(const Ref<IOCLString>&) { return Ref<IOCLAbsoluteTime>(new TOCLAbsoluteTime()); }

// Each extractor decodes the whole time and returns one field, as a Real to agree with the result
// type registered for it.
#define QV_EXTRACT(Name, Field)                              \
  Ref<IOCLReal> TOCLAbsoluteTime::Name() {                   \
    int year, month, day, hour, minute, second, msec;        \
    Decode(year, month, day, hour, minute, second, msec);    \
    return Whole(Field);                                     \
  }
QV_EXTRACT(ExtractDay, day)
QV_EXTRACT(ExtractHour, hour)
QV_EXTRACT(ExtractMillisecond, msec)
QV_EXTRACT(ExtractMinute, minute)
QV_EXTRACT(ExtractMonth, month)
QV_EXTRACT(ExtractSecond, second)
QV_EXTRACT(ExtractYear, year)
#undef QV_EXTRACT

Ref<IOCLString> TOCLAbsoluteTime::ExtractDayOfWeek() {
  static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const int d = DayOfWeek(GetDateTime());
  // DayOfWeek counts from 1 for Sunday, hence the d - 1; a number outside 1 to 7 yields an empty
  // string instead of reading past the table.
  return NewOCLString(d >= 1 && d <= 7 ? names[d - 1] : "");
}

// Read from the text, because the date-time number no longer has the zone.
Ref<IOCLString> TOCLAbsoluteTime::ExtractTimeZone() { return NewOCLString(GetTimeZoneSuffix(timestamp_)); }

// This and the next three only put the absence test in front of the inherited comparison. The
// TOCLAny:: qualifier is essential: an unqualified call would come back to this override without
// end.
Ref<IOCLBoolean> TOCLAbsoluteTime::GreaterThan(const Ref<IOCLAny>& other) {
  return Ordered(*this, other, [&] { return TOCLAny::GreaterThan(other); });
}
Ref<IOCLBoolean> TOCLAbsoluteTime::GreaterOrEqual(const Ref<IOCLAny>& other) {
  return Ordered(*this, other, [&] { return TOCLAny::GreaterOrEqual(other); });
}
Ref<IOCLBoolean> TOCLAbsoluteTime::LessThan(const Ref<IOCLAny>& other) {
  return Ordered(*this, other, [&] { return TOCLAny::LessThan(other); });
}
Ref<IOCLBoolean> TOCLAbsoluteTime::LessOrEqual(const Ref<IOCLAny>& other) {
  return Ordered(*this, other, [&] { return TOCLAny::LessOrEqual(other); });
}

// Has the same absence rule as GreaterThan but takes the sign of Compare directly.
Ref<IOCLBoolean> TOCLAbsoluteTime::IsAfter(const Ref<IOCLAbsoluteTime>& other) {
  if (Absent(*this) || (other && Absent(*other))) return Globals()->Unknown();
  return Globals()->BooleanOf(Compare(other) > 0);
}

Ref<IOCLBoolean> TOCLAbsoluteTime::IsBefore(const Ref<IOCLAbsoluteTime>& other) {
  if (Absent(*this) || (other && Absent(*other))) return Globals()->Unknown();
  return Globals()->BooleanOf(Compare(other) < 0);
}

Ref<IOCLBoolean> TOCLAbsoluteTime::IsContainedIn(const Ref<IOCLAny>&) { return NewOCLBoolean(TOCLBool::oclUnknown); }
Ref<IOCLBoolean> TOCLAbsoluteTime::Precedes(const Ref<IOCLAny>&) { return NewOCLBoolean(TOCLBool::oclUnknown); }
Ref<IOCLAbsoluteTimeInterval> TOCLAbsoluteTime::Scale(const Ref<IOCLString>&) {
  return Ref<IOCLAbsoluteTimeInterval>(new TOCLAbsoluteTimeInterval());
}

Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::Now() { return CreateFromText(NowAsHL7TS(FullPrecision, true)); }

// Compares the texts character by character, so it is stricter than Equals: 10:00+0200 and
// 09:00+0100 are one instant but do not match here.
Ref<IOCLBoolean> TOCLAbsoluteTime::OccursAt(const Ref<IOCLAbsoluteTime>& other) {
  return Globals()->BooleanOf(timestamp_ == GelloCast<IOCLAbsoluteTime>(other)->GetText());
}

Ref<IOCLBoolean> TOCLAbsoluteTime::OnSameDayAs(const Ref<IOCLAbsoluteTime>& other) {
  // The first eight characters are the date as written, with no conversion between zones. A
  // shorter text is used whole, so "201503" does not match "20150310".
  return Globals()->BooleanOf(timestamp_.substr(0, 8) == GelloCast<IOCLAbsoluteTime>(other)->GetText().substr(0, 8));
}

void TOCLAbsoluteTime::SetDateTime(TDateTime value) { timestamp_ = DateTimeToHL7TS(FullPrecision, true, value); }

// Unlike CreateFromText and SetFromXMLText, which store a given text verbatim, this passes it
// through AddLocalTimeZone.
void TOCLAbsoluteTime::SetText(const std::string& text) {
  timestamp_ = text.empty() ? NowAsHL7TS(MinutePrecision, true) : AddLocalTimeZone(text);
}

Ref<IOCLAbsoluteTime> TOCLAbsoluteTime::SubtractDays(const Ref<IOCLReal>& days) {
  // The number may have a fraction: 0.5 goes back twelve hours.
  return CreateFromDateTime(GetDateTime() - GelloCast<IOCLReal>(days)->GetValue());
}

Ref<IOCLDuration> TOCLAbsoluteTime::Difference(const Ref<IOCLAbsoluteTime>& other) {
  // Positive when this time is the later one.
  const double d = GetDateTime() - GelloCast<IOCLAbsoluteTime>(other)->GetDateTime();
  // The unit grows with the distance so that the count fits 32 bits: under 7 days is at most
  // 604,800,000 msec, and under 3653 days at most 315,619,200 sec. Two days give 172,800,000 msec,
  // ten days 864,000 sec.
  const double magnitude = std::fabs(d);
  // Ties to even (the default rounding mode).
  if (magnitude < 7) return NewOCLDuration(static_cast<int32_t>(std::nearbyint(d * 86400000.0)), "msec");
  if (magnitude < 3653) return NewOCLDuration(static_cast<int32_t>(std::nearbyint(d * 86400.0)), "sec");
  // Checked before the cast below, since converting a double outside the int32 range is undefined
  // behaviour.
  if (magnitude > 2147483647.0) throw EGelloException("integer 32 bits overflow");
  return NewOCLDuration(static_cast<int32_t>(std::nearbyint(d)), "d");
}

Ref<IOCLString> TOCLAbsoluteTime::DisplayString() { return NewOCLString(AsString()); }

}  // namespace qv
