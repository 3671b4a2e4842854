// The declaration every typed interval shares (intervals of this library and
// the ratio interval): callbacks that cast to the class's own interface I and
// to the element interface EI.
#pragma once

#include "gello/values/ocl_interval.h"

namespace qv {

template <class I, class EI>
struct TIntervalCallbacks {
  static Ref<I> Self(const Ref<IOCLAny>& v) { return GelloCast<I>(v); }
  static Ref<IOCLInterval> Other(const Ref<IGelloList>& a) {
    return Ref<IOCLInterval>(GelloCast<I>(a->GetItem(0)).get());
  }
  // The argument is cast to the element interface for the same reason: the limits will be asked to
  // compare themselves with it.
  static Ref<IOCLAny> Element(const Ref<IGelloList>& a) { return Ref<IOCLAny>(GelloCast<EI>(a->GetItem(0)).get()); }
  static Ref<IOCLAny> GetLower(const Ref<IOCLAny>& s) { return Self(s)->Getlower_limit(); }
  static Ref<IOCLAny> GetUpper(const Ref<IOCLAny>& s) { return Self(s)->Getupper_limit(); }
  // The cast comes before the store, so a value set through the registry has the element type.
  // Setlower_limit itself does not check this, nor does it compare the new limit with the upper
  // one.
  static void SetLower(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
    Ref<I> self = Self(s);
    self->Setlower_limit(Ref<IOCLAny>(GelloCast<EI>(v).get()));
  }
  static void SetUpper(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) {
    Ref<I> self = Self(s);
    self->Setupper_limit(Ref<IOCLAny>(GelloCast<EI>(v).get()));
  }
  static Ref<IOCLAny> ContainsI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->ContainsInterval(Other(a));
  }
  static Ref<IOCLAny> StartsI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->Starts(Other(a)); }
  static Ref<IOCLAny> FinishesI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->Finishes(Other(a));
  }
  static Ref<IOCLAny> MeetsI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) { return Self(s)->Meets(Other(a)); }
  static Ref<IOCLAny> OverlapsI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->Overlaps(Other(a));
  }
  static Ref<IOCLAny> BeforeI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->BeforeInterval(Other(a));
  }
  static Ref<IOCLAny> AfterI(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->AfterInterval(Other(a));
  }
  // ContainsE shares its registered name with ContainsI; the declared parameter type is what
  // separates the two.
  static Ref<IOCLAny> ContainsE(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->ContainsValue(Element(a));
  }
  static Ref<IOCLAny> BeforeE(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->BeforeValue(Element(a));
  }
  static Ref<IOCLAny> AfterE(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
    return Self(s)->AfterValue(Element(a));
  }
};

template <class I, class EI>
inline Ref<IGelloType> DeclareTypedInterval(const Ref<IGelloRegistry>& registry, const std::string& name,
                                     const IGelloValueClass* cls, const TGUID& iid, const Ref<IGelloType>& element) {
  using C = TIntervalCallbacks<I, EI>;
  // The type has to exist before its methods are added, as the interval overloads name it as their
  // own parameter type.
  Ref<IGelloType> t = registry->RegisterType(name, gkPlain, GelloAnyType, cls, iid);
  t->SetClassName(cls->Name());
  const Ref<IGelloType>& b = GelloBooleanType;
  t->AddProperty("lower_limit", element, C::GetLower, C::SetLower);
  t->AddProperty("upper_limit", element, C::GetUpper, C::SetUpper);
  t->AddMethod("contains", {"x"}, {t}, b, C::ContainsI);
  t->AddMethod("starts", {"x"}, {t}, b, C::StartsI);
  t->AddMethod("finishes", {"x"}, {t}, b, C::FinishesI);
  t->AddMethod("meets", {"x"}, {t}, b, C::MeetsI);
  t->AddMethod("overlaps", {"x"}, {t}, b, C::OverlapsI);
  t->AddMethod("before", {"x"}, {t}, b, C::BeforeI);
  t->AddMethod("after", {"x"}, {t}, b, C::AfterI);
  // Second overloads of names added above, this time taking an element: a Real interval can be
  // asked whether it contains another Real interval or a single Real.
  t->AddMethod("contains", {"x"}, {element}, b, C::ContainsE);
  t->AddMethod("before", {"x"}, {element}, b, C::BeforeE);
  t->AddMethod("after", {"x"}, {element}, b, C::AfterE);
  return t;
}

}  // namespace qv
