// The builder an archetype form's panels write through, and the parameters
// a caller hands the form.
#include "editing/hl7_result_builder.h"

#include <gtest/gtest.h>

#include <regex>

#include "archetype/archetype.h"
#include "archetype/description.h"
#include "config/framework_config.h"
#include "hl7/hl7_values.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Joins three components and keeps the empty ones, so a code without text reads 15431-0^^LN and a
// missing part stays visible in the comparison.
std::string CE(const Ref<IHL7CE>& ce) {
  return ce->GetIdentifier() + "^" + ce->GetText() + "^" + ce->GetNameOfCodingSystem();
}

TEST(HL7ResultBuilder, ObservationIDsFollowTheNumberedLines) {
  THL7ResultBuilder builder(nullptr, 0, 4);
  Ref<IHL7CE> first = MakeRef<TDefaultCE>(), second = MakeRef<TDefaultCE>();
  builder.NextObservationID(first);
  builder.NextObservationID(second);
  // Line 0 is outside the table's 1 to 39: its default code.
  EXPECT_EQ(CE(first), "15431-0^^LN");
  EXPECT_EQ(CE(second), "8251-1^^LN");
  EXPECT_EQ(builder.NextCounter(), 2);
  EXPECT_EQ(builder.NextCounter(), 3);
  builder.SetCounter(0);
  // NextCounter returns the value before it steps on, so a counter set to 0 gives 0 first.
  EXPECT_EQ(builder.NextCounter(), 0);
  EXPECT_EQ(builder.GetMode(), 4);
}

TEST(HL7ResultBuilder, TheFirstArchetypeTitlesTheResult) {
  THL7EditingModel plain;
  // A plain new result supplies the expected defaults, so the test does not depend on how the
  // report name and section are configured.
  plain.NewResult();
  const std::string reportName = CE(plain.GetOBR()->GetUniversal_Service_ID());
  const std::string area = plain.GetOBR()->GetDiagnostic_Serv_Sect_ID();

  Ref<IArchetypeCollection> none = MakeRef<TArchetypeCollection>();
  // A null collection and an empty one must act alike: there is no first archetype to take a title
  // from, so the model's defaults stay.
  for (const Ref<IArchetypeCollection>& archetypes : {Ref<IArchetypeCollection>(), none}) {
    THL7ResultBuilder builder(archetypes, 0, 4);
    EXPECT_EQ(CE(builder.GetModel().GetOBR()->GetUniversal_Service_ID()), reportName);
    EXPECT_EQ(builder.GetModel().GetOBR()->GetDiagnostic_Serv_Sect_ID(), area);
    EXPECT_EQ(builder.GetModel().GetOBR()->GetResult_Status(), "F") << "a new final result";
  }

  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  // A reference into the collection's own description, not a copy, so the section emptied later is
  // seen by the next builder made from the same collection.
  TDescription& d = *collection->NewArchetype("openEHR-EHR-OBSERVATION.electrolytes.v1")->GetDescription();
  d.SetDiagnosticServiceSection("CH");
  d.GetUniversalServiceID()->SetIdentifier("ELEC");
  d.GetUniversalServiceID()->SetText("Electrolytes");
  d.GetUniversalServiceID()->SetNameofCodingSystem("L");
  // The second archetype is there to show that only the first one titles the result.
  collection->NewArchetype("openEHR-EHR-OBSERVATION.second.v1");
  THL7ResultBuilder titled(collection, 0, 4);
  EXPECT_EQ(CE(titled.GetModel().GetOBR()->GetUniversal_Service_ID()), "ELEC^Electrolytes^L");
  EXPECT_EQ(titled.GetModel().GetOBR()->GetDiagnostic_Serv_Sect_ID(), "CH");
  // An empty section keeps the model's.
  d.SetDiagnosticServiceSection("");
  // Titles are taken when a builder is made, so a new one is needed to see the changed section.
  THL7ResultBuilder untitledArea(collection, 0, 4);
  EXPECT_EQ(untitledArea.GetModel().GetOBR()->GetDiagnostic_Serv_Sect_ID(), area);
}

// The message text with MSH-7 emptied.
// The text with its clock read out: each build stamps MSH-7 and the
// report's "Created … at hh:mm:ss" anew, so a second may lie between two.
std::string WithoutTimes(const std::string& text) {
  // Matches a clock time such as 10:00:00, or 12 to 14 digits with an optional fraction and zone,
  // such as 20261228100000+1000. Other digit runs of that length are masked as well, so
  // differences in them go unnoticed.
  static const std::regex stamps(R"(\d{2}:\d{2}:\d{2}|\d{12,14}(\.\d+)?([+-]\d{4})?)");
  return std::regex_replace(text, stamps, "<time>");
}

TEST(HL7ResultBuilder, EachKindBuildsItsMessage) {
  struct Case {
    uint8_t kind;
    const char* type;
  } cases[] = {{0, "ORU^R01"}, {1, "ORM^O01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    THL7ResultBuilder builder(nullptr, c.kind, 4);
    // The name is put into the builder's own model before building; finding it in the text shows
    // that the message is made from that model.
    builder.GetModel().GetPID()->GetPatient_Name(0)->SetFamilyName("CITIZEN");
    std::string text;
    builder.GetMessageText(text);
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the MSH segment.
    EXPECT_EQ(text.rfind("MSH|", 0), 0u);
    EXPECT_NE(text.find(c.type), std::string::npos);
    EXPECT_NE(text.find("CITIZEN"), std::string::npos);
    THL7ComboBase target;
    builder.Build(target);
    // The text and the target come from two separate builds, so they are compared with their times
    // masked.
    EXPECT_EQ(WithoutTimes(target.GetMessageText()), WithoutTimes(text));
  }
  THL7ResultBuilder referral(nullptr, 2, 4);
  THL7ComboBase target;
  // Caught by hand because the wording of the exception is checked too, not just its type.
  // ADD_FAILURE records a failure if Build returns normally.
  try {
    referral.Build(target);
    ADD_FAILURE() << "a referral is not built";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Ref message not done as yet");
  }
  std::string text = "unchanged";
  // The failure must come before the output is touched, so the caller's text keeps its old
  // content.
  EXPECT_THROW(referral.GetMessageText(text), EHL7FailedMethod);
  EXPECT_EQ(text, "unchanged");
}

TEST(HL7ResultBuilder, SettingsComeFromTheArchetypeSetupAndReload) {
  Ref<IArchetypeConfig> setup = GetFrameworkConfig()->GetArchetypeConfig();
  // The setup is shared with the rest of the program, so both settings are remembered here and put
  // back at the end; otherwise later tests would run in German.
  const std::string language = setup->GetDefaultLanguage();
  const bool fullPath = setup->GetUseFullPath();
  THL7ResultBuilder builder(nullptr, 0, 4);
  EXPECT_EQ(builder.GetLanguage(), language);
  EXPECT_EQ(builder.GetOntology(), setup->GetDefaultOntology());
  EXPECT_EQ(builder.GetUseFullPath(), fullPath);
  EXPECT_FALSE(builder.GetFlag());
  setup->SetDefaultLanguage("de");
  // Inverting the stored value makes a real change whichever way the setup starts.
  setup->SetUseFullPath(!fullPath);
  EXPECT_EQ(builder.GetLanguage(), language) << "read when made";
  // The builder keeps its own copy of the settings, so a change in the setup reaches it only
  // through this call.
  builder.ReloadSettings();
  EXPECT_EQ(builder.GetLanguage(), "de");
  EXPECT_EQ(builder.GetUseFullPath(), !fullPath);
  setup->SetDefaultLanguage(language);
  setup->SetUseFullPath(fullPath);
  builder.SetLines({"a", "b"});
  EXPECT_EQ(builder.GetLines(), (std::vector<std::string>{"a", "b"}));
}

// A message that counts its destruction.
class TCountedCombo : public THL7ComboBase {
 public:
  explicit TCountedCombo(int& deaths) : deaths_(deaths) {}
  ~TCountedCombo() override { ++deaths_; }

 private:
  // Refers to the test's counter, which must therefore outlive the message, since the destructor
  // still writes to it.
  int& deaths_;
};

TEST(ArchetypedEditingParams, OnlyTheOwnedMessageIsFreedOnce) {
  // The message it made is its own: replacing it frees it (a leak or a
  // second free shows under the sanitizers); the ones it is given are
  // never freed by it.
  int firstDeaths = 0, secondDeaths = 0;
  // Declared after the counters and so destroyed before them. They live on the stack, so params
  // must not delete them.
  TCountedCombo first(firstDeaths), second(secondDeaths);
  {
    // The inner scope destroys params before the last two checks, while both messages are still
    // alive. A death counted there could only be its doing.
    Ref<TArchetypedEditingParams> params = MakeRef<TArchetypedEditingParams>();
    EXPECT_TRUE(params->GetOwnsMessage());
    ASSERT_NE(params->GetMessage(), nullptr);
    EXPECT_TRUE(params->GetFlag());
    EXPECT_TRUE(params->GetValues());
    // The report type starts as the LOINC document type found for the configured report name.
    EXPECT_EQ(CE(params->GetReportType()), CE(FindLOINCDocumentType(GetEditingConfig()->GetReportName())));
    // Handing over a message gives up ownership along with the one params made itself, so the flag
    // must turn false in the same step.
    params->SetMessage(&first);
    EXPECT_FALSE(params->GetOwnsMessage());
    EXPECT_EQ(params->GetMessage(), &first);
    // Replaces one foreign message with another. The first must survive, which the count of 0
    // below confirms.
    params->SetMessage(&second);
    EXPECT_EQ(params->GetMessage(), &second);
    EXPECT_EQ(firstDeaths, 0);
  }
  EXPECT_EQ(firstDeaths, 0);
  EXPECT_EQ(secondDeaths, 0);
}

}  // namespace
}  // namespace qv
