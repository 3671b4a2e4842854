/*
 * Implements a set of time intervals that answers containment, overlap, equality and outer bounds,
 * and registers it as the GELLO type GTS. Text is parsed into intervals kept in a bag, and the
 * queries walk that bag through one helper whose callback can end the walk early. An optional
 * period string is carried along; of the methods defined here, just Equals looks at it. The
 * absolute time types must be registered before this one, because its method signatures find them
 * by name.
 */
#include "gello/values/ocl_gts.h"

#include <vector>

#include "framework/config_list.h"
#include "gello/values/gello_globals.h"
#include "hl7/hl7_datetime.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

Ref<IOCLGTS> GtsSelf(const Ref<IOCLAny>& v) { return GelloCast<IOCLGTS>(v); }
Ref<IOCLAny> LowP(const Ref<IOCLAny>& s) { return GtsSelf(s)->Getlow(); }
Ref<IOCLAny> HighP(const Ref<IOCLAny>& s) { return GtsSelf(s)->Gethigh(); }
Ref<IOCLAny> PeriodP(const Ref<IOCLAny>& s) { return GtsSelf(s)->Getperiod(); }
// Period is the one writable property; low and high are computed from the intervals and so have no
// setter.
void SetPeriodP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { GtsSelf(s)->Setperiod(GelloCast<IOCLString>(v)); }
Ref<IOCLAny> ContainsM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return GtsSelf(s)->ContainsTime(GelloCast<IOCLAbsoluteTime>(a->GetItem(0)));
}
Ref<IOCLAny> IntersectsM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return GtsSelf(s)->IntersectsTime(GelloCast<IOCLAbsoluteTime>(a->GetItem(0)));
}
Ref<IOCLAny> OverlapsM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return GtsSelf(s)->OverlapsInterval(GelloCast<IOCLAbsoluteTimeInterval>(a->GetItem(0)));
}

// Turns a GELLO Boolean into a plain bool, so an answer that is not true counts as no in the tests
// below.
bool True(const Ref<IOCLBoolean>& b) { return b->IsTrue(); }

// Each interval of the Bag in order.
template <class F>
void EachInterval(const Ref<IOCLBag>& bag, F&& f) {
  // The callback returns true to go on and false to stop. Every item must be an absolute time
  // interval. The count is read afresh on each pass, so callbacks should not change the bag.
  for (int32_t i = 0; i < bag->Count(); ++i)
    if (!f(GelloCast<IOCLAbsoluteTimeInterval>(bag->GetItem(i)))) return;
}

const TGelloStartupStep gtsStep(34, [](const Ref<IGelloRegistry>& r) { GelloGTSType = TOCLGTS::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLGTS> gtsInterface;
const TClassRegistration<TOCLGTS> gtsClass("TOCLGTS");

}  // namespace

// Starts with an empty bag, not a null one, so a new object can be queried at once.
TOCLGTS::TOCLGTS() : intervals_(new TOCLBag()) {}

const IGelloValueClass& TOCLGTS::Class() {
  static const TGelloValueClassOf<TOCLGTS> cls("TOCLGTS");
  return cls;
}

Ref<IGelloType> TOCLGTS::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("GTS", gkPlain, GelloAnyType, &Class(), IOCLGTS::IID);
  t->SetClassName("TOCLGTS");
  t->AddProperty("low", GelloAbsoluteTimeType, LowP, nullptr);
  t->AddProperty("high", GelloAbsoluteTimeType, HighP, nullptr);
  t->AddProperty("period", GelloStringType, PeriodP, SetPeriodP);
  // Looked up by name, which requires both time types to be in the registry already.
  Ref<IGelloType> time = registry->FindType("AbsoluteTime");
  t->AddMethod("contains", {"x"}, {time}, GelloBooleanType, ContainsM);
  t->AddMethod("intersects", {"x"}, {time}, GelloBooleanType, IntersectsM);
  t->AddMethod("overlaps", {"x"}, {registry->FindType("AbsoluteTimeInterval")}, GelloBooleanType, OverlapsM);
  return t;
}

// An empty limit means open on that side and is replaced by a far date, so that later comparisons
// need no special case: low "" becomes 18000101 and high "" becomes 99990101. Both limits pass
// through the configured time zone step before they become times.
void TOCLGTS::AddInterval(const std::string& low, const std::string& high) {
  Ref<IOCLInterval> i(new TOCLAbsoluteTimeInterval());
  i->Setlower_limit(NewOCLAbsoluteTime(AddConfiguredTimeZone(low.empty() ? "18000101" : low)));
  i->Setupper_limit(NewOCLAbsoluteTime(AddConfiguredTimeZone(high.empty() ? "99990101" : high)));
  intervals_->Add(i);
}

// Items are separated by commas and limits by the first equals sign. "20200101=20200131,20200301"
// gives the January interval and a second one that starts and ends on 20200301. Earlier intervals
// are discarded, whereas the period is kept.
void TOCLGTS::SetFromString(const std::string& text) {
  std::vector<std::string> items;
  SplitToStrings(items, text, ",");
  intervals_->Clear();
  for (const std::string& item : items) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos)
      AddInterval(item, item);
    else
      AddInterval(item.substr(0, eq), item.substr(eq + 1));
  }
}

// Relies on the text form of the intervals themselves and leaves the period out.
std::string TOCLGTS::AsString() {
  std::vector<std::string> parts;
  EachInterval(intervals_, [&](const Ref<IOCLAbsoluteTimeInterval>& i) {
    parts.push_back(i->AsString());
    return true;
  });
  return JoinStrings(parts, ',');
}

Ref<IOCLBoolean> TOCLGTS::ContainsTime(const Ref<IOCLAbsoluteTime>& t) {
  if (!t) RaiseInterfaceNotSupported();
  bool found = false;
  EachInterval(intervals_, [&](const Ref<IOCLAbsoluteTimeInterval>& i) {
    found = True(i->ContainsValue(t));
    // Stops at the first interval that contains the time, so found keeps that hit and is not
    // overwritten by a later miss.
    return !found;
  });
  return found ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
}

Ref<IOCLAbsoluteTime> TOCLGTS::Gethigh() {
  Ref<IOCLAbsoluteTime> best = NewOCLAbsoluteTime("19000101");
  EachInterval(intervals_, [&](const Ref<IOCLAbsoluteTimeInterval>& i) {
    Ref<IOCLAny> u = i->Getupper_limit();
    if (True(u->GreaterThan(best))) best = GelloCast<IOCLAbsoluteTime>(u);
    return true;
  });
  return best;
}

// Takes the earliest lower limit, starting from a date late enough to be replaced by ordinary
// limits. With no intervals the start value 99990101 itself is returned.
Ref<IOCLAbsoluteTime> TOCLGTS::Getlow() {
  Ref<IOCLAbsoluteTime> best = NewOCLAbsoluteTime("99990101");
  EachInterval(intervals_, [&](const Ref<IOCLAbsoluteTimeInterval>& i) {
    Ref<IOCLAny> l = i->Getlower_limit();
    if (True(l->LessThan(best))) best = GelloCast<IOCLAbsoluteTime>(l);
    return true;
  });
  return best;
}

// True as soon as one interval shares a point with x. Limits are inclusive, so an x starting on
// the day another interval ends overlaps it when the two limits are equal.
Ref<IOCLBoolean> TOCLGTS::OverlapsInterval(const Ref<IOCLAbsoluteTimeInterval>& x) {
  if (!x) RaiseInterfaceNotSupported();
  Ref<IOCLAny> xl = x->Getlower_limit(), xu = x->Getupper_limit();
  bool found = false;
  EachInterval(intervals_, [&](const Ref<IOCLAbsoluteTimeInterval>& i) {
    Ref<IOCLAny> il = i->Getlower_limit(), iu = i->Getupper_limit();
    // The first two clauses ask whether the low or high end of x lies inside the interval. Neither
    // holds when x surrounds it, for example x from day 1 to 30 against day 10 to 12, so the third
    // clause covers that case.
    found = (True(xl->GreaterOrEqual(il)) && True(xl->LessOrEqual(iu))) ||
            (True(xu->LessOrEqual(iu)) && True(xu->GreaterOrEqual(il))) ||
            (True(xl->LessOrEqual(il)) && True(xu->GreaterOrEqual(iu)));
    return !found;
  });
  return found ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
}

// Compares the outer bounds and the period, not the single intervals: days 1 to 3 with 7 to 9
// equal one interval from 1 to 9 if the periods agree. The first bound that differs settles the
// answer.
Ref<IOCLBoolean> TOCLGTS::Equals(const Ref<IOCLAny>& other) {
  Ref<IOCLGTS> x = Supports<IOCLGTS>(other);
  if (!x) return GetGelloGlobals()->False();
  Ref<IOCLBoolean> answer = Gethigh()->Equals(x->Gethigh());
  if (!True(answer)) return answer;
  answer = Getlow()->Equals(x->Getlow());
  if (!True(answer)) return answer;
  Ref<IOCLString> a = period_, b = x->Getperiod();
  // The period may be null. Two missing periods are equal and one missing is not; deciding this
  // first keeps the last line from calling through a null reference.
  if (!a || !b) return (!a && !b) ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
  return a->Equals(b);
}

}  // namespace qv
