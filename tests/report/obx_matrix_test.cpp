// The cumulative results grid filled from single observations and from the
// order groups of a parsed result (read by the walker message processing
// installs).
#include "report/obx_matrix.h"

#include <gtest/gtest.h>

#include "editing/model_orx_adapter.h"
#include "hl7/hl7_dt_decoder.h"
#include "report/hl7_series_formatter.h"
#include "report_test_segments.h"

namespace qv {
namespace {

class OBXMatrixTest : public ::testing::Test {
 protected:
  Ref<IOBX> Obs(const std::string& type, const std::string& id, const std::string& value, const std::string& date,
                const std::string& range = "3-7", const std::string& flags = "", const std::string& units = "mmol/L") {
    return segments_.OBX("1|" + type + "|" + id + "||" + value + "|" + units + "|" + range + "|" + flags +
                         "|||F|||" + date);
  }
  std::vector<std::string> RowNames(TCustomOBXMatrix& m) {
    std::vector<std::string> names;
    for (int i = 0; i < m.GetRowCount(); ++i) names.push_back(m.GetRow(i)->GetRowName());
    return names;
  }

  test::TSegmentMaker segments_;
  TOBXMatrix matrix_;
};

TEST_F(OBXMatrixTest, FirstObservationMakesTheHeaderRowsAndItsRow) {
  matrix_.AddOBX(Obs("NM", "2345-7^Glucose^LN", "7.2", "20240305143000+1000", "3-7", "H"));
  ASSERT_EQ(matrix_.GetRowCount(), 6);
  EXPECT_EQ(RowNames(matrix_), (std::vector<std::string>{"YEAR", "DATE", "TIME", "TESTNAME", "TITLES", "2345-7"}));
  TDisplayRow* row = matrix_.GetRow(5);
  EXPECT_EQ(row->GetTitle(), "Glucose");
  EXPECT_EQ(row->GetUnits(), "mmol/L");
  EXPECT_EQ(row->GetReferenceRange(), "3-7");
  EXPECT_EQ(row->GetValueType(), "NM");
  EXPECT_TRUE(row->GetIsNewGroup());
  EXPECT_EQ(row->GetCellText(0), "7.2 H");
  EXPECT_EQ(row->GetColumnCount(), 1);
  EXPECT_EQ(matrix_.GetRow(0)->GetCellText(0), "2024");
  EXPECT_EQ(matrix_.GetRow(1)->GetCellText(0), "05.03");
  EXPECT_EQ(matrix_.GetRow(2)->GetCellText(0), "14:30");
  EXPECT_EQ(matrix_.GetRow(2)->GetReferenceRange(), "Time");
  EXPECT_EQ(matrix_.GetRow(4)->GetUnits(), "Units");
  EXPECT_EQ(matrix_.GetRow(4)->GetReferenceRange(), "Ref Range");
  EXPECT_EQ(matrix_.GetRow(3)->GetCellText(0), "");  // only the title EBOLA shows there
}

TEST_F(OBXMatrixTest, ColumnsRowsAndTheirOrder) {
  matrix_.AddOBX(Obs("NM", "2345-7^Glucose^LN", "5", "20240102"));
  matrix_.AddOBX(Obs("NM", "2345-7^Glucose^LN", "2", "20240101"));
  // Another range, same test: a row of its own under the same key.
  matrix_.AddOBX(Obs("NM", "2345-7^Glucose^LN", "9", "20240103", "4-8"));
  // SN beside NM, same range and units: the same row.
  matrix_.AddOBX(Obs("SN", "2345-7^Glucose^LN", "<^3", "20240104"));
  matrix_.AddOBX(Obs("FT", "C^Comment", "some text", "20240104", "", "H", ""));
  ASSERT_EQ(matrix_.GetRowCount(), 8);
  TDisplayRow* glucose = matrix_.GetRow(5);
  EXPECT_EQ(matrix_.GetRow(6)->GetRowName(), "2345-7");
  EXPECT_EQ(matrix_.GetRow(6)->GetReferenceRange(), "4-8");
  EXPECT_FALSE(matrix_.GetRow(6)->GetIsNewGroup());
  // Latest first while the columns are reversed.
  EXPECT_EQ(glucose->GetCellText(0), "< 3");
  EXPECT_EQ(glucose->GetCellText(2), "");  // the 4-8 row holds that one
  EXPECT_EQ(glucose->GetCellText(3), "5");
  EXPECT_EQ(glucose->GetCellText(4), "2");
  matrix_.SetReverseColumns(false);
  EXPECT_EQ(glucose->GetCellText(0), "2");
  EXPECT_EQ(matrix_.GetRow(0)->GetCellText(0), "2024");
  // Column numbers follow the order the values came in.
  EXPECT_EQ(glucose->GetEntry("RRR0"), "0.55");
  EXPECT_EQ(glucose->GetEntry("RRR1"), "0.07");
  // A text result keeps its flags but shows no value.
  TDisplayRow* comment = matrix_.GetRow(7);
  EXPECT_EQ(comment->GetEntry("R4"), "");
  // An equal timestamp sorts before the earlier column.
  EXPECT_EQ(comment->GetCellText(3), " H");
  EXPECT_TRUE(comment->GetIsNewGroup());
}

TEST_F(OBXMatrixTest, ValuesAgainstTheirRange) {
  struct TCase {
    const char* value;
    const char* range;
    const char* position;  // empty: none
  } cases[] = {{"5", "3-7", "0.55"}, {"2", "3-7", "0.07"},  {"-5", "0-10", "0.01"},
               {"x", "3-7", "0.07"}, {"5", "normal", ""}, {"50", "%", "0.55"}};
  for (const TCase& c : cases) {
    TOBXMatrix m;
    m.AddOBX(Obs("NM", "G^Glucose", c.value, "20240101", c.range));
    if (std::string(c.value) == "x") {
      // Not a number: 0 against the range.
      EXPECT_EQ(m.GetRow(5)->GetEntry("RRR0"), "0.01") << c.value;
      continue;
    }
    EXPECT_EQ(m.GetRow(5)->GetEntry("RRR0"), c.position) << c.value << " in " << c.range;
  }
  TOBXMatrix m;
  m.AddOBX(Obs("NM", "QV-TEXT^Text", "5", "20240101"));
  EXPECT_EQ(m.GetRow(5)->GetEntry("RRR0"), "");
}

TEST_F(OBXMatrixTest, OrderGroupsAddAColumnOnlyForTheCodes) {
  const std::string text =
      "MSH|^~\\&|LAB|FAC|QV|QV|20240101||ORU^R01|1|P|2.3.1\r"
      "PID|1||123||Citizen^Jane\r"
      "OBR|1|||GLU^EBOLA|||20240101080000\r"
      "OBX|1|NM|2345-7^Glucose^LN||5.5|mmol/L|3-7|||F\r"
      "OBX|2|NM|2345-7^Glucose^LN||6.5|mmol/L|3-7|||F\r"
      "OBX|3|NM|NA^Sodium^L||140|mmol/L|135-145|||F\r"
      "OBR|2|||X^Other|||20240102080000\r"
      "OBX|1|NM|K^Potassium^L||4|mmol/L|3-5|||F\r";
  Ref<IMESSAGE_ORX> reply = ReadResultReply(text);
  Ref<IHL7CEList> codes = MakeRef<TCEDecoder>("2345-7^^LN");
  for (int i = 0; i < reply->GetOBRCount(); ++i) {
    reply->SetOBRIndex(i);
    matrix_.AddOrderGroup(reply, i, codes);
  }
  EXPECT_EQ(matrix_.GetColumnCount(), 1);
  // One test twice in one group: two rows, the second after the first.
  ASSERT_EQ(matrix_.GetRowCount(), 7);
  EXPECT_EQ(matrix_.GetRow(5)->GetCellText(0), "5.5");
  EXPECT_EQ(matrix_.GetRow(6)->GetCellText(0), "6.5");
  EXPECT_EQ(matrix_.GetRow(5)->GetEntry("KEYID0"), "0");
  EXPECT_EQ(matrix_.GetRow(3)->GetCellText(0), "EBOLA");
  EXPECT_THROW(matrix_.AddOrderGroup(nullptr, 0, codes), EAssertionFailed);
}

TEST_F(OBXMatrixTest, IteratorPutsPreferredRowsFirstAndWalksGroups) {
  matrix_.AddOBX(Obs("NM", "A^Alpha", "1", "20240101"));
  matrix_.AddOBX(Obs("NM", "B^Beta", "1", "20240101"));
  matrix_.AddOBX(Obs("NM", "C^Gamma", "1", "20240101"));
  Ref<IOBXMatrixIterator> it = MakeRef<TOBXMatrixGraphIterator>(&matrix_, std::vector<std::string>{"C", "B"});
  std::vector<std::string> names;
  for (TDisplayRow* row = nullptr; it->Next(row);) names.push_back(row->GetRowName());
  EXPECT_EQ(names, (std::vector<std::string>{"YEAR", "DATE", "TIME", "TESTNAME", "TITLES", "C", "B", "A"}));
  EXPECT_TRUE(it->IsDone());
  it->Reset();
  TDisplayRowArray group;
  ASSERT_TRUE(it->NextGroup(group));
  EXPECT_EQ(group.size(), 5u);  // the header rows, up to the first new group
  ASSERT_TRUE(it->NextGroup(group));
  EXPECT_EQ(group.size(), 1u);
  EXPECT_EQ(it->GetIndex(), 6);
}

TEST_F(OBXMatrixTest, AReplyCannotMakeTheTableEndless) {
  // The same test many times in one group makes a row for each.
  std::string text = "MSH|^~\\&|LAB|FAC|QV|QV|20240101||ORU^R01|1|P|2.3.1\rPID|1||123\rOBR|1|||G|||20240101\r";
  for (int i = 0; i < TOBXList::kMaxRows + 10; ++i) text += "OBX|1|NM|2345-7^Glucose^LN||1|||||F\r";
  Ref<IMESSAGE_ORX> reply = ReadResultReply(text);
  try {
    matrix_.AddOrderGroup(reply, 0, MakeRef<TCEDecoder>("2345-7^^LN"));
    FAIL() << "no error";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "Too many results for the cumulative table");
  }
  EXPECT_LE(matrix_.GetRowCount(), TOBXList::kMaxRows);
}

TEST(TestNames, StandInAndHook) {
  test::TSegmentMaker segments;
  Ref<IOBX> obx = segments.OBX("1|NM|2345-7^^LN||1");
  TTestNameHook installed = SetTestNameHook(nullptr);
  EXPECT_EQ(TestDisplayName(obx->GetObservation_Identifier()), "2345-7");
  SetTestNameHook([](const Ref<IHL7CE>& ce) { return "LOINC " + ce->GetIdentifier(); });
  EXPECT_EQ(TestDisplayName(obx->GetObservation_Identifier()), "LOINC 2345-7");
  SetTestNameHook(installed);
}

}  // namespace
}  // namespace qv
