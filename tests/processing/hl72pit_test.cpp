/*
 * Feeds short HL7 v2 results to the PIT converter and checks the listing it writes, mostly line by
 * line, each line found by the numeric code it begins with. Report joins the shared segment
 * constants and a test's own OBX segments into a message. Convert runs it through a converter made
 * for that one call, and Lines, WithCode and ResultLines cut the listing down to what a test
 * compares, while ErrorOf turns a refusal into its text. Expected strings spell out every blank,
 * because column positions are part of what is checked. One test changes the process-wide server
 * settings and puts them back.
 */
#include "processing/hl72pit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "config/framework_config.h"
#include "config/messaging_config.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "processing/pit_line_factory.h"
#include "processing/pit_test_support.h"
#include "util/string_utils.h"

namespace qv {
namespace {

using test::ListingLines;
using test::Segments;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// MSH-10, here CTRL1, gives the file name CTRL1.PIT when no batch header supplies a name. Tests
// that add further messages write their own MSH with another control ID.
const std::string kMSH = "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105101500||ORU^R01|CTRL1|P|2.3.1";
// The birth date in PID-7 is the base of the expected ages, and one test finds it in the message
// by its digits, so changing it means changing those tests too.
const std::string kPID = "PID|1||S1^^^CLINIC^SR||Smith^John||20000302|M";
// PV1-9 holds the consulting doctor as ID, family name, given name, middle name, suffix, prefix.
// The listing is addressed to this doctor.
const std::string kPV1 = "PV1|1|O|||||||0191324T^Allan^John^Andrew^^Dr";
// OBR-7 is the observation time and OBR-22 the report time. The age of the patient is worked out
// at OBR-22, so an OBR without that field gives a blank age.
const std::string kOBR = "OBR|1||F1|T1^Panel|||200103011000|||||||||||||||200103011200|||F";

// Each OBX gets its closing carriage return here, so the text ends in a complete segment and a
// test can append a second message to it directly. An empty list gives a report without
// observations.
std::string Report(std::initializer_list<std::string> OBX, const std::string& PV1 = kPV1,
                   const std::string& OBR = kOBR) {
  std::string text = Segments({kMSH, kPID, PV1, OBR});
  for (const std::string& obx : OBX) text += obx + "\r";
  return text;
}

// With Run at -1 the run number comes from the batch header, or is 1 if there is none to use;
// another value wins over the header. Refusals pass through as exceptions, in which case FileName
// is left as it was.
std::string Convert(const std::string& Text, int Run = -1, std::string* FileName = nullptr) {
  std::string pit, file;
  CreatePITConverter("Central Lab", Run)->ConvertToPIT(Text, "S01", pit, false, file);
  if (FileName) *FileName = file;
  return pit;
}

std::vector<std::string> Lines(const std::string& Text) { return ListingLines(Convert(Text)); }

// The lines that begin with Code.
std::vector<std::string> WithCode(const std::vector<std::string>& Lines, const std::string& Code) {
  // This is a plain prefix test: "301" would also find a line that begins "3010", while "301 "
  // with its blank would not.
  std::vector<std::string> found;
  for (const std::string& l : Lines)
    if (l.starts_with(Code)) found.push_back(l);
  return found;
}

// The result lines of the first report: after "299", before the report's
// own "309" line.
std::vector<std::string> ResultLines(const std::string& Text) {
  // The order of the three checks matters: the flag is set after the push, so the "299" line
  // itself stays out, and the end is looked for first, so the closing line stays out too.
  std::vector<std::string> lines = Lines(Text), result;
  bool inside = false;
  for (const std::string& l : lines) {
    // The whole line is compared, with its three trailing blanks. A copied result line such as
    // "309 Closing" therefore does not end the section early.
    if (l == "309   ") break;
    if (inside) result.push_back(l);
    if (l.starts_with("299")) inside = true;
  }
  return result;
}

// Only the text of a standard exception is returned. A conversion that succeeds gives the marker
// "<no error>", so a test can also expect success by comparing strings.
std::string ErrorOf(const std::string& Text) {
  try {
    Convert(Text);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

// ---- The listing ----

TEST(PITListing, FixtureReportEqualsTheListingWrittenByHand) {
  const fs::path dir = fs::path(QV_TESTDATA_DIR) / "pit";
  std::string file;
  const std::string pit = Convert(FileToString((dir / "report.hl7").string()), -1, &file);
  EXPECT_EQ(file, "lab0105.PIT");
  std::vector<std::string> got = ListingLines(pit);
  const std::vector<std::string> want = ListingLines(FileToString((dir / "report.PIT").string()));
  // Needed before back() is used below, which has no meaning on an empty list.
  ASSERT_FALSE(got.empty());
  // The closing line carries the time of the conversion.
  const std::regex now(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d$)");
  // The time is checked for its form first and then replaced by the fixed text that stands in the
  // expected file, so that the remaining comparison can be exact.
  EXPECT_TRUE(std::regex_search(got.back(), now)) << got.back();
  got.back() = std::regex_replace(got.back(), now, "DD/MM/YYYY  HH:NN:SS");
  // Equal sizes must hold before the loop, which indexes both lists by the length of the expected
  // one.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  // Every line ends CR LF, and no line holds another break.
  for (const std::string& l : got) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
}

TEST(PITListing, FirstLineWritesLabNameAndItsFixedTexts) {
  const std::vector<std::string> lines = Lines(Report({}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "001 " + MadPad("Central Lab", 58) + " 07 01/07/1996");
  std::string pit, file;
  // A name of 70 letters is cut to 58, so the fixed texts behind it stay in their columns.
  CreatePITConverter(std::string(70, 'L'), 1)->ConvertToPIT(Report({}), "S01", pit, false, file);
  EXPECT_EQ(ListingLines(pit)[0], "001 " + std::string(58, 'L') + " 07 01/07/1996");
}

TEST(PITListing, FileNameAndRunNumberFromTheBatchHeader) {
  const std::string body = Segments({kMSH, kPID, kPV1, kOBR});
  struct Case {
    std::string header;  // FHS, or none
    int run;
    // The run number takes four characters: 7 is filled up with blanks on the right, and of 12345
    // the last four digits, 2345, remain. A value that is no number, such as x7, counts as 1. The
    // file name is FHS-9 with its extension replaced by PIT, or the control ID of the message if
    // FHS-9 is empty.
    std::string file, runText;
  } cases[] = {
      {"", -1, "CTRL1.PIT", "1   "},
      {"FHS|^~\\&|LAB||||20240105||||7", -1, "CTRL1.PIT", "7   "},
      {"FHS|^~\\&|LAB||||20240105||results.hl7||27", -1, "results.PIT", "27  "},
      {"FHS|^~\\&|LAB||||20240105||results.hl7||12345", -1, "results.PIT", "2345"},
      {"FHS|^~\\&|LAB||||20240105||results||x7", -1, "results.PIT", "1   "},
      {"FHS|^~\\&|LAB||||20240105||results.hl7||27", 1, "results.PIT", "1   "},
      // Only the name of FHS-9 is kept: the caller's folder stays its own.
      {"FHS|^~\\&|LAB||||20240105||../../etc/lab.hl7||27", -1, "lab.PIT", "27  "},
      {"FHS|^~\\&|LAB||||20240105||..\\E\\up\\E\\lab.hl7||27", -1, "lab.PIT", "27  "},
  };
  for (const Case& c : cases) {
    // The conditional covers the whole sum: without a header the body stands alone, and with one
    // it gets the full envelope of FHS, BHS, BTS and FTS.
    const std::string text =
        c.header.empty() ? body : Segments({c.header, "BHS|^~\\&|LAB||||20240105"}) + body + Segments({"BTS|1", "FTS|1"});
    std::string file;
    const std::vector<std::string> lines = ListingLines(Convert(text, c.run, &file));
    EXPECT_EQ(file, c.file) << c.header;
    ASSERT_GE(lines.size(), 3u);
    // The 28 characters are the 23 of the label, the four of the run number and one blank, which
    // proves that the number does not run on.
    EXPECT_EQ(lines[2].substr(0, 28), "003 Report Run Number: " + c.runText + " ") << c.header;
    // Only the first 36 characters are compared, since the rest of the closing line holds the time
    // of the conversion.
    EXPECT_EQ(lines.back().substr(0, 36), "999 END OF LISTING - Run Number:" + c.runText) << c.header;
  }
}

TEST(PITListing, TextWithoutMessagesGivesNothing) {
  std::string file = "x";
  const std::string pit =
      Convert(Segments({"FHS|^~\\&|LAB||||20240105||results.hl7||27", "BHS|^~\\&|LAB||||20240105", "BTS|0", "FTS|1"}),
              -1, &file);
  EXPECT_EQ(pit, "");
  EXPECT_EQ(file, "");
}

TEST(PITListing, AgeOfThePatientAtTheReport) {
  // The age is given in completed units, the largest that is not zero. 2 March 2000 to 1 March
  // 2001 is a day short of a year, hence M11; one day later than birth is D1, and the day of birth
  // itself D0. From 15 February 1980 to 5 January 2024 the 44th birthday is not reached, hence
  // Y43.
  EXPECT_EQ(PITAge(HL7TSToDateTime("20000302"), HL7TSToDateTime("20010301")), "M11");
  EXPECT_EQ(PITAge(HL7TSToDateTime("20000302"), HL7TSToDateTime("20000303")), "D1");
  EXPECT_EQ(PITAge(HL7TSToDateTime("20000302"), HL7TSToDateTime("20000302")), "D0");
  EXPECT_EQ(PITAge(HL7TSToDateTime("19800215"), HL7TSToDateTime("20240105")), "Y43");
  const std::vector<std::string> lines = Lines(
      Report({}, kPV1, "OBR|1||F1|T1^Panel|||200103011000|||||||||||||||20010301|||F"));
  EXPECT_EQ(WithCode(lines, "104").at(0), "104                       Birthdate: 02/03/2000    Age: M11    Sex: M");
  // No report date: no age.
  const std::vector<std::string> noDate = Lines(Report({}, kPV1, "OBR|1||F1|T1^Panel|||200103011000"));
  // The missing age is filled with blanks of the same width, so the sex stays in its column.
  EXPECT_EQ(WithCode(noDate, "104").at(0), "104                       Birthdate: 02/03/2000    Age:        Sex: M");
}

TEST(PITListing, BadBirthDateFailsTheConversion) {
  // The replacement has the same eight characters in length, and the first match is PID-7, since
  // MSH does not hold these digits.
  std::string text = Report({});
  text.replace(text.find("20000302"), 8, "2000XX02");
  EXPECT_THAT(ErrorOf(text), HasSubstr("Invalid chars in TS"));
}

TEST(PITListing, DoctorNamesInEachMode) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetPrefix("Dr");
  xcn->SetGivenName("John");
  xcn->SetMiddleName("Allan");
  xcn->SetFamilyName("Smith");
  // Modes 0 to 3 put the given name first, 4 to 7 the family name and a comma. Within each four
  // the order is the same: given name with middle initial, given name alone, both initials, given
  // initial alone. Numbers outside 0 to 7, here 8 and -1, act as mode 0.
  const std::pair<int, const char*> modes[] = {{0, "Dr John A Smith"}, {1, "Dr John Smith"},    {2, "Dr J A Smith"},
                                               {3, "Dr J Smith"},      {4, "Smith, Dr John A"}, {5, "Smith, Dr John"},
                                               {6, "Smith, Dr J A"},   {7, "Smith, Dr J"},      {8, "Dr John A Smith"},
                                               {-1, "Dr John A Smith"}};
  for (const auto& [mode, name] : modes) EXPECT_EQ(PITDoctorName(xcn, mode), name) << mode;
  // Empty parts must leave no double blank and no stray comma behind.
  xcn->SetPrefix("");
  xcn->SetMiddleName("");
  EXPECT_EQ(PITDoctorName(xcn, 0), "John Smith");
  EXPECT_EQ(PITDoctorName(xcn, 4), "Smith, John");
}

TEST(PITListing, DoctorNameModeComesFromTheServerSettings) {
  Ref<IServerParameters> server = GetFrameworkConfig()->GetServerParameters();
  // The settings object is shared by the whole process. The old mode is kept and set again
  // straight after the conversion, ahead of the expectations, so that other tests see the mode
  // they rely on.
  const int before = server->GetPITDrNameDisplayMode();
  server->SetPITDrNameDisplayMode(4);
  const std::vector<std::string> lines = Lines(Report({}, "PV1|1|O|||||||0191324T^Smith^John^Allan^^Dr"));
  server->SetPITDrNameDisplayMode(before);
  // The doctor's name is padded to 32 characters, so the ID behind it starts in the same column
  // whichever mode is set.
  EXPECT_EQ(WithCode(lines, "010").at(0), "010 " + MadPad("Smith, Dr John A", 32) + std::string(13, ' ') + "0191324T");
  EXPECT_EQ(WithCode(lines, "123").at(0), "123 Addressee      :      " + MadPad("Smith, Dr John A", 32) + "  0191324T");
}

TEST(PITListing, OneAddresseeLinePerProvider) {
  const std::string second =
      Segments({"MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|CTRL2|P|2.3.1", kPID, kPV1, kOBR});
  const std::string noID =
      Segments({"MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|CTRL3|P|2.3.1", kPID,
                "PV1|1|O|||||||^Nobody^Ann^^^Dr", kOBR});
  const std::vector<std::string> lines = Lines(Report({}) + second + noID);
  EXPECT_EQ(WithCode(lines, "010").size(), 1u);
  EXPECT_EQ(WithCode(lines, "021").size(), 3u);
  EXPECT_EQ(WithCode(lines, "100").size(), 3u);
}

// The map refuses a message cut short, naming the first segment missing; a
// local segment passes, a later version's segment is refused.
TEST(PITListing, MessageThatStopsShortFailsTheConversion) {
  EXPECT_EQ(ErrorOf(Segments({kMSH, kPID, kPV1})), "Missing required segment OBR");
  EXPECT_EQ(ErrorOf(Segments({kMSH})), "Missing required segment PID");
  EXPECT_EQ(ErrorOf(Segments({kMSH, kPID, kPV1, "ZZZ|1", kOBR})), "<no error>");
  // The index counts segments from zero: MSH is 0, PID 1, PV1 2, so PRT is 3.
  EXPECT_THAT(ErrorOf(Segments({kMSH, kPID, kPV1, "PRT|1", kOBR})), HasSubstr("Invalid Segment: PRT at index 3"));
}

// A result cut inside its last observation is refused rather than listed
// with the shortened value ("Sodium 14" of "140"); one that lacks only its
// last terminator is listed.
TEST(PITListing, AResultCutInsideItsLastValueFailsTheConversion) {
  const std::string text = Report({"OBX|1|NM|NA^Sodium^L||140|mmol/L|135-145||||F"});
  // Drops only the final carriage return. This is the text that must still be accepted.
  const std::string whole = text.substr(0, text.size() - 1);
  // Keeping four characters from the match leaves "||14", so the text stops inside OBX-5 with a
  // value that looks complete but is not.
  EXPECT_THAT(ErrorOf(whole.substr(0, whole.find("||140|") + 4)),
              HasSubstr("The text is cut: its last segment OBX ends in field OBX-5, before the result status OBX-11"));
  EXPECT_THAT(Convert(whole), HasSubstr("140"));
}

// PV1 is optional in a result, so the refusal says what the listing needs it
// for.
TEST(PITListing, MessageWithoutVisitCannotBeAddressed) {
  EXPECT_THAT(ErrorOf(Segments({kMSH, kPID, kOBR})),
              HasSubstr("No PV1 segment to address message: the PIT text needs the patient visit (PV1) of each "
                        "result, whose consulting doctor (PV1-9) it is addressed to and whose VIP indicator "
                        "(PV1-16) marks it confidential"));
  EXPECT_THAT(ErrorOf(FileToString((fs::path(QV_TESTDATA_DIR) / "hl7" / "Epic_002_Epic_ORU_R01.hl7").string())),
              HasSubstr("No PV1 segment to address message"));
}

TEST(PITListing, OutsideResultFilesConvertOrFailCleanly) {
  // Either outcome is accepted for each file: a listing in which every line is properly ended, or
  // a standard exception that says something. An empty message or another kind of exception fails
  // the test.
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7")) {
    const std::string text = FileToString(entry.path().string());
    std::string pit, file;
    try {
      CreatePITConverter("Central Lab", -1)->ConvertToPIT(text, "S01", pit, false, file);
      for (const std::string& l : ListingLines(pit)) EXPECT_EQ(l.find("<no CR LF>"), std::string::npos) << l;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()), "") << entry.path();
    }
  }
}

// A result with the standard's optional segments converts: its result lines
// are listed; the specimen's observation and note, which the listing has no
// place for, are not.
TEST(PITListing, ResultWithTheStandardsOptionalSegments) {
  const std::string text = FileToString((fs::path(QV_TESTDATA_DIR) / "models" / "lab_result_251.oru").string());
  const std::vector<std::string> results = ResultLines(text);
  // Only the last three result lines are compared. The iterator arithmetic needs at least three
  // lines to be there.
  EXPECT_EQ(std::vector<std::string>(results.end() - 3, results.end()),
            (std::vector<std::string>{"301 ~FG04~ALT        41 H U/L (5-40)~FG99~", "301 AST        28 N U/L (5-35)",
                                      "301 Albumin    39 N g/L (35-50)"}));
  const std::string pit = Convert(text);
  EXPECT_THAT(pit, HasSubstr("100 Start Patient  :      Okafor,Ada"));
  for (const char* specimen : {"HAEMOLYSED", "Specimen condition", "Specimen note"})
    EXPECT_EQ(pit.find(specimen), std::string::npos) << specimen;
}

TEST(PITListing, CopiesToOtherThanTheOrderingProvider) {
  // OBR-16 is the ordering provider and OBR-28 the repeated list of copies. The first copy has the
  // ID of the ordering provider and is left out, so two of the three remain.
  const std::string obr =
      "OBR|1||F1|T1^Panel|||200103011000|||||||||0211111A^Brown^Mary^^^Dr||||||200103011200|||F|||"
      "0211111A^Brown^Mary^^^Dr~0000000Y^Unknown^Una^^^Dr~0312222B^Green^Tom^^^Dr";
  const std::string ordering0 =
      "OBR|1||F1|T1^Panel|||200103011000|||||||||0000000Y^Brown^Mary^^^Dr||||||200103011200|||F|||"
      "0000000Y^Brown^Mary^^^Dr";
  EXPECT_EQ(WithCode(Lines(Report({}, kPV1, obr)), "122"),
            (std::vector<std::string>{"122 Copy to        :      " + MadPad("Dr Una Unknown", 32),
                                      "122 Copy to        :      " + MadPad("Dr Tom Green", 32)}));
  // The ID 0000000Y does not count as a match: the copy is listed although OBR-16 holds the same
  // ID and name.
  EXPECT_EQ(WithCode(Lines(Report({}, kPV1, ordering0)), "122").size(), 1u);
}

TEST(PITListing, OnlyTheFirstPatientGroupAndNoResultsWithoutObservations) {
  // The second PID opens another patient group within the same message. The only OBX belongs to
  // that group, so neither its value nor a panel heading may appear.
  const std::string text = Segments({kMSH, kPID, kPV1, kOBR, "PID|2||S2^^^CLINIC^SR||Other^Ann", "PV1|1|O", kOBR,
                                     "OBX|1|NM|X^Other||1"});
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(WithCode(lines, "100").size(), 1u);
  EXPECT_THAT(WithCode(lines, "100").at(0), HasSubstr("Smith,John"));
  EXPECT_TRUE(WithCode(lines, "301").empty());
}

TEST(PITListing, PatientSectionIsLines100To390OfTheFirstReport) {
  const std::string second = Segments({"MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|CTRL2|P|2.3.1",
                                       "PID|1||S2^^^CLINIC^SR||Other^Ann||19700101|F", kPV1, kOBR});
  const std::string text = Report({"OBX|1|NM|HB^Haemoglobin||135|g/L|115-165||||F"}) + second;
  // The section is taken from the first message only and ends with its 390 line, though the text
  // holds two.
  const std::string section = CreatePITConverter("Central Lab", 1)->ConvertPatientSection(text);
  const std::vector<std::string> lines = ListingLines(section);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.front().starts_with("100 Start Patient  :      Smith,John"));
  EXPECT_EQ(lines.back(), "390 End of Report  :");
  EXPECT_EQ(section.find("Other,Ann"), std::string::npos);
  std::string whole, file;
  CreatePITConverter("Central Lab", 1)->ConvertToPIT(text, "xxx", whole, false, file);
  EXPECT_NE(whole.find(section), std::string::npos);
}

TEST(PITListing, PITDisplayObservationCopiesItsResultLines) {
  const std::string display =
      "OBX|2|FT|PIT^PIT display^RUVUVU||301 Line one\\.br\\309 Closing\\.br\\311 Other\\.br\\319 End\\.br\\"
      "205 Not copied\\.br\\3010 Also copied||||||F";
  const std::vector<std::string> result = ResultLines(Report({"OBX|1|NM|HB^Haemoglobin||135", display}));
  EXPECT_EQ(result, (std::vector<std::string>{"301 Line one", "309 Closing", "311 Other", "319 End", "3010 Also copied"}));
}

// ---- The result lines ----

TEST(PITResultLines, UnitsHeaderAndEqualColumns) {
  const std::vector<std::string> lines = ResultLines(Report({"OBX|1|NM|HB^Haemoglobin||135|g/L|115-165|N|||F",
                                                             "OBX|2|NM|NA^Sodium||140||||||F"}));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "301 ");
  EXPECT_EQ(lines[1], "301 Panel");
  // One observation with units is enough for the heading, even if others in the group have none.
  EXPECT_EQ(lines[2], "301 " + std::string(11, ' ') + " " + std::string(5, ' ') + "Units Ref Range");
  EXPECT_EQ(lines[3], "301 ");
  // The name column is as wide as the longest name, but at least ten characters, plus a blank.
  // Haemoglobin makes it 11, so Sodium is padded to 11 here and to ten when it stands alone below.
  EXPECT_EQ(lines[4], "301 Haemoglobin 135 N g/L (115-165)");
  EXPECT_EQ(lines[5], "301 Sodium      140       ");
  EXPECT_EQ(lines[4].find("135"), lines[5].find("140"));
  // Without units no header.
  const std::vector<std::string> plain = ResultLines(Report({"OBX|1|NM|NA^Sodium||140|||||F"}));
  EXPECT_EQ(plain, (std::vector<std::string>{"301 ", "301 Panel", "301 Sodium     140    "}));
}

TEST(PITResultLines, AbnormalFlagWrapsTheLine) {
  const std::vector<std::string> lines =
      ResultLines(Report({"OBX|1|NM|HB^Haemoglobin||190|||H|||F", "OBX|2|NM|NA^Sodium||140|||N|||F"}));
  ASSERT_EQ(lines.size(), 4u);
  // The colour marks go around the line after it has been padded and do not count towards its
  // width, so the values of both lines stay in one column. The flag N adds no marks.
  EXPECT_EQ(lines[2], "301 ~FG04~Haemoglobin 190 H   ~FG99~");
  EXPECT_EQ(lines[3], "301 Sodium      140 N   ");
}

TEST(PITResultLines, TypeWithoutConverterIsAnAlertAndWidensTheValues) {
  const std::vector<std::string> lines = ResultLines(Report({"OBX|1|XX|Q^Odd||x", "OBX|2|NM|NA^Sodium||140"}));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "301  Alert: Unable to convert data of type XX");
  // The long alert text counts as a value, so the value column of the whole group grows to 45
  // characters.
  EXPECT_EQ(lines[3], "301 Sodium     " + MadPad("140 ", 45) + "   ");
}

TEST(PITResultLines, StopCodeEndsTheGroup) {
  // The code ends the group whether it stands in the first three components of the coded value or
  // in the alternate three.
  for (const char* stop : {"103764000^Stop^SNM", "X^Stop^L^28491007^Stop^SNM"}) {
    const std::vector<std::string> lines = ResultLines(Report(
        {"OBX|1|NM|NA^Sodium||140", std::string("OBX|2|CE|S^Status||") + stop, "OBX|3|NM|K^Potassium||4.1"}));
    // What remains is the blank line, the panel heading and Sodium. The observation with the stop
    // code is not listed itself, nor is anything after it.
    EXPECT_EQ(lines.size(), 3u) << stop;
  }
}

TEST(PITResultLines, TextOfSeveralLinesAndComments) {
  // A text of several lines is written without name column, one listing line for each line of
  // text. The flag H brings no colour marks here.
  EXPECT_EQ(ResultLines(Report({"OBX|1|ST|N^Note||one\\.br\\two\\.br\\three|||H"})),
            (std::vector<std::string>{"301 ", "301 Panel", "301 one", "301 two", "301 three"}));
  // A LOINC comment: a blank line before it and no name column.
  EXPECT_EQ(ResultLines(Report({"OBX|1|NM|NA^Sodium||140", "OBX|2|ST|8251-1^Remark||See note"})),
            (std::vector<std::string>{"301 ", "301 Panel", "301 Sodium     140    ", "301 ", "301   See note"}));
  // A name holding "comment" is one as well; formatted text keeps its marks.
  EXPECT_EQ(ResultLines(Report({"OBX|1|FT|X^Lab comment||\\H\\bold\\N\\ text"})),
            (std::vector<std::string>{"301 ", "301 Panel", "301 ", "301 ", "301 ~SBLD~bold~EBLD~ text", "301 "}));
}

TEST(PITResultLines, ArchetypeContextLastsIntoLaterGroups) {
  // After this observation, Neutrophils (751-8) is listed with a blank name, also in the second
  // message, which has no such observation of its own. Haemoglobin (718-7) keeps its name.
  const std::string archetype = "OBX|1|RP|ENTRY^Entry^EN 13606||CEN-FULL-BLOOD-COUNT.v1^QV&&L";
  const std::string second = Segments({"MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|CTRL2|P|2.3.1", kPID,
                                       kPV1, kOBR, "OBX|1|NM|751-8^Neutrophils^LN||5.1",
                                       "OBX|2|NM|718-7^Haemoglobin^LN||135"});
  const std::vector<std::string> lines =
      ListingLines(Convert(Report({archetype, "OBX|2|NM|751-8^Neutrophils^LN||4.0"}) + second));
  // The whole listing is searched because ResultLines stops at the end of the first report.
  const std::vector<std::string> results = WithCode(lines, "301 ");
  std::vector<std::string> values;
  for (const std::string& l : results)
    if (l.find("5.1") != std::string::npos || l.find("135") != std::string::npos || l.find("4.0") != std::string::npos)
      values.push_back(l);
  ASSERT_EQ(values.size(), 3u);
  // The name is blank but its column is still 11 characters wide, the length of Neutrophils, not
  // the least width of ten.
  EXPECT_EQ(values[0], "301 " + std::string(11, ' ') + " 4.0    ");
  EXPECT_EQ(values[1], "301 " + std::string(11, ' ') + " 5.1    ");
  EXPECT_EQ(values[2], "301 Haemoglobin 135    ");
}

TEST(PITResultLines, NormalResultMark) {
  struct Case {
    std::vector<std::string> obx;
    // The mark is Y when each flag is empty, N or the word null, and N as soon as one observation
    // has another flag. A lone REPORT observation without a flag says nothing about normality and
    // gives no line, while a flag on it decides the mark as usual.
    std::string mark;  // empty: no line 210
  } cases[] = {
      {{"OBX|1|NM|A^A||1", "OBX|2|NM|B^B||2"}, "Y"},
      {{"OBX|1|NM|A^A||1|||H", "OBX|2|NM|B^B||2|||N"}, "N"},
      {{"OBX|1|NM|A^A||1|||N", "OBX|2|NM|B^B||2|||null"}, "Y"},
      {{"OBX|1|FT|REPORT^Report^LN||text"}, ""},
      {{"OBX|1|FT|REPORT^Report^LN||text|||N"}, "Y"},
      {{"OBX|1|FT|REPORT^Report^LN||text|||A"}, "N"},
  };
  for (const Case& c : cases) {
    // Built by hand because Report takes an initializer list, which cannot be made from a vector
    // at run time.
    std::string text = Segments({kMSH, kPID, kPV1, kOBR});
    for (const std::string& o : c.obx) text += o + "\r";
    const std::vector<std::string> mark = WithCode(Lines(text), "210");
    if (c.mark.empty())
      EXPECT_TRUE(mark.empty()) << c.obx[0];
    else
      EXPECT_EQ(mark, std::vector<std::string>{"210 Normal Result  :      " + c.mark}) << c.obx[0];
  }
}

TEST(PITResultLines, ReportFormatObservationSkippedAmongOthers) {
  // The REPORT text is left out of the result lines when ordinary observations stand beside it.
  EXPECT_EQ(ResultLines(Report({"OBX|1|NM|A^Alpha||1", "OBX|2|FT|REPORT^Report^LN||the report"})),
            (std::vector<std::string>{"301 ", "301 Panel", "301 Alpha      1      "}));
}

TEST(PITResultLines, ValuesOfTheOtherTypes) {
  const std::vector<std::string> lines = ResultLines(Report({
      "OBX|1|SN|A^Ratio||<^1^:^2",
      "OBX|2|CE|B^Organism||ORG^E. coli^L",
      "OBX|3|DT|C^Date||20240105",
      "OBX|4|DT|D^Bad date||abcd",
      "OBX|5|TS|E^Taken||202401051030",
      "OBX|6|RP|F^Image||IMG1^APP&&L",
      "OBX|7|ED|G^Data||APP^TX^^Base64^AAAA",
  }));
  // Seven observations follow the blank line and the panel heading, one line each.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[2].substr(0, 21), "301 Ratio      <1:2  ");
  EXPECT_THAT(lines[3], HasSubstr("Organism   E. coli"));
  EXPECT_EQ(lines[4], "301 5/1/2024");
  // A bad date in a value is listed as text and the conversion goes on, unlike a bad birth date,
  // which fails it.
  EXPECT_EQ(lines[5], "301 Invalid date: abcd");
  EXPECT_EQ(lines[6], "301 5.1.2024 10:30");
  // The pointer is written as application, colon, pointer ID, in bold marks and without the
  // observation's name.
  EXPECT_EQ(lines[7], "301 ~SBLD~APP:IMG1~EBLD~");
  EXPECT_THAT(lines[8], HasSubstr("Could Not Convert Value of type: ED"));
}

// The coded types of v2.5 on are converted as CE is, DTM as TS.
TEST(PITResultLines, LaterVersionsTypesConvertAsTheirOlderKin) {
  const std::vector<std::string> lines = ResultLines(Report({
      "OBX|1|CWE|B^Organism||112283007^Escherichia coli^SCT^^^^2.5.1",
      "OBX|2|CNE|R^Culture||LA6576-8^Positive^LN",
      "OBX|3|DTM|E^Taken||202401051030",
  }));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(lines[2], HasSubstr("Organism   Escherichia coli"));
  EXPECT_THAT(lines[3], HasSubstr("Culture    Positive"));
  EXPECT_EQ(lines[4], "301 5.1.2024 10:30");
}

// A repeated value is listed whole, as the report shows it.
TEST(PITResultLines, EveryRepetitionOfAValue) {
  const std::vector<std::string> lines = ResultLines(Report({
      "OBX|1|ST|ALG^Allergies||Penicillin~Sulfonamides~Latex",
      "OBX|2|CWE|ORG^Organisms||A^Escherichia coli^L~~B^Proteus^L",
  }));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[2], HasSubstr("Allergies  Penicillin, Sulfonamides, Latex"));
  // The empty repetition between the two tildes is skipped and leaves no second comma.
  EXPECT_THAT(lines[3], HasSubstr("Organisms  Escherichia coli, Proteus"));
}

// ---- Layout ----

TEST(PITLayout, PaddingDatesAndMarkup) {
  // The width counts characters, not bytes: the accented letter takes two bytes in UTF-8, so
  // cutting to 2 keeps three bytes and never splits a letter. Longer text is cut, shorter text
  // filled with blanks.
  const std::tuple<std::string, int, std::string> pads[] = {
      {"abc", 5, "abc  "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"abc", 0, ""}, {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
      {"\xC3\xA9", 3, "\xC3\xA9  "}};
  for (const auto& [text, width, padded] : pads) EXPECT_EQ(MadPad(text, width), padded) << text << " " << width;
  // A null date or time gives blanks as wide as a real one, 10 and 8, so later columns do not
  // move.
  EXPECT_EQ(PITDate(HL7NullDateTime), std::string(10, ' '));
  EXPECT_EQ(PITTime(HL7NullDateTime), std::string(8, ' '));
  EXPECT_EQ(PITDate(HL7TSToDateTime("20240105083009")), "05/01/2024");
  EXPECT_EQ(PITTime(HL7TSToDateTime("20240105083009")), "08:30:09");
  // The literal is split because a hex escape takes in all hex digits that follow: "\x02b" would
  // be read as one character, not as 02 and the letter b.
  EXPECT_EQ(ToPITMarkup("a\x02" "b\x03" "\x0E" "\x0F" "\x10" "\x11" "c"),
            "a~SBLD~b~EBLD~~BG04~~BG99~~SUND~~EUND~c");
}

}  // namespace
}  // namespace qv
