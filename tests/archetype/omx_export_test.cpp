// The orderable-item master file of an archetype.
#include "archetype/omx_export.h"

#include <gtest/gtest.h>

#include <vector>

#include "archetype_fixture.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Keeps empty parts, which the field numbers depend on: "a||b" gives "a", "" and "b". A text that
// ends in the separator gets an empty last part, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The constructor fills in what an export demands, a diagnostic section and a universal service
// ID, along with one top-level group. Each test adds its elements or spoils one of these values
// before it exports.
class OMXExport : public test::ArchetypeFixture {
 protected:
  OMXExport() {
    top = AddGroup(Root(), "CLUSTER", "at0000");
    Terms()->AddTermDefinition("at0000", "en", "Electrolytes", "");
    Terms()->AddTermBinding("at0000", "LN", "24326-1", "Electrolytes panel");
    TDescription& d = *archetype->GetDescription();
    d.SetDiagnosticServiceSection("CH");
    d.GetUniversalServiceID()->SetIdentifier("ELEC");
    d.GetUniversalServiceID()->SetText("Electrolytes");
    d.GetUniversalServiceID()->SetNameofCodingSystem("L");
    d.SetLabNumberSuffix("EL");
    params->SetLiveDate("202701010800");
  }

  // The segments' names in order, and the text of segment i.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const std::string& line : Split(combo.GetMessageText(), '\r'))
      if (!line.empty()) names.push_back(line.substr(0, 3));
    return names;
  }
  // Past the last segment this gives an empty string, so a message that is too short fails the
  // comparison instead of reading outside the vector.
  std::string Line(size_t i) {
    std::vector<std::string> lines;
    for (const std::string& line : Split(combo.GetMessageText(), '\r'))
      if (!line.empty()) lines.push_back(line);
    return i < lines.size() ? lines[i] : std::string();
  }
  // Part 0 is the segment name, so n is the HL7 field number. MSH is the exception: its first
  // field is the separator itself, so part 8 there is MSH-9.
  static std::string Field(const std::string& line, size_t n) {
    const std::vector<std::string> fields = Split(line, '|');
    return n < fields.size() ? fields[n] : std::string();
  }

  TDataGroup* top = nullptr;
  Ref<TOMXParams> params = MakeRef<TOMXParams>();
  TOMXCombo combo;
};

// An element yields an MFE and OM1 pair wherever it sits, and the inner group yields none. The top
// group closes the list as the battery, so three elements make four pairs and one OM5 that names
// the members.
TEST_F(OMXExport, ThreeElementsUnderNestedGroupsMakeABatteryOfThree) {
  TDataElement* sodium = AddElement(top, "at0001");
  sodium->SetMachineCode("NA");
  Terms()->AddTermDefinition("at0001", "en", " Sodium ", "");
  Terms()->AddTermBinding("at0001", "LN", "2951-2", "Sodium");
  TDataGroup* inner = AddGroup(top, "CLUSTER", "at0002");
  AddElement(inner, "at0003");
  TDataElement* gap = AddElement(inner, "at0004");
  // An expression makes the element a calculated one, which turns OM1-18 from "A" into "C" in the
  // third row below.
  gap->GetisCalculated()->SetExpressionText("1 + 2");
  params->SetMachineName("COBAS");
  ExportArchetypeAsOMX(combo, *archetype, params);

  EXPECT_EQ(Names(), (std::vector<std::string>{"MSH", "MFI", "MFE", "OM1", "MFE", "OM1", "MFE", "OM1", "MFE", "OM1",
                                               "OM5"}));
  EXPECT_EQ(Field(Line(0), 8), "MFN^Z03");
  EXPECT_EQ(Line(1).substr(0, 12), "MFI|OMX||REP");
  EXPECT_EQ(Field(Line(1), 6), "AL");
  const std::string id = "openEHR-EHR-CLUSTER.test.v1";
  // line is the index of the element's OM1 in the message; the MFE that belongs to it is at line -
  // 1. The sequence number seq is expected in both OM1-1 and OM1-20.
  struct Row {
    size_t line;
    std::string seq, producerTest, producer, nature;
  } rows[] = {{3, "1", "NA^^L", "at0001^^" + id, "A"},
              {5, "2", "", "at0003^^" + id, "A"},
              {7, "3", "", "at0004^^" + id, "C"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.seq);
    const std::string om1 = Line(r.line);
    EXPECT_EQ(Field(om1, 1), r.seq);
    EXPECT_EQ(Field(om1, 20), r.seq);
    EXPECT_EQ(Field(om1, 2), r.producerTest);
    EXPECT_EQ(Field(om1, 5), r.producer);
    EXPECT_EQ(Field(om1, 12), "N");
    EXPECT_EQ(Field(om1, 18), r.nature);
    EXPECT_EQ(Field(om1, 21), "202701010800");
    const std::string mfe = Line(r.line - 1);
    EXPECT_EQ(Field(mfe, 1), "MAD");
    EXPECT_FALSE(Field(mfe, 2).empty());
    EXPECT_FALSE(Field(mfe, 3).empty());
  }
  EXPECT_EQ(Field(Line(3), 7), "2951-2^Sodium^LN");
  // The term was added as " Sodium ", so the blanks around it are trimmed on the way out.
  EXPECT_EQ(Field(Line(3), 9), "Sodium");
  EXPECT_NE(Field(Line(2), 2), Field(Line(4), 2)) << "each entry has its own control ID";

  const std::string battery = Line(9);
  EXPECT_EQ(Field(battery, 1), "4");
  EXPECT_EQ(Field(battery, 2), id + "^^EN 13606");
  EXPECT_EQ(Field(battery, 5), "ELEC^Electrolytes^L");
  EXPECT_EQ(Field(battery, 7), "24326-1^Electrolytes panel^LN");
  EXPECT_EQ(Field(battery, 9), "Electrolytes");
  EXPECT_EQ(Field(battery, 10), "EL");
  EXPECT_EQ(Field(battery, 12), "Y");
  EXPECT_EQ(Field(battery, 13), "COBAS^^QV_INSTRUMENT");
  EXPECT_EQ(Field(battery, 16), "CH^^HL70074");
  EXPECT_EQ(Field(battery, 18), "P");
  EXPECT_EQ(Field(battery, 30), "U");
  // The 4 repeats the battery's own sequence number, and the members are the producer IDs from
  // OM1-5 of the elements, in the same order and parted by "~".
  EXPECT_EQ(Line(10), "OM5|4|at0001^^" + id + "~at0003^^" + id + "~at0004^^" + id);
}

TEST_F(OMXExport, AnEmptyMachineNameLeavesTheInstrumentUncoded) {
  AddElement(top, "at0001");
  archetype->GetDescription()->SetConfidentialityCode("R");
  ExportArchetypeAsOMX(combo, *archetype, params);
  // With a single element the battery's OM1 is segment 5, after MSH, MFI, the element's pair and
  // the battery's MFE.
  EXPECT_EQ(Field(Line(5), 13), "");
  // The code set in the description replaces the "U" that the export writes when none was set.
  EXPECT_EQ(Field(Line(5), 30), "R");
}

TEST_F(OMXExport, RefusalsComeBeforeAnythingIsAdded) {
  struct Case {
    const char* name;
    std::string section, serviceID, serviceText, serviceSystem, message;
  } cases[] = {
      {"no section", "", "ELEC", "", "L", "Diagnostic Service Section ID must be specified"},
      {"no service", "CH", "", "", "", "You must specify the Universal Service ID"},
      {"coded text without code", "CH", "", "Electrolytes", "L", "You must specify the Universal Service ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts an old message into the combo for each case, so the empty text expected at the end
    // proves that the export cleared it before refusing.
    combo.SetMessageText("MSH|^~\\&|A\rPID|1\r");
    TDescription& d = *archetype->GetDescription();
    d.SetDiagnosticServiceSection(c.section);
    d.GetUniversalServiceID()->SetIdentifier(c.serviceID);
    d.GetUniversalServiceID()->SetText(c.serviceText);
    d.GetUniversalServiceID()->SetNameofCodingSystem(c.serviceSystem);
    try {
      ExportArchetypeAsOMX(combo, *archetype, params);
      ADD_FAILURE() << "no error";
    } catch (const EHL7ValidationError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(combo.GetMessageText(), "") << "the combo is cleared and nothing added";
  }
}

TEST_F(OMXExport, TwoTopLevelGroupsFailAfterTheHeader) {
  AddGroup(Root(), "CLUSTER", "at0009");
  EXPECT_THROW(
      {
        try {
          ExportArchetypeAsOMX(combo, *archetype, params);
        } catch (const std::exception& e) {
          // rfind with position 0 can match just at the start, so this tests the beginning of the
          // error text and leaves its end open. The exception is then thrown on for EXPECT_THROW
          // to see.
          EXPECT_EQ(std::string(e.what()).rfind("Expecting one root node in archetype", 0), 0u) << e.what();
          throw;
        }
      },
      std::exception);
  // The number of top-level groups is checked after the header is written, so unlike the refusals
  // above this failure leaves MSH and MFI in the combo.
  EXPECT_EQ(Names(), (std::vector<std::string>{"MSH", "MFI"}));
}

}  // namespace
}  // namespace qv
