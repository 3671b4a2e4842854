// The repository's publication message as the editor's fields fill it.
#include <gtest/gtest.h>

#include "app/template_publication.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_values.h"
#include "util/encoders.h"

namespace qv {
namespace {

// Fills a publication with distinct values, builds the message text from it and parses that text
// back, so the checks run on what a receiver would read and not on the builder's own state.
TEST(TemplatePublication, MessageFields) {
  TTemplatePublication p;
  p.archetypeID = "openEHR-EHR-OBSERVATION.bp.v1";
  p.version = "1";
  p.revision = "2";
  p.universalServiceID = MakeRef<TDefaultCE>("BP", "Blood pressure", "L");
  Ref<TDefaultHD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("ORG");
  p.hd = hd;
  p.status = "DRAFT";
  p.xml = "<archetypes/>";
  p.displayText = "New Archetype";
  p.purpose = "To record";
  p.keywords = {"blood", "pressure"};

  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetMessageString(TemplatePublicationMessage(p));
  ASSERT_EQ(m->GetSegmentCount(), 4);
  EXPECT_EQ(m->GetSegmentName(1) + m->GetSegmentName(2) + m->GetSegmentName(3), "MFIMFEZDS");
  // Reads one place of the message. The cursor is reset before each read, so no position left by
  // an earlier one carries over. Segments count from 0, fields from 1; component 0 is passed where
  // no single component is meant.
  auto at = [&](int segment, int field, int repetition, int component) {
    m->ResetCursor();
    m->SetSegmentIndex(segment);
    m->SetField(field);
    m->SetRepetition(repetition);
    m->SetComponent(component);
    return m->GetText();
  };
  EXPECT_EQ(at(0, 8, 1, 1) + "^" + at(0, 8, 1, 2), "MFN^M06");
  EXPECT_EQ(at(1, 1, 1, 1) + at(1, 3, 1, 0) + at(1, 6, 1, 0), "TEMUPDAL");
  EXPECT_EQ(at(2, 1, 1, 0), "MAD");
  // The record carries the control ID; the message and the file say when.
  EXPECT_EQ(at(2, 2, 1, 0), at(0, 9, 1, 0));
  // Without this, two missing control IDs would pass the comparison above as equal.
  EXPECT_FALSE(at(0, 9, 1, 0).empty());
  // The first eight characters of an HL7 time are the date, so the two stamps may differ in time
  // of day.
  EXPECT_EQ(at(1, 4, 1, 0).substr(0, 8), at(0, 6, 1, 0).substr(0, 8));
  EXPECT_FALSE(at(1, 4, 1, 0).empty());
  EXPECT_EQ(at(3, 1, 1, 0), "openEHR-EHR-OBSERVATION.bp.v1");
  EXPECT_EQ(at(3, 2, 1, 0), "TEMPLATE");
  EXPECT_EQ(at(3, 5, 1, 2), "Blood pressure");
  EXPECT_EQ(at(3, 6, 1, 1), "ORG");
  EXPECT_EQ(at(3, 8, 1, 0), "DRAFT");
  EXPECT_EQ(at(3, 9, 1, 2) + at(3, 9, 1, 3) + at(3, 9, 1, 4), "TXXMLBase64");
  EXPECT_EQ(Base64Decode(at(3, 9, 1, 5)), "<archetypes/>");
  EXPECT_EQ(at(3, 10, 1, 0), "New Archetype");
  // Each keyword is the text component of its repetition, nothing else.
  EXPECT_EQ(at(3, 13, 1, 2), "blood");
  EXPECT_EQ(at(3, 13, 2, 2), "pressure");
  EXPECT_EQ(at(3, 13, 1, 1) + at(3, 13, 2, 1) + at(3, 13, 1, 3) + at(3, 13, 2, 3), "");
  // Both fields stay empty although the publication has a purpose, a version and a revision.
  EXPECT_EQ(at(3, 7, 1, 0) + at(3, 12, 1, 0), "");
}

}  // namespace
}  // namespace qv
