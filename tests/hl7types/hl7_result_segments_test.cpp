// The result and patient segment classes: OBX with its value wrappers, OBR
// with its field-20 list and Boolean field 50, PID, PV1 and PV2; and that
// reading received messages through them never changes a byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Builds a typed view of one segment of m: NewSegment ties the object to the message and the index
// picks the segment. Indexes count from 0 with MSH at 0, so 1 is the first segment after the
// header. What a test writes through the view shows up in m->GetSegmentString(Index).
template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

// Turns an expected failure into a string that can be compared. The bracketed marker keeps "no
// exception" apart from an exception with an empty message. Something thrown that does not derive
// from std::exception is not caught here and ends the test.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// Reads a value through IHL7SimpleTypes. A value without that interface gives the marker instead
// of "", so a composite cannot be mistaken for an empty text.
std::string TextOf(const Ref<IInterface>& Value) {
  Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(Value);
  return simple ? simple->GetSimpleTypeValue() : "(not simple)";
}

// A free-standing simple value.
class TText : public TebInterfacedObject, public IHL7SimpleTypes {
 public:
  // Keeps its text in the object itself, with no message behind it, so a test can hand a value to
  // an OBX that did not come from a received field.
  explicit TText(std::string T) : text(std::move(T)) {}
  std::string GetSimpleTypeValue() override { return text; }
  void SetSimpleTypeValue(const std::string& Value) override { text = Value; }
  std::string text;
};
// Returns the value as Ref<IInterface>, the form in which the OBX setters take their values.
Ref<IInterface> Text(const std::string& T) { return Ref<IInterface>(MakeRef<TText>(T)); }

// ---- OBX

TEST(HL7OBX, ValueTypesChooseTheirWrapper) {
  // Four ways to state a type in field 2: none at all, TX with two repetitions, a name no wrapper
  // exists for, and a known name in lower case.
  auto m = test::Parse("MSH|^~\\&|\rOBX|1||\rOBX|2|TX|||line 1~line 2\rOBX|3|XX|||v\rOBX|4|ce|||1^Two^LN\r");
  auto empty = SegmentOf<THL7OBX>(m, 1);
  EXPECT_EQ(empty->GetObservation_ValueCount(), 0);
  // Without a type the count is 0, yet reading value 0 still answers a simple value with empty
  // text and does not raise.
  EXPECT_EQ(TextOf(empty->GetObservationValue(0)), "");

  auto tx = SegmentOf<THL7OBX>(m, 2);
  EXPECT_EQ(tx->GetValue_Type(), "FT");
  EXPECT_EQ(TextOf(tx->GetObservationValue(0)), "line 1\r\nline 2");
  EXPECT_EQ(What([&] { tx->GetObservationValue(1); }), "Only Check First Value");
  EXPECT_EQ(What([&] { tx->SetObservationValue(1, Text("x")); }),
            "Text values are converted to Free Text, only set first value");

  auto unknown = SegmentOf<THL7OBX>(m, 3);
  // Parsing and building the segment accept the unknown type; the error comes when the value is
  // asked for.
  EXPECT_EQ(What([&] { unknown->GetObservationValue(0); }), "Unknown OBX datatype: XX");

  // The look-up ignores letter case, and reading again keeps the value.
  auto ce = SegmentOf<THL7OBX>(m, 4);
  // Taken before the first read, so the comparison below covers both reads.
  const std::string before = m->GetMessageString();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(As<IHL7CE>(ce->GetObservationValue(0))->GetText(), "Two");
  EXPECT_EQ(m->GetMessageString(), before);
}

// The coded types of v2.5 on (CWE, CNE) hold CE's first six components and
// DTM is v2.5's date and time: read as CE and TS, written under the type as
// received, and a received message is written back as it came.
TEST(HL7OBX, LaterVersionsTypesReadAsTheirOlderKin) {
  const std::string text =
      "MSH|^~\\&|\rOBX|1|CWE|600-7^Organism^LN||112283007^Escherichia coli^SCT^^^^2.5.1^^Text\r"
      "OBX|2|CNE|R^Result||LA6576-8^Positive^LN~LA6577-6^Negative^LN\rOBX|3|DTM|D^Drawn||20240305143000+1000\r";
  auto m = test::Parse(text);
  auto cwe = SegmentOf<THL7OBX>(m, 1);
  EXPECT_EQ(cwe->GetValue_Type(), "CWE");
  Ref<IHL7CE> organism = As<IHL7CE>(cwe->GetObservationValue(0));
  ASSERT_TRUE(organism);
  EXPECT_EQ(organism->GetIdentifier(), "112283007");
  EXPECT_EQ(organism->GetText(), "Escherichia coli");
  EXPECT_EQ(organism->GetNameOfCodingSystem(), "SCT");
  auto cne = SegmentOf<THL7OBX>(m, 2);
  // Index 1 is the second repetition: unlike the lines of a TX, the repetitions of a coded value
  // stay separate values.
  EXPECT_EQ(As<IHL7CE>(cne->GetObservationValue(1))->GetText(), "Negative");
  auto dtm = SegmentOf<THL7OBX>(m, 3);
  auto ts = test::Parse("MSH|^~\\&|\rOBX|3|TS|D^Drawn||20240305143000+1000\r");
  // The expected text is read from the same field typed as TS, not spelled out, so the check is
  // that DTM and TS agree and not how a time is formatted.
  EXPECT_EQ(TextOf(dtm->GetObservationValue(0)), TextOf(SegmentOf<THL7OBX>(ts, 1)->GetObservationValue(0)));
  // Needed beside the comparison above: if neither value were simple, both sides would give the
  // same marker and compare equal.
  EXPECT_NE(TextOf(dtm->GetObservationValue(0)), "(not simple)");
  // Has to stand before the write that follows, which changes the first OBX.
  EXPECT_EQ(m->GetMessageString(), text);
  // A value written under CWE stays CWE.
  cwe->SetObservationValue(0, cne->GetObservationValue(0));
  EXPECT_EQ(cwe->GetValue_Type(), "CWE");
  EXPECT_EQ(As<IHL7CE>(cwe->GetObservationValue(0))->GetText(), "Positive");
  // Looks for the start of the segment up to the third component; what follows LN is left open.
  EXPECT_NE(m->GetMessageString().find("OBX|1|CWE|600-7^Organism^LN||LA6576-8^Positive^LN"), std::string::npos);
}

TEST(HL7OBX, ANewValueTypeClearsTheOldValues) {
  auto m = test::Parse("MSH|^~\\&|\rOBX|1|NM|||5.2~6.1\r");
  auto obx = SegmentOf<THL7OBX>(m, 1);
  EXPECT_EQ(TextOf(obx->GetObservationValue(1)), "6.1");
  obx->SetValue_Type("ST");
  EXPECT_EQ(obx->GetValue_Type(), "ST");
  // The loop accepts either outcome, no repetitions left or repetitions left empty. The index is
  // printed so a failure names the repetition that kept its text.
  for (int i = 0; i < obx->GetObservation_ValueCount(); ++i) EXPECT_EQ(obx->GetObservation_Value(i), "") << i;
  const std::string after = m->GetMessageString();
  // Setting the type the segment already has must leave the message as it is.
  obx->SetValue_Type("ST");
  EXPECT_EQ(m->GetMessageString(), after);

  // Every old value goes, whatever the old type lets a caller write: a
  // text's later lines too, and a single value.
  const char* const stored[] = {"OBX|1|TX|||line 1~line 2~line 3", "OBX|1|TX|||line 1", "OBX|1|CE|||1^A~2^B"};
  for (const char* segment : stored) {
    auto other = test::Parse(std::string("MSH|^~\\&|\r") + segment + "\r");
    auto changed = SegmentOf<THL7OBX>(other, 1);
    // A TX raises when value 1 is set, so clearing three stored lines one by one through the
    // type's own setter would fail. The change of type has to get past that limit without raising.
    EXPECT_EQ(What([&] { changed->SetValue_Type("NM"); }), "(nothing raised)") << segment;
    EXPECT_EQ(other->GetSegmentString(1), "OBX|1|NM") << segment;
  }
}

TEST(HL7OBX, ValuesAreWrittenThroughTheirType) {
  auto m = test::Parse("MSH|^~\\&|\rOBX|1|CE\rOBX|2|NM\r");
  auto ce = SegmentOf<THL7OBX>(m, 1);
  auto code = MakeRef<TDefaultCE>();
  code->SetIdentifier("1234");
  code->SetText("Glucose");
  // Field 5 does not exist yet. The add fills in the empty field 4 and puts the code into the
  // first repetition, with no "~" before it.
  ce->AddObservationValue(Ref<IInterface>(code));
  EXPECT_EQ(m->GetSegmentString(1), "OBX|1|CE|||1234^Glucose");
  // A value of another type is refused and changes nothing.
  EXPECT_THROW(ce->SetObservationValue(0, Text("x")), std::exception);
  EXPECT_EQ(m->GetSegmentString(1), "OBX|1|CE|||1234^Glucose");

  auto nm = SegmentOf<THL7OBX>(m, 2);
  nm->AddObservationValue(Text("5.2"));
  nm->AddObservationValue(Text("6.1"));
  // The second add goes behind a "~", so the two numbers are two repetitions of field 5.
  EXPECT_EQ(m->GetSegmentString(2), "OBX|2|NM|||5.2~6.1");
  // For NM the raw value is empty although field 5 holds numbers; the FT segment in
  // SuffixFlagsAndRawValue answers its field text.
  EXPECT_EQ(nm->GetRawValue(), "");
}

TEST(HL7OBX, ACopyKeepsTheWholeFirstValue) {
  struct Case {
    const char* segment;
    const char* copied;
  } cases[] = {
      {"OBX|1|CE|3^Flag^L||31874001^True^SNOMED-CT", "OBX|1|CE|3^Flag^L||31874001^True^SNOMED-CT"},
      {"OBX|1|SN|4^Titre^L||<^1^:^128|", "OBX|1|SN|4^Titre^L||<^1^:^128"},
      {"OBX|1|ST|5^Note^L||a\\T\\b", "OBX|1|ST|5^Note^L||a\\T\\b"},
      {"OBX|1|CE|3^Flag^L||A^a^L~B^b^L", "OBX|1|CE|3^Flag^L||A^a^L"},
      {"OBX|1|NM|6^Count^L", "OBX|1|NM|6^Count^L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    auto m = test::Parse(std::string("MSH|^~\\&|\r") + c.segment + "\r");
    EXPECT_EQ(THL7ComboBase::SegmentToText("OBX", Ref<IInterface>(SegmentOf<THL7OBX>(m, 1))), c.copied);
  }
}

TEST(HL7OBX, SuffixFlagsAndRawValue) {
  auto m = test::Parse("MSH|^~\\&|\rOBX|1|FT|1234^Glucose^LN||a\\T\\b\r");
  auto obx = SegmentOf<THL7OBX>(m, 1);
  obx->SetObservationIDSuffix("A");
  // The suffix becomes the second subcomponent of the identifier, so 1234 turns into 1234&A while
  // the text and coding system after it stay put.
  EXPECT_EQ(m->GetSegmentString(1), "OBX|1|FT|1234&A^Glucose^LN||a\\T\\b");
  // Reads the suffix back through a second interface of the same object, as a caller holding just
  // an IOBX would.
  EXPECT_EQ(Supports<IOBXSuffix>(Ref<IOBX>(obx))->GetObservationIDSuffix(), "A");
  obx->AddAbnormal_Flags("H");
  obx->AddAbnormal_Flags("L");
  // The flags are field 8. Fields 6 and 7 are filled in as empty, and the second flag is added as
  // a repetition of the first.
  EXPECT_EQ(m->GetSegmentString(1), "OBX|1|FT|1234&A^Glucose^LN||a\\T\\b|||H~L");
  EXPECT_EQ(obx->GetRawValue(), "a\\T\\b");
  EXPECT_EQ(TextOf(obx->GetObservationValue(0)), "a&b");
}

// ---- OBR

TEST(HL7OBR, PKIProcessedIsAMinusOneOrZero) {
  auto m = test::Parse("MSH|^~\\&|\rOBR|1\r");
  auto obr = SegmentOf<THL7OBR>(m, 1);
  // A field that is not there reads as false.
  EXPECT_FALSE(obr->GetPKIProcessed());
  obr->SetPKIProcessed(true);
  // "OBR|1" ends in field 1, so 49 more separators reach field 50.
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1" + std::string(49, '|') + "-1");
  EXPECT_TRUE(obr->GetPKIProcessed());
  obr->SetPKIProcessed(false);
  EXPECT_FALSE(obr->GetPKIProcessed());
  // False is stored as "0"; the field is not emptied.
  EXPECT_EQ(obr->GetFieldValue(50), "0");
  // Sets the field text directly, past the Boolean setter, to show that the getter also takes the
  // word TRUE and not just the -1 it writes itself.
  obr->SetFieldValue(50, "TRUE");
  EXPECT_TRUE(obr->GetPKIProcessed());
}

TEST(HL7OBR, AddsWriteTheNextRepetition) {
  auto m = test::Parse("MSH|^~\\&|\rOBR|1\r");
  auto obr = SegmentOf<THL7OBR>(m, 1);
  auto reason = MakeRef<TDefaultCE>();
  reason->SetIdentifier("R1");
  obr->AddReason_For_Study(Ref<IHL7CE>(reason));
  reason->SetIdentifier("R2");
  // The same object goes in twice with a new identifier in between. Index 1 is the second add and
  // must show the value the object had at that moment.
  obr->AddReason_For_Study(Ref<IHL7CE>(reason));
  EXPECT_EQ(obr->GetReason_For_Study_List()->Count(), 2);
  EXPECT_EQ(obr->GetReason_For_Study(1)->GetIdentifier(), "R2");
}

TEST(HL7OBR, FieldTwentyReadsBothFormsAndWritesNothing) {
  // Field 20 holds either a comma list or components with name and value as subcomponents, where
  // LN&123 reads as LN=123. An empty entry in the middle is kept and one after a last comma is
  // dropped: "A=1,,B=2," gives three lines. In the component form a part without a name ends the
  // list, so "LN&1^&x^XY&2" stops after LN=1.
  const struct {
    const char* field;
    std::vector<std::string> lines;
  } cases[] = {
      {"LN=123,XY=4", {"LN=123", "XY=4"}},
      {"LN&123^XY&4", {"LN=123", "XY=4"}},
      {"A=1,,B=2,", {"A=1", "", "B=2"}},
      {"LN&1^&x^XY&2", {"LN=1"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    auto m = test::Parse(std::string("MSH|^~\\&|\rOBR|1") + std::string(19, '|') + c.field + "\r");
    auto obr = SegmentOf<THL7OBR>(m, 1);
    const std::string before = m->GetMessageString();
    EXPECT_EQ(Supports<IHL7OBR20QLD>(Ref<IOBR>(obr))->GetValues(), c.lines) << c.field;
    // The result is not used: the call is here to show that reading the field as one text writes
    // nothing either.
    obr->GetFiller_Field_1();
    EXPECT_EQ(m->GetMessageString(), before) << c.field;
    // Reading must not switch the message to Rewritable, even where its text has stayed the same.
    EXPECT_FALSE(m->GetRewritable());
  }
}

TEST(HL7OBR, FieldTwentyWritesTheChosenForm) {
  auto m = test::Parse("MSH|^~\\&|\rOBR|1" + std::string(19, '|') + "LN&123^XY&4\r");
  auto obr = SegmentOf<THL7OBR>(m, 1);
  // Selects the component form, so the new value is written as XY&5 and not as XY=5 in a comma
  // list.
  obr->SetCommaSeparated(false);
  obr->SetNamedValue("XY", "5", 0);
  // Addresses the name alone: the stored field has no "=", which is put in when the lines are
  // read.
  EXPECT_EQ(obr->GetFieldText(20, 0, 0, 0), "LN");
  EXPECT_EQ(obr->GetValues(), (std::vector<std::string>{"LN=123", "XY=5"}));
  EXPECT_NE(m->GetSegmentString(1).find("|LN&123^XY&5"), std::string::npos) << m->GetSegmentString(1);

  auto fresh = test::Parse("MSH|^~\\&|\rOBR|1\r");
  auto o2 = SegmentOf<THL7OBR>(fresh, 1);
  // This segment is never told which form to use, and here the comma list is stored as given.
  o2->SetFiller_Field_1("LN=1,XY=2");
  EXPECT_EQ(o2->GetFieldValue(20), "LN=1,XY=2");
  // An empty value removes the entry; it does not leave "LN=" behind.
  o2->SetNamedValue("LN", "", 0);
  EXPECT_EQ(o2->GetValues(), (std::vector<std::string>{"XY=2"}));
  // A value with a comma stays one entry.
  o2->SetNamedValue("NOTE", "a,b", 0);
  // Commas separate the entries of this form, so a plain split would read "NOTE=a" and "b". The
  // value has to come back whole.
  EXPECT_EQ(o2->GetValues(), (std::vector<std::string>{"XY=2", "NOTE=a,b"}));
}

// Fields 27, 33, 34 and 35 repeat: every repetition reads, copies and
// writes back, and the first stays where single-valued callers look.
TEST(HL7OBR, RepeatingTimingsAndStaffKeepEveryRepetition) {
  // Counting separators: the text starts with fields 1 to 4, 23 more separators reach field 27,
  // six more reach 33, and 34 and 35 follow directly. Each of the four fields holds two
  // repetitions that differ in the part read below.
  const std::string obr = "OBR|1|P1|F1|FBC^Full blood count^L" + std::string(23, '|') +
                          "^^^20240110^^R~^^^20240220^^S||||||A1&Assist&Amy^20240110~A2&Aide&Al|"
                          "T1&Tech&Tom~T2&Tend&Tia^^^WARD 3|S1&Scribe&Sue~S2&Scrawl&Sam";
  // One row per repeating field, with lambdas that capture nothing and so convert to plain
  // function pointers. Field 27 joins start date and priority, giving "20240110R" for its first
  // repetition. The staff rows each read a different part of the name (family name, number, given
  // name), so a shifted part would show.
  const struct {
    const char* field;
    int (*count)(THL7OBR&);
    std::string (*text)(THL7OBR&, int);
    const char* first;
    const char* second;
  } fields[] = {
      {"27", [](THL7OBR& o) { return o.GetQuantity_TimingCount(); },
       [](THL7OBR& o, int i) { return o.GetQuantity_Timing(i)->GetStartDate() + o.GetQuantity_Timing(i)->GetPriority(); },
       "20240110R", "20240220S"},
      {"33", [](THL7OBR& o) { return o.GetAssistant_Result_InterpreterCount(); },
       [](THL7OBR& o, int i) { return o.GetAssistant_Result_Interpreter(i)->GetName()->GetFamilyName(); }, "Assist",
       "Aide"},
      {"34", [](THL7OBR& o) { return o.GetTechnicianCount(); },
       [](THL7OBR& o, int i) { return o.GetTechnician(i)->GetName()->GetIDNumber(); }, "T1", "T2"},
      {"35", [](THL7OBR& o) { return o.GetTranscriptionistCount(); },
       [](THL7OBR& o, int i) { return o.GetTranscriptionist(i)->GetName()->GetGivenName(); }, "Sue", "Sam"},
  };
  // The same OBR is tried inside a result message and inside an order message that has an ORC
  // before it.
  for (const char* head : {"MSH|^~\\&|LAB||||20240110||ORU^R01|1|P|2.3.1\rPID|1\r",
                           "MSH|^~\\&|GP||||20240110||ORM^O01|2|P|2.3.1\rPID|1\rORC|NW|P1\r"}) {
    const std::string received = head + obr + "\r";
    auto m = test::Parse(received);
    // The OBR is appended last in both messages: index 2 behind the first header text and 3 behind
    // the second.
    const int at = m->GetSegmentCount() - 1;
    auto from = SegmentOf<THL7OBR>(m, at);
    auto copy = test::Parse("MSH|^~\\&|\rOBR|1\r");
    auto to = SegmentOf<THL7OBR>(copy, 1);
    to->HL7Assign(Ref<IInterface>(Ref<IOBR>(from)));
    for (const auto& f : fields)
      for (THL7OBR* o : {from.get(), to.get()}) {
        // An ASSERT, since the lines below read repetition 1, which has to exist first. The suffix
        // tells whether the received segment or its copy failed.
        ASSERT_EQ(f.count(*o), 2) << f.field << (o == to.get() ? " copied" : " read");
        EXPECT_EQ(f.text(*o, 0), f.first) << f.field;
        EXPECT_EQ(f.text(*o, 1), f.second) << f.field;
      }
    // The copy started as "OBR|1", so every further byte of this text was put there by HL7Assign.
    EXPECT_EQ(copy->GetSegmentString(1), obr);

    // Writing each repetition back over itself changes no byte.
    for (int i = 0; i < 2; ++i) {
      from->SetQuantity_Timing(i, from->GetQuantity_Timing(i));
      from->SetAssistant_Result_Interpreter(i, from->GetAssistant_Result_Interpreter(i));
      from->SetTechnician(i, from->GetTechnician(i));
      from->SetTranscriptionist(i, from->GetTranscriptionist(i));
    }
    EXPECT_EQ(m->GetMessageString(), received);
  }

  // The adds append after the last repetition, also into an empty field.
  auto m = test::Parse("MSH|^~\\&|\rOBR|1" + std::string(26, '|') + "^^^20240110\r");
  auto o = SegmentOf<THL7OBR>(m, 1);
  // Supplies typed values for the adds: 26 separators after field 1 reach field 27 for the timing,
  // and seven more reach field 34 for the technician.
  auto values = test::Parse("MSH|^~\\&|\rOBR|1" + std::string(26, '|') + "^^^20240301" + std::string(7, '|') + "T9\r");
  auto v = SegmentOf<THL7OBR>(values, 1);
  o->AddQuantity_Timing(v->GetQuantity_Timing(0));
  o->AddTechnician(v->GetTechnician(0));
  EXPECT_EQ(o->GetQuantity_TimingCount(), 2);
  EXPECT_EQ(o->GetQuantity_Timing(1)->GetStartDate(), "20240301");
  // The timing joins the existing one behind "~". Field 34 was missing, so the empty fields up to
  // it are filled in and T9 becomes its first repetition.
  EXPECT_EQ(m->GetSegmentString(1), "OBR|1" + std::string(26, '|') + "^^^20240110~^^^20240301" + std::string(7, '|') + "T9");
  EXPECT_EQ(o->GetTechnicianCount(), 1);
  EXPECT_EQ(o->GetTechnician(0)->GetName()->GetIDNumber(), "T9");
}

// ---- PID, PV1, PV2

TEST(HL7PID, AssignGathersTheIdentifiersIntoFieldThree) {
  // Identifiers sit in three fields: E1 in field 2, I1 and I2 in field 3, ALT in field 4. The
  // target is the second PID of the same message and has just its number.
  auto m = test::Parse("MSH|^~\\&|\rPID|1|E1^^^X|I1^^^A~I2^^^B|ALT^^^C|Smith^John||19700101|M\rPID|2\r");
  auto from = SegmentOf<THL7PID>(m, 1);
  auto to = SegmentOf<THL7PID>(m, 2);
  to->HL7Assign(Ref<IInterface>(Ref<IPID>(from)));
  EXPECT_EQ(to->GetInternal_IDCount(), 4);
  // The order after the assign: field 3 first, then the alternate from field 4, and the external
  // one from field 2 last.
  const char* ids[] = {"I1", "I2", "ALT", "E1"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(to->GetInternal_ID(i)->GetIDNumber(), ids[i]);
  // The alternate has moved into field 3 and is not repeated in field 4.
  EXPECT_EQ(to->GetAlternate_IDCount(), 0);
  EXPECT_EQ(to->GetPatient_Name(0)->GetFamilyName(), "Smith");
  EXPECT_EQ(to->GetDate_Of_Birth(), from->GetDate_Of_Birth());
  // An object without IPID is refused with a message that names the interface it lacks.
  EXPECT_EQ(What([&] { to->HL7Assign(Ref<IInterface>(MakeRef<TDefaultCE>())); }), "No IPID interface");
  // The telephone lists refuse to swap.
  auto phones = test::Parse("MSH|^~\\&|\rPID|1" + std::string(12, '|') + "^^^a~^^^b\r");
  auto pid = SegmentOf<THL7PID>(phones, 1);
  EXPECT_THROW(pid->GetPhone_Number_Home_List()->Swap(0, 1), EHL7FailedMethod);
  // Deleting through the list does work and reaches the segment: two numbers become one.
  pid->GetPhone_Number_Home_List()->Delete(0);
  EXPECT_EQ(pid->GetPhone_Number_HomeCount(), 1);
  // External_ID is not a published property, so a walk over the property table misses it. ReadPID
  // below therefore reads and writes it by hand.
  EXPECT_FALSE(PropertiesOf(*pid)->Find("External_ID"));
}

TEST(HL7PV1, AddsWriteTheNextRepetition) {
  auto m = test::Parse("MSH|^~\\&|\rPV1|1\rPV2|\r");
  auto pv1 = SegmentOf<THL7PV1>(m, 1);
  pv1->AddAmbulatory_Status("A1");
  pv1->AddAmbulatory_Status("A2");
  // Field 15: 14 separators after field 1. The two adds make two repetitions.
  EXPECT_EQ(m->GetSegmentString(1), "PV1|1" + std::string(14, '|') + "A1~A2");
  EXPECT_EQ(pv1->GetAmbulatory_Status_List()->Count(), 2);
  auto doctor = MakeRef<TDefaultXCN>();
  doctor->SetFamilyName("Who");
  pv1->AddAttending_Doctor(Ref<IHL7XCN>(doctor));
  // The same doctor is added again on purpose: equal values are not merged, and the list counts
  // two.
  pv1->AddAttending_Doctor(Ref<IHL7XCN>(doctor));
  EXPECT_EQ(pv1->GetAttending_Doctor_List()->Count(), 2);

  auto pv2 = SegmentOf<THL7PV2>(m, 2);
  pv2->AddPatient_Valuables("ring");
  pv2->AddPatient_Valuables("watch");
  EXPECT_EQ(pv2->GetPatient_ValuablesCount(), 2);
  EXPECT_EQ(What([&] { pv2->HL7Assign(Ref<IInterface>(Ref<IPV2>(pv2))); }),
            "HL7Assign needs to be implemented for this object - this should be overridden");
}

// ---- Received messages

// Every published property read and written back, bools included.
void WalkBack(TObject& Object) {
  const TPropertyTable* table = PropertiesOf(Object);
  // A class without a property table has nothing to walk.
  if (!table) return;
  for (const TPropertyInfo* p : table->All()) {
    if (p->type == TPropType::ptObject) {
      TObject* child = p->child(Object);
      // A property may answer the object it belongs to, and following it would recurse without
      // end. A null child is passed over.
      if (child && child != &Object) WalkBack(*child);
    } else if (!p->ReadOnly()) {
      // The value goes back in the form GetPropValue gave it, with no conversion to text, so
      // Booleans are written through their own setters as well.
      SetPropValue(Object, p->name, GetPropValue(Object, p->name));
    } else {
      // Read for its side effects alone: a getter that changed the message would show in the
      // caller's comparison.
      GetPropValue(Object, p->name);
    }
  }
}

// Walks the published properties of one segment, then hands the same object to Extra for what the
// properties do not cover. Extra may be left out, as the PV1, ORC, DG1 and IN1 calls do.
template <class I, class T>
void ReadAll(const Ref<THL7_Message>& m, int Index, const std::function<void(T&)>& Extra = nullptr) {
  auto s = SegmentOf<T>(m, Index);
  WalkBack(*s);
  if (Extra) Extra(*s);
}

void ReadOBX(THL7OBX& obx) {
  // Twice: a second read must not clear what the first one read.
  for (int pass = 0; pass < 2; ++pass) {
    // At least one read is made even when the field is empty, as a read of value 0 must not write
    // either. The count is fixed before the loop, so the writes inside cannot move its end.
    for (int i = 0, n = std::max(obx.GetObservation_ValueCount(), 1); i < n; ++i) {
      Ref<IInterface> v;
      try {
        v = obx.GetObservationValue(i);
      } catch (const std::runtime_error&) {
        // Leaves the value loop of this pass; the flags below are still read and written.
        break;  // TX: only the first value; unknown types
      }
      // Simple values are written back through the value object as well. For composites just the
      // field text on the next line is written.
      if (Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(v)) simple->SetSimpleTypeValue(simple->GetSimpleTypeValue());
      obx.SetObservation_Value(i, obx.GetObservation_Value(i));
    }
    for (int i = 0; i < obx.GetAbnormal_FlagsCount(); ++i) obx.SetAbnormal_Flags(i, obx.GetAbnormal_Flags(i));
  }
  obx.GetRawValue();
}

void ReadOBR(THL7OBR& obr) {
  // Field 20 is read in both ways, as named lines and as one text, and the text is then written
  // back over itself.
  obr.GetValues();
  obr.SetFiller_Field_1(obr.GetFiller_Field_1());
  for (int i = 0; i < obr.GetOrdering_ProviderCount(); ++i) obr.SetOrdering_Provider(i, obr.GetOrdering_Provider(i));
  for (int i = 0; i < obr.GetQuantity_TimingCount(); ++i) obr.SetQuantity_Timing(i, obr.GetQuantity_Timing(i));
  for (int i = 0; i < obr.GetTechnicianCount(); ++i) obr.SetTechnician(i, obr.GetTechnician(i));
}

// Covers the repeating fields one repetition at a time, and the external identifier that the
// property walk does not reach.
void ReadPID(THL7PID& pid) {
  for (int i = 0; i < pid.GetInternal_IDCount(); ++i) pid.SetInternal_ID(i, pid.GetInternal_ID(i));
  for (int i = 0; i < pid.GetPatient_NameCount(); ++i) pid.SetPatient_Name(i, pid.GetPatient_Name(i));
  for (int i = 0; i < pid.GetPatient_AddressCount(); ++i) pid.SetPatient_Address(i, pid.GetPatient_Address(i));
  pid.SetExternal_ID(pid.GetExternal_ID());
}

TEST(HL7ResultSegments, ReadingTheTestDataChangesNothing) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7")) {
    auto m = MakeRef<THL7_Message>();
    m->LoadFromFile(entry.path());
    // Taken right after loading and before any segment view exists, as the reference for the whole
    // file.
    const std::string text = m->GetMessageString();
    for (int s = 0; s < m->GetSegmentCount(); ++s) {
      const std::string name = m->GetSegmentName(s);
      const std::string segment = m->GetSegmentString(s);
      if (name == "OBX") ReadAll<IOBX, THL7OBX>(m, s, ReadOBX);
      if (name == "OBR") ReadAll<IOBR, THL7OBR>(m, s, ReadOBR);
      if (name == "PID") ReadAll<IPID, THL7PID>(m, s, ReadPID);
      if (name == "PV1") ReadAll<IPV1, THL7PV1>(m, s);
      if (name == "ORC") ReadAll<IORC, THL7ORC>(m, s);
      if (name == "DG1") ReadAll<IDG1, THL7DG1>(m, s);
      if (name == "IN1") ReadAll<IIN1, THL7IN1>(m, s);
      // Compares after each segment and stops at the first change, so the message names the
      // segment at fault and not a later one. Segments of other names are compared without being
      // read.
      ASSERT_EQ(m->GetSegmentString(s), segment) << entry.path().filename() << " " << name << " " << s;
    }
    // Compares inside EXPECT_TRUE, so a failure prints the file name and not two whole messages.
    EXPECT_TRUE(m->GetMessageString() == text) << entry.path().filename();
    // Equal bytes are not enough: writing back the same values must not mark the message as
    // Rewritable.
    EXPECT_FALSE(m->GetRewritable()) << entry.path().filename();
    ++files;
  }
  // Fixes the number of files, since the loop would also pass over an empty directory. Adding or
  // removing a file there means changing this count and the one in the round trip test.
  EXPECT_EQ(files, 11);
}

TEST(HL7ResultSegments, TheTranslatorTypesEverySegmentTheSystemDefines) {
  // Maps a segment name to the interface its object must answer. Supports returns an empty
  // reference when the interface is missing, which bool() turns into false.
  const std::map<std::string, std::function<bool(const Ref<IInterface>&)>> defined = {
      {"MSH", [](const Ref<IInterface>& s) { return bool(Supports<IMSH>(s)); }},
      {"BHS", [](const Ref<IInterface>& s) { return bool(Supports<IBHS>(s)); }},
      {"FHS", [](const Ref<IInterface>& s) { return bool(Supports<IFHS>(s)); }},
      {"NTE", [](const Ref<IInterface>& s) { return bool(Supports<INTE>(s)); }},
      {"PID", [](const Ref<IInterface>& s) { return bool(Supports<IPID>(s)); }},
      {"PV1", [](const Ref<IInterface>& s) { return bool(Supports<IPV1>(s)); }},
      {"OBR", [](const Ref<IInterface>& s) { return bool(Supports<IOBR>(s)); }},
      {"OBX", [](const Ref<IInterface>& s) { return bool(Supports<IOBX>(s)); }},
      {"ORC", [](const Ref<IInterface>& s) { return bool(Supports<IORC>(s)); }},
      {"DG1", [](const Ref<IInterface>& s) { return bool(Supports<IDG1>(s)); }},
      {"IN1", [](const Ref<IInterface>& s) { return bool(Supports<IIN1>(s)); }},
  };
  int typed = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7")) {
    THL7ComboBase combo;
    combo.GetHL7Message().LoadFromFile(entry.path());
    THL7MsgTranslator& t = combo.GetHL7Decoder();
    // Called after loading and before the segments are counted and fetched.
    t.ReadMessage();
    for (int i = 0; i < t.GetSegmentCount(); ++i) {
      auto it = defined.find(t.GetSegmentName(i));
      // Names outside the table are passed over and not counted as typed.
      if (it == defined.end()) continue;
      Ref<IInterface> segment;
      ASSERT_NO_THROW(segment = t.GetSegment(i)) << entry.path().filename() << " " << it->first;
      EXPECT_TRUE(it->second(segment)) << it->first;
      ++typed;
    }
  }
  // A lower bound that shows the loop really met typed segments; with no match at all the checks
  // above would never run.
  EXPECT_GT(typed, 400);
}

}  // namespace
}  // namespace qv
