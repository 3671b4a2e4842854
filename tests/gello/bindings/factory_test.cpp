// The Factory global and the small values it makes: Provider, Output,
// decision results and designators; and the start-up registration that
// declares them all.
#include <gtest/gtest.h>

#include <set>

#include "bindings_test_support.h"
#include "gello/bindings/ocl_factory.h"
#include "gello/bindings/ocl_glif.h"
#include "gello/bindings/ocl_hd_value.h"
#include "gello/bindings/ocl_output.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_globals.h"
#include "hl7types/hl7_message_base.h"

namespace qv {
namespace {

using test::ErrorOf;

// The result's text of a GELLO run without a message, or the error.
std::string RunText(const std::string& text) {
  // The parser is new for each run, so no variables or results carry over from one expression to
  // the next.
  Ref<TGelloParser> p = NewGelloParserObject();
  Ref<IGello> env;
  Ref<IOCLAny> result;
  try {
    p->Execute("", text, env, result);
  } catch (const std::exception& e) {
    // The error text is returned like a result, so one table can hold expected values and expected
    // errors side by side.
    return e.what();
  }
  // A run may end without error and still have no result; "<nil>" tells that from an empty string.
  return result ? result->AsString() : "<nil>";
}

Ref<TOCLFactory> Factory() {
  // The types must be registered before a value of theirs is made. Calling this again in each test
  // is harmless.
  RegisterGelloTypes();
  return MakeRef<TOCLFactory>();
}

Ref<IOCLString> S(const std::string& text) { return NewOCLString(text); }

TEST(GelloFactory, MethodsInGello) {
  // The number of a quantity is the text before the first space, so ' 5 mg/dL' has an empty one
  // and fails. A ratio without a separator or without digits in front fails with the same message.
  // A method or property that gives nil is an error in GELLO, as SendSMS and IDNumber show.
  // uniqueID differs from itself because each call makes a new one.
  const std::pair<const char*, const char*> cases[] = {
      {"Factory", "Singleton"},
      {"Factory.CodedValue('123', 'LN').code", "123"},
      {"Factory.CodedValue('123', 'LN').code_system", "LN"},
      {"Factory.AbsoluteTime('20100615').extract_year()", "2010"},
      {"Factory.Duration(3, 'd').amount", "3"},
      {"Factory.Duration(3, 'day')", "invalid duration units"},
      {"Factory.PhysicalQuantity('5 mg/dL') = Factory.PhysicalQuantity(5.0, 'mg/dL')", "True"},
      {"Factory.PhysicalQuantity(' 5 mg/dL')", "'' is not a valid floating point value"},
      {"Factory.PhysicalQuantityInterval('1 mg', '5 mg').contains(Factory.PhysicalQuantity('2 mg'))", "True"},
      {"Factory.AbsoluteTimeInterval('20100101', '20101231').contains(Factory.AbsoluteTime('20100615'))", "True"},
      {"Factory.Ratio('1:128').numerator", "1"},
      {"Factory.Ratio('1:128').denominator", "128"},
      {"Factory.Ratio('3/4').separator", "/"},
      {"Factory.Ratio('5')", "'' is not a valid floating point value"},
      {"Factory.Ratio('a:1')", "'' is not a valid floating point value"},
      {"Factory.AnnotatedBoolean(true, 'why').reason", "why"},
      {"Factory.GLIFDecisionResult('Q', true, 'R', 3).question", "Q"},
      {"Factory.GLIFDecisionResult('Q', true, 'R', 3).answer", "True"},
      {"Factory.GLIFDecisionResult('Q', true, 'R', 3).reason", "R"},
      {"Factory.GLIFDecisionResult('Q', true, 'R', 3).weight", "3"},
      {"Factory.HD('A', 'B', 'C').NameSpaceID", "A"},
      {"Factory.HD('A', 'B', 'C').UniversalID", "B"},
      {"Factory.HD('A', 'B', 'C').UniversalIDType", "C"},
      {"Factory.Provider('x')", "<to be done>"},
      {"Factory.Provider('x').IDNumber", "Gello error: nil property (IDNumber)."},
      {"Factory.Output('hello').Text", "hello"},
      {"Factory.Output('hello')", "hello"},
      {"Factory.Output('hello').SendSMS('0400')", "Gello error: method result is nil. (SendSMS)"},
      {"Factory.MLM('m').MLMName", "m"},
      {"Factory.uniqueID().size()", "36"},
      {"Factory.uniqueID() = Factory.uniqueID()", "False"},
      {"Factory.Observation('x', Factory.CodedValue('C', 'L'), 'ST', '', '', '20100615').value", "x"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(RunText(text), expected) << text;
}

TEST(GelloFactory, TheValuesItMakes) {
  Ref<TOCLFactory> f = Factory();
  // The reference is kept so that the Duration's amount can be compared by pointer and not only by
  // value.
  Ref<IOCLInteger> three = NewOCLInteger(3);
  // The Duration keeps the very Integer it was given.
  EXPECT_EQ(f->Duration(three, S("d"))->GetAmount().get(), three.get());

  Ref<IOCLRatio> r = f->Ratio(S("1:128"));
  // The text is split at the colon into 1 and 128, and the separator itself is kept as a value.
  EXPECT_EQ(r->GetNumerator()->GetValue(), 1);
  EXPECT_EQ(r->GetDenominator()->GetValue(), 128);
  EXPECT_EQ(r->GetSeparator()->GetValue(), ":");

  Ref<IOCLPhysicalQuantity> q = f->PhysicalQuantity(S("5"));
  EXPECT_EQ(q->GetQuantityValue()->GetValue(), 5);
  // Without a space there is no unit. It reads as an empty string, not as a null reference.
  EXPECT_EQ(q->GetQuantityUnit()->GetValue(), "");

  // SNOMED CT codes come back as coded values.
  Ref<IOCLCodedValue> cv = f->SnomedCodedValue(S("22298006"), S("Myocardial infarction"));
  EXPECT_EQ(cv->GetCodeText(), "22298006");
  // The caller passes only code and name; the coding system is filled in by the factory.
  EXPECT_EQ(cv->GetCodeSystemText(), "SNOMED-CT");

  // The set drops duplicates, so its size at the end tells whether all twenty differ.
  std::set<std::string> ids;
  for (int i = 0; i < 20; ++i) {
    const std::string id = f->uniqueID()->GetValue();
    // The length is asserted because the lines below read fixed positions up to 23.
    ASSERT_EQ(id.size(), 36u) << id;
    // The groups have 8, 4, 4, 4 and 12 digits, which puts the hyphens at 8, 13, 18 and 23.
    for (size_t k : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[k], '-') << id;
    EXPECT_EQ(id[14], '4') << id;  // version 4
    // The digits are upper case; a lower-case a to f would fail here.
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 20u);
}

// The segment as the OBX object holds it.
std::string OBXText(const Ref<IOCLObservation>& o) { return As<IHL7SegmentObject>(o->GetOBX())->GetSegmentText(); }

TEST(GelloFactory, ObservationsOverANewOBX) {
  Ref<TOCLFactory> f = Factory();
  Ref<IOCLCodedValue> code = f->CodedValue(S("GLU"), S("L"));
  // CodedValue takes only a code and a system, so the name has to be set separately to become the
  // second component of GLU^Glucose^L.
  code->SetConceptName("Glucose");
  // Code, range, flag and date are the same for all cases, so only the value and its type can
  // change the segment.
  auto make = [&](const Ref<IOCLAny>& value, const std::string& type) {
    return f->Observation(value, code, S(type), S("3.5-5.0"), S("H"), S("20100615"));
  };
  Ref<IGelloGlobals> g = GetGelloGlobals();
  struct TCase {
    Ref<IOCLAny> value;
    const char* type;
    const char* obx;
  };
  // The value goes to OBX-5, the range to OBX-7, the flag to OBX-8 and the date to OBX-14. A
  // quantity is split: 5 mmol/L gives 5 in OBX-5 and mmol/L^^ISO+ in OBX-6. A coded value without
  // a name leaves the middle component empty, as in A^^L. Type DT cuts 20100615103000 to its day.
  const TCase cases[] = {
      {NewOCLString("hello"), "ST", "OBX||ST|GLU^Glucose^L||hello||3.5-5.0|H||||||20100615"},
      {NewOCLReal(5.5), "NM", "OBX||NM|GLU^Glucose^L||5.5||3.5-5.0|H||||||20100615"},
      {NewOCLInteger(7), "NM", "OBX||NM|GLU^Glucose^L||7||3.5-5.0|H||||||20100615"},
      // A Boolean becomes a SNOMED CT coded element whatever type was asked for.
      {g->True(), "ST", "OBX||CE|GLU^Glucose^L||31874001^True^SNOMED-CT||3.5-5.0|H||||||20100615"},
      {g->False(), "CE", "OBX||CE|GLU^Glucose^L||64100000^False^SNOMED-CT||3.5-5.0|H||||||20100615"},
      {g->Unknown(), "CE", "OBX||CE|GLU^Glucose^L||64957009^Uncertain^SNOMED-CT||3.5-5.0|H||||||20100615"},
      {f->CodedValue(S("A"), S("L")), "CE", "OBX||CE|GLU^Glucose^L||A^^L||3.5-5.0|H||||||20100615"},
      {f->PhysicalQuantity(S("5 mmol/L")), "NM",
       "OBX||NM|GLU^Glucose^L||5|mmol/L^^ISO+|3.5-5.0|H||||||20100615"},
      {f->AbsoluteTime(S("20100615103000")), "DT", "OBX||DT|GLU^Glucose^L||20100615||3.5-5.0|H||||||20100615"},
      // Any other value leaves OBX-5 empty.
      {f->Output(S("x")), "ST", "OBX||ST|GLU^Glucose^L||||3.5-5.0|H||||||20100615"},
  };
  for (const TCase& c : cases) {
    Ref<IOCLObservation> o = make(c.value, c.type);
    // The value's own text is added to the message to tell which case failed.
    EXPECT_EQ(OBXText(o), c.obx) << c.value->AsString();
    // Only the day is compared, as the text of the time may go on after it.
    EXPECT_EQ(o->GetObservationDate()->GetText().substr(0, 8), "20100615");
  }
  // The observation answers with the code it was given, read back through its OBX code interface.
  EXPECT_EQ(make(NewOCLString("x"), "ST")->GetObservationCode()->GetCodeText(), "GLU");
  // A time stamp keeps its whole text, zone included.
  Ref<IOCLAbsoluteTime> t = f->AbsoluteTime(S("20100615103000"));
  // The expected text is built from the time's own text, so the test holds whatever zone it
  // carries. With type DT the same value was cut to the day.
  EXPECT_EQ(OBXText(make(t, "TS")), "OBX||TS|GLU^Glucose^L||" + t->GetText() + "||3.5-5.0|H||||||20100615");
}

TEST(GelloProvider, KeepsNothing) {
  RegisterGelloTypes();
  Ref<TOCLProvider> p(new TOCLProvider());
  Ref<IGelloType> t = GetGelloRegistry()->FindType("Provider");
  // The number of declared properties is fixed here, so declaring another one means changing this
  // line.
  EXPECT_EQ(t->PropertyCount(), 8);
  Ref<IGelloProperty> id = t->FindProperty("IDNumber");
  // Setting a property raises no error, but the value is dropped: reading it back gives a null
  // reference. In GELLO that shows as the nil property error.
  p->SetPropertyValue(id, NewOCLString("12345"));
  EXPECT_FALSE(p->GetPropertyValue(id));
  EXPECT_EQ(p->AsString(), "<to be done>");
  EXPECT_EQ(p->GetTypeName(), "Provider");
}

TEST(GelloOutput, TheTextIsTheOnlyState) {
  RegisterGelloTypes();
  Ref<TOCLOutput> o(new TOCLOutput());
  // Before a text is set the object still converts to a string, an empty one.
  EXPECT_EQ(o->AsString(), "");
  Ref<IOCLString> text = NewOCLString("report");
  Ref<IGelloProperty> p = GetGelloRegistry()->FindType("Output")->FindProperty("Text");
  o->SetPropertyValue(p, text);
  // The pointers are equal, so the object keeps the very string it was given, and AsString reads
  // from it.
  EXPECT_EQ(o->GetPropertyValue(p).get(), text.get());
  EXPECT_EQ(o->AsString(), "report");
  // The send methods return a null reference, which a GELLO run reports as a nil method result.
  EXPECT_FALSE(o->SendEmail(text, text));
  EXPECT_FALSE(o->SendHL7(MakeRef<TOCLProvider>()));
  // The doctor must be a provider.
  EXPECT_NE(RunText("Factory.Output('x').SendHL7(Factory.Output('y'))"), "<nil>");
}

TEST(GelloDecisionResult, AnswersItsPartsAndItsType) {
  RegisterGelloTypes();
  // A result made without the factory knows its type already, but its answer is a null reference
  // until one is given.
  Ref<TOCLGLIFDecisionResult> plain(new TOCLGLIFDecisionResult());
  EXPECT_EQ(plain->GetGelloType()->GetName(), "GLIFDecisionResult");
  EXPECT_FALSE(plain->answer());
  Ref<IOCLGLIFDecisionResult> r =
      Factory()->GLIFDecisionResult(S("Q"), GetGelloGlobals()->True(), S("R"), NewOCLInteger(3));
  EXPECT_EQ(r->GetGelloType()->GetName(), "GLIFDecisionResult");
  // The answer is a GELLO Boolean, so it is asked for its truth value and not tested as a
  // reference, which would be true for a False as well.
  EXPECT_TRUE(r->answer()->IsTrue());
  EXPECT_EQ(r->weight()->GetInt64Value(), 3);
  // The answer works as an operand: true was given, so "not" makes it False.
  EXPECT_EQ(RunText("not Factory.GLIFDecisionResult('Q', true, 'R', 3).answer"), "False");
}

TEST(GelloHD, GelloAndHL7SeeOneDesignator) {
  RegisterGelloTypes();
  Ref<IOCLHD> made = Factory()->HD(S("A"), S("B"), S("C"));
  // This is a second interface of the same object, not a conversion, which is why changes show on
  // both sides below.
  Ref<IHL7HD> hl7 = As<IHL7HD>(made);
  // Joining the three parts checks in one step that none is missing or in another's place.
  EXPECT_EQ(hl7->GetNameSpaceID() + hl7->GetUniversalID() + hl7->GetUniversalIDType(), "ABC");
  // Writing through GELLO shows through the HL7 interface.
  made->SetPropertyValue(GelloHDType->FindProperty("UniversalID"), NewOCLString("B2"));
  EXPECT_EQ(hl7->GetUniversalID(), "B2");
  hl7->SetNameSpaceID("A2");
  // The other direction: a change through the HL7 interface is read back as a GELLO property.
  EXPECT_EQ(made->GetPropertyValue(GelloHDType->FindProperty("NameSpaceID"))->AsString(), "A2");

  // The parts of a designator made without the factory are empty strings, not null references, so
  // AsString can be called on them.
  Ref<THDValue> plain(new THDValue());
  for (const char* name : {"NameSpaceID", "UniversalID", "UniversalIDType"})
    EXPECT_EQ(plain->GetPropertyValue(GelloHDType->FindProperty(name))->AsString(), "") << name;
}

TEST(GelloStartup, EveryStepRunsInOrder) {
  RegisterGelloTypes();
  std::vector<int> expected;
  // The steps are numbered from 1 without gaps; a new step needs the upper limit raised here.
  for (int i = 1; i <= 55; ++i) expected.push_back(i);
  // Comparing the lists fails for a step that is missing, repeated or out of order.
  EXPECT_EQ(GelloStartupStepNumbers(), expected);

  Ref<IGelloRegistry> r = GetGelloRegistry();
  // Several sequence types are checked further down, but the lookup by the sequence interface
  // answers with one type, and this fixes which.
  EXPECT_EQ(r->FindTypeByGUID(IOCLSequence::IID)->GetName(), "Allergies");
  EXPECT_EQ(r->FindTypeByGUID(IOCLReal::IID)->GetName(), "Real");
  EXPECT_FALSE(r->IsRegistered("RatioInterval"));
  // The types each step declares, with the class that makes their values.
  const std::pair<const char*, const char*> types[] = {
      {"Model", "TOCLModel"},       {"Provider", "TOCLProvider"},
      {"Output", "TOCLOutput"},     {"MLM", "TOCLMLM"},
      {"GLIFDecisionResult", "TOCLGLIFDecisionResult"},
      {"Module", "TOCLModule"},     {"Lib", "TOCLLib"},
      {"HD", "THDValue"},           {"Factory", "TOCLFactory"},
  };
  for (const auto& [name, cls] : types) {
    Ref<IGelloType> t = r->FindType(name);
    // The registry must name the implementing class.
    EXPECT_EQ(t->GetClassName(), cls) << name;
    // An instance made through the registry must report the name it was registered under, so
    // declaration and class are checked against each other.
    EXPECT_EQ(t->CreateInstance()->GetTypeName(), name) << name;
  }
  EXPECT_EQ(GelloModulesType->GetElementType().get(), GelloModuleType.get());
  // The count covers all methods of the factory and has to follow when one is added or removed.
  EXPECT_EQ(r->FindType("Factory")->MethodCount(), 21);
  // These are all declared as sequences, so GELLO treats them as ordered lists.
  for (const char* name : {"Medications", "Reports", "Archetypes", "Allergies", "ProblemList", "Pedigree", "Procedures"})
    EXPECT_EQ(r->FindType(name)->GetKind(), gkSequence) << name;
}

}  // namespace
}  // namespace qv
