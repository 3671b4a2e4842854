// The history lists and the "EHR Editor" driven offscreen: what a new
// referral or result writes row for row, the providers it needs, "Nil
// Known", the family item's finding context, the allergy type and its
// substance, and a message built, loaded and built again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "clinical/ui/ehr_edit_form.h"
#include "clinical/ui/history_frames.h"
#include "clinical/ui/medication_frame.h"
#include "clinical/ui/medication_list_frame.h"
#include "clinical/ui/prd_segment_frame.h"
#include "directory/directory_peer.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_values.h"
#include "processing/ref_handler.h"
#include "clinical/ui/dismiss_test_support.h"
#include "qt_test_application.h"
#include "terminology/ui/snomed_control.h"
#include "terminology/ui/mims_selection_combo.h"
#include "terminology/ui/snomed_lite_combo.h"
#include "clinical/ui/form_actions_test_support.h"
#include "user_actions.h"

namespace qv {
namespace {

class TAllergyTables : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int number, THL7TableRows& table) override {
    if (number == 127) {
      table.AddRow("DA", "Drug allergy", "HL70127");
      table.AddRow("FA", "Food allergy", "HL70127");
    }
    if (number == 128) {
      table.AddRow("SV", "Severe", "HL70128");
      table.AddRow("MI", "Mild", "HL70128");
    }
  }
};

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t i = text.find(at); i != std::string::npos; i = text.find(at, from)) {
    parts.push_back(text.substr(from, i - from));
    from = i + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The segments of a message, fields split at "|" (so MSH-9 is field 8).
std::vector<std::vector<std::string>> Segments(const std::string& text, const std::string& name) {
  std::vector<std::vector<std::string>> found;
  for (const std::string& line : Split(text, '\r')) {
    std::vector<std::string> fields = Split(line, '|');
    if (fields[0] == name) found.push_back(fields);
  }
  return found;
}

std::string Field(const std::vector<std::string>& segment, size_t n) { return n < segment.size() ? segment[n] : ""; }

std::vector<std::string> SubIDs(const std::string& text) {
  std::vector<std::string> ids;
  for (const auto& obx : Segments(text, "OBX")) ids.push_back(Field(obx, 4));
  return ids;
}

// Sub-ID to the OBX's type, identifier, value, units and date.
std::map<std::string, std::string> OBXRows(const std::string& text) {
  std::map<std::string, std::string> rows;
  for (const auto& obx : Segments(text, "OBX"))
    rows[Field(obx, 4)] =
        Field(obx, 2) + "|" + Field(obx, 3) + "|" + Field(obx, 5) + "|" + Field(obx, 6) + "|" + Field(obx, 14);
  return rows;
}

Ref<IPRD> Provider() {
  Ref<IPRD> prd = As<IPRD>(THL7ComboBase::NewSegment("PRD", nullptr));
  prd->GetRole(0)->SetIdentifier("RP");
  Ref<IHL7XCN> xcn = As<IHL7XCN>(prd);
  xcn->SetIDNumber("0123456A");
  xcn->SetFamilyName("WHO");
  xcn->SetGivenName("JOHN");
  return prd;
}

Ref<IHL7CE> Code(const char* id, const char* text) { return MakeRef<TDefaultCE>(id, text, "SNOMED-CT"); }

using test::ClickBox;
using test::ClickTab;
using test::Retype;

// Where a field takes typing: itself, or the edit of its inner combo.
QLineEdit* Typing(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  return field ? field->findChild<QLineEdit*>() : nullptr;
}

class EHREditor : public ::testing::Test {
 protected:
  void SetUp() override { saved = SetHL7LookupFetcher(MakeRef<TAllergyTables>()); }
  void TearDown() override { SetHL7LookupFetcher(saved); }

  // A form of the kind, with one provider for a referral, loaded.
  std::unique_ptr<TfrmEHREdit> Form(const std::string& kind) {
    auto form = std::make_unique<TfrmEHREdit>();
    form->Kind = kind;
    form->ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    if (kind == "REF") form->edProviders->LoadPRD(Provider());
    form->Prepare();
    return form;
  }
  // What OK writes: the form on the screen, OK clicked.
  static std::string Built(TfrmEHREdit& form) {
    EXPECT_TRUE(test::ShowWindow(&form));
    EXPECT_TRUE(test::Click(form.btnOK));
    EXPECT_EQ(form.result(), QDialog::Accepted) << "OK was refused";
    return form.BuiltText;
  }
  // The referral loaded into a new form.
  std::unique_ptr<TfrmEHREdit> Reloaded(const std::string& text) {
    auto form = std::make_unique<TfrmEHREdit>();
    form->ShowMessage = [this](const std::string& message) { messages.push_back(message); };
    form->ReferralSource = CreateREFHandler(text)->GetREF();
    form->Prepare();
    return form;
  }

  // Form(kind) on the screen.
  std::unique_ptr<TfrmEHREdit> Shown(const std::string& kind) {
    auto form = Form(kind);
    EXPECT_TRUE(test::ShowWindow(form.get()));
    return form;
  }

  Ref<IHL7LookupFetcher> saved;
  std::vector<std::string> messages;
};

TEST_F(EHREditor, ANewEmptyReferralWritesTheHeadingsOnly) {
  auto form = Form("REF");
  const std::string text = Built(*form);
  // "Ever Smoked?" and "Ever Drank?" untouched are no answers.
  EXPECT_EQ(SubIDs(text), (std::vector<std::string>{"1", "1.1", "1.2", "1.3", "1.5", "1.6"}));
  std::map<std::string, std::string> rows = OBXRows(text);
  EXPECT_EQ(rows["1"], "RP|ENTRY^^EN 13606|CEN-PatientHistory.v1^Patient History&99A-7B3963A353FFB01C&L^TX^Octet-stream||");
  EXPECT_EQ(rows["1.1"], "CE|15431-0^^LN^CLUSTER^^EN 13606|^Past Medical History^^at0002^^99A-7B3963A353FFB01C||");
  const auto obx = Segments(text, "OBX");
  for (size_t i = 0; i < obx.size(); ++i) {
    EXPECT_EQ(Field(obx[i], 1), std::to_string(i + 1));
    EXPECT_EQ(Field(obx[i], 11), "F");
  }
  ASSERT_EQ(Segments(text, "RF1").size(), 1u);
  const auto rf1 = Segments(text, "RF1")[0];
  EXPECT_EQ(Field(rf1, 1), "F^^HL70283");
  EXPECT_EQ(Field(rf1, 3), "NOT^Notification^HL70281");
  EXPECT_EQ(Field(rf1, 4), "UHR^Update Health Record^HL70282");
  EXPECT_EQ(Segments(text, "PRD").size(), 1u);
  EXPECT_EQ(Segments(text, "AL1").size(), 0u);
  const auto obr = Segments(text, "OBR").at(0);
  EXPECT_EQ(Field(obr, 4), "4908009^Patient History^SNOMED-CT");
  EXPECT_EQ(Field(obr, 25), "F");
  EXPECT_EQ(Field(Segments(text, "MSH").at(0), 8), "REF^I12");
}

TEST_F(EHREditor, BaselineDataFollowsTheHeightAndWeightTexts) {
  struct Case {
    const char* height;
    const char* weight;
    std::vector<std::string> written;
  } cases[] = {
      {"0", "0", {}},
      {"0", "72", {"1.7", "1.7.2"}},
      {"172.5", "0", {"1.7", "1.7.1"}},
      // Mended: a cleared field is no measurement, not a height of "".
      {"", "0", {}},
      {"", "", {}},
      {"180", "", {"1.7", "1.7.1"}},
  };
  for (const Case& c : cases) {
    auto form = Shown("REF");
    ASSERT_TRUE(ClickTab(form->pcEHR, "Patient Data"));
    ASSERT_TRUE(Retype(form->edHeight, c.height));
    ASSERT_TRUE(Retype(form->edWeight, c.weight));
    const std::string text = Built(*form);
    std::vector<std::string> baseline;
    for (const std::string& id : SubIDs(text))
      if (id.rfind("1.7", 0) == 0) baseline.push_back(id);
    EXPECT_EQ(baseline, c.written) << "height '" << c.height << "' weight '" << c.weight << "'";
  }
  auto form = Shown("REF");
  ASSERT_TRUE(ClickTab(form->pcEHR, "Patient Data"));
  ASSERT_TRUE(Retype(form->edHeight, "172.5"));
  ASSERT_TRUE(test::ChooseInCombo(form->cbHeightUnits, "m"));
  EXPECT_EQ(OBXRows(Built(*form))["1.7.1"], "NM|50373000^Height^SNOMED-CT^at0061^^99A-7B3963A353FFB01C|172.5|m^^ISO+|");
}

TEST_F(EHREditor, AReferralNeedsAProviderAResultDoesNot) {
  TfrmEHREdit form;
  form.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
  form.Prepare();
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{"You must add at least one Provider"});
  EXPECT_TRUE(form.BuiltText.empty());
  EXPECT_TRUE(form.isVisible());
  form.Kind = "ORU";
  EXPECT_FALSE(Built(form).empty());
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EHREditor, NilKnownWritesOneAllergyAndReloadsChecked) {
  auto form = Shown("REF");
  ASSERT_TRUE(ClickTab(form->pcEHR, "Medications"));
  EXPECT_FALSE(form->cbNillKnownAllergies->isHidden());
  ASSERT_TRUE(ClickBox(form->cbNillKnownAllergies));
  const std::string text = Built(*form);
  const auto al1 = Segments(text, "AL1");
  ASSERT_EQ(al1.size(), 1u);
  EXPECT_EQ(Field(al1[0], 2), "DA");
  EXPECT_EQ(Field(al1[0], 3), "409137002^No Known Drug Allergies^SNOMED-CT");

  auto back = Reloaded(text);
  EXPECT_TRUE(back->EditingExisting);
  EXPECT_TRUE(back->cbNillKnownAllergies->isChecked());
  EXPECT_EQ(back->Allergies->GetItemCount(), 0);
  EXPECT_EQ(back->edProviders->GetCount(), 1);
  const std::string again = Built(*back);
  EXPECT_EQ(Field(Segments(again, "AL1").at(0), 3), "409137002^No Known Drug Allergies^SNOMED-CT");
  EXPECT_EQ(Field(Segments(again, "OBR").at(0), 25), "C");
  EXPECT_EQ(Field(Segments(again, "RF1").at(0), 1), "C^^HL70283");

  // An allergy in the list hides and unchecks the box, and is what is written.
  ASSERT_TRUE(test::ShowWindow(back.get()));
  ASSERT_TRUE(ClickTab(back->pcEHR, "Medications"));
  ASSERT_TRUE(test::Click(back->Allergies->RzToolButton1));
  EXPECT_TRUE(back->cbNillKnownAllergies->isHidden());
  EXPECT_FALSE(back->cbNillKnownAllergies->isChecked());
  TfrAllergies* allergy = back->Allergies->Item(0);
  ASSERT_TRUE(test::ChooseInCombo(allergy->edAllergyType, "Drug allergy"));
  allergy->edAllergyTo->SetValue(MakeRef<TDefaultCE>("7980", "Penicillin", "SNOMED-CT"));
  const auto written = Segments(Built(*back), "AL1");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(Field(written[0], 3), "7980^Penicillin^SNOMED-CT");
}

// A row the user is in goes with a click on the list's Delete.
TEST_F(EHREditor, DeleteTakesTheAllergyTheUserIsIn) {
  auto form = Shown("REF");
  ASSERT_TRUE(ClickTab(form->pcEHR, "Medications"));
  ASSERT_TRUE(test::Click(form->Allergies->RzToolButton1));
  ASSERT_EQ(form->Allergies->GetItemCount(), 1);
  ASSERT_TRUE(test::ChooseInCombo(form->Allergies->Item(0)->edAllergyType, "Drug allergy"));
  ASSERT_TRUE(test::Click(form->Allergies->RzToolButton2));
  EXPECT_EQ(form->Allergies->GetItemCount(), 0);
}

// A referral opened again keeps every allergy as it came, whatever its
// type: loading a food allergy's type must not clear its substance as a
// user's switch to "FA" does.
TEST_F(EHREditor, AReloadedReferralKeepsEveryAllergysSubstance) {
  struct {
    const char* type;
    const char* shown;
    const char* substance;
  } cases[] = {{"DA", "Drug allergy", "7980^Penicillin^SNOMED-CT"},
               {"FA", "Food allergy", "256349002^Peanut^SNOMED-CT"},
               {"", "", "7980^Penicillin^SNOMED-CT"}};
  for (const auto& c : cases) {
    auto form = Shown("REF");
    ASSERT_TRUE(ClickTab(form->pcEHR, "Medications"));
    ASSERT_TRUE(test::Click(form->Allergies->RzToolButton1));
    TfrAllergies* allergy = form->Allergies->Item(0);
    ASSERT_TRUE(test::ChooseInCombo(allergy->edAllergyType, c.shown)) << c.type;
    const auto parts = Split(c.substance, '^');
    allergy->edAllergyTo->SetValue(MakeRef<TDefaultCE>(parts[0], parts[1], parts[2]));
    const auto first = Segments(Built(*form), "AL1");
    ASSERT_EQ(first.size(), 1u) << c.type;
    EXPECT_EQ(Field(first[0], 2), c.type);
    EXPECT_EQ(Field(first[0], 3), c.substance) << c.type;

    auto back = Reloaded(Built(*form));
    ASSERT_EQ(back->Allergies->GetItemCount(), 1) << c.type;
    TfrAllergies* loaded = back->Allergies->Item(0);
    EXPECT_EQ(loaded->edAllergyType->GetSelectedCode(), c.type);
    const auto again = Segments(Built(*back), "AL1");
    ASSERT_EQ(again.size(), 1u) << c.type << ": the allergy was dropped";
    EXPECT_EQ(Field(again[0], 2), c.type);
    EXPECT_EQ(Field(again[0], 3), c.substance) << c.type;
  }
}

TEST_F(EHREditor, AResultCarriesOnlyTheHistory) {
  auto form = Shown("ORU");
  form->edProviders->LoadPRD(Provider());
  ASSERT_TRUE(ClickTab(form->pcEHR, "Medications"));
  ASSERT_TRUE(ClickBox(form->cbNillKnownAllergies));
  const std::string text = Built(*form);
  EXPECT_EQ(Field(Segments(text, "MSH").at(0), 8), "ORU^R01");
  for (const char* name : {"RF1", "PRD", "AL1"}) EXPECT_TRUE(Segments(text, name).empty()) << name;
  EXPECT_EQ(Field(Segments(text, "OBR").at(0), 25), "F");
  EXPECT_EQ(SubIDs(text).size(), 6u);

  // Loaded as a result: no medications or providers to edit, still "F".
  TfrmEHREdit back;
  back.Kind = "ORU";
  back.ExistingMessageText = text;
  back.Prepare();
  EXPECT_FALSE(back.pcEHR->isTabVisible(back.pcEHR->indexOf(back.tsMedications)));
  EXPECT_FALSE(back.pcEHR->isTabVisible(back.pcEHR->indexOf(back.tsProviders)));
  EXPECT_TRUE(back.pcEHR->isTabVisible(back.pcEHR->indexOf(back.tsPatientData)));
  EXPECT_EQ(back.pcEHR->currentWidget(), back.tsMedicalHistory);
  EXPECT_EQ(Field(Segments(Built(back), "OBR").at(0), 25), "F");
}

TEST_F(EHREditor, BuildLoadBuildKeepsTheObservations) {
  auto form = Form("REF");
  TfrPastHistory* problem = form->frPMH->AddHistoryItem()->Frame();
  problem->edProblem->SetValue(Code("195967001", "Asthma"));
  problem->edDate->setText("1995");
  problem->edNotes->SetHL7Text("mild");
  // A code without a text is an empty row and goes before writing.
  form->frPMH->AddHistoryItem()->Frame()->edProblem->SetValue(Code("1234", ""));
  form->frPSH->AddHistoryItem()->Frame()->edProblem->SetValue(Code("80146002", "Appendicectomy"));
  TfrFamilyHistory* family = form->frFamilyHistory->AddHistoryItem()->Frame();
  family->edCondition->SetValue(Code("22298006", "Myocardial infarction"));
  family->edRelative->SetValue(Code("72705000", "Mother"));
  family->SetNotPresent(true);
  family->edNotes->SetHL7Text("at 60");
  form->frFamilyHistory->AddHistoryItem()->Frame()->edCondition->SetValue(Code("73211009", "Diabetes"));
  form->edSocialHistory->SetHL7Text("lives alone");
  // The patient data as a user enters it.
  ASSERT_TRUE(test::ShowWindow(form.get()));
  ASSERT_TRUE(ClickTab(form->pcEHR, "Patient Data"));
  ASSERT_TRUE(ClickBox(form->cbEverSmoked));
  ASSERT_TRUE(Retype(form->edCigsCurrent, "0"));
  ASSERT_TRUE(Retype(form->edCigsTimeCeased, "5"));
  ASSERT_TRUE(test::ChooseInCombo(form->cbCigsTimeCeasedUnits, "months"));
  ASSERT_TRUE(Retype(form->edCigsLifetime, "20"));
  ASSERT_TRUE(ClickBox(form->cbAlcohol));
  ASSERT_TRUE(Retype(form->edAlcIntake, "3"));
  ASSERT_TRUE(test::ChooseInCombo(form->cbAlcIntakeUnits, "std drinks/day"));
  ASSERT_TRUE(Retype(form->edAlcYears, "10"));
  ASSERT_TRUE(Retype(form->edAlcAverageIntake, "4"));
  ASSERT_TRUE(Retype(form->edHeight, "172.5"));
  ASSERT_TRUE(Retype(form->edWeight, "70"));
  const std::string text = Built(*form);
  EXPECT_EQ(form->frPMH->GetItemCount(), 1);
  EXPECT_EQ(SubIDs(text),
            (std::vector<std::string>{"1",           "1.1",         "1.1.1.1.1.4.1.1", "1.1.1.1.1.4.2",  "1.2",
                                      "1.2.1.1.1.4.1.1", "1.3",     "1.3.1.1.1.1",     "1.3.1.1.1.3",    "1.3.1.1.1.4.1.1",
                                      "1.3.1.1.1.4.2",   "1.3.1.1.2.4.1.1", "1.4",     "1.4.1.1",        "1.5",
                                      "1.5.1.1",     "1.5.1.2.1",   "1.5.1.2.2",       "1.5.1.2.3",      "1.6",
                                      "1.6.1.1",     "1.6.1.2.1",   "1.6.1.2.3",       "1.6.1.2.4",      "1.7",
                                      "1.7.1",       "1.7.2"}));
  std::map<std::string, std::string> rows = OBXRows(text);
  EXPECT_EQ(rows["1.1.1.1.1.4.1.1"], "CE|246090004^^SNOMED-CT|195967001^Asthma^SNOMED-CT||1995");
  EXPECT_EQ(rows["1.1.1.1.1.4.2"], "FT|^Notes^^at0006^^99A-7B3963A353FFB01C|mild||");
  EXPECT_EQ(rows["1.2.1.1.1.4.1.1"], "CE|363589002^^SNOMED-CT|80146002^Appendicectomy^SNOMED-CT||");
  EXPECT_EQ(rows["1.3.1.1.1.1"], "CE|408732007^Subject Relationship Context^SNOMED-CT|72705000^Mother^SNOMED-CT||");
  EXPECT_EQ(rows["1.3.1.1.1.3"],
            "CE|408729009^Finding Context^SNOMED-CT|410594000^Definitely not present^SNOMED-CT^at0016^^"
            "99A-7B3963A353FFB01C||");
  EXPECT_EQ(rows["1.4.1.1"], "FT|^Notes^^at0006^^99A-7B3963A353FFB01C|lives alone||");
  EXPECT_EQ(rows["1.5.1.2.1"], "NM|^Current tobacco intake^^at0048^^99A-7B3963A353FFB01C|0|cigs/day^^L|");
  EXPECT_EQ(rows["1.5.1.2.2"], "NM|^Time Ceased^^at0049^^99A-7B3963A353FFB01C|5|months^^L|");
  EXPECT_EQ(rows["1.5.1.2.3"], "NM|266918002^Lifetime Intake^SNOMED-CT^at0052^^99A-7B3963A353FFB01C|20|Pack Years^^L|");
  EXPECT_EQ(rows["1.6.1.2.1"], "NM|160573003^Current drinking^SNOMED-CT^at0056^^99A-7B3963A353FFB01C|3|std drinks/day^^L|");
  EXPECT_EQ(rows["1.6.1.2.3"], "NM|^Years Alcohol consumed^^at0058^^99A-7B3963A353FFB01C|10|years^^ISO+|");
  EXPECT_EQ(rows["1.6.1.2.4"], "NM|^Maximum Standard Drinks^^at0059^^99A-7B3963A353FFB01C|4|gm/day^^L|");
  EXPECT_EQ(rows["1.7.2"], "NM|27113001^Weight^SNOMED-CT^at0062^^99A-7B3963A353FFB01C|70|kg^^ISO+|");

  // Loaded again and written unchanged: the same observations.
  auto back = Reloaded(text);
  EXPECT_EQ(back->frPMH->GetItemCount(), 1);
  EXPECT_EQ(back->frFamilyHistory->GetItemCount(), 2);
  EXPECT_TRUE(back->frFamilyHistory->Item(0)->cbNotPresent->isChecked());
  EXPECT_FALSE(back->frFamilyHistory->Item(1)->cbNotPresent->isChecked());
  EXPECT_EQ(back->frPMH->Item(0)->edDate->GetHL7Value(), "1995");
  EXPECT_EQ(back->cbCigsTimeCeasedUnits->currentText(), "months");
  EXPECT_EQ(OBXRows(Built(*back)), rows);
}

TEST_F(EHREditor, TheFamilyItemsFindingContext) {
  TfrFamilyHistory item;
  item.resize(640, item.height());
  ASSERT_TRUE(test::ShowWindow(&item));
  Ref<IHL7CE> context;
  EXPECT_FALSE(item.GetNotPresentContext(context));
  EXPECT_EQ(context->GetIdentifier() + "^" + context->GetText() + "^" + context->GetAlternateIdentifier() + "^" +
                context->GetNameOfAlternateCodingSystem(),
            "410515003^Known Present^at0013^99A-7B3963A353FFB01C");
  ASSERT_TRUE(ClickBox(item.cbNotPresent));
  ASSERT_TRUE(item.cbNotPresent->isChecked());
  EXPECT_EQ(item.edCondition->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
  EXPECT_TRUE(item.GetNotPresentContext(context));
  EXPECT_EQ(context->GetIdentifier(), "410594000");
  ASSERT_TRUE(ClickBox(item.cbNotPresent));
  EXPECT_NE(item.edCondition->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
  // Without a relative nothing is written for it.
  Ref<IHL7CE> relative;
  EXPECT_FALSE(item.GetRelative(relative));
}

TEST_F(EHREditor, TheAllergyTypeChoosesTheSubstancesHierarchy) {
  TfrAllergyList list;
  list.resize(700, 200);
  ASSERT_TRUE(test::ShowWindow(&list));
  ASSERT_TRUE(test::Click(list.RzToolButton1));
  TfrAllergies* item = list.Item(0);
  Ref<IAL1> al1;
  // No type chosen: no AL1, whatever the substance.
  item->edAllergyTo->SetValue(MakeRef<TDefaultCE>("7980", "Penicillin", "SNOMED-CT"));
  EXPECT_FALSE(list.GetItemAL1(0, al1));

  ASSERT_TRUE(test::ChooseInCombo(item->edAllergyType, "Drug allergy"));
  EXPECT_EQ(item->edAllergyTo->TopLevelConcept(), tlPharmProduct);
  EXPECT_EQ(item->edAllergyTo->GetValue()->GetIdentifier(), "7980");
  // DA to FA clears the substance.
  ASSERT_TRUE(test::ChooseInCombo(item->edAllergyType, "Food allergy"));
  EXPECT_EQ(item->edAllergyTo->TopLevelConcept(), tlSubstance);
  EXPECT_EQ(item->edAllergyTo->GetValue()->GetIdentifier(), "");
  EXPECT_FALSE(list.GetItemAL1(0, al1)) << "no coded substance";
  // FA to DA clears only a coded substance.
  item->edAllergyTo->SetValue(MakeRef<TDefaultCE>("", "peanuts", ""));
  ASSERT_TRUE(test::ChooseInCombo(item->edAllergyType, "Drug allergy"));
  EXPECT_EQ(item->edAllergyTo->TopLevelConcept(), tlPharmProduct);
  EXPECT_EQ(item->edAllergyTo->GetValue()->GetText(), "peanuts");
  ASSERT_TRUE(test::ChooseInCombo(item->edAllergyType, "Food allergy"));
  item->edAllergyTo->SetValue(MakeRef<TDefaultCE>("256349002", "Peanut", "SNOMED-CT"));
  ASSERT_TRUE(test::ChooseInCombo(item->edAllergyType, "Drug allergy"));
  EXPECT_EQ(item->edAllergyTo->GetValue()->GetIdentifier(), "");
  // The blank type: no hierarchy, and still an AL1 for a coded substance.
  ASSERT_TRUE(test::ChooseInCombo(item->edAllergyType, ""));
  EXPECT_EQ(item->edAllergyTo->TopLevelConcept(), tlNull);
  item->edAllergyTo->SetValue(MakeRef<TDefaultCE>("7980", "Penicillin", "SNOMED-CT"));
  item->edSeverity->SetSelectedCode("SV");
  ASSERT_TRUE(test::Click(list.imgExpandAll));
  ASSERT_TRUE(test::Click(item->edReaction));
  ASSERT_TRUE(test::TypeText("rash"));
  item->edIdentificationDate->SetHL7Value("20200115");
  ASSERT_TRUE(list.GetItemAL1(0, al1));
  EXPECT_EQ(THL7ComboBase::SegmentToText("AL1", al1), "AL1|||7980^Penicillin^SNOMED-CT|SV|rash|20200115");
  al1->SetAllergy_Type("DA");
  al1->GetAllergy_Code_Mnemonic_Description()->SetIdentifier("7980");

  TebAllergiesPanel* loaded = list.AddAllergy(al1);
  EXPECT_EQ(loaded->Frame()->edAllergyType->GetSelectedCode(), "DA");
  EXPECT_EQ(loaded->Frame()->edSeverity->GetSelectedCode(), "SV");
  EXPECT_EQ(loaded->Frame()->edReaction->text(), "rash");
  EXPECT_EQ(loaded->Frame()->edIdentificationDate->GetHL7Value(), "20200115");
  EXPECT_EQ(loaded->Frame()->edAllergyTo->GetValue()->GetText(), "Penicillin");
}

TEST_F(EHREditor, ItemsExpandAndCollapse) {
  QWidget window;
  auto* past = new TfrPastHistoryList(&window);
  auto* allergies = new TfrAllergyList(&window);
  past->setGeometry(0, 0, 600, 200);
  allergies->setGeometry(0, 200, 600, 200);
  window.resize(600, 400);
  ASSERT_TRUE(test::ShowWindow(&window));
  ASSERT_TRUE(test::Click(past->RzToolButton1));
  ASSERT_TRUE(test::Click(allergies->RzToolButton1));
  TfrHistoryItem* items[] = {past->Item(0), allergies->Item(0)};
  const int expanded[] = {115, 86};
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(items[i]->Expanded());
    EXPECT_EQ(items[i]->height(), TfrHistoryItem::CollapsedHeight);
  }
  EXPECT_TRUE(past->Item(0)->edNotes->isHidden());
  EXPECT_TRUE(allergies->Item(0)->edReaction->isHidden());
  ASSERT_TRUE(test::Click(past->imgExpandAll));
  ASSERT_TRUE(test::Click(allergies->imgExpandAll));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(items[i]->height(), expanded[i]);
    EXPECT_EQ(items[i]->parentWidget()->height(), expanded[i]) << "the row follows its frame";
    EXPECT_TRUE(items[i]->imgCollapsed->isHidden());
  }
  EXPECT_FALSE(past->Item(0)->edNotes->isHidden());
  EXPECT_FALSE(allergies->Item(0)->edSeverity->isHidden());
  // The past-history date takes a year alone.
  ASSERT_TRUE(test::Click(past->Item(0)->edDate));
  ASSERT_TRUE(test::TypeText("1995"));
  EXPECT_EQ(past->Item(0)->edDate->GetHL7Value(), "1995");
}

TEST_F(EHREditor, SmokingAndAlcoholControlsFollowTheirAnswers) {
  auto form = Shown("REF");
  ASSERT_TRUE(ClickTab(form->pcEHR, "Patient Data"));
  EXPECT_TRUE(form->edCigsCurrent->isHidden());
  EXPECT_TRUE(form->edCigsTimeCeased->isHidden());
  ASSERT_TRUE(ClickBox(form->cbEverSmoked));
  EXPECT_FALSE(form->edCigsCurrent->isHidden());
  EXPECT_FALSE(form->edCigsTimeCeased->isHidden()) << "current intake 0";
  EXPECT_FALSE(form->lblCigsLifetime->isHidden());
  ASSERT_TRUE(Retype(form->edCigsCurrent, "5"));
  EXPECT_TRUE(form->edCigsTimeCeased->isHidden());
  EXPECT_TRUE(form->lblCigsTimeCeased->isHidden());
  ASSERT_TRUE(ClickBox(form->cbAlcohol));
  EXPECT_FALSE(form->edAlcYears->isHidden());
  EXPECT_FALSE(form->edAlcCeased->isHidden());
  ASSERT_TRUE(Retype(form->edAlcIntake, "2"));
  EXPECT_TRUE(form->edAlcCeased->isHidden());
  ASSERT_TRUE(ClickBox(form->cbAlcohol));
  EXPECT_TRUE(form->edAlcAverageIntake->isHidden());
}

TEST_F(EHREditor, AlcoholYearsInMonthsAreNotLoaded) {
  const std::string S = "99A-7B3963A353FFB01C";
  const std::string text =
      "MSH|^~\\&|A|B|||20240101||ORU^R01|1|P|2.3.1\r"
      "PID|1||123||SMITH^JOHN\r"
      "OBR|1|||4908009^Patient History^SNOMED-CT\r"
      "OBX|1|RP|ENTRY^^EN 13606|1|CEN-PatientHistory.v1^Patient History&" + S + "&L^TX^Octet-stream||||||F\r"
      "OBX|2|CE|^Ever drank alcohol^^at0054^^" + S + "|1.6.1.1|31874001^True^SNOMED-CT||||||F\r"
      "OBX|3|NM|^Years^^at0058^^" + S + "|1.6.1.2.3|12|months^^ISO+||||||F\r"
      "OBX|4|NM|^Max^^at0059^^" + S + "|1.6.1.2.4|6.7|std/day^^L||||||F\r"
      "OBX|5|NM|^Height^^at0061^^" + S + "|1.7.1|172.5|inches^^ISO+||||||F\r";
  TfrmEHREdit form;
  form.Kind = "ORU";
  form.ExistingMessageText = text;
  form.Prepare();
  EXPECT_TRUE(form.cbAlcohol->isChecked());
  EXPECT_EQ(form.edAlcYears->Value(), 0);
  EXPECT_EQ(form.edAlcAverageIntake->text(), "6");
  EXPECT_EQ(form.cbAlcAverageIntakeUnits->currentText(), "std/day") << "a unit the list lacks is added";
  EXPECT_EQ(form.edHeight->text(), "172.5");
  EXPECT_EQ(form.cbHeightUnits->currentText(), "inches");
  EXPECT_FALSE(form.cbEverSmoked->isChecked());
  ASSERT_TRUE(form.PID);
  EXPECT_EQ(form.PID->GetPatient_Name(0)->GetFamilyName(), "SMITH");
}

TEST_F(EHREditor, PositionsTheMessageSkipsMakeNoRows) {
  const std::string S = "99A-7B3963A353FFB01C";
  const std::string text =
      "MSH|^~\\&|A|B|||20240101||ORU^R01|1|P|2.3.1\r"
      "OBR|1|||4908009^Patient History^SNOMED-CT\r"
      "OBX|1|RP|ENTRY^^EN 13606|1|CEN-PatientHistory.v1^Patient History&" + S + "&L^TX^Octet-stream\r"
      "OBX|2|CE|246090004^^SNOMED-CT|1.1.1.1.9999.4.1.1|195967001^Asthma^SNOMED-CT\r"
      "OBX|3|CE|246090004^^SNOMED-CT|1.3.1.1.500.4.1.1|22298006^Myocardial infarction^SNOMED-CT\r";
  TfrmEHREdit form;
  form.Kind = "ORU";
  form.ExistingMessageText = text;
  form.Prepare();
  ASSERT_EQ(form.frPMH->GetItemCount(), 1);
  EXPECT_EQ(form.frPMH->Item(0)->edProblem->GetValue()->GetText(), "Asthma");
  EXPECT_EQ(form.frFamilyHistory->GetItemCount(), 1);
  // Written again, the items take the first positions.
  EXPECT_EQ(OBXRows(Built(form))["1.1.1.1.1.4.1.1"], "CE|246090004^^SNOMED-CT|195967001^Asthma^SNOMED-CT||");
}

TEST_F(EHREditor, InsertAddsToTheListLastFocused) {
  auto form = Shown("REF");
  ASSERT_TRUE(test::Click(form->edSocialHistory->viewport()));
  ASSERT_TRUE(test::PressKey(Qt::Key_Insert));
  EXPECT_EQ(form->frPMH->GetItemCount(), 0) << "no list yet";
  ASSERT_TRUE(ClickTab(form->pcEHR, "Medical History"));
  // Clicking the surgical list's grid reports its Tag through the status manager.
  ASSERT_TRUE(test::Click(form->frPSH->ebControlGrid1->viewport()));
  for (int i = 0; i < 40 && form->LastList == 0; ++i) QTest::qWait(25);
  EXPECT_EQ(form->LastList, 2);
  ASSERT_TRUE(test::PressKey(Qt::Key_Insert));
  EXPECT_EQ(form->frPSH->GetItemCount(), 1);
  EXPECT_EQ(form->frPSH->Item(0)->edProblem->TopLevelConcept(), tlProcedure);
  // Entering a past-medical item reports its list's Tag; "Date:" shows meanwhile.
  ASSERT_TRUE(test::Click(form->frPMH->RzToolButton1));
  TfrPastHistory* item = form->frPMH->Item(0);
  ASSERT_NE(item->edProblem->Inner(), nullptr);
  ASSERT_TRUE(test::Click(item->edProblem->Inner()));
  for (int i = 0; i < 40 && form->LastList != 1; ++i) QTest::qWait(25);
  EXPECT_EQ(form->LastList, 1);
  EXPECT_FALSE(item->lblDate->isHidden());
  ASSERT_TRUE(test::PressKey(Qt::Key_Insert));
  EXPECT_EQ(form->frPMH->GetItemCount(), 2);
  ASSERT_TRUE(test::Click(form->frPSH->Item(0)->edProblem->Inner()));
  EXPECT_TRUE(item->lblDate->isHidden());
  // Right after a change of page Insert adds nothing.
  ASSERT_TRUE(ClickTab(form->pcEHR, "Providers"));
  EXPECT_EQ(form->LastList, 0);
  ASSERT_TRUE(test::PressKey(Qt::Key_Insert));
  EXPECT_EQ(form->frPSH->GetItemCount(), 1);
  EXPECT_EQ(form->edProviders->GetCount(), 1);
}

TEST_F(EHREditor, AHistoryWhoseDrugsAreNotFromTheDrugDatabaseOpensWithoutAskingIt) {
  // The drug database answers every query with no rows, which a look-up of
  // a PBS or local code would raise on.
  TDirectoryPeer drugs;
  const std::string referral =
      "MSH|^~\\&|A|B|||20261228||REF^I12|1|P|2.3.1\rRF1|A\rPRD|RP|SMITH^JOHN\rPID|1||123||SMITH^JOHN\r"
      "ORC|RE||||||^^^20270101\rRXO|X1^Aspirin^PBS\rORC|RE||||||^^^20270202\rRXO|L7^Own mixture\r";
  std::unique_ptr<TfrmEHREdit> form;
  ASSERT_NO_THROW(form = Reloaded(referral));
  ASSERT_EQ(form->edMedicationCurrent->GetCount(), 2);
  const struct {
    const char* text;
    const char* start;
  } expected[] = {{"Aspirin", "20270101"}, {"Own mixture", "20270202"}};
  for (int i = 0; i < 2; ++i) {
    TfrMedication* entry = form->edMedicationCurrent->Panel(i)->Frame();
    EXPECT_EQ(entry->edMedication->GetValue()->GetText(), expected[i].text);
    EXPECT_EQ(entry->edStartdate->GetHL7Value(), expected[i].start);
    EXPECT_EQ(entry->edForm->count(), 0) << "no forms without a drug-database product";
  }
  EXPECT_EQ(drugs.Sends(), 0);
}

TEST_F(EHREditor, TheEntryPointsShowTheFormModally) {
  // A click on a button of the form the entry point shows.
  auto clickOn = [](QPushButton* TfrmEHREdit::*button) {
    test::RunWhenModal([button](QWidget* shown) {
      auto* form = qobject_cast<TfrmEHREdit*>(shown);
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(test::Click(form->*button));
    });
  };
  // Cancelled: nothing comes back.
  clickOn(&TfrmEHREdit::btnCancel);
  std::string text = "unchanged";
  EXPECT_FALSE(EditEHR(text, nullptr, "ORU"));
  EXPECT_EQ(text, "unchanged");
  // OK on a result: its text.
  clickOn(&TfrmEHREdit::btnOK);
  ASSERT_TRUE(EditEHR(text, nullptr, "ORU"));
  EXPECT_EQ(Field(Segments(text, "MSH").at(0), 8), "ORU^R01");
  // The result opened again as a result.
  clickOn(&TfrmEHREdit::btnOK);
  std::string again;
  ASSERT_TRUE(EditEHRFromText(text, again, "ORU"));
  EXPECT_EQ(SubIDs(again), SubIDs(text));
  // A text that is no message: the reader's error reaches the caller.
  EXPECT_ANY_THROW(EditEHRFromText("garbage", again, "ORU"));
}

// What the message cannot carry is refused on OK with the line named:
// text typed into a concept field without choosing a concept, a provider
// typed by name that the program does not know.
TEST_F(EHREditor, LinesTheMessageCannotCarryAreRefusedByName) {
  struct TCase {
    const char* what;
    std::function<void(TfrmEHREdit&)> type;
    std::string message;
  };
  auto typeInto = [](QWidget* field, const char* text) {
    QLineEdit* edit = Typing(field);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(test::Click(edit));
    ASSERT_TRUE(test::TypeText(text));
  };
  // A row added by the list's Add button.
  auto add = [](TebItemListFrame* list) { EXPECT_TRUE(test::Click(list->RzToolButton1)); };
  const TCase cases[] = {
      {"family history",
       [&](TfrmEHREdit& f) {
         add(f.frFamilyHistory);
         typeInto(f.frFamilyHistory->Item(0)->edCondition, "asthma");
       },
       "Family History, line 1: \"asthma\" is not a coded term. Choose a term from the list or clear the line."},
      {"past medical history",
       [&](TfrmEHREdit& f) {
         ASSERT_TRUE(ClickTab(f.pcEHR, "Medical History"));
         add(f.frPMH);
         f.frPMH->Item(0)->edProblem->SetValue(Code("195967001", "Asthma"));
         add(f.frPMH);
         typeInto(f.frPMH->Item(1)->edProblem, "broken toe");
       },
       "Past Medical History, line 2: \"broken toe\" is not a coded term. Choose a term from the list or clear "
       "the line."},
      // A provider named without an identifier, as the add-a-doctor
      // dialog gives one typed by hand.
      {"provider",
       [&](TfrmEHREdit& f) {
         ASSERT_TRUE(ClickTab(f.pcEHR, "Providers"));
         add(f.edProviders);
         ASSERT_EQ(f.edProviders->GetCount(), 2);
         auto named = MakeRef<TDefaultXCN>();
         named->SetFamilyName("Smith");
         named->SetGivenName("Ann");
         f.edProviders->Item(1)->edXCN->SetXCN(named);
         ASSERT_EQ(f.edProviders->Item(1)->edXCN->Text(), "Ann Smith");
       },
       "Providers, line 2: \"Ann Smith\" is not a provider the program knows. Choose one with the look-up button "
       "or clear the line."},
  };
  for (const TCase& c : cases) {
    messages.clear();
    auto form = Shown("REF");
    c.type(*form);
    ASSERT_TRUE(test::Click(form->btnOK)) << c.what;
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_TRUE(form->BuiltText.empty()) << c.what;
  }
}

// Esc and the close box on a form with typed work ask; Cancel stays, No
// drops the work, Yes stores it as OK does. An untouched form just closes.
TEST_F(EHREditor, TypedWorkIsNotDroppedWithoutAQuestion) {
  struct TCase {
    bool typed;
    QMessageBox::StandardButton answer;
    bool asked, open;
    int result;
  };
  const TCase cases[] = {
      {false, QMessageBox::NoButton, false, false, QDialog::Rejected},
      {true, QMessageBox::Cancel, true, true, QDialog::Rejected},
      {true, QMessageBox::No, true, false, QDialog::Rejected},
      {true, QMessageBox::Yes, true, false, QDialog::Accepted},
  };
  for (bool closeBox : {false, true})
    for (const TCase& c : cases) {
      auto form = Shown("ORU");
      if (c.typed) {
        ASSERT_TRUE(test::Click(form->edSocialHistory->viewport()));
        ASSERT_TRUE(test::TypeText("Lives alone"));
      }
      const bool asked = test::DismissAnswering(*form, closeBox, c.answer);
      const std::string what = std::string(closeBox ? "close box" : "Esc") + " typed " + std::to_string(c.typed) +
                               " answer " + std::to_string(c.answer);
      EXPECT_EQ(asked, c.asked) << what;
      EXPECT_EQ(form->isVisible(), c.open) << what;
      if (!c.open) {
        EXPECT_EQ(form->result(), c.result) << what;
      }
      EXPECT_EQ(!form->BuiltText.empty(), c.result == QDialog::Accepted) << what;
    }
}

// Text typed into a list's field without choosing from its list (no
// terminology or drug database gives one here) stays in the field when the
// focus leaves it, and OK refuses it naming the list and line: it was
// cleared at once and the referral went out without it, or, for allergies
// and medications, dropped without a word.
TEST_F(EHREditor, TypedTextStaysAndOKRefusesItByName) {
  TDirectoryPeer drugs;  // the product search, should the pause run out
  struct TCase {
    const char* page;
    std::function<TebItemListFrame*(TfrmEHREdit&)> list;
    std::function<QWidget*(TfrmEHREdit&)> field;
    const char* typed;
    std::string message;
  };
  const std::string uncoded = "is not a coded term. Choose a term from the list or clear the line.";
  const TCase cases[] = {
      {"Family History", [](TfrmEHREdit& f) { return f.frFamilyHistory; },
       [](TfrmEHREdit& f) { return f.frFamilyHistory->Item(0)->edCondition; }, "Bowel cancer",
       "Family History, line 1: \"Bowel cancer\" " + uncoded},
      {"Medical History", [](TfrmEHREdit& f) { return f.frPMH; },
       [](TfrmEHREdit& f) { return f.frPMH->Item(0)->edProblem; }, "Broken toe",
       "Past Medical History, line 1: \"Broken toe\" " + uncoded},
      {"Medical History", [](TfrmEHREdit& f) { return f.frPSH; },
       [](TfrmEHREdit& f) { return f.frPSH->Item(0)->edProblem; }, "Tonsils out",
       "Past Surgical History, line 1: \"Tonsils out\" " + uncoded},
      {"Medications", [](TfrmEHREdit& f) { return f.Allergies; },
       [](TfrmEHREdit& f) { return f.Allergies->Item(0)->edAllergyTo; }, "Peanuts",
       "Allergies, line 1: \"Peanuts\" " + uncoded},
      {"Medications", [](TfrmEHREdit& f) { return f.edMedicationCurrent; },
       [](TfrmEHREdit& f) { return f.edMedicationCurrent->Panel(0)->Frame()->edMedication; }, "Panadol",
       "Medication, line 1: \"Panadol\" is not a product from the list. Choose one from the list or clear the line."},
  };
  for (const TCase& c : cases) {
    messages.clear();
    auto form = Shown("REF");
    ASSERT_TRUE(ClickTab(form->pcEHR, c.page)) << c.typed;
    TebItemListFrame* list = c.list(*form);
    ASSERT_TRUE(test::Click(list->RzToolButton1)) << c.typed;
    ASSERT_EQ(list->GetCount(), 1) << c.typed;
    QLineEdit* edit = Typing(c.field(*form));
    ASSERT_NE(edit, nullptr) << c.typed;
    ASSERT_TRUE(test::Click(edit)) << c.typed;
    ASSERT_TRUE(test::TypeText(c.typed)) << c.typed;
    ASSERT_TRUE(test::Tab()) << c.typed;
    EXPECT_EQ(edit->text().toStdString(), c.typed) << "kept when the focus left it";
    ASSERT_TRUE(test::Click(form->btnOK)) << c.typed;
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.typed;
    EXPECT_TRUE(form->BuiltText.empty()) << c.typed;
    EXPECT_TRUE(form->isVisible()) << c.typed;
    EXPECT_EQ(edit->text().toStdString(), c.typed) << "still there to correct";
  }
}

// A relative typed by hand beside a coded condition is written as text.
TEST_F(EHREditor, ARelativeTypedByHandIsWrittenAsText) {
  auto form = Shown("REF");
  ASSERT_TRUE(test::Click(form->frFamilyHistory->RzToolButton1));
  TfrFamilyHistory* item = form->frFamilyHistory->Item(0);
  // No terminology is installed to choose from: the concept is the fixture's.
  item->edCondition->SetValue(Code("363406005", "Bowel cancer"));
  ASSERT_TRUE(test::Click(item->edRelative));
  ASSERT_TRUE(test::TypeText("Father"));
  ASSERT_TRUE(test::Tab());
  EXPECT_EQ(item->edRelative->text(), "Father");
  ASSERT_TRUE(test::Click(form->btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{});
  std::map<std::string, std::string> rows = OBXRows(form->BuiltText);
  EXPECT_EQ(rows["1.3.1.1.1.1"], "CE|408732007^Subject Relationship Context^SNOMED-CT|^Father||");
  EXPECT_EQ(rows["1.3.1.1.1.4.1.1"], "CE|246090004^^SNOMED-CT|363406005^Bowel cancer^SNOMED-CT||");
}

// An allergy whose substance is coded but has no type would write no AL1.
TEST_F(EHREditor, AnAllergyWithoutATypeIsRefusedByName) {
  auto form = Shown("REF");
  ASSERT_TRUE(ClickTab(form->pcEHR, "Medications"));
  ASSERT_TRUE(test::Click(form->Allergies->RzToolButton1));
  TfrAllergies* allergy = form->Allergies->Item(0);
  allergy->edAllergyTo->SetValue(MakeRef<TDefaultCE>("7980", "Penicillin", "SNOMED-CT"));
  ASSERT_TRUE(test::Click(form->btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{"Allergies, line 1: \"Penicillin\" has no allergy type. Choose a "
                                               "type or clear the line."});
  messages.clear();
  ASSERT_TRUE(test::ChooseInCombo(allergy->edAllergyType, "Drug allergy"));
  ASSERT_TRUE(test::Click(form->btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{});
  const auto al1 = Segments(form->BuiltText, "AL1");
  ASSERT_EQ(al1.size(), 1u);
  EXPECT_EQ(Field(al1[0], 2), "DA");
  EXPECT_EQ(Field(al1[0], 3), "7980^Penicillin^SNOMED-CT");
}

// A provider row left empty is no provider: alone it is refused as none,
// beside a provider it writes nothing; a row with a role but no provider
// is refused by line.
TEST_F(EHREditor, AnEmptyProviderRowIsNoProvider) {
  TfrmEHREdit form;
  form.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
  form.Prepare();
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(ClickTab(form.pcEHR, "Providers"));
  ASSERT_TRUE(test::Click(form.edProviders->RzToolButton1));
  ASSERT_EQ(form.edProviders->GetCount(), 1);
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{"You must add at least one Provider"});
  EXPECT_TRUE(form.BuiltText.empty());

  messages.clear();
  QListWidget* roles = form.edProviders->Item(0)->edRoles;
  ASSERT_TRUE(test::Click(roles->viewport(), roles->visualItemRect(roles->item(0)).center()));
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));
  ASSERT_EQ(roles->item(0)->checkState(), Qt::Checked);
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{"Providers, line 1 has roles or dates but no provider. Choose one "
                                               "with the \"...\" button or delete the line."});
  ASSERT_TRUE(test::Click(roles->viewport(), roles->visualItemRect(roles->item(0)).center()));
  ASSERT_TRUE(test::PressKey(Qt::Key_Space));

  messages.clear();
  form.edProviders->LoadPRD(Provider());
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{});
  const auto prd = Segments(form.BuiltText, "PRD");
  ASSERT_EQ(prd.size(), 1u) << form.BuiltText;
  EXPECT_NE(Field(prd[0], 2).find("WHO"), std::string::npos) << Field(prd[0], 2);
}

// Expanding a row by its image puts the cursor in its notes; what is typed
// there is written without a trailing break; a row that is not selected
// still shows its notes box.
TEST_F(EHREditor, NotesAreTypedWhereExpandingPutsTheCursor) {
  auto form = Shown("REF");
  ASSERT_TRUE(ClickTab(form->pcEHR, "Medical History"));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(test::Click(form->frPMH->RzToolButton1));
  TfrPastHistory* first = form->frPMH->Item(0);
  TfrPastHistory* second = form->frPMH->Item(1);
  first->edProblem->SetValue(Code("195967001", "Asthma"));
  second->edProblem->SetValue(Code("38341003", "Hypertension"));
  ASSERT_TRUE(test::Click(first->imgCollapsed));
  EXPECT_TRUE(first->Expanded());
  EXPECT_TRUE(test::HasFocus(first->edNotes)) << test::DescribeFully(QApplication::focusWidget());
  ASSERT_TRUE(test::TypeText("mild\nsince childhood"));
  ASSERT_TRUE(test::CheckWindow(form.get()));

  ASSERT_TRUE(test::Click(form->frPMH->imgExpandAll));
  ASSERT_TRUE(test::Click(Typing(second->edProblem)));
  test::Settle();
  ASSERT_TRUE(test::Click(second->edNotes));
  // The first row, not selected, is painted in the grid's colour; its notes
  // box shows against it by its frame.
  QWidget* row = form->frPMH->ebControlGrid1->GetPanel(0);
  const QImage painted = row->grab().toImage();
  const QRect box = first->edNotes->geometry();
  const QColor around = painted.pixelColor(box.center().x(), box.top() - 3);
  const QColor edge = painted.pixelColor(box.center().x(), box.top());
  EXPECT_NE(edge, around) << "the notes box cannot be told from its row";

  ASSERT_TRUE(test::Click(form->btnOK));
  EXPECT_EQ(messages, std::vector<std::string>{});
  std::map<std::string, std::string> rows = OBXRows(form->BuiltText);
  EXPECT_EQ(rows["1.1.1.1.1.4.2"], "FT|^Notes^^at0006^^99A-7B3963A353FFB01C|mild\\.br\\since childhood||");
  EXPECT_EQ(rows.count("1.1.1.1.2.4.2"), 0u) << "no notes typed, none written";
}

// "Ever Smoked?" and "Ever Drank?" are written as the user answered them:
// untouched they are no answer (it read as "never"), ticked and unticked
// again they are "no", and an answer read from a message stays.
TEST_F(EHREditor, EverSmokedAndEverDrankAreWrittenOnlyWhenAnswered) {
  struct TCase {
    int clicks;
    const char* written;
  } cases[] = {{0, nullptr}, {1, "31874001^True^SNOMED-CT"}, {2, "64100000^False^SNOMED-CT"}};
  for (const TCase& c : cases) {
    auto form = Shown("REF");
    ASSERT_TRUE(ClickTab(form->pcEHR, "Patient Data"));
    for (int i = 0; i < c.clicks; ++i) {
      ASSERT_TRUE(ClickBox(form->cbEverSmoked));
      ASSERT_TRUE(ClickBox(form->cbAlcohol));
    }
    ASSERT_TRUE(test::Click(form->btnOK));
    std::map<std::string, std::string> rows = OBXRows(form->BuiltText);
    for (const char* id : {"1.5.1.1", "1.6.1.1"}) {
      if (!c.written) {
        EXPECT_EQ(rows.count(id), 0u) << id << " untouched";
        continue;
      }
      ASSERT_EQ(rows.count(id), 1u) << id << " after " << c.clicks << " clicks";
      EXPECT_EQ(Split(rows[id], '|')[2], c.written) << id;
    }
    if (c.clicks != 2) continue;
    // Opened again, the "no" is an answer that stays.
    auto back = Reloaded(form->BuiltText);
    EXPECT_FALSE(back->cbEverSmoked->isChecked());
    rows = OBXRows(Built(*back));
    EXPECT_EQ(Split(rows["1.5.1.1"], '|')[2], "64100000^False^SNOMED-CT");
    EXPECT_EQ(Split(rows["1.6.1.1"], '|')[2], "64100000^False^SNOMED-CT");
  }
}

}  // namespace
}  // namespace qv
