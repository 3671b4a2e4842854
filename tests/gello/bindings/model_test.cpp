// The Model: made from a message, a PID or nothing; its archetype look-ups,
// its patient, its library and the archetype rules run against it.
#include <gtest/gtest.h>

#include "archetype/constraint.h"
#include "bindings_test_support.h"
#include "gello/bindings/ocl_model.h"
#include "gello/bindings/prior_results_formatter.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_globals.h"
#include "hl7/hl7_combo_base.h"

namespace qv {
namespace {

using test::ErrorOf;
using test::Message;

constexpr const char* kX = "openEHR-EHR-OBSERVATION.bp.v1";

// Two groups with a header of archetype X each; the second group is the later one.
const std::string kTwoHeaders = Message({
    test::kMSH,
    "PID|1||123||Citizen^John||20000615|M",
    "OBR|1|||PANEL^Panel^L|||20100615",
    "OBX|1|ST|ARCHETYPE^Archetype^L|1|" + std::string(kX),
    "OBX|2|NM|SYS^Systolic^L|1.1|150",
    "OBR|2|||PANEL^Panel^L|||20110615",
    "OBX|1|ST|ARCHETYPE^Archetype^L|1|" + std::string(kX),
    "OBX|2|NM|SYS^Systolic^L|1.1|120",
    "OBX|3|NM|DIA^Diastolic^L|1.2|80",
    "OBX|4|NM|POS^Position^L|1.2.1|1",
});

// The types are registered before the model is built, so a test that starts here needs no setup of
// its own. Without an argument the model holds both archetype headers, which most look-ups below
// rely on to tell the later one from the earlier.
Ref<TOCLModel> FromMessage(const std::string& text = kTwoHeaders) {
  RegisterGelloTypes();
  return TOCLModel::CreateFromMessage(text);
}

// Reads OBX-4 as text, which is how the tests tell rows apart: in the second group "1.2" is the
// DIA row and "1.2.1" the POS row below it.
std::string SubID(const Ref<IOCLObservation>& o) { return o->GetOBX()->GetObservation_SubID(); }

// The text after "Result is " of a run against the model.
std::string RunOn(const Ref<IOCLModel>& model, const std::string& text) {
  // Each run gets a new parser, so no script sees what another one declared.
  Ref<TGelloParser> p = NewGelloParserObject();
  // An exception is turned into its text, so a table of cases can expect an error message in the
  // same way as a value. A null reference reads "<nil>", which differs from the text of a Null
  // value object.
  try {
    Ref<IOCLAny> r = p->ExecuteWithModel(text, model, nullptr);
    return r ? r->AsString() : "<nil>";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(GelloModel, ArchetypeLookUps) {
  Ref<TOCLModel> model = FromMessage();
  // Both groups carry the same identifier, so this look-up has to choose, and it must choose the
  // header of the second group.
  Ref<IOCLObservation> later = model->FindArchetype(kX);
  ASSERT_TRUE(later);
  // The first eight characters are the year, month and day. The OBX rows have no date of their
  // own, so 20110615 comes from field 7 of the second OBR.
  EXPECT_EQ(later->GetObservationDate()->GetText().substr(0, 8), "20110615");
  EXPECT_EQ(model->GetArchetypeById(NewOCLString(kX)).get(), later.get());
  // The header itself, a component by position, an inner one.
  EXPECT_EQ(model->FindArchetypeObservationText(kX, "X").get(), later.get());
  // The part before the first dot stands for the header itself, and each number after it picks a
  // component, counting from one. Below the later header the direct components are 1.1 (SYS) and
  // 1.2 (DIA), so "X.2" gives DIA. One step further, "X.2.1" gives DIA's own first component, POS.
  EXPECT_EQ(SubID(model->FindArchetypeObservationText(kX, "X.2")), "1.2");
  EXPECT_EQ(SubID(model->FindArchetypeObservationText(kX, "X.2.1")), "1.2.1");
  // What no header has: an undefined Observation, never an error.
  for (const char* path : {"Y", "Y.1"}) {
    // The answer is a real object that denies being Null and is still undefined. Both properties
    // are checked because callers can go on to call methods on it.
    Ref<IOCLObservation> none = model->FindArchetypeObservationText("unknown", path);
    EXPECT_FALSE(none->IsNull());
    EXPECT_FALSE(test::Defined(none)) << path;
  }
  // The header is known here, but it has only two direct components, so position 9 ends the same
  // way as an unknown archetype.
  EXPECT_FALSE(test::Defined(model->FindArchetypeObservationText(kX, "X.9")));
  // Identifiers compare exactly.
  EXPECT_FALSE(model->FindArchetype("OPENEHR-EHR-OBSERVATION.BP.V1"));
}

TEST(GelloModel, GelloReachesTheArchetypes) {
  Ref<TOCLModel> model = FromMessage();
  // GELLO writes strings in single quotes, so the identifier is quoted once here and pasted into
  // the scripts.
  const std::string x = std::string("'") + kX + "'";
  // The expected counts follow from the message: two OBR segments give two reports, two header
  // rows give two archetypes, and the two plus four OBX rows give six observations. The year 2011
  // and the value 80 both belong to the later group, so the scripts must reach the same header as
  // the C++ look-ups above.
  const std::pair<std::string, std::string> cases[] = {
      {"Model.archetype_by_id(" + x + ").AbsoluteTime.extract_year()", "2011"},
      {"Model.find_observation(" + x + ", 'X.2').value", "80"},
      {"Model.find_observation(" + x + ", 'X').archetype_id", kX},
      {"Model.find_observation('nothing', 'X.2').isDefined()", "False"},
      {"Model.archetype_by_id('nothing').isDefined()", "False"},
      {"Model.Archetypes->size()", "2"},
      {"Model.Reports->size()", "2"},
      {"Model.Patient.familyname", "Citizen"},
      {"Patient.familyname", "Citizen"},
      {"Observation->size()", "6"},
      {"Model", "<Observations,Patient>"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(RunOn(model, text), expected) << text;
}

TEST(GelloModel, AModelFromAPIDHasNoManager) {
  Ref<TOCLModel> source = FromMessage();
  // This PID still belongs to the source model's message, which is what makes the later change to
  // it a real check of the copy.
  Ref<IPID> pid = source->GetPatient()->GetPID();
  Ref<TOCLModel> model = TOCLModel::CreateFromPID(pid);
  EXPECT_TRUE(model->HasPatient());
  // These four getters answer a null reference, not an empty list, so a caller has to check the
  // result before using it.
  EXPECT_FALSE(model->GetMedications());
  EXPECT_FALSE(model->GetReports());
  EXPECT_FALSE(model->GetArchetypes());
  EXPECT_FALSE(model->GetAllergies());
  EXPECT_EQ(model->GetPatient()->GetFamilyName()->GetValue(), "Citizen");
  EXPECT_EQ(model->GetPatient()->GetGivenName()->GetValue(), "John");
  // The PID was copied: changing the source leaves the model's patient as it was.
  pid->GetPatient_Name(0)->SetFamilyName("Other");
  EXPECT_EQ(model->GetPatient()->GetFamilyName()->GetValue(), "Citizen");
  // The observations are made empty on first request.
  EXPECT_EQ(static_cast<IOCLCollection*>(ObjectOf<TOCLComboToCollection>(model->GetObservations()))->Count(), 0);
}

TEST(GelloModel, AnEmptyModelMakesItsPartsOnFirstUse) {
  RegisterGelloTypes();
  Ref<TOCLModel> model(new TOCLModel());
  // This has to be asked before GetPatient, because that getter makes the patient it returns and
  // HasPatient is true from then on.
  EXPECT_FALSE(model->HasPatient());
  EXPECT_EQ(model->GetPatient()->GetFamilyName()->GetValue(), "");
  EXPECT_TRUE(model->HasPatient());
  // Comparing addresses shows that the part made on the first call is stored and handed out again.
  // If it were made anew, changes written to it through one call would be lost at the next.
  EXPECT_EQ(model->GetPatient().get(), model->GetPatient().get());
  EXPECT_EQ(model->GetLibrary().get(), model->Library().get());
  EXPECT_EQ(model->GetCTS().get(), model->GetCTS().get());
  EXPECT_EQ(model->GetObservations().get(), model->GetObservations().get());
  // The lists nobody stores are new at every request.
  EXPECT_NE(model->GetProblemList().get(), model->GetProblemList().get());
  EXPECT_NE(model->GetPedigree().get(), model->GetPedigree().get());
  EXPECT_NE(model->GetProcedures().get(), model->GetProcedures().get());
  // Each of these new lists starts empty, and as the model does not keep it, an element added to
  // one would not show up in the next.
  EXPECT_EQ(model->GetProblemList()->Count(), 0);
}

TEST(GelloModel, MessagesAddedLater) {
  RegisterGelloTypes();
  Ref<TOCLModel> byText(new TOCLModel());
  // The text brings the patient and the observations together, so one call is enough for both
  // checks that follow.
  byText->AddMessageText(kTwoHeaders);
  EXPECT_EQ(byText->GetPatient()->GetFamilyName()->GetValue(), "Citizen");
  EXPECT_TRUE(byText->FindArchetype(kX));

  THL7ComboBase combo;
  combo.SetMessageText(kTwoHeaders);
  Ref<TOCLModel> byCombo(new TOCLModel());
  // The combo is a local object that the test goes on changing, so the model must not depend on it
  // after this call.
  byCombo->AddMessage(combo);
  // Two is the number of archetype header rows in the message, one for each group.
  EXPECT_EQ(static_cast<IOCLCollection*>(byCombo->GetArchetypes().get())->Count(), 2);
  // The combo is copied, not kept: changing it leaves the model as it was.
  combo.SetMessageText(Message({test::kMSH}));
  EXPECT_EQ(byCombo->GetPatient()->GetFamilyName()->GetValue(), "Citizen");

  // A model whose observations were asked for first appends to that empty message.
  Ref<TOCLModel> asked(new TOCLModel());
  // The result is dropped on purpose. The call matters for its effect: the model now holds an
  // empty message, and the text added next has to join it and still be found by the archetype
  // list.
  asked->GetObservations();
  asked->AddMessageText(kTwoHeaders);
  EXPECT_EQ(static_cast<IOCLCollection*>(asked->GetArchetypes().get())->Count(), 2);
}

TEST(GelloModel, SamplePatient) {
  RegisterGelloTypes();
  Ref<TOCLModel> empty(new TOCLModel());
  empty->MakeSamplePatient();
  Ref<IOCLPatient> p = empty->GetPatient();
  // Only the presence of each value is checked, so the sample data can change without breaking
  // this test.
  EXPECT_FALSE(p->GetFamilyName()->GetValue().empty());
  EXPECT_FALSE(p->GetGivenName()->GetValue().empty());
  EXPECT_TRUE(test::Defined(p->GetDateOfBirth()));
  EXPECT_FALSE(p->GetPatientId()->GetValue().empty());
  EXPECT_EQ(p->GetPID()->GetPatient_Address(0)->GetCity().empty(), false);

  Ref<TOCLModel> loaded = FromMessage();
  // A patient that came with a message is kept: the sample fills a model without one and must
  // never replace real data.
  loaded->MakeSamplePatient();
  EXPECT_EQ(loaded->GetPatient()->GetFamilyName()->GetValue(), "Citizen");
}

TEST(GelloModel, TheLibraryRunsModulesAgainstTheModel) {
  Ref<TOCLModel> model = FromMessage();
  Ref<IOCLLib> lib = model->Library();
  // Puts a named piece of GELLO code into the library that the model itself holds. Since lib is
  // captured by reference and stays the same object, modules added later in the test are found by
  // the model as well.
  auto add = [&](const std::string& name, const std::string& code) {
    Ref<TOCLModule> m(new TOCLModule());
    m->SetModuleName(NewOCLString(name));
    m->SetGelloCode(NewOCLString(code));
    lib->GetModules()->AddElement(m);
  };
  add("family", "Patient.familyname");
  // The result is the size of Parameter, so it shows how arguments arrive: none gives an empty
  // collection with size 0, and the single value 5 gives a collection of one.
  add("echo", "Parameter->size()");
  // A module runs another through the library the Model carries.
  add("nested", "Lib.run('family', Model, Sequence{})");
  // The size of 3 counts family, echo and nested. It holds only because the module "self" is added
  // after this table has run.
  const std::pair<const char*, const char*> cases[] = {
      {"Model.run('family')", "Citizen"},
      {"Model.run('echo')", "0"},
      {"Model.run('echo', 5)", "1"},
      {"Model.run('nested')", "Citizen"},
      {"Lib.Modules->size()", "3"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(RunOn(model, text), expected) << text;
  // An unknown module name is no error: the answer is an object that reports itself as Null.
  EXPECT_TRUE(model->RunLibraryModule(NewOCLString("none"), nullptr)->IsNull());
  // A module that runs itself ends with an error, not with the stack.
  add("self", "Model.run('self')");
  EXPECT_EQ(RunOn(model, "Model.run('self')"), "Module runs nest deeper than 32");
  // Running a plain module right after the failed one shows that the nesting count went back down
  // while the error travelled up. If it stayed at the limit, every later run would fail.
  EXPECT_EQ(RunOn(model, "Model.run('family')"), "Citizen");
}

TEST(GelloModel, WritingItsPropertiesChecksTheValue) {
  Ref<TOCLModel> model = FromMessage();
  // A String supports neither the patient nor the observations interface, so both writes must be
  // refused before anything is stored. The checks after the loop show that the old patient and
  // archetypes are still there.
  for (const char* name : {"Patient", "Observations"}) {
    Ref<IGelloProperty> p = GelloModelType->FindProperty(name);
    EXPECT_EQ(ErrorOf([&] { model->SetPropertyValue(p, NewOCLString("x")); }), "Interface not supported") << name;
  }
  EXPECT_EQ(model->GetPatient()->GetFamilyName()->GetValue(), "Citizen");
  EXPECT_TRUE(model->FindArchetype(kX));
  // A patient of another model is taken as it is.
  Ref<TOCLModel> other = TOCLModel::CreateFromMessage(Message({test::kMSH, "PID|1||9||Other^Ann"}));
  model->SetPropertyValue(GelloModelType->FindProperty("Patient"), other->GetPatient());
  EXPECT_EQ(model->GetPatient()->GetFamilyName()->GetValue(), "Other");
}

TEST(GelloModel, ThePriorResultsFormatterIsAHook) {
  Ref<TOCLModel> model = FromMessage();
  // This must come before a formatter maker is set below, as it checks the answer when there is
  // none.
  EXPECT_EQ(RunOn(model, "Model.observationsToString(Observation)"), "No prior-results formatter is installed");

  class TFormatter : public TebInterfacedObject, public IHL7SeriesFormatter {
   public:
    // Writes what it was given into the text, so the expected string proves that each argument
    // arrived. "Citizen 2 20120101 3" is the family name, the number of codes in the bag, the date
    // part of the time limit and the count.
    void FormatPriorResultsOfCodes(const Ref<IOCLPatient>& patient, const Ref<IOCLCollection>& codes,
                                   std::string& text, const std::string& beforeTS, int32_t count) override {
      text = patient->GetFamilyName()->GetValue() + " " + std::to_string(codes->Count()) + " " +
             beforeTS.substr(0, 8) + " " + std::to_string(count);
    }
    void FormatObservations(const Ref<IOCLCollection>& observations, std::string& text) override {
      text = std::to_string(observations->Count()) + " rows";
    }
    // Stays empty because neither script below goes through it: both expect a text that the other
    // two methods write.
    void FormatPriorResults(const Ref<IPID>&, const Ref<IHL7CEList>&, std::string&, const std::string&,
                            const std::string&, int32_t) override {}
  };
  SetSeriesFormatterMaker([] { return Ref<IHL7SeriesFormatter>(new TFormatter()); });
  EXPECT_EQ(RunOn(model, "Model.observationsToString(Observation)"), "6 rows");
  EXPECT_EQ(RunOn(model, "Model.codesToCumulative(Bag{'GLU', 'NA'}, 3, Factory.AbsoluteTime('20120101'))"),
            "Citizen 2 20120101 3");
  // The maker is set outside the model and would outlive this test, so it is taken away again. The
  // checks above are EXPECT ones, which do not leave the function, so this line is reached even
  // when one of them fails.
  SetSeriesFormatterMaker(nullptr);
}

// An archetype rule: it finds a node in the observation it is given and
// answers its verdict with a reason.
TEST(GelloModel, AnArchetypeRuleRunsOnRealData) {
  Ref<TOCLModel> model = FromMessage();
  TConstraint rule{nullptr, nullptr};
  rule.SetLanguage("gello");
  // The literals join into one script, and the blank at the end of each keeps the words apart.
  // Parameter[1] is the observation handed to EvaluateBoolean, counted from one. The reason asks
  // isDefined first, so the code is read only from a node that was found.
  rule.SetExpressionText(
      "let o = Parameter[1].asType(Observation).find_observation('1.2.1') "
      "let answer = o.isDefined() and o.value_asReal() = 1 "
      "let reason = if o.isDefined() then 'position ' + o.code.code else 'no position' endif "
      "Factory.AnnotatedBoolean(answer, reason)");
  std::string reason;
  // In the later group the node 1.2.1 is POS with value 1, so the answer is True and the reason
  // becomes "position POS". The verdict is the return value, and the reason comes back through the
  // last argument.
  EXPECT_TRUE(rule.EvaluateBoolean(model->FindArchetype(kX), nullptr, model, reason));
  EXPECT_EQ(reason, "position POS");

  // The earlier header has no such node.
  Ref<IOCLObservation> earlier =
      As<IOCLObservation>(static_cast<IOCLCollection*>(model->GetArchetypes().get())->GetItem(0));
  // The first group has only the row 1.1 below its header, so isDefined is False, which settles
  // the answer, and the reason takes the else branch.
  EXPECT_FALSE(rule.EvaluateBoolean(earlier, nullptr, model, reason));
  EXPECT_EQ(reason, "no position");
}

}  // namespace
}  // namespace qv
