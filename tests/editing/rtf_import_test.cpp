// An RTF report imported into the editing model: its text, merged segments,
// patient header, tables and fields, and what is taken from the text.
#include <gtest/gtest.h>

#include <map>

#include "editing/editing_model.h"
#include "config/editing_config.h"
#include "config/framework_config.h"
#include "editing/model_services.h"
#include "editing/rtf_report_reader.h"
#include "framework/thread_test_support.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_registrar.h"

namespace qv {
namespace {

// A document as the full reader would see it.
class TFakeDocument : public TebInterfacedObject, public IRTFReportReader {
 public:
  std::map<std::string, std::string> properties;
  bool header = false;
  std::string date;
  void Read(const std::string& rtf) override {
    // The throw comes before read is assigned, so a broken document takes nothing in and the
    // caller sees a std::runtime_error from the very first step of the import.
    if (broken) throw std::runtime_error("unreadable");
    read = rtf;
  }
  std::string GetHL7Text() override { return "The report."; }
  bool GetDocumentProperty(const std::string& name, std::string& value) override {
    auto it = properties.find(name);
    if (it == properties.end()) return false;
    value = it->second;
    return true;
  }
  bool HasPatientHeader() override { return header; }
  void FillPID(const Ref<IPID>& pid) override {
    // The three values differ from those used in the merged segments and in the report text, so a
    // test can tell from the family name alone which source filled the PID.
    pid->GetPatient_Name(0)->SetFamilyName("HEADER");
    pid->GetPatient_Name(0)->SetGivenName("Hannah");
    pid->GetPatient_Address(0)->SetCity("HOBART");
  }
  std::string GetDateValue() override { return date; }
  void WriteTables(THL7EditingModel& model, int32_t& next) override {
    // The counter belongs to the caller and is advanced here by reference. Asking for item 0 is
    // enough to make the OBX, as the count of 1 in the merged segments test shows.
    model.GetOBXItem(0)->SetSet_ID(std::to_string(next++));
  }
  std::vector<std::string> GetFields() override { return {"DATE=20261201", "Ward=3"}; }
  std::string read;
  bool broken = false;
};

// Runs imports through LoadFromRTF either with the converter's own reader or, after Install, with
// a fake document whose answers the test sets. Install has to come before the load, because the
// load gets its reader from the maker.
class RTFImport : public test::ReportingTest {
 protected:
  void TearDown() override {
    // The maker is shared by the whole program and outlives the fixture. If it were left in place,
    // the next test would be handed this test's document in place of the converter.
    SetRTFReportReaderMaker({});
    test::ReportingTest::TearDown();
  }
  Ref<TFakeDocument> Install() {
    Ref<TFakeDocument> doc = MakeRef<TFakeDocument>();
    // The lambda holds a counted reference and hands out this same object at each call. That is
    // why a test can change the document after Install and look at what was read once the load is
    // over.
    SetRTFReportReaderMaker([doc] { return Ref<IRTFReportReader>(doc); });
    return doc;
  }
};

TEST_F(RTFImport, TheTextBecomesTheReportAndItsPatientIsExtracted) {
  THL7EditingModel model;
  // Arial stands in the font table, which is markup, while the patient line and the findings are
  // visible text. The import has to keep the two apart.
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}RE: Mr John SMITH DOB: 12/03/1961\\par Findings.\\par}";
  model.LoadFromRTF(rtf, true, true);
  // The report text keeps the RTF unchanged, markup included, while the OBX text holds the words
  // read out of it.
  EXPECT_EQ(model.GetReportText(), rtf);
  EXPECT_NE(model.GetOBXText().find("Findings."), std::string::npos);
  EXPECT_EQ(model.GetOBXText().find("Arial"), std::string::npos);
  EXPECT_EQ(model.GetOBX()->GetSet_ID(), "1");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "SMITH");
  // The date in the text is read day first: 12/03/1961 becomes 19610312, the twelfth of March.
  EXPECT_EQ(model.GetPID()->GetDate_Of_Birth(), "19610312");
  // Without the header nothing is extracted.
  THL7EditingModel plain;
  // The second argument asks for the patient and the third for the tables. With both off, the same
  // text leaves the family name empty.
  plain.LoadFromRTF(rtf, false, false);
  EXPECT_EQ(plain.GetPID()->GetPatient_Name(0)->GetFamilyName(), "");
}

TEST_F(RTFImport, MergedSegmentsComeFromTheDocumentsProperties) {
  Ref<TFakeDocument> doc = Install();
  // M_PID_1 carries on where M_PID stops. The first part ends in "MERGED^", so the "Max" that
  // follows lands in the given name, the second component of PID-5. F1 is in the third field of
  // the OBR, the filler order number.
  doc->properties = {{"M_PID", "PID|1||77||MERGED^"}, {"M_PID_1", "Max"}, {"M_OBR", "OBR|1||F1"}};
  doc->header = true;  // merged segments win over the header
  THL7EditingModel model;
  model.LoadFromRTF("{\\rtf1 x}", true, true);
  EXPECT_EQ(doc->read, "{\\rtf1 x}");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "MERGED");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "Max");
  EXPECT_EQ(model.GetOBR()->GetFiller_Order_No()->GetEntityIdentifier(), "F1");
  EXPECT_TRUE(model.GetMergeValues().empty());
  // The reader's fields arrive as name=value texts, in the order the document gave them.
  EXPECT_EQ(model.GetMergeFields(), (std::vector<std::string>{"DATE=20261201", "Ward=3"}));
  ASSERT_EQ(model.GetOBXCount(), 1);
  // The report text has taken set ID 1, so the counter passed to WriteTables starts at 2.
  EXPECT_EQ(model.GetOBXItem(0)->GetSet_ID(), "2");
}

TEST_F(RTFImport, APatientHeaderFillsThePIDAndItsDateTheOBR) {
  Ref<TFakeDocument> doc = Install();
  doc->header = true;
  doc->date = "20261201";
  THL7EditingModel model;
  model.LoadFromRTF("{\\rtf1 x}", true, false);
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "HEADER");
  EXPECT_EQ(model.GetPID()->GetPatient_Address(0)->GetCity(), "HOBART");
  Ref<IOBR> obr = model.GetOBR();
  // The one date of the header goes to three places in the OBR: the requested date, the
  // observation date and the start of the first timing.
  EXPECT_EQ(obr->GetRequested_Date(), "20261201");
  EXPECT_EQ(obr->GetObservation_Date(), "20261201");
  EXPECT_EQ(obr->GetQuantity_Timing(0)->GetStartDate(), "20261201");
  EXPECT_EQ(model.GetOBXCount(), 0) << "no tables asked for";
}

TEST_F(RTFImport, ABrokenDocumentLeavesTheModelAsItWas) {
  Install()->broken = true;
  THL7EditingModel model;
  // The earlier text is there to show that the document is read before the model is changed. A
  // load that cleared the OBX first would lose it when the reader throws.
  model.SetOBXText("Earlier text");
  EXPECT_THROW(model.LoadFromRTF("{\\rtf1 x}", true, true), std::runtime_error);
  EXPECT_EQ(model.GetOBXText(), "Earlier text");
  EXPECT_TRUE(model.GetReportText().empty());
}

// ---- The converter's own tables ----

// A medication order over real segments, as the clinical records keep one.
class TTestMedication : public TebInterfacedObject, public IebMedication {
 public:
  TTestMedication() {
    // The getters below find their segments by position: MSH is 0, ORC 1, RXO 2 and RXR 3. A
    // segment put in between would shift them, and the cast would then meet the wrong type.
    combo_.SetMessageText("MSH|^~\\&|A|B|C|D|20240101||OMP^O09|1|P|2.3.1\rORC|\rRXO|\rRXR|\r");
  }
  void LoadOBXText(const std::string&) override {}
  void LoadRXCText(const std::string&) override {}
  void LoadRXRText(const std::string&) override {}
  Ref<IORC> GetRXO_ORC() override { return As<IORC>(combo_.GetHL7Decoder().GetSegment(1)); }
  // There is no RXC, so the getter answers null and the count below answers 0. The two have to
  // agree.
  Ref<IRXC> GetRXC() override { return nullptr; }
  int32_t GetRXCCount() override { return 0; }
  int32_t GetRXCIndex() override { return 0; }
  Ref<IRXO> GetRXO() override { return As<IRXO>(combo_.GetHL7Decoder().GetSegment(2)); }
  Ref<IOBX> GetRXO_OBX() override { return nullptr; }
  int32_t GetRXO_OBXCount() override { return 0; }
  int32_t GetRXO_OBXIndex() override { return 0; }
  Ref<IRXR> GetRXR() override { return As<IRXR>(combo_.GetHL7Decoder().GetSegment(3)); }
  int32_t GetRXRCount() override { return 1; }
  int32_t GetRXRIndex() override { return 0; }
  void Assign(const Ref<IMESSAGE_RXO>&) override {}
  void SetRXCIndex(int32_t) override {}
  void SetRXO_OBXIndex(int32_t) override {}
  void SetRXRIndex(int32_t) override {}
  void WriteTo(THL7Translator&) override {}

 private:
  THL7ComboBase combo_;
};

class TTestMedications : public TebInterfacedObject, public IQvMedications {
 public:
  std::vector<Ref<TTestMedication>> orders;
  Ref<IebMedication> Items(int32_t index) override { return orders.at(static_cast<size_t>(index)); }
  // The argument is purely an output: it is replaced by a new order, which the list keeps as well,
  // so what the import writes to it can be read from orders afterwards. The result is the position
  // of the new order, 0 for the first.
  int32_t Add(Ref<IebMedication>& medication) override {
    orders.push_back(MakeRef<TTestMedication>());
    medication = orders.back();
    return static_cast<int32_t>(orders.size()) - 1;
  }
  void AddFromOrder(const Ref<IMESSAGE_RXO>&) override {}
  int32_t Count() override { return static_cast<int32_t>(orders.size()); }
  void Delete(int32_t index) override { orders.erase(orders.begin() + index); }
  void WriteTo(THL7Translator&) override {}
};

// Builds one RTF table row. Three cell edges are declared whatever the number of cells, so a row
// of two cells is valid input too. The blank after \intbl ends the control word; without it "Date"
// would be read as part of the word. The blank after \row does the same for whatever follows.
std::string Row(const std::vector<std::string>& cells) {
  std::string row = "\\trowd\\cellx2000\\cellx4000\\cellx6000";
  for (const std::string& cell : cells) row += "\\intbl " + cell + "\\cell";
  return row + "\\row ";
}

// Joins the first three components of a coded element for comparison. An empty one still leaves
// its separator, so a code without text reads "11348-0^^LN".
std::string CE(const Ref<IHL7CE>& ce) {
  return ce->GetIdentifier() + "^" + ce->GetText() + "^" + ce->GetNameOfCodingSystem();
}

// Loads tables through the converter's own reader, under switches that each test sets before it
// loads. The configuration and the medications maker are shared by the program, so TearDown puts
// them back; the tests that set nothing count on both switches being off.
class RTFTables : public test::ReportingTest {
 protected:
  void TearDown() override {
    Ref<IHL7EditingConfig> config = GetFrameworkConfig()->GetHL7EditingConfig();
    config->SetAllowEHREdit(false);
    config->SetCaptureAsREF(false);
    SetMedicationsMaker({});
    test::ReportingTest::TearDown();
  }
  // The paragraph just before the table names it, and \pard after the last row ends it. The first
  // row holds column titles, which the tests below expect to be treated differently depending on
  // the switches.
  const std::string history_ = "{\\rtf1 Report.\\par\\b Past History:\\b0\\par " + Row({"Date", "Problem"}) +
                               Row({"5 March 1970", "Asthma"}) + Row({"2 June 1980", "Gout"}) + "\\pard\\par}";
};

TEST_F(RTFTables, APastHistoryWritesAHeadingAndACodedRowEach) {
  THL7EditingModel model;
  model.LoadFromRTF(history_, false, true);
  // One OBX for the heading and three for the rows, the column titles among them.
  ASSERT_EQ(model.GetOBXCount(), 4);
  Ref<IOBX> heading = model.GetOBXItem(0);
  EXPECT_EQ(heading->GetSet_ID(), "2");
  EXPECT_EQ(heading->GetValue_Type(), "ST");
  EXPECT_EQ(CE(heading->GetObservation_Identifier()), GetHL7Registrar()->GetLineLOINCCode(0) + "^^LN");
  EXPECT_EQ(heading->GetObservation_SubID(), "0");
  // The heading loses its colon and stands between the characters 2 and 3.
  EXPECT_EQ(heading->GetObservation_Value(0), "\x02Past History\x03");
  Ref<IOBX> asthma = model.GetOBXItem(2);
  // Set IDs run on from the report text's 1, so item 2 of the tables has ID 4.
  EXPECT_EQ(asthma->GetSet_ID(), "4");
  EXPECT_EQ(asthma->GetValue_Type(), "ST");
  EXPECT_EQ(CE(asthma->GetObservation_Identifier()), "11348-0^^LN");
  EXPECT_EQ(asthma->GetObservation_Value(0), "Asthma");
  // The first cell is turned into an HL7 date and goes to the observation date, not into the
  // value: "5 March 1970" is 19700305.
  EXPECT_EQ(asthma->GetDate_Of_Observation(), "19700305");
  EXPECT_EQ(asthma->GetObserv_Results_Status(), "F");
  EXPECT_EQ(model.GetOBXItem(1)->GetObservation_Value(0), "Problem") << "the header row is a row";
}

TEST_F(RTFTables, WithEHREditingThePastHistoryIsArchetyped) {
  GetFrameworkConfig()->GetHL7EditingConfig()->SetAllowEHREdit(true);
  THL7EditingModel model;
  model.LoadFromRTF(history_, false, true);
  // Again four, but made up differently: an entry, a cluster and the two problems. The row of
  // column titles writes nothing here.
  ASSERT_EQ(model.GetOBXCount(), 4);
  Ref<IOBX> entry = model.GetOBXItem(0);
  EXPECT_EQ(entry->GetValue_Type(), "RP");
  EXPECT_EQ(CE(entry->GetObservation_Identifier()), "ENTRY^^EN 13606");
  // The value is fetched as an object and cast to its type, since the pointer and its parts are
  // components that a plain text would not show one by one.
  Ref<IHL7RP> rp = As<IHL7RP>(As<IOBXValues>(entry)->GetObservationValue(0));
  EXPECT_EQ(rp->GetPointer(), "CEN-LegacyHistory.v1");
  EXPECT_EQ(rp->GetApplicationID()->GetNameSpaceID(), "Legacy History");
  EXPECT_EQ(rp->GetApplicationID()->GetUniversalID(), "CEN-LegacyHistory.v1");
  EXPECT_EQ(rp->GetApplicationID()->GetUniversalIDType(), "L");
  EXPECT_EQ(rp->GetTypeOfData(), "TX");
  EXPECT_EQ(rp->GetSubType(), "Octet-stream");
  Ref<IOBX> cluster = model.GetOBXItem(1);
  EXPECT_EQ(cluster->GetObservation_SubID(), "0.1");
  EXPECT_EQ(cluster->GetObservation_Identifier()->GetAlternateIdentifier(), "CLUSTER");
  EXPECT_EQ(As<IHL7CE>(As<IOBXValues>(cluster)->GetObservationValue(0))->GetText(), "Patient History");
  Ref<IOBX> asthma = model.GetOBXItem(2), gout = model.GetOBXItem(3);
  EXPECT_EQ(asthma->GetObservation_SubID(), "0.1.1.1.1.1");
  // The fifth number of the sub-ID counts the problems: 1 for asthma, 2 for gout. The numbers
  // before it are the place in the tree that both share.
  EXPECT_EQ(gout->GetObservation_SubID(), "0.1.1.1.2.1");
  EXPECT_EQ(gout->GetSet_ID(), "5");
  EXPECT_EQ(asthma->GetValue_Type(), "CE");
  EXPECT_EQ(As<IHL7CE>(As<IOBXValues>(asthma)->GetObservationValue(0))->GetText(), "Asthma");
  EXPECT_EQ(asthma->GetObservation_Identifier()->GetAlternateIdentifier(), "at0004");
  EXPECT_EQ(asthma->GetDate_Of_Observation(), "19700305");
}

TEST_F(RTFTables, CapturedMedicationsBecomeOrders) {
  GetFrameworkConfig()->GetHL7EditingConfig()->SetCaptureAsREF(true);
  Ref<TTestMedications> list = MakeRef<TTestMedications>();
  // The maker returns the list made above, so the orders can be examined through it after the
  // load.
  SetMedicationsMaker([list] { return Ref<IQvMedications>(list); });
  const std::string rtf = "{\\rtf1 \\b Current Medications:\\b0\\par " + Row({"Drug", "Dose", "Sig"}) +
                          Row({"Panadol tablets", "500 mg", "bd"}) + Row({"Sorbolene CREAM", "2.5g", "tds"}) +
                          Row({"Eye drops and capsule", "2 x 5mg", "mane"}) + Row({"Vitamin D", "1-2 tabs", ""}) +
                          "\\pard\\par}";
  THL7EditingModel model;
  model.LoadFromRTF(rtf, false, true);
  EXPECT_EQ(model.GetOBXCount(), 0) << "no heading, no rows as OBX";
  // Five rows went in and four orders came out: the column titles are not taken for a drug.
  ASSERT_EQ(list->Count(), 4);
  // A dose splits when it is a number followed by a unit, with or without a blank: "2.5g" gives
  // 2.5 and g. "2 x 5mg" and "1-2 tabs" do not fit, so the amount stays empty and the whole dose
  // becomes the text of the units. The route follows from a word in the drug's name, in either
  // letter case: tablets and capsule give PO, CREAM gives AP, and a name without such a word gives
  // "Not specified".
  const struct {
    const char* code;
    const char* amount;
    const char* units;
    const char* route;
  } cases[] = {{"Panadol tablets^Panadol tablets^MD", "500", "mg^mg^L", "PO^Per Oral^HL70162"},
               {"Sorbolene CREAM^Sorbolene CREAM^MD", "2.5", "g^g^L", "AP^Apply Externally^HL70162"},
               {"Eye drops and capsule^Eye drops and capsule^MD", "", "^2 x 5mg^", "PO^Per Oral^HL70162"},
               {"Vitamin D^Vitamin D^MD", "", "^1-2 tabs^", "^Not specified^"}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    Ref<TTestMedication> order = list->orders[i];
    EXPECT_EQ(CE(order->GetRXO()->GetRequested_Give_Code()), cases[i].code);
    EXPECT_EQ(order->GetRXO()->GetRequested_Give_Amount_Minimum(), cases[i].amount) << i;
    EXPECT_EQ(CE(order->GetRXO()->GetRequested_Give_Units()), cases[i].units) << i;
    EXPECT_EQ(CE(order->GetRXR()->GetRoute()), cases[i].route) << i;
    EXPECT_EQ(order->GetRXO_ORC()->GetOrder_Control(), "RE");
  }
  // The ORC repeats the dose in its quantity, and the Sig column becomes the repeat pattern of the
  // interval.
  Ref<IHL7TQ> timing = list->orders[0]->GetRXO_ORC()->GetQuantity();
  EXPECT_EQ(timing->GetInterval()->GetRepeatPattern(), "bd");
  EXPECT_EQ(timing->GetQuantity()->GetQuantity(), "500");
  EXPECT_EQ(timing->GetQuantity()->GetUnits()->GetIdentifier(), "mg");
  // A dose that could not be split leaves the number empty here as well, just as in the RXO.
  EXPECT_EQ(list->orders[2]->GetRXO_ORC()->GetQuantity()->GetQuantity()->GetQuantity(), "");
}

TEST_F(RTFTables, MedicationsNotCapturedAndOtherTables) {
  const std::string rtf = "{\\rtf1 Current Medications\\par " + Row({"Drug", "Dose", "Sig"}) +
                          Row({"Panadol tablets", "500 mg", "bd"}) + "\\pard\\par Allergies\\par " +
                          Row({"Penicillin", "rash"}) + "\\pard\\par}";
  THL7EditingModel model;
  model.LoadFromRTF(rtf, false, true);
  ASSERT_EQ(model.GetOBXCount(), 3) << "a heading and two rows; the other table writes nothing";
  Ref<IOBX> panadol = model.GetOBXItem(2);
  // The drug's name serves as both code and text of the identifier, since the table offers no
  // other code.
  EXPECT_EQ(CE(panadol->GetObservation_Identifier()), "Panadol tablets^Panadol tablets^MD");
  // The literal is split before "bd" because b and d are hexadecimal digits: written in one piece,
  // they would be read as part of the \x03 escape.
  EXPECT_EQ(panadol->GetObservation_Value(0), "500 mg\x02 Sig:\x03" "bd");
}

TEST_F(RTFTables, TheConvertersPatientHeaderAndFields) {
  THL7EditingModel model;
  // The document holds a family name but no given name. The one already in the PID must therefore
  // survive the load.
  model.GetPID()->GetPatient_Name(0)->SetGivenName("Keep");
  model.LoadFromRTF("{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD ENT_FAMILY}{\\fldrslt Jones}}\\par}", true, false);
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "Jones");
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "Keep");
  EXPECT_EQ(model.GetMergeFields(), (std::vector<std::string>{"ENT_FAMILY=Jones"}));
}

}  // namespace
}  // namespace qv
