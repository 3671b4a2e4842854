/*
 * Checks the HL7 object base class and the text conversions of the HL7 enumerations. The object
 * tests work through interface references to a bare subclass, so they see the base class's own
 * behaviour. The enumeration tests run tables through the parsing and writing functions, and
 * numbers just outside a range must raise with an exact message.
 */
#include <gtest/gtest.h>

#include "util/exceptions.h"

#include "hl7/hl7_object.h"
#include "hl7/hl7_values.h"
#include "hl7_test_support.h"

namespace qv {
namespace {

// Overrides nothing, so HL7Assign is the base's, yet GetClassName must still give this class's
// name.
class TPlainHL7Object : public THL7Object {};

TEST(HL7Object, BaseAssignRaisesWhateverTheSource) {
  TPlainHL7Object object;
  Ref<IHL7Assign> assign(&object);
  const Ref<IInterface> sources[] = {nullptr, Ref<IInterface>(MakeRef<TDefaultHD>())};
  for (const auto& source : sources) {
    try {
      assign->HL7Assign(source);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "HL7Assign needs to be implemented for this object - this should be overridden");
    }
  }
}

TEST(HL7Object, InterfaceReferencesNeitherKeepNorFreeTheObject) {
  auto object = std::make_unique<TPlainHL7Object>();
  {
    Ref<IHL7Assign> a(object.get());
    Ref<IebObjectIdentity> b(object.get());
    // The answer is -1 instead of a count: a reference leaving scope cannot free the object, and
    // the unique_ptr stays its one owner.
    EXPECT_EQ(a->_AddRef(), -1);
    EXPECT_EQ(b->GetObject(), object.get());
    EXPECT_EQ(b->GetClassName(), "TPlainHL7Object");
  }
  // Every reference is gone; the creator's object is still usable.
  Ref<IebObjectIdentity> again(object.get());
  EXPECT_EQ(again->GetClassName(), "TPlainHL7Object");
}

TEST(HL7Enums, EncapsulatedDataTypesParse) {
  // Several texts lead to one number: image, JPG and IM all give 4. Empty or unknown text, such as
  // IMG, gives 0 and does not raise.
  const struct {
    const char* text;
    int type;
  } cases[] = {{"image", 4}, {"JPG", 4}, {"IM", 4}, {"", 0}, {"application", 1}, {"AP", 1}, {"Audio", 2},
               {"FT", 3},    {"NS", 5},  {"SD", 6}, {"SI", 7}, {"text", 8},        {"TX", 8}, {"IMG", 0}};
  for (const auto& c : cases) EXPECT_EQ(StrToEDType(c.text), c.type) << c.text;
}

TEST(HL7Enums, EncapsulatedDataTypesWrite) {
  const char* codes[] = {"AP", "AU", "FT", "IM", "NS", "SD", "SI", "TX"};
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(EDTypeToStr(i), codes[i - 1]);
    EXPECT_EQ(StrToEDType(EDTypeToStr(i)), i);
  }
  // Parsing can yield 0, but 0 has no code to write, so it raises just as 9 does, the first number
  // past TX.
  for (int bad : {0, 9, 255}) {
    try {
      EDTypeToStr(static_cast<TEDDataType>(bad));
      ADD_FAILURE() << bad;
    } catch (const EHL7ParameterError& e) {
      EXPECT_STREQ(e.what(), "Unknown ED Datatype");
    }
  }
}

TEST(HL7Enums, EncapsulatedDataSubtypes) {
  // Unlike a data type, a subtype of 0 can be written, as empty text. So bmp does not survive a
  // round trip: it parses to 0 and comes back as nothing.
  const struct {
    const char* parsed;
    int subtype;
    const char* written;
  } cases[] = {{"octet-stream", 8, "Octet-stream"}, {"postscript", 10, "PostScript"}, {"PDF", 17, "PDF"},
               {"basic", 1, "BASIC"},               {"png", 13, "PNG"},               {"", 0, ""},
               {"bmp", 0, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(StrToEDSubType(c.parsed), c.subtype) << c.parsed;
    EXPECT_EQ(EDSubTypeToStr(static_cast<TEDDataSubtype>(c.subtype)), c.written) << c.parsed;
  }
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(StrToEDSubType(EDSubTypeToStr(i)), i);
  try {
    EDSubTypeToStr(18);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unknown ED Data Subtype");
  }
}

TEST(HL7Enums, MasterFileEvents) {
  const char* codes[] = {"MUP", "MAD", "MDL", "MAC", "MDC"};
  // Events count from 0, so the number is the index itself and 5 is the first one out of range.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(MFNEventToStr(i), codes[i]);
  for (int bad : {5, -1}) {
    try {
      MFNEventToStr(bad);
      ADD_FAILURE() << bad;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Unknown event code");
    }
  }
}

TEST(HL7Enums, LookupFieldNamesTravelAsText) {
  EXPECT_EQ(HDLookupFieldName(fldNamespaceID), "fldNamespaceID");
  EXPECT_EQ(HDLookupFieldName(fldUniversalID), "fldUniversalID");
  EXPECT_EQ(HDLookupFieldName(fldIDType), "fldIDType");
}

TEST(HL7Enums, SameHDComparesExactTexts) {
  using test::MakeHD;
  // Letter case matters in the namespace and the universal ID, and null equals an HD whose parts
  // are empty.
  const struct {
    Ref<IHL7HD> a, b;
    bool same;
  } cases[] = {
      {MakeHD("QV", "u", "GUID"), MakeHD("QV", "u", "GUID"), true},
      {MakeHD("QV", "u", "GUID"), MakeHD("qv", "u", "GUID"), false},
      {MakeHD("QV", "u", "GUID"), MakeHD("QV", "U", "GUID"), false},
      {MakeHD("QV", "u", "GUID"), MakeHD("QV", "u", "L"), false},
      {nullptr, MakeHD(""), true},
      {nullptr, MakeHD("QV"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSameHD(c.a, c.b), c.same);
}

}  // namespace
}  // namespace qv
