// OBX values as GELLO values, by value type, and reference ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "bindings_test_support.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_ratio.h"
#include "gello/values/ocl_string.h"

namespace qv {
namespace {

using test::Defined;
using test::ErrorOf;
using test::Load;
using test::Message;

// The observation of a message holding one OBX with these fields.
Ref<IOCLObservation> OneOBX(const std::string& type, const std::string& value, const std::string& units = "",
                            const std::string& range = "") {
  // The fields are set number, value type, code, an empty Sub-ID, value, units and reference
  // range. Empty arguments leave their field empty, as in a real segment.
  const std::string obx = "OBX|1|" + type + "|2345-7^Glucose^LN||" + value + "|" + units + "|" + range;
  Ref<TOCLComboToCollection> c = Load(Message({test::kMSH, "OBR|1|||GLU^Glucose^L|||20100615", obx}));
  return c->GetObservations()->ObservationAt(0);
}

// A limit may be a quantity or a ratio, and the tables below mix both. The quantity is tried first
// with Supports, which gives an empty reference when it does not fit; a value that is neither
// fails in the cast.
double LimitValue(const Ref<IOCLAny>& limit) {
  if (Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(limit)) return q->GetQuantityValue()->GetValue();
  return GelloCast<IOCLRatio>(limit)->GetValueAsDouble();
}

TEST(ObservationValue, NumbersWithUnitsAreQuantitiesOfTheirAnalyte) {
  Ref<IOCLObservation> o = OneOBX("NM", "5.2", "mmol/L");
  Ref<IOCLPhysicalQuantity> q = Supports<IOCLPhysicalQuantity>(o->GetObservationValue());
  // The lines below use q, so the test stops here if the value is of another kind.
  ASSERT_TRUE(q);
  EXPECT_DOUBLE_EQ(q->GetQuantityValue()->GetValue(), 5.2);
  EXPECT_EQ(q->GetQuantityUnit()->GetValue(), "mmol/L");
  // The quantity carries the code from OBX-3, so it still says what was measured when it is passed
  // on without its observation.
  EXPECT_EQ(q->GetAnalyte()->GetCodeText(), "2345-7");
  EXPECT_FALSE(Defined(o->GetValueAsReal()));  // a quantity is no Real
  EXPECT_TRUE(Defined(o->GetValueAsPQ()));

  // With no units the same 5.2 is a plain Real. The two getters exclude each other: the one that
  // does not fit the value answers undefined and does not convert.
  Ref<IOCLObservation> plain = OneOBX("NM", "5.2");
  EXPECT_DOUBLE_EQ(plain->GetValueAsReal()->GetValue(), 5.2);
  EXPECT_FALSE(Defined(plain->GetValueAsPQ()));
}

TEST(ObservationValue, EachValueTypeGivesItsKindOfValue) {
  struct Case {
    const char* type;
    const char* value;
    TGUID wanted;
    const char* text;  // the String's text, when the value is one
  };
  // Type names are compared exactly, so "nm" is as unknown as "XX". An unknown type does not
  // raise: its value is a String that names the type, which a caller could mistake for a real
  // text. RP keeps only its first component.
  const Case cases[] = {
      {"ST", "fasting sample", IOCLString::IID, "fasting sample"},
      {"FT", "free text", IOCLString::IID, "free text"},
      {"CE", "271649006^Systolic^SCT", IOCLCodedValue::IID, nullptr},
      {"CWE", "271649006^Systolic^SCT^^^^2.5.1", IOCLCodedValue::IID, nullptr},
      {"CNE", "LA6576-8^Positive^LN", IOCLCodedValue::IID, nullptr},
      {"TS", "20100615083000", IOCLAbsoluteTime::IID, nullptr},
      {"DTM", "20100615083000", IOCLAbsoluteTime::IID, nullptr},
      {"DT", "20100615", IOCLAbsoluteTime::IID, nullptr},
      {"RP", "http://host/image.png^APP^IMAGE", IOCLString::IID, "http://host/image.png"},
      {"nm", "5", IOCLString::IID, "Unsupported datatype \"nm\""},
      {"XX", "5", IOCLString::IID, "Unsupported datatype \"XX\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Ref<IOCLAny> v = OneOBX(c.type, c.value)->GetObservationValue();
    // The wanted interface is looked up in the registry by its identifier, which lets one table
    // cover all kinds of value. ASSERT stops before the cast in the text check could raise.
    ASSERT_TRUE(v->HasInterface(GetGelloRegistry()->FindTypeByGUID(c.wanted)));
    if (c.text) {
      EXPECT_EQ(GelloCast<IOCLString>(v)->GetValue(), c.text);
    }
  }
  Ref<IOCLCodedValue> ce = OneOBX("CE", "271649006^Systolic^SCT")->GetValueAsCodedValue();
  EXPECT_EQ(ce->GetCodeText(), "271649006");
  EXPECT_EQ(ce->GetCodeSystemText(), "SCT");
  // The coded type of v2.5 on reads as CE, its type kept as received.
  Ref<IOCLObservation> cwe = OneOBX("CWE", "271649006^Systolic^SCT^^^^2.5.1");
  EXPECT_EQ(cwe->GetValueAsCodedValue()->GetCodeText(), "271649006");
  EXPECT_EQ(cwe->GetValueAsCodedValue()->GetCodeSystemText(), "SCT");
  EXPECT_EQ(cwe->GetValueType()->GetValue(), "CWE");
  EXPECT_EQ(GelloCast<IOCLAbsoluteTime>(OneOBX("TS", "20100615083000")->GetObservationValue())->GetText(),
            "20100615083000");
}

TEST(ObservationValue, SNOMEDCodesGiveExpressions) {
  struct Case {
    const char* type;
    const char* value;
    const char* expression;  // nullptr: undefined
  };
  // The code is taken from whichever triple names "SNOMED-CT" as its system: the first one, or the
  // alternate one when the first is empty or holds a local code. The shorter name "SCT" is not
  // accepted here, although the same value still reads as a coded value above.
  const Case cases[] = {
      {"CE", "271649006^Systolic^SNOMED-CT", "271649006"},
      {"CE", "^^^271649006^Systolic^SNOMED-CT", "271649006"},
      {"CE", "L1^Local^L^271649006^Systolic^SNOMED-CT", "271649006"},
      {"CE", "271649006^Systolic^SCT", nullptr},
      {"ST", "271649006", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Ref<IOCLObservation> o = OneOBX(c.type, c.value);
    Ref<IOCLSnomedUtterance> sd = o->GetValueAsSD();
    // The remaining check would need an expression to compare, so an undefined case ends here.
    if (!c.expression) {
      EXPECT_FALSE(Defined(sd));
      continue;
    }
    EXPECT_EQ(sd->FormatExpression(false), c.expression);
  }
  // A report reads its expression from OBR-4, alternate components included.
  Ref<TOCLComboToCollection> m =
      Load(Message({test::kMSH, "OBR|1|||L1^Panel^L^396550006^Blood test^SNOMED-CT", "OBX|1|NM|A^A^L||1"}));
  EXPECT_EQ(As<IOCLObservation>(m->GetReports()->Element(0))->GetValueAsSD()->FormatExpression(false), "396550006");
}

TEST(ObservationValue, AnEmptyDateIsUnknownNotNow) {
  for (const char* type : {"DT", "TS"}) {
    SCOPED_TRACE(type);
    // An empty date gives an undefined value and does not raise, unlike an empty NM value, which
    // fails to convert.
    EXPECT_FALSE(Defined(OneOBX(type, "")->GetObservationValue()));
  }
}

TEST(ObservationValue, StructuredNumericsBecomeRatiosQuantitiesAndIntervals) {
  struct Case {
    const char* sn;
    bool interval;
    double low, high;  // the value itself for a plain value
    bool closed;
  };
  const double inf = INFINITY;
  // The parts are comparator, first number, separator and second number. Without a comparator,
  // "^1^:^128" is the ratio 1/128 = 0.0078125, while "^3^-^7" is the closed interval from 3 to 7.
  // With ">" the ratio becomes the open lower end of an interval without upper limit. Below "<=" a
  // ratio starts at 0, but below "<" the plain number 5 starts at minus infinity. "<>^5" gives an
  // open interval from 5 to 5.
  const Case cases[] = {
      {"^1^:^128", false, 1.0 / 128, 1.0 / 128, true},
      {"=^1^:^128", false, 1.0 / 128, 1.0 / 128, true},
      {">^1^:^128", true, 1.0 / 128, inf, false},
      {"<=^1^:^128", true, 0, 1.0 / 128, true},
      {"^3^-^7", true, 3, 7, true},
      {"^5", false, 5, 5, true},
      {"<^5", true, -inf, 5, false},
      {">=^5", true, 5, inf, true},
      {"<>^5", true, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sn);
    Ref<IOCLAny> v = OneOBX("SN", c.sn)->GetObservationValue();
    Ref<IOCLInterval> i = Supports<IOCLInterval>(v);
    // Whether the value is an interval has to be right first, because it decides which of the
    // checks below make sense.
    ASSERT_EQ(static_cast<bool>(i), c.interval);
    if (!i) {
      EXPECT_DOUBLE_EQ(LimitValue(v), c.low);
      continue;
    }
    // An exact comparison works here: 1/128 is a power of two and has no rounding error, and the
    // infinities compare equal to themselves.
    EXPECT_EQ(LimitValue(i->GetLow()), c.low);
    EXPECT_EQ(LimitValue(i->GetHigh()), c.high);
    // One flag serves both ends, since in all the cases both are open or both are closed, even at
    // an infinite end.
    EXPECT_EQ(i->GetLowerClosed(), c.closed);
    EXPECT_EQ(i->GetUpperClosed(), c.closed);
  }
  Ref<IOCLRatio> r = GelloCast<IOCLRatio>(OneOBX("SN", "^1^:^128")->GetObservationValue());
  EXPECT_EQ(r->GetSeparator()->GetValue(), ":");
  EXPECT_EQ(r->GetNumerator()->GetValue(), 1);
  EXPECT_EQ(r->GetDenominator()->GetValue(), 128);
}

TEST(ObservationValue, MalformedStructuredNumericsNameTheirFault) {
  // The message ends with the part that was refused, so an empty first number leaves nothing after
  // the colon. "<^3^+" shows that the separator is checked even when no second number follows it.
  const std::pair<const char*, const char*> cases[] = {
      {"^3^/^7", "bad separator in HL7 Structured numeric :/"},
      {"^^-^7", "bad num1 in HL7 Structured numeric :"},
      {"?^3^-^7", "bad comparator in HL7 Structured numeric :?"},
      {"!^1^:^2", "bad comparator in HL7 Structured numeric :!"},
      {"<^3^+", "bad separator in HL7 Structured numeric :+"},
  };
  for (const auto& [sn, message] : cases) {
    SCOPED_TRACE(sn);
    Ref<IOCLObservation> o = OneOBX("SN", sn);
    try {
      o->GetObservationValue();
      // Reached only when nothing was raised, which would otherwise let the case pass without a
      // check.
      ADD_FAILURE() << "no error";
    } catch (const EGelloException& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST(ObservationValue, ReferenceRangesHoldTheValuesTheySay) {
  struct Case {
    const char* range;
    double inside, outside;  // NaN: nothing to test
  };
  const double none = NAN;
  // In "-3-5" the first minus is a sign and the second the separator, so the range runs from -3 to
  // 5. "<10" holds 0 but not -1, so its lower end is 0 and not open downwards, and 10 itself is
  // outside. ">4" leaves out 4 and has no upper limit that 1e9 would reach.
  const Case cases[] = {
      {"3.5-5.0", 5.0, 5.1},
      {"3.5-5.0", 3.5, 3.4},
      {"-3-5", -3, -3.5},
      {"<10", 0, 10},
      {"<10", 9.99, -1},
      {">4", 4.01, 4},
      {">4", 1e9, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    Ref<IOCLObservation> o = OneOBX("NM", "5.2", "mmol/L", c.range);
    Ref<IOCLInterval> r = Supports<IOCLInterval>(o->GetReferenceRange());
    ASSERT_TRUE(r);
    // The number is made into a quantity like the observed one, so that it has the same unit as
    // the limits. Any answer other than True, an undefined one included, counts as not held.
    auto holds = [&](double x) {
      return r->ContainsValue(TOCLPhysicalQuantity::CreateLike(o->GetValueAsPQ(), x))->GetValue() ==
             TOCLBool::oclTrue;
    };
    EXPECT_TRUE(holds(c.inside));
    // NaN is not equal even to itself, so the case without an outside value has to be found with
    // isnan.
    if (!std::isnan(c.outside)) {
      EXPECT_FALSE(holds(c.outside));
    }
    // The range text has no unit, so its limits take the one in OBX-6.
    EXPECT_EQ(GelloCast<IOCLPhysicalQuantity>(r->GetLow())->GetQuantityUnit()->GetValue(), "mmol/L");
  }
  // Texts that say no range, and a value that has no unit, give Null.
  for (const char* range : {"4", "normal", "3.5-", "<", "<=4"}) {
    SCOPED_TRACE(range);
    EXPECT_TRUE(OneOBX("NM", "5.2", "mmol/L", range)->GetReferenceRange()->IsNull());
  }
  // The same text gave a range above when units were present. Without them the value is a Real,
  // and there is no quantity to build the limits from.
  EXPECT_TRUE(OneOBX("NM", "5.2", "", "3.5-5.0")->GetReferenceRange()->IsNull());
  EXPECT_TRUE(OneOBX("NM", "5.2", "mmol/L", "")->GetReferenceRange()->IsNull());
}

TEST(ObservationValue, ANumberThatIsNoNumberFailsToConvert) {
  Ref<IOCLObservation> o = OneOBX("NM", "high", "mmol/L");
  // Loading the message with "high" as a number works. The error comes only when the value is
  // read, so one bad row does not keep the others from loading.
  EXPECT_THROW(o->GetObservationValue(), std::exception);
  EXPECT_THROW(OneOBX("NM", "")->GetObservationValue(), std::exception);
}

}  // namespace
}  // namespace qv
