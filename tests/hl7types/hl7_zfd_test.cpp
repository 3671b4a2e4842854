// The field-definition segment ZFD: a placeholder's text read into its
// fields, the repeating OBX types, and copies from ZFD only.
#include <gtest/gtest.h>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7_care_messages.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

using namespace test;

TEST(HL7FieldDefinition, APlaceholdersTextReadsIntoItsFields) {
  // The translator makes the class for a ZFD it meets.
  THL7ComboBase combo;
  // The segment stops after its fourth field, so everything from the observation ID on is absent
  // from the text.
  combo.SetMessageText(Lines({Msh("ORU^R01"), "ZFD|SIMPLE^^L|sPID|dtTextTable|Past_History"}));
  Ref<IZFD> zfd = Supports<IZFD>(combo.GetHL7Decoder().GetSegment(1));
  ASSERT_NE(zfd, nullptr);
  // SIMPLE^^L fills the first and third components and leaves the second empty.
  EXPECT_EQ(zfd->GetFieldType()->GetIdentifier(), "SIMPLE");
  EXPECT_EQ(zfd->GetFieldType()->GetNameOfCodingSystem(), "L");
  EXPECT_EQ(zfd->GetSegment(), "sPID");
  EXPECT_EQ(zfd->GetDataType(), "dtTextTable");
  EXPECT_EQ(zfd->GetFieldname(), "Past_History");
  // Absent fields read as empty values: the coded ones still answer an object whose identifier is
  // empty, and the repeating one counts 0.
  EXPECT_EQ(zfd->GetObservation_ID()->GetIdentifier(), "");
  EXPECT_EQ(zfd->GetHL7_OBX_TypeCount(), 0);
  EXPECT_EQ(zfd->GetADL_ID()->GetIdentifier(), "");
  EXPECT_EQ(zfd->GetHint(), "");
  EXPECT_EQ(zfd->GetArchetype_ID(), "");
  EXPECT_EQ(zfd->GetInstance_Number(), "");
  EXPECT_EQ(zfd->GetPath(), "");
}

TEST(HL7FieldDefinition, ArchetypedFieldsRoundTripAndCopyFromZFDOnly) {
  // Segment 1 is blank and is filled through the setters. Segment 2 starts with old values in
  // fields 2, 6 and 10, which the copy has to replace.
  auto m = Parse(Lines({Msh("ORU^R01"), "ZFD", "ZFD||old||||A~B~C~D||||9", kPID}));
  auto zfd = SegmentAt<THL7ZFD>(m, 1);
  const char* types[] = {"NM", "ST", "CE"};
  // Repetitions are numbered from 0, and writing the next free number extends the list: the three
  // calls give NM~ST~CE in field 6.
  for (int i = 0; i < 3; ++i) zfd->SetHL7_OBX_Type(i, types[i]);
  zfd->GetFieldType()->SetIdentifier("ARCH");
  zfd->SetSegment("sOBX");
  zfd->SetDataType("dtCE");
  zfd->SetFieldname("Value");
  zfd->GetObservation_ID()->SetIdentifier("OBS");
  zfd->GetADL_ID()->SetIdentifier("at0004");
  zfd->SetHint("Smoking");
  zfd->SetArchetype_ID("CEN-PatientHistory.v1");
  zfd->SetInstance_Number("2");
  zfd->SetPath("1.2.3");
  EXPECT_EQ(m->GetSegmentString(1), "ZFD|ARCH|sOBX|dtCE|Value|OBS|NM~ST~CE|at0004|Smoking|CEN-PatientHistory.v1|2|1.2.3");
  ASSERT_EQ(zfd->GetHL7_OBX_TypeCount(), 3);
  Ref<IHL7StringList> list = zfd->GetHL7_OBX_Type_List();
  std::vector<std::string> read;
  for (int i = 0; i < list->Count(); ++i) read.push_back(list->Get(i));
  EXPECT_EQ(read, (std::vector<std::string>{"NM", "ST", "CE"}));

  // A copy replaces every field; the type list is emptied first.
  auto dest = SegmentAt<THL7ZFD>(m, 2);
  dest->HL7Assign(Face<IZFD>(zfd));
  // Equal texts mean that no old value survived: four types became three, and the 9 in field 10
  // became 2.
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
  EXPECT_EQ(Raised([&] { dest->HL7Assign(Face<IPID>(SegmentAt<THL7PID>(m, 3))); }), "Source should support IZFD");
  // A null source is refused with the same message as a segment of another type.
  EXPECT_EQ(Raised([&] { dest->HL7Assign(nullptr); }), "Source should support IZFD");
}

}  // namespace
}  // namespace qv
