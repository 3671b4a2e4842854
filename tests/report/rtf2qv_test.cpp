// An RTF report converted to HL7 formatted text: bold markers, letters,
// properties, segments written into the document, fields and data tables.
#include "report/rtf2qv.h"

#include <gtest/gtest.h>

#include "hl7/hl7_values.h"
#include "util/date_time.h"
#include "util/exceptions.h"
#include "platform/sys_exceptions.h"
#include "report_test_segments.h"

namespace qv {
namespace {

// Converts small RTF documents held as literals and compares the text, properties, fields and
// tables that come out. Tests of plain text go through RTFToText; the others keep a TRTF2Qv, call
// Convert first and then query what that run collected. Bold text is marked by two control bytes,
// named here so that expected strings can be joined from them. The table tests build their rows
// with Row, and the last test feeds random documents in which three exception types count as
// acceptable endings.
const std::string kBoldOn = "\x02", kBoldOff = "\x03";

TEST(RTFToText, BoldBecomesMarkersExceptInADocumentWithTables) {
  EXPECT_EQ(RTFToText("{\\rtf1 \\b Bold\\b0  plain\\par}", false), kBoldOn + "Bold" + kBoldOff + " plain\r\n");
  // Bold begun in a group ends with the group.
  EXPECT_EQ(RTFToText("{\\rtf1 a {\\b b} c\\par}", false), "a " + kBoldOn + "b" + kBoldOff + " c\r\n");
  // The x is bold, so markers would be expected around it if the table made no difference; finding
  // x afterwards shows that the cell text itself was kept.
  const std::string table = "\\trowd\\cellx1000\\cellx2000\\intbl \\b x\\b0\\cell y\\cell\\row ";
  const std::string withTable = RTFToText("{\\rtf1 " + table + "\\pard after\\par}", false);
  EXPECT_EQ(withTable.find_first_of("\x02\x03"), std::string::npos) << withTable;
  EXPECT_NE(withTable.find("x"), std::string::npos);
  EXPECT_EQ(StripBoldMarkers(kBoldOn + "a" + kBoldOff), "a");
}

TEST(RTFToText, WrappingOnlySqueezesWhenAsked) {
  // The words take 60 + 5 + 18 = 83 characters. Unwrapped, all five blanks stay; the line end at
  // 80 is where it falls when three of them are dropped, 60 + 2 + 18.
  const std::string words = std::string(60, 'a') + "     " + std::string(18, 'b');
  EXPECT_EQ(RTFToText("{\\rtf1 " + words + "\\par}", false), words + "\r\n");
  const std::string wrapped = RTFToTextWrapped("{\\rtf1 " + words + "\\par}");
  EXPECT_EQ(wrapped.find("\r\n"), 80u) << wrapped;
  // Searching backwards from position 0 can match at the start alone, so this form is a
  // starts-with test; the letter test uses it too.
  EXPECT_EQ(wrapped.rfind(std::string(60, 'a'), 0), 0u);
}

TEST(RTFToText, ALetterStartsAtItsAddressUnlessNothingLiesBetweenRuleAndSalutation) {
  const std::string letter =
      "{\\rtf1 Bayside Clinic\\par ______\\par 12 Beach Rd\\par HOBART\\par\\par Dear Dr Who,\\par Text.\\par}";
  const std::string text = RTFToText(letter, false);
  EXPECT_EQ(text.rfind("12 Beach Rd\r\nHOBART", 0), 0u) << text;
  // An empty paragraph is all that separates the rule from the salutation here, so there is no
  // address to start at and the text keeps its letterhead.
  const std::string noAddress = "{\\rtf1 Bayside Clinic\\par ______\\par\\par Dear Dr Who,\\par}";
  EXPECT_EQ(RTFToText(noAddress, false).rfind("Bayside Clinic", 0), 0u);
  // Everything up to and including the marker goes, but the blank behind it stays, hence the
  // leading space in the expected text.
  EXPECT_EQ(RTFToText("{\\rtf1 Head\\par //endheader Body\\par}", false), " Body\r\n");
}

// There is no \trowd before this \row. The random-document test below accepts the same exception
// type, so the two must change together.
TEST(RTFToText, ARowOutsideATableIsAnError) {
  EXPECT_THROW(RTFToText("{\\rtf1 a\\row}", false), EAssertionFailed);
}

// A text that ends inside open groups was cut short: the report text says
// so after what was read, so that a value cut from 140 to 14 is not taken
// as whole. Balanced texts, and a stray closing brace, carry no note.
TEST(RTFToText, ATextCutInsideOpenGroupsSaysSo) {
  // The note goes on a line of its own when text came before it and stands alone when nothing was
  // read. The count includes the outermost group: in the Pota case that group and the bold one are
  // open, which makes 2. Bold still open at the cut leaves its start marker without an end marker.
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 Sodium 140\\par}", "Sodium 140\r\n"},
      {"{\\rtf1 Sodium 140\\par}}", "Sodium 140\r\n"},
      {"{\\rtf1 Sodium 14", "Sodium 14\r\n[The rich text ends inside 1 open group: it was cut short]"},
      {"{\\rtf1 Sodium 140\\par{\\b Pota", "Sodium 140\r\n\x02Pota\r\n[The rich text ends inside 2 open groups: it was cut short]"},
      {"{\\rtf1 {\\*\\fldinst x", "[The rich text ends inside 2 open groups: it was cut short]"},
  };
  for (const Case& c : cases) EXPECT_EQ(RTFToText(c.rtf, false), c.text) << c.rtf;
}

TEST(RTF2Qv, InformationBlockAndUserProperties) {
  const std::string title(600, 't');
  TRTF2Qv reader;
  reader.Convert("{\\rtf1{\\info{\\title " + title + "}{\\author Dr Who}}{\\*\\userprops{\\propname M_PV1}\\proptype30"
                 "{\\staticval PV1|1|O}}{\\*\\userprops{\\propname Ward}\\proptype30{\\staticval 3}}Body\\par}");
  // Property lookup ignores case: the document has title and Ward, while the queries ask for TITLE
  // and ward.
  EXPECT_EQ(reader.GetProperty("TITLE"), title) << "a long value keeps all its text";
  EXPECT_EQ(reader.GetProperty("author"), "Dr Who");
  EXPECT_EQ(reader.GetProperty("M_PV1"), "PV1|1|O");
  EXPECT_EQ(reader.GetProperty("ward"), "3");
  EXPECT_FALSE(reader.HasProperty("subject"));
  // An escape in a title ends what is kept of it.
  TRTF2Qv escaped;
  escaped.Convert("{\\rtf1{\\info{\\title Caf\\'e9 menu}}x}");
  EXPECT_EQ(escaped.GetProperty("title"), "Caf");
}

TEST(RTF2Qv, AnnotationLinesBecomeSegmentProperties) {
  TRTF2Qv reader;
  // The NK1 line has no key of its own: it is filed under the PID line before it with a number
  // added. PV1 does start a new key, so the order of the lines decides where an NK1 ends up.
  reader.Convert("{\\rtf1 Text{\\annotation PID|1||77||SMITH^JOHN\\par NK1|1|SMITH^JANE\\par PV1|1|O\\par}\\par}");
  EXPECT_EQ(reader.GetProperty("M_PID"), "PID|1||77||SMITH^JOHN");
  EXPECT_EQ(reader.GetProperty("M_PID_1"), "NK1|1|SMITH^JANE");
  EXPECT_EQ(reader.GetProperty("M_PV1"), "PV1|1|O");
  // An escape belongs to its line; a line longer than a text chunk stays one.
  const std::string longName(700, 'X');
  TRTF2Qv escaped;
  escaped.Convert("{\\rtf1 {\\annotation PID|1||77||O\\'27BRIEN^" + longName + "\\par}}");
  EXPECT_EQ(escaped.GetProperty("M_PID"), "PID|1||77||O'BRIEN^" + longName);
  // A second PID property would mean that the escape or the length of the name had split the line
  // in two.
  EXPECT_FALSE(escaped.HasProperty("M_PID_1"));
  // Behind "\*" the annotation is only skipped.
  TRTF2Qv starred;
  starred.Convert("{\\rtf1 {\\*\\annotation PID|1||77\\par}}");
  EXPECT_FALSE(starred.HasProperty("M_PID"));
}

TEST(RTF2Qv, ADropDownWritesItsChosenEntry) {
  TRTF2Qv reader;
  // Entries count from zero, so \ffres1 picks Right although the default in \ffdefres0 is Left.
  // The \fldrslt group is empty, which means the word in the text can come from the form data
  // alone.
  const std::string text = reader.Convert(
      "{\\rtf1 Side: {\\field{\\*\\fldinst {FORMDROPDOWN {\\*\\formfield{\\fftype2\\ffres1\\ffdefres0"
      "{\\*\\ffname List}{\\*\\ffl Left}{\\*\\ffl Right}}}}}{\\fldrslt }}\\par}");
  EXPECT_EQ(text, "Side: Right\r\n");
  ASSERT_EQ(reader.FieldCount(), 1);
  EXPECT_EQ(reader.GetField(0)->GetResult(), "Right");
}

TEST(RTF2Qv, MergeFieldsFillOnlyThePatientFieldsTheyName) {
  TRTF2Qv reader;
  reader.Convert(
      "{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD ent_family}{\\fldrslt SMITH}} "
      "{\\field{\\*\\fldinst MERGEFIELD ENT_SUBURB}{\\fldrslt HOBART}}\\par}");
  EXPECT_TRUE(reader.HasPatientFields());
  EXPECT_EQ(reader.FieldCount(), 2);
  EXPECT_EQ(reader.FieldValueByName("ent_suburb"), "HOBART");
  test::TSegmentMaker maker;
  // The segment starts out filled, so a field that FillPID wrongly overwrote or cleared would
  // show. The document names the family name and the suburb; given name, birth date and street
  // must keep their old values.
  Ref<IPID> pid = maker.PID("1||77||OLD^Mary||19700305|F|||1 Old St^^LAUNCESTON");
  reader.FillPID(pid);
  EXPECT_EQ(pid->GetPatient_Name(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(pid->GetPatient_Address(0)->GetCity(), "HOBART");
  EXPECT_EQ(pid->GetPatient_Name(0)->GetGivenName(), "Mary") << "no ENT_GIVEN field";
  EXPECT_EQ(pid->GetDate_Of_Birth(), "19700305");
  EXPECT_EQ(pid->GetPatient_Address(0)->GetStreetAddress(), "1 Old St");
  TRTF2Qv plain;
  plain.Convert("{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD Ward}{\\fldrslt 3}}}");
  // A merge field as such is not enough: Ward names nothing that belongs to the patient.
  EXPECT_FALSE(plain.HasPatientFields());
}

// Declares three column edges however many cells are passed, so a table's column count in these
// tests comes from its cells and not from the \cellx words. The blank after \intbl and \row ends
// the control word; without it, letters that follow would become part of the word.
std::string Row(const std::vector<std::string>& cells) {
  std::string row = "\\trowd\\cellx2000\\cellx4000\\cellx6000";
  for (const std::string& cell : cells) row += "\\intbl " + cell + "\\cell";
  return row + "\\row ";
}

TEST(RTF2QvTables, TheParagraphAboveNamesATableAndPicksItsMeaning) {
  TRTF2Qv reader;
  // Rows that follow each other directly form one table, as the three history rows do; \pard\par
  // between rows starts the next one. The headings are written with bold and a colon, and neither
  // is part of the expected table names.
  reader.Convert("{\\rtf1 " + Row({"Loose", "table"}) + "\\pard\\par{\\b Past History:}\\par " +
                 Row({"Date", "Problem"}) + Row({"5 March 1970", "{\\b Asthma}"}) + Row({"2 June 19x", "Gout"}) +
                 "\\pard\\par\\b Current Medications:\\b0\\par " + Row({"Panadol tablets", "500 mg", "bd"}) +
                 "\\pard\\par Other\\par " + Row({"a", "b"}) + "\\pard\\par}");
  ASSERT_EQ(reader.TableCount(), 4);
  Ref<IDataTable> loose = reader.GetTable(0);
  EXPECT_EQ(loose->GetName(), "Table 1") << "the index among the items, after the empty first paragraph";
  EXPECT_EQ(loose->Kind(), TDataTableKind::Generic);
  EXPECT_FALSE(loose->WritesRows());
  EXPECT_EQ(loose->RowCode(0), "Loose");
  EXPECT_EQ(loose->CodingSystem(), "L");

  Ref<IDataTable> history = reader.GetTable(1);
  EXPECT_EQ(history->GetName(), "Past History");
  EXPECT_EQ(history->Kind(), TDataTableKind::PastHistory);
  ASSERT_EQ(history->RowCount(), 3);
  EXPECT_EQ(history->ColumnCount(), 2);
  EXPECT_EQ(history->RowText(1), "Asthma") << "markers go from cells";
  EXPECT_EQ(history->RowDate(1), "19700305");
  EXPECT_EQ(history->RowDate(2), "") << "an unreadable date";
  // Columns and rows differ in how they treat an index past the end: a missing column reads as
  // empty text, a missing row throws.
  EXPECT_EQ(history->Cell(1, 5), "");
  EXPECT_THROW(history->Cell(3, 0), std::out_of_range);
  Ref<IHL7CE> id = MakeRef<TDefaultCE>();
  history->FillIdentifier(1, id);
  // The identifier comes from the meaning of the table and not from the row: row 1 holds Asthma,
  // yet the text component stays empty, which gives the double caret.
  EXPECT_EQ(id->GetIdentifier() + "^" + id->GetText() + "^" + id->GetNameOfCodingSystem(), "11348-0^^LN");

  Ref<IDataTable> medications = reader.GetTable(2);
  EXPECT_EQ(medications->GetName(), "Current Medications");
  EXPECT_EQ(medications->Kind(), TDataTableKind::CurrentMedications);
  // The first cell becomes the row's code and the other two make up its text. The end marker has
  // to come from the constant: in a literal "\x03bd" the letters b and d would be read as further
  // hex digits.
  EXPECT_EQ(medications->RowText(0), "500 mg" + kBoldOn + " Sig:" + kBoldOff + "bd");
  EXPECT_EQ(medications->RowCode(0), "Panadol tablets");
  EXPECT_EQ(medications->CodingSystem(), "MD");

  EXPECT_EQ(reader.GetTable(3)->GetName(), "Other");
  EXPECT_EQ(reader.GetTable(3)->Kind(), TDataTableKind::Generic);
}

TEST(RTF2QvTables, AGenericRowTextPadsOnlyTheCellsItsRowHas) {
  TRTF2Qv reader;
  reader.Convert("{\\rtf1 " + Row({"ab", "cdef"}) + Row({"x"}) + "\\pard\\par}");
  ASSERT_EQ(reader.TableCount(), 1);
  Ref<IDataTable> table = reader.GetTable(0);
  ASSERT_EQ(table->ColumnCount(), 2);
  // The first column is two wide because of ab, so x gets one blank of padding and one behind the
  // column, three characters in all. The second row has no second cell, and nothing is padded in
  // its place.
  const struct {
    int32_t row;
    const char* text;
  } cases[] = {{0, "ab cdef "}, {1, "x  "}};  // each cell padded to its column, then one blank
  for (const auto& c : cases) EXPECT_EQ(table->RowText(c.row), c.text) << "row " << c.row;
  EXPECT_THROW(table->RowText(2), std::out_of_range);
}

TEST(RTF2QvTables, PastHistoryDates) {
  // A date needs a day, a full month name in either case and a year. A short month name, a day the
  // month does not have and a missing day all give an empty string, the same as empty input.
  const struct {
    const char* text;
    const char* date;
  } cases[] = {{"5 March 1970", "19700305"}, {"15 december 2001", "20011215"}, {"5 Mar 1970", ""},
               {"31 February 1970", ""},     {"March 1970", ""},              {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(PastHistoryDate(c.text), c.date) << c.text;
}

TEST(RTF2QvHostile, RandomDocumentsEndWithoutFaultAndLongValuesStayLinear) {
  const std::vector<std::string> pieces = {
      "\\par ",  "\\tab ",   "\\cell ",   "\\row ",       "\\trowd ",     "\\intbl ",  "{",          "}",
      "\\b ",    "\\b0 ",    "\\'e9",     "\\'27",        "\\*",          "\\annotation ", "PID|1||",  "NK1|x",
      "{\\info{\\title ", "\\author ", "\\propname ", "\\staticval ", "\\proptype30 ", "\\field",    "\\fldrslt ",
      "\\fldinst MERGEFIELD ENT_FAMILY ", "\\formfield", "\\ffl ", "\\ffres1 ", "\\tx", "\\tx12 ", "\\pard ",
      "\\qr ",   "\\qc ",    "\\line ",   "______",       "Dear ",        "//endheader", std::string(700, 'x'),
      "\xC3\xA9", "\\\\",    "\\{",       "\\endash ",    "Past History:", "5 March 1970 ",
  };
  uint32_t seed = 107;
  // The seed is fixed, so a failing round comes back on the next run. Unsigned arithmetic wraps by
  // definition, and the shift drops the low bits, which repeat soonest in a generator of this
  // kind.
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int round = 0; round < 400; ++round) {
    std::string rtf;
    const int count = 1 + static_cast<int>(next() % 150);
    for (int i = 0; i < count; ++i) rtf += pieces[next() % pieces.size()];
    // The new length lies between 0 and the full size, so a document can end inside a group, a
    // control word or a two-byte character, or be empty.
    rtf.resize(next() % (rtf.size() + 1));
    TRTF2Qv reader;
    // An exception of a type not listed below fails the test. A listed one ends the round early,
    // and the table and patient checks are then skipped for that document.
    try {
      reader.Convert(rtf);
      for (int32_t t = 0; t < reader.TableCount(); ++t) {
        Ref<IDataTable> table = reader.GetTable(t);
        for (int32_t r = 0; r < table->RowCount(); ++r) table->RowText(r);
      }
      test::TSegmentMaker maker;
      reader.FillPID(maker.PID("1"));
    } catch (const EAssertionFailed&) {
      // a row end outside a table
    } catch (const EHL7Exception&) {
      // a table too large to lay out
    } catch (const EConvertError&) {
      // a "\bin" count that is no number
    }
  }
  // A value of a few megabytes arrives in thousands of chunks.
  const std::string big(4 << 20, 'v');
  // The value has 4 << 20 = 4,194,304 characters. Comparing sizes keeps a failure from printing
  // both texts.
  TRTF2Qv reader;
  reader.Convert("{\\rtf1{\\info{\\title " + big + "}}}");
  EXPECT_EQ(reader.GetProperty("title").size(), big.size());
}

}  // namespace
}  // namespace qv
