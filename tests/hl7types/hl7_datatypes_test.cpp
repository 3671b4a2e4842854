/*
 * Puts a text into field 3 of a made-up ZZZ segment, lays a data type object over that field and
 * checks what its getters return and what its setters leave in the segment. The same types are
 * read as a whole field, where parts are components, and nested inside another type, where they
 * are subcomponents. Setters write through to the message, so most checks compare the segment text
 * afterwards. Several tests also check that the message's own switches are unchanged after a call.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

using test::Parse;
using test::Typed;
using test::ViewOf;

// Field 3 of a ZZZ segment holding the given text.
Ref<THL7_Message> Z(const std::string& field3) { return Parse("MSH|^~\\&|A\rZZZ|1||" + field3 + "\r"); }
// Index 1 is the ZZZ segment, after the MSH. Trailing empty fields do not appear in the text: an
// empty field 3 gives ZZZ|1.
std::string Seg(const Ref<THL7_Message>& m) { return m->GetSegmentString(1); }

// Where each kind of object reads its parts, whole and nested.
TEST(HL7DataTypes, Addressing) {
  struct Case {
    const char* name;
    std::string field;
    // Each reader builds its own view and returns a plain string. Where the value is used over
    // several statements the view is held in a variable; in the one-line readers the temporary
    // lives until the expression ends.
    std::function<std::string(const Ref<THL7_Message>&)> read;
    std::string expected;
  } cases[] = {
      {"CX", "123^^^AUTH&1.2.3&ISO^MR",
       [](auto m) {
         auto vView = ViewOf<THL7CX>(m, 1, 3);
    auto v = vView->value;
         auto a = v->GetAssigningAuthority();
         return v->GetIDNumber() + "|" + a->GetNameSpaceID() + "|" + a->GetUniversalID() + "|" +
                a->GetUniversalIDType() + "|" + v->GetIdentifierTypeCode();
       },
       "123|AUTH|1.2.3|ISO|MR"},
      {"VID", "2.3.1^AUS&&ISO^AS4700.2&&L",
       [](auto m) {
         auto vView = ViewOf<THL7VID>(m, 1, 3);
    auto v = vView->value;
         auto i = v->GetInternationalization_Code(), w = v->GetInternational_VersionID();
         return v->GetVersionID() + "|" + i->GetIdentifier() + "|" + i->GetNameOfCodingSystem() + "|" +
                w->GetIdentifier() + "|" + w->GetNameOfCodingSystem();
       },
       "2.3.1|AUS|ISO|AS4700.2|L"},
      {"VID version of subcomponents", "2.3&x", [](auto m) { return ViewOf<THL7VID>(m, 1, 3)->value->GetVersionID(); },
       "2.3"},
      {"FT joined again", "a&b&", [](auto m) { return ViewOf<THL7FT>(m, 1, 3)->value->GetFreeText(); }, "a&b"},
      {"FT stops at an empty subcomponent", "a&&c",
       [](auto m) { return ViewOf<THL7FT>(m, 1, 3)->value->GetSimpleTypeValue(); }, "a"},
      {"CE whole", "C^Text", [](auto m) { return ViewOf<THL7CE>(m, 1, 3)->value->GetText(); }, "Text"},
      {"CE nested (ERR-1.4)", "S^1^2^C&Text",
       [](auto m) { return ViewOf<THL7CM_ERR1>(m, 1, 3)->value->GetCodeIdentifyingError()->GetText(); }, "Text"},
      {"EI as HD", "E^NS^UID^ISO",
       [](auto m) {
         // Seen as an HD, an EI leaves out its first component: NS, UID and ISO are read and E is
         // skipped.
         auto hd = Typed<IHL7HD>(ViewOf<THL7EI>(m, 1, 3));
         return hd->GetNameSpaceID() + hd->GetUniversalID() + hd->GetUniversalIDType();
       },
       "NSUIDISO"},
      {"two nested EIs", "P&PNS^F&FNS",
       [](auto m) {
         auto vView = ViewOf<THL7CM_OBR29>(m, 1, 3);
    auto v = vView->value;
         return v->GetParentsPlacerOrderNumber()->GetEntityIdentifier() +
                v->GetParentsFillerOrderNumber()->GetNameSpaceID();
       },
       "PFNS"},
      {"XAD nested (RXO-8.9)", "^^^^^^^^A&B&Melbourne",
       [](auto m) { return ViewOf<THL7CM_RXO8>(m, 1, 3)->value->GetAddress()->GetCity(); }, "Melbourne"},
      {"PL facility", "W^R^B^FAC&1.2&ISO",
       [](auto m) {
         auto vView = ViewOf<THL7PL>(m, 1, 3);
    auto v = vView->value;
         // The location's own name space and that of its facility are the same stored part, so FAC
         // comes back twice.
         return v->GetFacility()->GetNameSpaceID() + v->GetNameSpaceID();
       },
       "FACFAC"},
      {"TS whole", "20240101", [](auto m) { return ViewOf<THL7TS>(m, 1, 3)->value->GetFormattedTime(); }, "20240101"},
      {"TS nested (BLG-1.2)", "O^2024&x",
       [](auto m) { return ViewOf<THL7CM_BLG1>(m, 1, 3)->value->GetDateTime(); }, "2024"},
      {"DR", "2023&a^2024&b",
       [](auto m) {
         auto vView = ViewOf<THL7DR>(m, 1, 3);
    auto v = vView->value;
         return v->GetRangeStartDate() + v->GetRangeEndDate();
       },
       "20232024"},
      {"FC", "01^2024&x", [](auto m) { return ViewOf<THL7FC>(m, 1, 3)->value->GetEffectiveDate(); }, "2024"},
      {"CQ whole", "5^mg&milligram", [](auto m) { return ViewOf<THL7CQ>(m, 1, 3)->value->GetUnits()->GetIdentifier(); },
       "mg"},
      {"CQ nested (TQ-1)", "5&mg&milligram",
       [](auto m) {
         // Nested, there is no deeper level for the units, so they are flattened beside the
         // quantity: 5 is subcomponent 1, mg 2 and milligram 3. In the row above, the units have
         // component 2 to themselves.
         auto q = ViewOf<THL7TQ>(m, 1, 3)->value->GetQuantity();
         return q->GetQuantity() + q->GetUnits()->GetIdentifier() + q->GetUnits()->GetText();
       },
       "5mgmilligram"},
      {"TQ order sequencing", "^^^^^^^^^S&P2",
       [](auto m) { return ViewOf<THL7TQ>(m, 1, 3)->value->GetOrderSequencing()->GetPlacer_Order_Number_2(); }, "P2"},
      {"MO nested (OBR-23)", "10&AUD^C",
       [](auto m) {
         auto vView = ViewOf<THL7CM_OBR23>(m, 1, 3);
    auto v = vView->value;
         return v->GetDollarAmount()->GetDenomination() + v->GetChargeCode()->GetIdentifier();
       },
       "AUDC"},
      {"CP range units", "1&AUD^^^^U&units", [](auto m) { return ViewOf<THL7CP>(m, 1, 3)->value->GetRangeUnits()->GetText(); },
       "units"},
      {"CD units", "1&Lead^^S&mV&millivolt",
       [](auto m) { return ViewOf<THL7CD>(m, 1, 3)->value->GetSensitivityUnits()->GetText(); }, "millivolt"},
      {"OBR-32 name", "123&Smith&John^2024",
       [](auto m) { return ViewOf<THL7CM_OBR32>(m, 1, 3)->value->GetName()->GetFamilyName(); }, "Smith"},
      {"CM nested item", "^^^^a&b",
       [](auto m) {
         auto parent = ViewOf<THL7CM_OBR_Common>(m, 1, 3);
         auto cm = new THL7CM(parent.get());
         // Attached at component 5, the generic object reads that component's subcomponents, so
         // item 0 of a&b is a.
         parent->value->AddChild(cm, 5);
         return cm->GetItem(0);
       },
       "a"},
      {"STF date as stored", "20240102^C&Inst", [](auto m) { return ViewOf<THL7CM_STF>(m, 1, 3)->value->GetDate(); },
       "20240102"},
  };
  for (const auto& c : cases) {
    auto m = Z(c.field);
    // Getters may create child objects on the way; this proves that doing so adds no separators to
    // the message.
    const std::string before = m->GetMessageString();
    EXPECT_EQ(c.read(m), c.expected) << c.name;
    EXPECT_EQ(m->GetMessageString(), before) << c.name << ": reading changed the message";
  }
}

// The two HD children of a CX write where the CX sits: a missing level is
// made, and a new repetition carries both children with it.
TEST(HL7DataTypes, CXChildrenFollowTheirField) {
  auto m = Z("");
  auto cx = ViewOf<THL7CX>(m, 1, 3);
  // The facility is component 6, so five empty components are written before it, although the
  // field was empty.
  cx->value->GetAssigningFacility()->SetNameSpaceID("FAC");
  EXPECT_EQ(Seg(m), "ZZZ|1||^^^^^FAC");
  // Repetitions count from 1. Moving the parent moves both children, so the two writes below go to
  // the second repetition: component 4, subcomponent 2, and component 6, subcomponent 3.
  cx->value->SetRepetition(2);
  cx->value->GetAssigningAuthority()->SetUniversalID("1.2");
  cx->value->GetAssigningFacility()->SetUniversalIDType("ISO");
  EXPECT_EQ(Seg(m), "ZZZ|1||^^^^^FAC~^^^&1.2^^&&ISO");
  cx->value->SetRepetition(1);
  EXPECT_EQ(cx->value->GetAssigningFacility()->GetNameSpaceID(), "FAC");
  // The authority written in repetition 2 must not be visible from repetition 1.
  EXPECT_EQ(cx->value->GetAssigningAuthority()->GetUniversalID(), "");
}

TEST(HL7DataTypes, WritingNestedParts) {
  auto m = Z("20240102");
  auto stfView = ViewOf<THL7CM_STF>(m, 1, 3);
    auto stf = stfView->value;
  // A whole coded value goes into one component, so its parts are joined by & and the date before
  // it is untouched.
  stf->SetInstitution_Name(MakeRef<TDefaultCE>("C", "Inst"));
  EXPECT_EQ(Seg(m), "ZZZ|1||20240102^C&Inst");

  auto vid = Z("");
  auto vView = ViewOf<THL7VID>(vid, 1, 3);
    auto v = vView->value;
  v->SetVersionID("2.3.1");
  // The empty text in the middle keeps its place, which gives AUS&&ISO; without it ISO would be
  // read as the text.
  v->SetInternationalization_Code(MakeRef<TDefaultCE>("AUS", "", "ISO"));
  v->SetInternational_VersionID(MakeRef<TDefaultCE>("AS4700.2", "", "L"));
  EXPECT_EQ(Seg(vid), "ZZZ|1||2.3.1^AUS&&ISO^AS4700.2&&L");
}

TEST(HL7DataTypes, NameTypeCodeMovesOnlyWhenWritten) {
  // Run with Rewritable off and on, because the move has to work in both and must leave the switch
  // as it was.
  for (bool rewritable : {false, true}) {
    // Part 7 is empty here and the code sits in part 8, where the getter also looks.
    auto m = Z("Smith^John^^^^^^L");
    m->SetRewritable(rewritable);
    auto xpnView = ViewOf<THL7XPN>(m, 1, 3);
    auto xpn = xpnView->value;
    EXPECT_EQ(xpn->GetNameTypeCode(), "L");
    EXPECT_EQ(Seg(m), "ZZZ|1||Smith^John^^^^^^L");  // a read leaves it where it is
    xpn->SetNameTypeCode("L");                       // and so does writing it back
    EXPECT_EQ(Seg(m), "ZZZ|1||Smith^John^^^^^^L");
    // A changed code is written to part 7, and the old one in part 8 is removed so that the two
    // cannot disagree.
    xpn->SetNameTypeCode("D");
    EXPECT_EQ(Seg(m), "ZZZ|1||Smith^John^^^^^D");
    EXPECT_EQ(m->GetRewritable(), rewritable);
  }
  // With a type code in part 7, part 8 is something else and stays.
  auto m = Z("Smith^^^^^^L^R");
  ViewOf<THL7XPN>(m, 1, 3)->value->SetNameTypeCode("D");
  EXPECT_EQ(Seg(m), "ZZZ|1||Smith^^^^^^D^R");
}

TEST(HL7DataTypes, XCNLegacyPlacements) {
  // The word is recognised in any case but stored as given. It goes to component 13, and the real
  // check digit 7 in component 11 stays.
  for (const char* upin : {"UPIN", "upin", "Upin"}) {
    auto m = Z("123^Smith^^^^^^^^^7");
    auto xcnView = ViewOf<THL7XCN>(m, 1, 3);
    auto xcn = xcnView->value;
    xcn->SetIdentifierCheckDigit(upin);
    EXPECT_EQ(Seg(m), std::string("ZZZ|1||123^Smith^^^^^^^^^7^^") + upin) << upin;
  }
  // Here the word sits in component 11, the place of the check digit, and component 13 is empty;
  // the identifier type is still found.
  auto m = Z("123^Smith^John^^^^^^^B^UPIN");
  auto v = ViewOf<THL7XCN>(m, 1, 3);
  EXPECT_EQ(v->value->GetIdentifierTypeCode(), "UPIN");
  v->value->SetIdentifierTypeCode("UPIN");  // what it reads: nothing to write
  EXPECT_EQ(Seg(m), "ZZZ|1||123^Smith^John^^^^^^^B^UPIN");
  // The same field seen through two other interfaces. As a name it gives component 2 and the type
  // code from component 10; as an identifier it gives component 1 and the raw component 11.
  auto xpn = Typed<IHL7XPN>(v);
  EXPECT_EQ(xpn->GetFamilyName(), "Smith");
  EXPECT_EQ(xpn->GetNameTypeCode(), "B");
  auto cx = Typed<IHL7CX>(v);
  EXPECT_EQ(cx->GetIDNumber(), "123");
  EXPECT_EQ(cx->GetCheckDigit(), "UPIN");
}

TEST(HL7DataTypes, PhoneNumberKeepsDigits) {
  auto m = Z("^PRN^PH^^^^(03) 9555-1234");
  auto xtnView = ViewOf<THL7XTN>(m, 1, 3);
    auto xtn = xtnView->value;
  // Reading drops everything but the digits, while the stored text keeps its brackets and dashes.
  EXPECT_EQ(xtn->GetPhoneNumber(), "0395551234");
  xtn->SetPhoneNumber("03 9555 1234");  // the same digits: the stored text stays
  EXPECT_EQ(Seg(m), "ZZZ|1||^PRN^PH^^^^(03) 9555-1234");
  // The digits differ now, so the field is rewritten, and in digits alone.
  xtn->SetPhoneNumber("(03) 9555-9999");
  EXPECT_EQ(Seg(m), "ZZZ|1||^PRN^PH^^^^0395559999");
}

TEST(HL7DataTypes, QueryInputParameter) {
  auto m = Z("@PID.5^a&b&&d");
  m->SetWordWrap(true);
  auto qipView = ViewOf<THL7QIP>(m, 1, 3);
    auto qip = qipView->value;
  // The list ends at the first empty subcomponent, so d is left out, although GetValue(3),
  // counting from 0, still reaches it.
  EXPECT_EQ(qip->GetValueList(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(qip->GetValue(3), "d");
  EXPECT_EQ(qip->GetFieldName(), "@PID.5");
  // Reading the values must leave the word wrap setting on.
  EXPECT_TRUE(m->GetWordWrap());
  qip->SetValueList({"x", "y"});
  // A shorter list overwrites as many values as it has; the gap and d behind it stay.
  EXPECT_EQ(Seg(m), "ZZZ|1||@PID.5^x&y&&d");
}

TEST(HL7DataTypes, TolerantSimpleRead) {
  for (bool flag : {false, true}) {
    auto m = Z("bad\\Q\\one\\.br\\two");
    m->SetUserFlag(flag);
    m->SetWordWrap(true);
    auto vView = ViewOf<THL7SimpleTypes>(m, 1, 3);
    auto v = vView->value;
    if (flag) EXPECT_EQ(v->GetSimpleTypeValue(), "bad\\Q\\one\r\ntwo");
    else EXPECT_THROW(v->GetSimpleTypeValue(), std::runtime_error);
    // Checked after the raising read as well, so both settings have to be right on either way out.
    EXPECT_FALSE(m->GetRaw());
    EXPECT_TRUE(m->GetWordWrap());
  }
}

TEST(HL7DataTypes, EncapsulatedData) {
  auto m = Z("");
  auto edView = ViewOf<THL7ED>(m, 1, 3);
    auto ed = edView->value;
  std::istringstream empty;
  // An empty stream writes nothing, not even the type or encoding parts.
  ed->LoadFromStream(empty, 8, 0);
  EXPECT_EQ(Seg(m), "ZZZ|1");
  ed->LoadFromString("hello", 8, 15);
  EXPECT_EQ(ed->GetEncoding(), "Base64");
  EXPECT_EQ(ed->GetMainTypeData(), "TX");
  EXPECT_EQ(ed->GetDataSubType(), "XML");
  EXPECT_EQ(ed->GetDecodedData(), "hello");
  const std::string digest = ed->GetDataDigest();
  EXPECT_EQ(digest.size(), 32u);
  ed->SetEncoding("hex");
  // Changing the encoding leaves the digest as it was, so it does not depend on how the data is
  // written in the field.
  EXPECT_EQ(ed->GetDataDigest(), digest);
  // 68 and 69 decode to h and i, then 0Z is no hex pair and decoding ends. The valid 41 behind it
  // is not reached.
  ed->SetData("68690Z41");
  EXPECT_NE(ed->GetDataDigest(), digest);
  // Set to zero so that the 8 and 15 checked below must have come from the field.
  TEDDataType type = 0;
  TEDDataSubtype subtype = 0;
  std::string text;
  ed->SaveToString(type, subtype, text);
  EXPECT_EQ(text, "hi");  // up to the first character that is not a digit pair
  EXPECT_EQ(type, 8);
  EXPECT_EQ(subtype, 15);
  ed->Clear();  // a message that is not Rewritable keeps everything
  EXPECT_EQ(ed->GetData(), "68690Z41");
  m->SetRewritable(true);
  ed->Clear();
  EXPECT_EQ(Seg(m), "ZZZ|1");
}

TEST(HL7DataTypes, MultiplexedArray) {
  auto m = Z("1^2^3~4^5^6~7");
  auto maView = ViewOf<THL7MA>(m, 1, 3);
    auto ma = maView->value;
  // Each repetition is one sample and each component one value in it. Samples and values both
  // count from 0.
  EXPECT_EQ(ma->Count(), 3);
  EXPECT_EQ(ma->GetSample(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(ma->GetSample(2), (std::vector<std::string>{"7"}));
  // Two values for a sample of three: 4 and 5 are replaced, and 6 stays.
  ma->SetSample(1, {"a", "b"});
  // The last sample had one value, so a second component is added, giving 7^c.
  ma->SetValue(2, 1, "c");
  EXPECT_EQ(Seg(m), "ZZZ|1||1^2^3~a^b^6~7^c");
  ma->Clear();
  EXPECT_EQ(ma->Count(), 0);
}

TEST(HL7DataTypes, GenericComposite) {
  struct Case {
    std::string field;
    int count;
  } cases[] = {{"", 0}, {"a", 1}, {"a^^c", 3}, {"a^^^d", 1}, {"^^c", 0}, {"^b", 2}};
  // One empty component is counted when a filled one follows it, but two in a row end the count:
  // a^^c gives 3, a^^^d gives 1 and ^^c gives 0.
  for (const auto& c : cases) {
    auto m = Z(c.field);
    EXPECT_EQ(ViewOf<THL7CM>(m, 1, 3)->value->Count(), c.count) << c.field;
  }
  auto m = Z("");
  ViewOf<THL7CM>(m, 1, 3)->value->SetItem(0, "x");
  EXPECT_EQ(Seg(m), "ZZZ|1||x");
}

TEST(HL7DataTypes, PatientLocationTypeIgnoresTheProviderAuthority) {
  auto m = Z("^^^^^^^^AUSHICPR");
  auto vView = ViewOf<THL7CM_OBR_Common>(m, 1, 3);
    auto v = vView->value;
  // Component 9 holds a provider authority here, not a location type, so the getter reports it as
  // empty.
  EXPECT_EQ(v->GetPatientLocationType(), "");
  m->SetRewritable(true);
  // Writing back the empty value just read must not erase the authority, even in a message that
  // allows rewriting.
  v->SetPatientLocationType("");
  EXPECT_EQ(Seg(m), "ZZZ|1||^^^^^^^^AUSHICPR");
  auto other = Z("^^^^^^^^X");
  auto wView = ViewOf<THL7CM_OBR_Common>(other, 1, 3);
    auto w = wView->value;
  // The reserved word is also refused as a new value, so X stays. The comparison is by exact case,
  // and the lower-case form below is stored.
  w->SetPatientLocationType("AUSHICPR");
  EXPECT_EQ(w->GetPatientLocationType(), "X");
  w->SetPatientLocationType("aushicpr");
  EXPECT_EQ(w->GetPatientLocationType(), "aushicpr");
}

TEST(HL7DataTypes, PublishedComponents) {
  auto m = Z("123^^^AUTH&1.2.3&ISO^MR");
  auto cx = ViewOf<THL7CX>(m, 1, 3);
  std::vector<std::string> names;
  for (const auto* p : THL7CX::PropertyTable().All()) names.push_back(p->name);
  // The published order is the component order, from IDNumber at 1 to AssigningFacility at 6.
  EXPECT_EQ(names, (std::vector<std::string>{"IDNumber", "CheckDigit", "CheckDigitSchemeCode", "AssigningAuthority",
                                             "IdentifierTypeCode", "AssigningFacility"}));
  EXPECT_EQ(std::get<std::string>(GetPropValue(*cx->value, "IDNumber")), "123");
  // Writing by name goes through to the segment, just as the setter does.
  SetPropValue(*cx->value, "IdentifierTypeCode", std::string("PI"));
  EXPECT_EQ(Seg(m), "ZZZ|1||123^^^AUTH&1.2.3&ISO^PI");
  const TPropertyInfo* authority = THL7CX::PropertyTable().Find("AssigningAuthority");
  ASSERT_NE(authority, nullptr);
  // For a nested part the table hands out the child object itself, whose own properties can then
  // be read by name.
  TObject* hd = authority->child(*cx->value);
  ASSERT_NE(hd, nullptr);
  EXPECT_EQ(std::get<std::string>(GetPropValue(*hd, "UniversalID")), "1.2.3");
  // The channel definition publishes only its units.
  EXPECT_EQ(THL7CD::PropertyTable().All().size(), 6u);
}

}  // namespace
}  // namespace qv
