// The CN inside the result-interpreter composites, the terminology element
// SMA, the OBX value wrappers of CD, MA, NA and EI, and the empty value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_null_value.h"
#include "hl7types/hl7_obx_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

// The CN of an OBR-32 style composite on field 1 of the first segment.
struct TCNFixture {
  // Puts the given text into field 1 of a ZXX segment and takes the name out of the composite
  // there. The name is one component of the field, so its own parts are subcomponents, split by
  // "&". The message is declared first and so exists before the view is made on it.
  explicit TCNFixture(const std::string& field) : m(test::Parse("MSH|^~\\&|\rZXX|" + field + "\r")) {
    view = test::ViewOf<THL7CM_OBR_Common>(m, 1, 1);
    cn = view->value->GetName();
  }
  Ref<THL7_Message> m;
  Ref<test::TView<THL7CM_OBR_Common>> view;
  Ref<IHL7XCN> cn;
};

// The namespace comes from part 9 of the name, and from component 9 of the whole field when that
// part is empty. With both filled, as in the second case, OWN wins over NSX. The type code is not
// written in any of these fields: it follows from the number, so 246810AT gives UPIN while
// 0000000Y and 123 give L.
TEST(HL7CN, AuthorityAndTypeCode) {
  struct Case {
    const char* field;
    const char* ns;
    const char* type;
  } cases[] = {
      {"246810AT&Smith^^^^^^^^NSX", "NSX", "UPIN"},        // part 9 empty: component 9
      {"246810AT&&&&&&&&OWN^^^^^^^^NSX", "OWN", "UPIN"},  // part 9 first
      {"0000000Y&Smith", "", "L"},
      {"123&Smith", "", "L"},
  };
  for (const Case& c : cases) {
    TCNFixture f(c.field);
    EXPECT_EQ(f.cn->GetAssigningAuthority()->GetNameSpaceID(), c.ns) << c.field;
    // The name object also answers IHL7HD itself, and must give the same namespace as its
    // authority.
    EXPECT_EQ(As<IHL7HD>(f.cn)->GetNameSpaceID(), c.ns) << c.field;
    EXPECT_EQ(f.cn->GetIdentifierTypeCode(), c.type) << c.field;
    EXPECT_EQ(As<IHL7CN>(f.cn)->GetFamilyName(), f.cn->GetFamilyName());
  }
}

TEST(HL7CN, WritesOnlyTheNamespace) {
  TCNFixture f("111&Smith&John");
  Ref<IHL7HD> authority = f.cn->GetAssigningAuthority();
  authority->SetUniversalID("1.2.3");
  authority->SetUniversalIDType("ISO");
  f.cn->SetIdentifierTypeCode("XX");
  As<IHL7CX>(f.cn)->SetCheckDigit("7");
  f.cn->SetAssigningFacility(authority);
  // None of the five writes above has a place in this composite, so they are dropped without an
  // exception and the text stays the same.
  EXPECT_EQ(f.m->GetSegmentString(1), "ZXX|111&Smith&John");
  EXPECT_EQ(authority->GetUniversalID(), "");
  // Compares pointers: the facility is the shared null object and not just an empty one.
  EXPECT_EQ(f.cn->GetAssigningFacility().get(), GetNullHD().get());

  Ref<TDefaultHD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("NS");
  hd->SetUniversalID("1.2");
  f.cn->SetAssigningAuthority(hd);
  // Six separators after John, which is part 3, lead to part 9. The universal ID 1.2 is set on the
  // source too, but is not written.
  EXPECT_EQ(f.m->GetSegmentString(1), "ZXX|111&Smith&John&&&&&&NS");
  // Nothing clears it, and leaves the message Rewritable.
  EXPECT_FALSE(f.m->GetRewritable());
  f.cn->SetAssigningAuthority(nullptr);
  EXPECT_TRUE(f.m->GetRewritable());
  EXPECT_EQ(f.cn->GetAssigningAuthority()->GetNameSpaceID(), "");
  // A segment index handed down is ignored.
  EXPECT_NO_THROW(ObjectOf<THL7CN>(f.cn)->SetSegmentIndex(3));
}

TEST(HL7SMA, ComponentsFlagAndValues) {
  auto m = test::Parse("MSH|^~\\&|\rZXX|one^C1&Code1&SYS^v1&v2&v3^four^five^t^seven^eight^nine^ten\r");
  auto view = test::ViewOf<THL7SMA>(m, 1, 1);
  THL7SMA& sma = *view->value;
  EXPECT_EQ(sma.GetCode()->GetText(), "Code1");
  // Joined into one string, so a getter that read the neighbouring component would spoil the
  // result.
  EXPECT_EQ(sma.GetText1() + sma.GetText4() + sma.GetText5() + sma.GetText7() + sma.GetText10(),
            "onefourfiveseventen");
  // A lower-case t counts as set. Clearing the flag writes F, as the segment text below shows.
  EXPECT_TRUE(sma.IsFlagSet());
  sma.SetFlag(false);
  EXPECT_FALSE(sma.IsFlagSet());
  // Component 9 is written before 8, with a read after each write, to show that neither one
  // disturbs the other.
  sma.SetText9("N9");
  EXPECT_EQ(sma.GetText8(), "eight");
  sma.SetText8("N8");
  EXPECT_EQ(sma.GetText9(), "N9");
  EXPECT_EQ(m->GetSegmentString(1), "ZXX|one^C1&Code1&SYS^v1&v2&v3^four^five^F^seven^N8^N9^ten");

  EXPECT_EQ(sma.ValueCount(), 3);
  // Values count from 0, so index 2 is the third.
  EXPECT_EQ(sma.GetValue(2), "v3");
  // The list starts with an entry because GetValues appends to what the caller passes and does not
  // empty it first.
  std::vector<std::string> values{"kept"};
  sma.GetValues(values);
  EXPECT_EQ(values, (std::vector<std::string>{"kept", "v1", "v2", "v3"}));
  // Index 3 is one past the last value, and writing there extends the list to four.
  sma.SetValue(3, "v4");
  EXPECT_EQ(sma.ValueCount(), 4);
  sma.Clear();
  EXPECT_EQ(sma.ValueCount(), 0);
  // Clear leaves the message Rewritable, while component 4 next to the values keeps its text.
  EXPECT_TRUE(m->GetRewritable());
  EXPECT_EQ(sma.GetText4(), "four");
}

// Component 3 as received: a single value has no subcomponent separator,
// yet it is a value that copies carry and Clear empties.
TEST(HL7SMA, ValuesAsReceivedAreCountedCopiedAndCleared) {
  struct Case {
    const char* values;
    std::vector<std::string> expected;
  };
  // An empty component is no value, not one empty value. A leading separator does count: "&v2" is
  // an empty first value followed by v2.
  const Case cases[] = {
      {"", {}},
      {"solo", {"solo"}},
      {"v1&v2", {"v1", "v2"}},
      {"&v2", {"", "v2"}},
  };
  for (const Case& c : cases) {
    auto m = test::Parse(std::string("MSH|^~\\&|\rZXX|one^C1^") + c.values + "^four\r");
    auto view = test::ViewOf<THL7SMA>(m, 1, 1);
    THL7SMA& sma = *view->value;
    std::vector<std::string> values;
    sma.GetValues(values);
    EXPECT_EQ(values, c.expected) << c.values;
    EXPECT_EQ(sma.ValueCount(), static_cast<int>(c.expected.size())) << c.values;

    // The copy starts from an empty field, so whatever is read from it was carried over by
    // CopySMA.
    auto copy = test::Parse("MSH|^~\\&|\rZXX|\r");
    auto into = test::ViewOf<THL7SMA>(copy, 1, 1);
    CopySMA(test::Typed<IHL7SMA>(view), test::Typed<IHL7SMA>(into));
    std::vector<std::string> copied;
    into->value->GetValues(copied);
    EXPECT_EQ(copied, c.expected) << c.values;

    sma.Clear();
    EXPECT_EQ(sma.ValueCount(), 0) << c.values;
    EXPECT_EQ(sma.GetText4(), "four") << c.values;
  }
}

TEST(HL7OBXValueWrappers, ExactTypesAndClearing) {
  auto m = test::Parse("MSH|^~\\&|\rOBX|1|EI|||E1^NS^1.2^ISO\rOBX|2|MA|||1^2~3^4\r");
  auto ei = NewSegment<THL7OBX>(m);
  ei->SetSegmentIndex(1);
  auto ma = NewSegment<THL7OBX>(m);
  ma->SetSegmentIndex(2);
  struct Case {
    const char* type;
    const char* name;
    bool answers;
  } cases[] = {{"CD", "CD", true}, {"CD", "cd", false}, {"MA", "MA", true}, {"MA", "ma", false},
               {"NA", "NA", true}, {"NA", "na", false}, {"EI", "EI", true}, {"EI", "Ei", false}};
  for (const Case& c : cases) {
    // The caller owns the wrapper. IsDatatype compares letter case exactly, so "cd" is not CD
    // here; the look-up that ignores case is done by the OBX, as the last step of this test shows.
    std::unique_ptr<THL7OBXBase> wrapper(NewOBXValueWrapper(ei.get(), c.type));
    EXPECT_EQ(wrapper->GetDatatype(), c.type);
    EXPECT_EQ(wrapper->IsDatatype(c.name), c.answers) << c.type << " " << c.name;
  }

  std::unique_ptr<THL7OBXBase> eiValue(NewOBXValueWrapper(ei.get(), "EI"));
  // The wrapper has to be told its field before values are read. Its repetitions count from 1,
  // unlike GetObservationValue on the OBX, which counts from 0.
  eiValue->SetField(5);
  EXPECT_EQ(As<IHL7EI>(eiValue->GetObservation_Value(1))->GetNameSpaceID(), "NS");
  // A value of another type raises and writes nothing.
  EXPECT_THROW(eiValue->SetObservation_Value(1, Ref<IInterface>(MakeRef<TDefaultCE>("X"))), EIntfCastError);
  // On a received message that is not Rewritable this clears nothing. After SetRewritable(true)
  // the same call empties the field, and the trailing separators go with it.
  eiValue->ClearObservation_Value(1);
  EXPECT_EQ(m->GetSegmentString(1), "OBX|1|EI|||E1^NS^1.2^ISO");
  m->SetRewritable(true);
  eiValue->ClearObservation_Value(1);
  EXPECT_EQ(m->GetSegmentString(1), "OBX|1|EI");

  std::unique_ptr<THL7OBXBase> maValue(NewOBXValueWrapper(ma.get(), "MA"));
  maValue->SetField(5);
  maValue->ClearObservation_Value(1);
  // Both segments belong to one message, which is still Rewritable from the EI step, yet clearing
  // an MA value leaves its text in place.
  EXPECT_EQ(m->GetSegmentString(2), "OBX|2|MA|||1^2~3^4");

  // Through the OBX: a value type in another letter case still finds its
  // wrapper.
  auto stored = test::Parse("MSH|^~\\&|\rOBX|1|ei|||E9^N9\r");
  auto obx = NewSegment<THL7OBX>(stored);
  obx->SetSegmentIndex(1);
  EXPECT_EQ(As<IHL7EI>(obx->GetObservationValue(0))->GetEntityIdentifier(), "E9");
}

TEST(HL7NullValue, StaysEmpty) {
  Ref<TNullHl7Type> null = GetNullHl7Type();
  // There is one shared instance. A value stored in it would turn up for every other holder, which
  // is why its setters must keep nothing.
  EXPECT_EQ(null.get(), GetNullHl7Type().get());
  Ref<IHL7XCN> xcn = null;
  Ref<IHL7CE> ce = null;
  Ref<IHL7HD> hd = null;
  Ref<IHL7CX> cx = null;
  Ref<IHL7XPN> xpn = null;
  xcn->SetFamilyName("Smith");
  xcn->SetIDNumber("1");
  ce->SetIdentifier("C");
  ce->SetText("T");
  hd->SetNameSpaceID("NS");
  cx->SetIdentifierTypeCode("MR");
  xpn->SetNameTypeCode("L");
  // One string over many getters, so a single one that answers text is enough to fail the check.
  const std::string all = xcn->GetFamilyName() + xcn->GetGivenName() + xcn->GetIDNumber() + xcn->GetSourceTable() +
                          ce->GetIdentifier() + ce->GetText() + ce->GetNameOfCodingSystem() + hd->GetNameSpaceID() +
                          hd->GetUniversalID() + cx->GetIdentifierTypeCode() + cx->GetCheckDigit() +
                          xpn->GetNameTypeCode() + xcn->GetAssigningAuthority()->GetNameSpaceID();
  EXPECT_EQ(all, "");
  // The nested authority and facility are the same shared object again, so a caller can go on from
  // one to the next without meeting null.
  EXPECT_EQ(xcn->GetAssigningAuthority().get(), hd.get());
  EXPECT_EQ(cx->GetAssigningFacility().get(), hd.get());
}

}  // namespace
}  // namespace qv
