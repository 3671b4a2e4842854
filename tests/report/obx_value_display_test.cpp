// Observation values as display text, the pieces of a result line, the
// reference-range reader and the PIT report text.
#include "report/obx_value_display.h"

#include <gtest/gtest.h>

#include "../hl7/hl7dt_fakes.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "report_test_segments.h"

namespace qv {
namespace {

// Checks how one observation segment becomes display text and row markup. The fixture builds the
// segment from pipe-separated fields, wraps it in a TOBXValueDisplay and compares the result with
// exact expected text, largely through tables of cases. The range reader and the PIT text
// converter take plain strings, so their tests do without the fixture. The authority name hook is
// shared state, so the test that sets it clears it again before it ends.
class OBXValueDisplayTest : public ::testing::Test {
 protected:
  // The fields follow the segment name: in "1|NM|GLU^Glucose||5.2" the second is the value type
  // and the fifth the value. The display is a temporary, but the text is returned by value and
  // outlives it.
  std::string ValueText(const std::string& fields) { return TOBXValueDisplay(segments_.OBX(fields)).GetValueText(); }
  test::TSegmentMaker segments_;
};

TEST_F(OBXValueDisplayTest, ValueTextByValueType) {
  // How components join depends on the type. SN puts blanks between the parts that are filled, so
  // ^1^:^2 gives "1 : 2"; RP joins pointer and application with "@"; XPN moves the prefix to the
  // front and capitalises; XAD leaves out the second address line, "Flat 2".
  struct TCase {
    const char* fields;
    const char* text;
  } cases[] = {
      {"1|NM|GLU^Glucose||5.2", "5.2"},
      {"1||GLU^Glucose||5.2", "X"},
      {"1|SN|GLU^Glucose||<^5", "< 5"},
      {"1|SN|GLU^Glucose||^1^:^2", "1 : 2"},
      {"1|ST|C^Comment||Looks fine", "Looks fine"},
      {"1|CE|S^Site||123^Left arm^SCT", "Left arm"},
      {"1|ED|IMG^Image||^IM^JPEG^Base64^QUJD", "Unsupported Datatype in Message \"ED\""},
      {"1|XX|Z^Unknown||abc", "Unsupported Datatype in Message \"XX\""},
      {"1|RP|IM^Picture||ptr^APP", "ptr@APP"},
      {"1|XPN|N^Name||smith^john^^^dr", "Dr John Smith"},
      {"1|XAD|A^Address||1 High St^Flat 2^Town^VIC^3000", "1 High St Town VIC 3000"},
      {"1|TM|T^Time||0130", "1 hrs 30 mins "},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed fields tell which row
  // failed.
  for (const TCase& c : cases) EXPECT_EQ(ValueText(c.fields), c.text) << c.fields;
  // Value types compare exactly: a lower-case ce is read as plain text.
  EXPECT_EQ(ValueText("1|ce|S^Site||123^Left arm^SCT"), "Unsupported Datatype in Message \"ce\"");
  // The HL7 null as value type: a parsed "" reads as empty, so a holder
  // of its own gives it.
  auto null = MakeRef<dtfake::TOBX>();
  // The literal is two quote characters. That differs from an empty type, which shows "X" in the
  // table above; this one shows nothing although a value is present.
  null->SetValue_Type("\"\"");
  null->values = {"5.2"};
  EXPECT_EQ(TOBXValueDisplay(null).GetValueText(), "");
  // An EI names its authority by the registrar's display name.
  SetHL7AuthorityDisplayNameHook([](const Ref<IHL7HD>& hd) { return "name of " + hd->GetNameSpaceID(); });
  EXPECT_EQ(ValueText("1|EI|ID^Id||A123^LAB"), "A123@name of LAB");
  // A hook left in place would change the EI texts of tests that run later.
  SetHL7AuthorityDisplayNameHook(nullptr);
  // 7.25 is exact in binary floating point, so plain equality works here.
  EXPECT_EQ(TOBXValueDisplay(segments_.OBX("1|NM|G||7.25")).GetValueAsFloat(), 7.25);
  EXPECT_EQ(TOBXValueDisplay(segments_.OBX("1|ST|G||high")).GetValueAsFloat(), 0);
  EXPECT_EQ(TOBXValueDisplay().GetValueText(), "");
}

// Results as laboratories send them today: the coded types of v2.5 on read
// as CE (text, else code), DTM as TS, every repetition shown, and a date
// nobody can read shows "Invalid date" in its cell instead of raising.
TEST_F(OBXValueDisplayTest, LaterVersionsTypesRepetitionsAndUnreadableDates) {
  // A tilde separates repetitions. They are joined with a comma and a blank for coded, string and
  // numeric types but with a line break for FT and TX, and the empty one in P~~S leaves no stray
  // comma. Both bad dates have eight digits, so it is the calendar that refuses them: there is no
  // month 99, and 2022 had no 29 February.
  struct TCase {
    const char* fields;
    const char* text;
  } cases[] = {
      {"1|CWE|600-7^Organism^LN||112283007^Escherichia coli^SCT^^^^2.5.1", "Escherichia coli"},
      {"1|CNE|R^Result||LA6576-8^Positive^LN", "Positive"},
      {"1|CWE|R^Result||POS^^L", "POS"},
      {"1|ST|A^Allergies||Penicillin~Sulfonamides~Latex", "Penicillin, Sulfonamides, Latex"},
      {"1|CWE|A^Allergies||P^Penicillin^L~~S^Sulfonamides^L", "Penicillin, Sulfonamides"},
      {"1|NM|N^Numbers||1~2", "1, 2"},
      {"1|FT|C^Comment||First line~Second line", "First line\r\nSecond line"},
      {"1|TX|C^Comment||First line~Second line", "First line\r\nSecond line"},
      {"1|DT|D^Date||99999999", "Invalid date"},
      {"1|DT|D^Date||20220229", "Invalid date"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ValueText(c.fields), c.text) << c.fields;
  // Comparing with the TS text keeps the test independent of the configured format. The next line
  // is needed because two identical error texts would also be equal.
  EXPECT_EQ(ValueText("1|DTM|D^Drawn||20240305143000"), ValueText("1|TS|D^Drawn||20240305143000"));
  EXPECT_NE(ValueText("1|DTM|D^Drawn||20240305143000"), "Invalid date");
  EXPECT_EQ(ValueText("1|DT|D^Date||20240305"), FormatHL7Date("20240305", GetDateFormat()));
  // With two repetitions, the code text and the row class come from the first one: 112283007:SCT,
  // not X:L.
  TOBXValueDisplay coded(segments_.OBX("1|CWE|600-7^Organism^LN||112283007^Escherichia coli^SCT~X^Other^L"));
  EXPECT_EQ(coded.GetCECodeText(), "(112283007:SCT)");
  EXPECT_EQ(coded.GetRowClass(), " class=\"Snomed\"; ");
  // The type stays as received.
  EXPECT_EQ(coded.GetOBX()->GetValue_Type(), "CWE");
}

TEST_F(OBXValueDisplayTest, AbnormalFlagsDateAndStatus) {
  // Field 8 holds the repeated flags, 11 the status and 14 the observation time. The flags join
  // with a comma but no blank, unlike repeated values, and the date drops leading zeros: 20240305
  // shows as 5.3.2024.
  TOBXValueDisplay d(segments_.OBX("1|NM|GLU^Glucose||9|||H~LL|||C|||20240305143000"));
  EXPECT_EQ(d.GetAbnormalFlagsText(), "H,LL");
  EXPECT_TRUE(d.IsAbnormal());
  EXPECT_TRUE(d.IsCorrected());
  EXPECT_EQ(d.GetObservationDateText(), "5.3.2024 14:30");
  struct TCase {
    const char* flag;
    bool abnormal;
  } cases[] = {{"", false}, {" N ", false}, {"S", false}, {"n", true}, {"A", true}};
  for (const TCase& c : cases) {
    // One display object takes a new segment for each row, so nothing derived from the previous
    // segment may linger. Blanks around a flag are ignored but its case is not: " N " is normal,
    // "n" is abnormal.
    d.SetOBX(segments_.OBX(std::string("1|NM|GLU||9|||") + c.flag));
    EXPECT_EQ(d.IsAbnormal(), c.abnormal) << '"' << c.flag << '"';
  }
  d.SetOBX(segments_.OBX("1|NM|GLU||9|||||F"));
  EXPECT_EQ(d.GetAbnormalFlagsText(), "");
  EXPECT_FALSE(d.IsCorrected());
}

TEST_F(OBXValueDisplayTest, SubIdMarkers) {
  // In these cases the first character decides: "12" gets the marker of 1 and "2.1" that of 2. 7
  // has no symbol of its own, so its number is printed inside the fourth class.
  struct TCase {
    const char* subId;
    const char* marker;
  } cases[] = {
      {"", ""},
      {"0", ""},
      {"x", ""},
      {"2.1", "<span class=\"SUBID2\"><font color=\"white\">&Dagger;</font></span>&nbsp;"},
      {"12", "<span class=\"SUBID1\"><font color=\"white\">&dagger;</font></span>&nbsp;"},
      {"3", "<span class=\"SUBID3\"><font color=\"white\">&sect;</font></span>&nbsp;"},
      {"7", "<span class=\"SUBID4\"><font color=\"purple\">&sect;7</font></span>&nbsp;"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TOBXValueDisplay(segments_.OBX(std::string("1|NM|G|") + c.subId + "|1")).GetSubIdMarker(), c.marker)
        << c.subId;
}

TEST_F(OBXValueDisplayTest, RowClassNameAndCode) {
  // The identifier 116680003 outranks the coding system of the value: with SCT the row is still a
  // dataheading, and with an empty value text it has no class at all rather than Snomed.
  struct TCase {
    const char* fields;
    const char* rowClass;
  } cases[] = {
      {"1|CE|S^Site||123^Left^SCT", " class=\"Snomed\"; "},
      {"1|CE|S^Site|1.2|123^Left^SCT", " class=\"Snomed1\"; "},
      {"1|ST|X^^^CLUSTER||a", " class=\"cluster\";"},
      {"1|ST|X^^^ITEM_TREE||a", " class=\"dataheading\";"},
      {"1|CE|116680003^Is a||1^Thing^SCT", " class=\"dataheading\";"},
      {"1|CE|116680003^Is a||1^^SCT", ""},
      {"1|NM|G^Glucose||5", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(TOBXValueDisplay(segments_.OBX(c.fields)).GetRowClass(), c.rowClass) << c.fields;

  EXPECT_EQ(TOBXValueDisplay(segments_.OBX("1|CE|S^Site||123^Left^SCT")).GetCECodeText(), "(123:SCT)");
  EXPECT_EQ(TOBXValueDisplay(segments_.OBX("1|NM|S||1")).GetCECodeText(), "");
  EXPECT_EQ(TOBXValueDisplay().GetCellOpen(), "<td");
  // Read as a CE without asking: another value, or none, is the cast error.
  EXPECT_THROW(TOBXValueDisplay(segments_.OBX("1|ST|116680003^Is a||text")).GetRowClass(), EIntfCastError);
  EXPECT_THROW(TOBXValueDisplay(segments_.OBX("1|XX|116680003^Is a||text")).GetRowClass(), EIntfCastError);

  // Without showAlways the name appears if the observation has a sub-identifier: the same Glucose
  // gives a blank cell without one and its name with 1. Some identifiers show no name even when
  // asked, such as 15431-0 but not 15432-0.
  struct TName {
    const char* fields;
    bool showAlways;
    const char* html;
  } names[] = {
      {"1|NM|G^Glucose <5||5", true, "Glucose&nbsp;&lt;5"},
      {"1|NM|G^Glucose||5", false, "&nbsp;"},
      {"1|NM|G^Glucose|1|5", false, "Glucose"},
      {"1|ST|X^report||a", true, ""},
      {"1|ST|X^Interpretation||a", true, ""},
      {"1|ST|8251-1^Line one^LN||a", true, ""},
      {"1|ST|15431-0^Line^LN||a", true, ""},
      {"1|ST|15432-0^Other^LN||a", true, "Other"},
  };
  for (const TName& n : names)
    EXPECT_EQ(TOBXValueDisplay(segments_.OBX(n.fields)).GetNameHTML(n.showAlways), n.html) << n.fields;
}

TEST(ReferenceRange, BoundsOfEachForm) {
  // The step moves an exclusive bound to the nearest value inside it: with step 1, >5 starts at 6;
  // with step 0.1, <10 ends at 9.9. An open side becomes 0 or 2147483647. The answer tells whether
  // the two bounds differ, so 5-5 is read but answers false.
  struct TCase {
    const char* text;
    double step;
    bool answer;
    double low, high;
  } cases[] = {
      {" % ", 0, true, 0, 100},       {"3.5-5.0", 0, true, 3.5, 5.0},  {">5", 1, true, 6, 2147483647},
      {"<10", 0.1, true, 0, 9.9},     {"5-5", 0, false, 5, 5},         {"-1-2", 0, false, 0, 0},
      {"<x", 0, true, 0, 2147483647}, {"a-b", 0, false, 0, 0},
  };
  for (const TCase& c : cases) {
    // -7 is in no expected result, so a bound the parser fails to write shows as a mismatch.
    double low = -7, high = -7;
    EXPECT_EQ(ParseReferenceRange(c.text, low, high, c.step), c.answer) << c.text;
    EXPECT_DOUBLE_EQ(low, c.low) << c.text;
    EXPECT_DOUBLE_EQ(high, c.high) << c.text;
  }
  double low = 1, high = 2;
  EXPECT_TRUE(ParseReferenceRange("normal", low, high, 0));  // untouched, and they differ
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  // The bounds stay untouched as above, but now they are equal, which turns the answer to false.
  low = high = 3;
  EXPECT_FALSE(ParseReferenceRange("", low, high, 0));
}

TEST(PITDisplayText, KeepsResultLinesWithTheirHighlights) {
  EXPECT_EQ(PITTextToDisplayText("301 ~sbld~Hi~ebld~\r\n309\r\n302 gone\r\n"), "\x02Hi\x03\r\n\r\n");
  // Marker names match in either case. The expected literal is split before "b" because a C++ hex
  // escape takes in all hex digits that follow, so \x12b would be read as one character.
  EXPECT_EQ(PITTextToDisplayText("100 header\r\n301 \r\n301\r\n311 ~FG04~red~FG99~ ~SUND~u~EUND~ ~fg01~b~ebLK~\n"
                                 "abc plain\r\n311"),
            "\r\n\r\n\x0Ered\x0F \x10u\x11 \x12" "b\x0F\r\n");
  EXPECT_EQ(PITTextToDisplayText(""), "");
  // Markers go in their order, so a shared "~" belongs to the earlier one.
  EXPECT_EQ(PITTextToDisplayText("301 ~EBLD~SBLD~"), "~EBLD\x02\r\n");
  // A long line of markers is one pass per marker.
  std::string many = "301 ";
  // Shifting the rest of the line at each of the 50,000 replacements would make the work grow with
  // the square of their number.
  for (int i = 0; i < 50000; ++i) many += "~sbld~";
  EXPECT_EQ(PITTextToDisplayText(many), std::string(50000, '\x02') + "\r\n");
}

}  // namespace
}  // namespace qv
