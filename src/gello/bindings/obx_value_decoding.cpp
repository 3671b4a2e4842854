// The value of an OBX as a GELLO value, chosen by OBX-2, and its reference
// range.
#include <cmath>
#include <limits>

#include "gello/bindings/ocl_observation.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_ratio.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_routines.h"
#include "util/string_utils.h"

namespace qv {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The first OBX-5 repetition as the data-type object of its value type.
template <class I>
Ref<I> FirstValueAs(const Ref<IOBX>& obx) {
  // The repetitions as typed objects come from a second interface of the same segment object; an
  // OBX without it raises instead of giving a null value.
  auto* values = dynamic_cast<IOBXValues*>(obx.get());
  if (!values) RaiseInterfaceNotSupported();
  return GelloCast<I>(values->GetObservationValue(0));
}

std::string FirstValueText(const Ref<IOBX>& obx) {
  // Just the first repetition is used; an OBX without one reads as empty text.
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

[[noreturn]] void BadSN(const std::string& what, const std::string& text) {
  throw EGelloException("bad " + what + " in HL7 Structured numeric :" + text);
}

Ref<IOCLAny> Ratio(double numerator, double denominator) {
  return Ref<IOCLAny>(new TOCLRatio(":", numerator, denominator));
}

template <class TInterval>
Ref<IOCLAny> Interval(const Ref<IOCLAny>& low, const Ref<IOCLAny>& high, bool closed) {
  return Ref<IOCLAny>(new TInterval(low, high, closed));
}

// Separator and num2 pick the kind of value, then the comparator may turn it into an interval.
// "1", ":", "128" is the ratio 1:128; "3", "-", "5" is the closed range 3 to 5; ">" with "100"
// runs from 100, excluded, to infinity. Combinations outside these forms raise through BadSN.
Ref<IOCLAny> DecodeSN(const Ref<IHL7SN>& sn) {
  const std::string comparator = sn->GetComparator(), num1 = sn->GetNum1();
  const std::string separator = sn->GetSeparator(), num2 = sn->GetNum2();
  if (num1.empty()) BadSN("num1", num1);
  const bool plain = comparator.empty() || comparator == "=";
  if (!num2.empty() && separator == ":") {
    Ref<IOCLAny> r = Ratio(GelloTextToFloat(num1), GelloTextToFloat(num2));
    using RI = TOCLRatioInterval;
    if (plain) return r;
    // Ratio(0, 1) is the zero end and Ratio(1, 0) the infinite end, so "<=" with 1:128 gives the
    // closed interval from 0:1 to 1:128.
    if (comparator == "<=") return Interval<RI>(Ratio(0, 1), r, true);
    if (comparator == ">=") return Interval<RI>(r, Ratio(1, 0), true);
    if (comparator == "<") return Interval<RI>(Ratio(0, 1), r, false);
    if (comparator == ">") return Interval<RI>(r, Ratio(1, 0), false);
    if (comparator == "<>") return Interval<RI>(r, r, false);
    BadSN("comparator", comparator);
  }
  using PI = TOCLPhysicalQuantityInterval;
  if (!num2.empty() && separator == "-") {
    Ref<IOCLAny> range = Interval<PI>(TOCLPhysicalQuantity::CreateFromText(num1),
                                      TOCLPhysicalQuantity::CreateFromText(num2), true);
    // A range has both its limits already, so a comparator other than "=" in front of it is
    // refused.
    if (!plain) BadSN("comparator", comparator);
    return range;
  }
  if (!num2.empty()) BadSN("separator", separator);
  Ref<TOCLPhysicalQuantity> q = TOCLPhysicalQuantity::CreateFromText(num1);
  // num2 is empty from here on, so a separator standing alone, as in "2+", is refused as well.
  if (!separator.empty()) BadSN("separator", separator);
  if (plain) return q;
  // The unbounded end is a quantity made like q with an infinite number; as lambdas, each is built
  // just for the comparators that need it.
  auto below = [&] { return Ref<IOCLAny>(TOCLPhysicalQuantity::CreateLike(q, -kInfinity)); };
  auto above = [&] { return Ref<IOCLAny>(TOCLPhysicalQuantity::CreateLike(q, kInfinity)); };
  if (comparator == "<=") return Interval<PI>(below(), q, true);
  if (comparator == ">=") return Interval<PI>(q, above(), true);
  if (comparator == "<") return Interval<PI>(below(), q, false);
  if (comparator == ">") return Interval<PI>(q, above(), false);
  if (comparator == "<>") return Interval<PI>(q, q, false);
  BadSN("comparator", comparator);
}

// Reads one limit of a reference range without raising: blank, unreadable, infinite and NaN texts
// give false. value may already be overwritten when the result is false, so callers must test the
// result first.
bool ReadLimit(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  try {
    value = GelloTextToFloat(t);
  } catch (const std::exception&) {
    return false;
  }
  return std::isfinite(value);
}

}  // namespace

// A type not handled here gives a string that names it, while unreadable content of a handled type
// raises from the conversion. The type compared is what ValueTypeReadAs makes of OBX-2, not the
// raw field.
Ref<IOCLAny> DecodeOBXValue(const Ref<IOBX>& obx, const Ref<IOCLCodedValue>& analyte) {
  const std::string type = ValueTypeReadAs(obx->GetValue_Type());
  if (type == "NM") {
    const double value = GelloTextToFloat(FirstValueText(obx));
    Ref<IHL7CE> units = obx->GetUnits();
    const std::string unit = units ? units->GetIdentifier() : std::string();
    // The unit decides the kind of result: with one the number becomes a physical quantity tied to
    // the analyte, without one a plain real.
    if (!unit.empty()) return TOCLPhysicalQuantity::CreateWithAnalyte(unit, analyte, value);
    return NewOCLReal(value);
  }
  if (type == "ST" || type == "FT") return NewOCLString(FirstValueText(obx));
  if (type == "CE") return Ref<IOCLAny>(new TOCLCodedvalue(FirstValueAs<IHL7CE>(obx)));
  if (type == "DT" || type == "TS") {
    // An empty date is unknown, not the moment it was read.
    const std::string text = FirstValueText(obx);
    if (text.empty()) return TOCLAbsoluteTime::Class().CreateUndefined();
    return TOCLAbsoluteTime::CreateFromText(text);
  }
  if (type == "SN") return DecodeSN(FirstValueAs<IHL7SN>(obx));
  if (type == "RP") return NewOCLString(FirstValueAs<IHL7RP>(obx)->GetPointer());
  return NewOCLString("Unsupported datatype \"" + type + "\"");
}

// "a-b" (a may be negative) is the closed range, "<x" runs from 0 up to x
// excluded and ">x" from x excluded upward; any other text has no range.
Ref<IOCLAny> DecodeReferenceRange(const std::string& range, const Ref<IOCLAny>& value) {
  // Limits can be built just for a physical quantity; any other value gets the GELLO null,
  // whatever the range text says.
  Ref<IOCLPhysicalQuantity> v = Supports<IOCLPhysicalQuantity>(value);
  const std::string t = Trim(range);
  if (!v || t.empty()) return GetGelloGlobals()->Null();
  auto pq = [&](double x) { return Ref<IOCLAny>(TOCLPhysicalQuantity::CreateLike(v, x)); };
  double low = 0, high = 0;
  if (t[0] == '<' || t[0] == '>') {
    // "<=5" and ">=5" count as texts without a range.
    if (t.size() > 1 && t[1] == '=') return GetGelloGlobals()->Null();
    if (!ReadLimit(t.substr(1), high)) return GetGelloGlobals()->Null();
    // "<5" starts as the closed interval 0 to 5 and has its upper end opened below, which leaves 0
    // included; ">5" is open at both ends.
    Ref<TOCLPhysicalQuantityInterval> r =
        t[0] == '<' ? MakeRef<TOCLPhysicalQuantityInterval>(pq(0), pq(high), true)
                    : MakeRef<TOCLPhysicalQuantityInterval>(pq(high), pq(kInfinity), false);
    if (t[0] == '<') r->SetUpperClosed(false);
    return r;
  }
  // Searching from position 1 leaves a leading minus to the number: "-5-3" splits into -5 and 3,
  // "1--2" into 1 and -2, and "-5" alone has no dash and gives null.
  const size_t dash = t.find('-', 1);
  if (dash == std::string::npos || !ReadLimit(t.substr(0, dash), low) || !ReadLimit(t.substr(dash + 1), high))
    return GetGelloGlobals()->Null();
  return MakeRef<TOCLPhysicalQuantityInterval>(pq(low), pq(high), true);
}

}  // namespace qv
