// The patient read from the PID, medication orders and allergies.
#include <gtest/gtest.h>

#include <cmath>

#include "bindings_test_support.h"
#include "gello/bindings/ocl_patient.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_string.h"

namespace qv {
namespace {

using test::Defined;
using test::ErrorOf;
using test::Load;
using test::Message;

// Each call wraps the given collection in a new patient, so a test may ask for one more than once
// and still read the same message.
Ref<TOCLPatient> PatientOf(const Ref<TOCLComboToCollection>& m) { return MakeRef<TOCLPatient>(m); }

TEST(Patient, NamesGenderAndBirthComeFromThePID) {
  Ref<TOCLComboToCollection> m = Load(
      Message({test::kMSH, "PID|1||||Citizen^John^Q^^Dr~Other^Name||20000615|M"}));
  // The name field holds two repetitions divided by "~", and the expected values come from the
  // first. "Dr" is its fifth component; the empty fourth must be skipped without shifting the
  // prefix into another part.
  Ref<TOCLPatient> p = PatientOf(m);
  EXPECT_EQ(p->GetFamilyName()->GetValue(), "Citizen");
  EXPECT_EQ(p->GetGivenName()->GetValue(), "John");
  EXPECT_EQ(p->GetMiddleName()->GetValue(), "Q");
  EXPECT_EQ(p->GetPrefix()->GetValue(), "Dr");
  EXPECT_EQ(p->GetGender()->GetValue(), "M");
  EXPECT_EQ(p->GetDateOfBirth()->GetText(), "20000615");
  // The patient reads the message itself: a change shows at once.
  m->GetPID()->SetSex("F");
  EXPECT_EQ(p->GetGender()->GetValue(), "F");
}

TEST(Patient, AgeCountsWholeYearsFromTheBirthday) {
  Ref<TOCLPatient> p = PatientOf(Load(Message({test::kMSH, "PID|1||||Citizen^John||20000615"})));
  // The birthday is 15 June 2000. On 14 June 2010 the year difference of 10 loses one because the
  // birthday is still a day away, which gives 9. The last row shows that the count is not held at
  // zero: 1999 - 2000 is -1, and 1 January comes before 15 June, so it becomes -2.
  const std::pair<const char*, int64_t> cases[] = {
      {"20100614", 9}, {"20100615", 10}, {"20000615", 0}, {"20001231", 0}, {"19990101", -2},
  };
  for (const auto& [date, age] : cases) {
    SCOPED_TRACE(date);
    EXPECT_EQ(p->AgeAt(TOCLAbsoluteTime::CreateFromText(date))->GetInt64Value(), age);
  }
}

TEST(Patient, WithoutABirthDateTheAgeIsUnknown) {
  Ref<TOCLPatient> p = PatientOf(Load(Message({test::kMSH, "PID|1||||Citizen^John"})));
  EXPECT_FALSE(Defined(p->GetDateOfBirth()));
  // The age fails with this text instead of returning a number, so a caller cannot mistake a
  // missing birth date for an age of 0. The date passed in is a valid one, which leaves the
  // patient as the only cause.
  EXPECT_EQ(ErrorOf([&] { p->AgeAt(TOCLAbsoluteTime::CreateFromText("20100101")); }), "date of birth unknown");
}

TEST(Patient, IdentifierIsMedicareElseTheHomeIdentifierAndOnlyRead) {
  struct Case {
    const char* medicare;  // nullptr: no identifier of the kind
    const char* home;
    const char* id;
  };
  // An identifier that is there but empty counts as missing: in the second row the empty Medicare
  // number gives way to "99". With neither kind filled the answer is an empty text, not an error.
  const Case cases[] = {
      {"1234", "99", "1234"},
      {"", "99", "99"},
      {nullptr, "99", "99"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.medicare ? c.medicare : "-") + "/" + (c.home ? c.home : "-"));
    Ref<TOCLComboToCollection> m = Load(Message({test::kMSH, "PID|1||||Citizen^John"}));
    Ref<IHL7CXList> ids = m->GetPID()->GetInternal_ID_List();
    if (c.medicare) ids->ItemOfType(cxMedicare)->SetIDNumber(c.medicare);
    if (c.home) ids->ItemOfType(cxHomeQvPatientID)->SetIDNumber(c.home);
    // The count is taken after the identifiers are set up and compared after the read. A lookup
    // that added an entry for a missing kind would still return the right text in the nullptr
    // rows, and only the count would show it.
    const int before = ids->Count();
    EXPECT_EQ(PatientOf(m)->GetPatientId()->GetValue(), c.id);
    EXPECT_EQ(m->GetPID()->GetInternal_ID_List()->Count(), before);
  }
}

TEST(Patient, WithoutASourceThePatientHasAnEmptyPIDOfItsOwn) {
  RegisterGelloTypes();
  Ref<TOCLPatient> p(new TOCLPatient());
  EXPECT_EQ(p->GetFamilyName()->GetValue(), "");
  // Both calls must give the same object. With a fresh PID for each call, whatever a caller set
  // through one reference would be gone at the next.
  EXPECT_EQ(p->GetPID().get(), p->GetPID().get());
  // A message without a PID reads as an empty one.
  Ref<TOCLPatient> q = PatientOf(Load(Message({test::kMSH, "OBX|1|NM|A^A^L||1"})));
  EXPECT_EQ(q->GetGivenName()->GetValue(), "");
  EXPECT_EQ(q->GetPatientId()->GetValue(), "");
}

// Builds a message of MSH, ORC, RXO and RXR in that order and returns its first medication. The
// defaults let a test spell out only the segment it is about. The local reference to the
// collection ends on return, so the medication must work without it.
Ref<IOCLMedication> OneMedication(const std::string& rxo, const std::string& orc = "ORC|NW",
                                  const std::string& rxr = "RXR|PO^Oral^HL70162") {
  Ref<TOCLComboToCollection> m = Load(Message({test::kMSH, orc, rxo, rxr}));
  return GelloCast<IOCLMedication>(m->GetMedications()->Element(0));
}

TEST(Medication, DosesAreQuantitiesInTheGiveUnits) {
  Ref<IOCLMedication> med = OneMedication("RXO|AMOX^Amoxicillin^L|5||mg|TAB^Tablet^L");
  // RXO-2 is the low amount, RXO-3 the high one and RXO-4 the unit they share. RXO-3 is empty
  // here, so the high dose is an object without a measure, not a null reference.
  EXPECT_EQ(med->GetDoseQuantityLow()->AsString(), "5 mg");
  EXPECT_FALSE(med->GetDoseQuantityHigh()->GetMeasure());
  // No total daily dose is no quantity, not -1.
  EXPECT_FALSE(med->GetMaxDoseQuantity()->GetMeasure());
  EXPECT_EQ(med->GetMedicationCode()->GetCodeText(), "AMOX");
  EXPECT_EQ(med->GetDoseForm()->GetCodeText(), "TAB");
  EXPECT_EQ(med->GetRoute()->GetCodeText(), "PO");

  // RXO-23, the total daily dose, after 18 empty fields.
  auto withDaily = [](const std::string& head, const std::string& daily) {
    // The head must end in field 4, the unit. Nineteen separators then lead to field 4 + 19 = 23;
    // a head that also held the dose form would put the daily dose one field too far.
    return head + std::string(19, '|') + daily;
  };
  Ref<IOCLMedication> ranged = OneMedication(withDaily("RXO|AMOX^Amoxicillin^L|5|10|mg", "30^mg"));
  EXPECT_EQ(ranged->GetDoseQuantityHigh()->AsString(), "10 mg");
  EXPECT_EQ(ranged->GetMaxDoseQuantity()->AsString(), "30 mg");
  // A daily dose that is present but not a number reads as -1 in the order's unit, unlike an
  // absent one, which has no measure at all.
  EXPECT_EQ(OneMedication(withDaily("RXO|AMOX^Amoxicillin^L|5||mg", "lots"))->GetMaxDoseQuantity()->AsString(),
            "-1 mg");
  // Only the building and fetching stand inside the check, so a low dose that is not a number must
  // fail there, before any dose is asked for.
  EXPECT_THROW(OneMedication("RXO|AMOX^Amoxicillin^L|five||mg"), std::exception);
}

TEST(Medication, TimingComesFromTheOrder) {
  // An order without timing still has an interval, running from year 1800 to year 9999. Callers
  // can compare dates with it without testing for missing ends.
  Ref<IOCLGTS> open = OneMedication("RXO|AMOX^Amoxicillin^L|5||mg")->GetEffectiveTime();
  EXPECT_EQ(open->Getlow()->GetText().substr(0, 4), "1800");
  EXPECT_EQ(open->Gethigh()->GetText().substr(0, 4), "9999");
  EXPECT_EQ(open->Getperiod()->GetValue(), "");
  Ref<IOCLGTS> timed =
      OneMedication("RXO|AMOX^Amoxicillin^L|5||mg", "ORC|NW||||||^Q6H^^20100101^20100110")->GetEffectiveTime();
  EXPECT_EQ(timed->Getlow()->GetText().substr(0, 8), "20100101");
  EXPECT_EQ(timed->Gethigh()->GetText().substr(0, 8), "20100110");
  EXPECT_EQ(timed->Getperiod()->GetValue(), "Q6H");
}

TEST(Medication, WithoutRouteTheRouteIsEmpty) {
  RegisterGelloTypes();
  Ref<IORC> orc = As<IORC>(THL7ComboBase::NewSegment("ORC", nullptr));
  Ref<IRXO> rxo = As<IRXO>(THL7ComboBase::NewSegment("RXO", nullptr));
  // The null argument stands where the route segment would be. GetRoute must still return an
  // object that can be asked for its code, since callers use the result directly.
  Ref<TOCLMedication> med = MakeRef<TOCLMedication>(orc, rxo, nullptr, 0);
  EXPECT_EQ(med->GetRoute()->AsString(), "null");
  EXPECT_EQ(med->GetRoute()->GetCodeText(), "");
  // The doses can be replaced by quantities only.
  med->SetDoseQuantityLow(MakeRef<TOCLPhysicalQuantity>("mg", 2));
  EXPECT_EQ(med->GetDoseQuantityLow()->AsString(), "2 mg");
}

TEST(Allergy, TypeAndSeverityAreCodedInTheirTables) {
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "AL1|1|DA|PEN^Penicillin^L|SV|Rash~Hives|20090101",
      "AL1|2|FA|NUT^Peanut^L|MI",
      "AL1|3|DA|91936005^Allergy to penicillin^SNOMED-CT",
  }));
  ASSERT_EQ(m->GetAllergies()->Count(), 3);
  // A code in SNOMED-CT is an expression.
  EXPECT_TRUE(Supports<IOCLSnomedUtterance>(GelloCast<IOCLAllergy>(m->GetAllergies()->Element(2))->GetAllergyCode()));
  EXPECT_FALSE(Supports<IOCLSnomedUtterance>(GelloCast<IOCLAllergy>(m->GetAllergies()->Element(0))->GetAllergyCode()));
  Ref<IOCLAllergy> a = GelloCast<IOCLAllergy>(m->GetAllergies()->Element(0));
  EXPECT_EQ(a->GetAllergyType()->GetCodeText(), "DA");
  // The message holds only the codes "DA" and "SV". The table names are supplied by the binding,
  // and no concept name is made up for them.
  EXPECT_EQ(a->GetAllergyType()->GetCodeSystemText(), "HL70127");
  EXPECT_EQ(a->GetAllergySeverity()->GetCodeText(), "SV");
  EXPECT_EQ(a->GetAllergySeverity()->GetCodeSystemText(), "HL70128");
  EXPECT_EQ(a->GetAllergySeverity()->GetConceptNameText(), "");
  EXPECT_EQ(a->GetAllergyCode()->GetCodeText(), "PEN");
  // AL1-5 repeats as "Rash~Hives"; only the first reaction is returned.
  EXPECT_EQ(a->GetReaction()->GetValue(), "Rash");
  EXPECT_EQ(a->GetAllergyEffectiveTime()->GetText(), "20090101");
  // An empty identification date is unknown, not now.
  EXPECT_FALSE(Defined(GelloCast<IOCLAllergy>(m->GetAllergies()->Element(1))->GetAllergyEffectiveTime()));
}

TEST(Histories, NamedKindsStayEmpty) {
  RegisterGelloTypes();
  Ref<TOCLRelative> r(new TOCLRelative());
  EXPECT_EQ(r->GetDeceasedEstimatedAge()->GetValue(), 0);
  EXPECT_EQ(r->GetPersonID()->GetValue(), "");
  // Each call returns a new person, so a change made to one is not seen through the next. Both
  // references live until the comparison ends, so the two addresses cannot be equal through reuse
  // of freed memory.
  EXPECT_NE(r->GetPerson().get(), r->GetPerson().get());
  EXPECT_EQ(r->GetRelationshipCode()->GetCodeText(), "");
  EXPECT_FALSE(Ref<TOCLPastHistory>(new TOCLPastHistory())->GetHistoryCode());
  EXPECT_EQ(Ref<TOCLFamilyHistory>(new TOCLFamilyHistory())->RelativeCount(), 0);
  for (const char* name : {"Patient", "Medication", "Allergy", "PastHistory", "Procedure", "Relative",
                           "FamilyHistory", "Observation", "ObservationManager"})
    EXPECT_TRUE(GetGelloRegistry()->FindType(name)->GetClass()) << name;
}

}  // namespace
}  // namespace qv
