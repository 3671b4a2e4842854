// The report template store's segments: ZHF (header and footer), ZRS (link),
// ZRT (template, with its status in field 40) and ZSC (text shortcut).
#include <gtest/gtest.h>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

using test::Face;
using test::Parse;
using test::Raised;
using test::SegmentAt;

TEST(HL7ReportTemplateSegments, TheStatusOfATemplateSitsInFieldForty) {
  // One template has no fields and the other stops at field 9, so neither has a field 40 at the
  // start.
  auto m = Parse("MSH|^~\\&|\rZRT\rZRT|T1^One^L|20240101|||||||X1~X2\r");
  auto empty = SegmentAt<THL7ZRT>(m, 1);
  empty->Set_Status("ACTIVE");
  // Writing the status adds the 40 separators needed to reach field 40; the fields in between stay
  // empty.
  EXPECT_EQ(m->GetSegmentString(1), "ZRT" + std::string(39, '|') + "|ACTIVE");
  EXPECT_EQ(empty->Get_Status(), "ACTIVE");
  EXPECT_EQ(empty->GetTemplateID()->GetIdentifier(), "");

  auto nine = SegmentAt<THL7ZRT>(m, 2);
  EXPECT_EQ(nine->Get_Status(), "");
  EXPECT_EQ(nine->GetEmbedded_DataCount(), 2);
  EXPECT_EQ(nine->GetEmbedded_Data(1)->GetSourceApplication()->GetNameSpaceID(), "X2");

  // A copy leaves the destination's status as it was.
  nine->HL7Assign(Face<IZRT>(empty));
  // The source holds ACTIVE at this point, so an empty status here shows that the copy skips it.
  EXPECT_EQ(nine->Get_Status(), "");
  empty->HL7Assign(Face<IZRT>(SegmentAt<THL7ZRT>(Parse("MSH|^~\\&|\rZRT|T2|||||||||" + std::string(30, '|') +
                                                       "|RETIRED\r"),
                                                 1)));
  EXPECT_EQ(empty->GetTemplateID()->GetIdentifier(), "T2");
  EXPECT_EQ(empty->Get_Status(), "ACTIVE");
}

TEST(HL7ReportTemplateSegments, EachCopyNeedsItsOwnInterfaceAndChangesNothingOtherwise) {
  auto m = Parse("MSH|^~\\&|\rZHF|H1^Head^L|2024\rZRS|K|2024|H1|T1|P1^Doe\rZRT|T1|2024\rZSC|A1^Author|N|xx\r");
  // The refused copies must leave the whole message as it is, so it is compared as one text.
  const std::string before = m->GetMessageString();
  Ref<IInterface> zhf = Face<IZHF>(SegmentAt<THL7ZHF>(m, 1));
  Ref<IInterface> zrs = Face<IZRS>(SegmentAt<THL7ZRS>(m, 2));
  Ref<IInterface> zrt = Face<IZRT>(SegmentAt<THL7ZRT>(m, 3));
  Ref<IInterface> zsc = Face<IZSC>(SegmentAt<THL7ZSC>(m, 4));
  // Holding the destination as the base class lets one loop call HL7Assign on four segment
  // classes. Their sources are crossed over, and the last row tries a null one.
  struct Case {
    Ref<THL7MessageSegment> dest;
    Ref<IInterface> source;
    const char* error;
  } cases[] = {
      {SegmentAt<THL7ZHF>(m, 1), zrs, "Source should support IZHF"},
      {SegmentAt<THL7ZRS>(m, 2), zhf, "Source should support IZRS"},
      {SegmentAt<THL7ZRT>(m, 3), zsc, "Source should support IZRT"},
      {SegmentAt<THL7ZSC>(m, 4), zrt, "Source should support IZSC"},
      {SegmentAt<THL7ZHF>(m, 1), nullptr, "Source should support IZHF"},
  };
  // The error names the interface the destination needs, not the one the source has.
  for (const Case& c : cases) EXPECT_EQ(Raised([&] { c.dest->HL7Assign(c.source); }), c.error);
  EXPECT_EQ(m->GetMessageString(), before);
}

TEST(HL7ReportTemplateSegments, AHeaderFooterCopyReplacesItsListsAndOverwritesEmbeddedDataByIndex) {
  auto source = Parse("MSH|^~\\&|\rZHF|H1^Head^GUID|2024|P1^Doe^John|R1|h5|^TX^XML^Base64^PGE+|f7|"
                      "^TX^XML^Base64^PGI+|Notes|S0|^TX^RTF^Base64^e30=|3\r");
  // The destination starts with more providers, reports and embedded items than the source, which
  // shows what each kind of field does with the surplus.
  auto dest = Parse("MSH|^~\\&|\rZHF|OLD|1999|A~B~C|R7~R8||||||D0~D1~D2||9\r");
  auto d = SegmentAt<THL7ZHF>(dest, 1);
  // Providers go from three to one and reports from two to one. Embedded data is written by index,
  // so S0 takes the place of D0 while D1 and D2 stay and the count remains 3.
  d->HL7Assign(Face<IZHF>(SegmentAt<THL7ZHF>(source, 1)));
  EXPECT_EQ(dest->GetSegmentString(1),
            "ZHF|H1^Head^GUID|2024|P1^Doe^John|R1|h5|^TX^XML^Base64^PGE+|f7|^TX^XML^Base64^PGI+|Notes|"
            "S0~D1~D2|^TX^RTF^Base64^e30=|3");
  EXPECT_EQ(d->GetProviders_List()->Count(), 1);
  EXPECT_EQ(d->GetProviders(0)->GetIDNumber(), "P1");
  EXPECT_EQ(d->GetReports_List()->Count(), 1);
  EXPECT_EQ(d->GetEmbedded_DataCount(), 3);
  // The header keeps its data as Base64 in component 5; this getter returns the decoded text.
  EXPECT_EQ(d->GetHeader()->GetDecodedData(), "<a>");

  // Absent repeating fields count none and their lists are empty.
  auto bare = SegmentAt<THL7ZHF>(Parse("MSH|^~\\&|\rZHF|H2\r"), 1);
  // Counts are not negative, so a sum of 0 means that the three of them are 0.
  EXPECT_EQ(bare->GetProvidersCount() + bare->GetReportsCount() + bare->GetEmbedded_DataCount(), 0);
  EXPECT_EQ(bare->GetProviders_List()->Count(), 0);
  EXPECT_EQ(SegmentAt<THL7ZRT>(Parse("MSH|^~\\&|\rZRT|T\r"), 1)->GetTemplate_Types_List()->Count(), 0);
}

TEST(HL7ReportTemplateSegments, LinksAndShortcutsCopyEveryField) {
  auto m = Parse("MSH|^~\\&|\rZRS|K1|20240101|H1^Hdr^GUID|T1^Tmpl^L|P1^Doe^John|Shown\rZRS\r"
                 "ZSC|A1^Author|Name|abc|FT^Formatted^L|Expanded text|20230101|20240101|Cat|123456\rZSC\r");
  // Each source is followed by a bare segment of its kind, so after the copy equal text can come
  // from the copied fields alone.
  SegmentAt<THL7ZRS>(m, 2)->HL7Assign(Face<IZRS>(SegmentAt<THL7ZRS>(m, 1)));
  SegmentAt<THL7ZSC>(m, 4)->HL7Assign(Face<IZSC>(SegmentAt<THL7ZSC>(m, 3)));
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
  EXPECT_EQ(m->GetSegmentString(4), m->GetSegmentString(3));
  auto link = SegmentAt<THL7ZRS>(m, 2);
  // The four parts differ, so the joined text also shows that none was read from a neighbouring
  // field.
  EXPECT_EQ(link->GetHeader_Footer_ID()->GetIdentifier() + link->GetReport_Template_ID()->GetIdentifier() +
                link->GetProvider_ID()->GetIDNumber() + link->GetDisplay_name(),
            "H1T1P1Shown");
  auto shortcut = SegmentAt<THL7ZSC>(m, 4);
  EXPECT_EQ(shortcut->GetShortcut() + "=" + shortcut->GetShortcut_Text(), "abc=Expanded text");
}

TEST(HL7ReportTemplateSegments, AnEmptyTextClearsAFieldOnlyInARewritableMessage) {
  auto m = Parse("MSH|^~\\&|\rZSC||Name|abc||Text\r");
  auto s = SegmentAt<THL7ZSC>(m, 1);
  // The message is not rewritable yet, so the empty text is ignored without an error and the old
  // text stays.
  s->SetShortcut_Text("");
  EXPECT_EQ(s->GetShortcut_Text(), "Text");
  // From here the same call clears the field. The flag is set on the message, not on the segment,
  // and s picks it up without being made again.
  m->SetRewritable(true);
  s->SetShortcut_Text("");
  EXPECT_EQ(s->GetShortcut_Text(), "");
  EXPECT_EQ(s->GetShortcut(), "abc");
}

// The segment name in the text decides which class the translator makes. The test reads one field
// through each interface, then checks that the classes can also be found by name.
TEST(HL7ReportTemplateSegments, TheTranslatorMakesEachClassForItsSegment) {
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|\rZHF|H\rZRS|K\rZRT|T\rZSC||N|s\r");
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  EXPECT_EQ(As<IZHF>(t.GetSegment(1))->GetTemplateID()->GetIdentifier(), "H");
  EXPECT_EQ(As<IZRS>(t.GetSegment(2))->GetReport_Key(), "K");
  EXPECT_EQ(As<IZRT>(t.GetSegment(3))->GetTemplateID()->GetIdentifier(), "T");
  EXPECT_EQ(As<IZSC>(t.GetSegment(4))->GetShortcut(), "s");
  // As raises an error when the object lacks the interface, here a ZHF asked for IZSC, so a wrong
  // index does not pass quietly.
  EXPECT_EQ(Raised([&] { As<IZSC>(t.GetSegment(1)); }), "unsupported interface in typecast");
  for (const char* name : {"THL7ZHF", "THL7ZRS", "THL7ZRT", "THL7ZSC"}) EXPECT_NE(FindClass(name), nullptr) << name;
}

}  // namespace
}  // namespace qv
