// Segments that describe people and referrals: AL1, ZUS, RF1, PRD and STF,
// with the person views of PRD and STF.
#include <gtest/gtest.h>

#include <functional>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

// Binds a new T to the segment at Index of the message. It copies no text, so what a test sets
// through it can be read back from the message string.
template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

// Gives the text of the exception f raises, or a fixed phrase when it raises none, so a missing
// error fails the comparison instead of passing unseen.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(HL7AllergySegment, ReactionsAndAssign) {
  // The second AL1 starts with five reactions, more than the three in the first, so that a copy
  // which leaves old items behind is noticed.
  auto m = test::Parse("MSH|^~\\&|\rAL1|1|DA|P1^Penicillin^L|SV|rash~hives~fever|20070101\rAL1|2|FA|||a~b~c~d~e\r"
                       "ZUS|key\r");
  auto a = SegmentOf<THL7AL1>(m, 1);
  EXPECT_EQ(a->GetAllergy_ReactionCount(), 3);
  EXPECT_EQ(a->GetAllergy_Reaction_List()->Count(), 3);
  EXPECT_EQ(a->GetAllergy_Reaction_List()->Get(2), "fever");
  EXPECT_EQ(a->GetAllergy_Reaction(2), "fever");
  EXPECT_EQ(a->GetAllergy_Code_Mnemonic_Description()->GetText(), "Penicillin");
  // The list is a live view of the field: setting item 1 rewrites that repetition in the segment
  // and leaves its neighbours alone.
  a->GetAllergy_Reaction_List()->Set(1, "wheeze");
  EXPECT_EQ(m->GetSegmentString(1), "AL1|1|DA|P1^Penicillin^L|SV|rash~wheeze~fever|20070101");

  // The list field ends with exactly the source's reactions.
  auto b = SegmentOf<THL7AL1>(m, 2);
  b->HL7Assign(Ref<IInterface>(Ref<IAL1>(a)));
  // Equal text covers both cases at once: a and b are gone from the front, and d and e do not
  // trail behind the three copied reactions.
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
  EXPECT_EQ(b->GetAllergy_ReactionCount(), 3);

  auto zus = SegmentOf<THL7ZUS>(m, 3);
  // Kept to show that neither refused assignment, in one direction or the other, changes its
  // destination.
  const std::string before = m->GetSegmentString(2);
  EXPECT_EQ(What([&] { b->HL7Assign(Ref<IInterface>(Ref<IZUS>(zus))); }), "Source should support IAL1");
  EXPECT_EQ(What([&] { zus->HL7Assign(Ref<IInterface>(Ref<IAL1>(a))); }), "Source should support IZUS");
  EXPECT_EQ(m->GetSegmentString(2), before);
  EXPECT_EQ(m->GetSegmentString(3), "ZUS|key");
}

TEST(HL7UserSegment, ServerIdentifierAndListsCopy) {
  // The first record leaves field 12 empty for the identifier set below. The second has three
  // providers and three key properties against two and one in the first, so both lists must shrink
  // in the copy.
  auto m = test::Parse("MSH|^~\\&|\rZUS|k1|RSA||||1|App1~App2||h|111^One~222^Two|me||P1|n\r"
                       "ZUS|k2|||||||||333^A~444^B~555^C|||Kp1~Kp2~Kp3\r");
  auto a = SegmentOf<THL7ZUS>(m, 1);
  Ref<TDefaultHD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("NS");
  hd->SetUniversalID("1.2.3");
  hd->SetUniversalIDType("ISO");
  a->SetUser_ZDL_ID(hd);
  EXPECT_EQ(m->GetSegmentString(1), "ZUS|k1|RSA||||1|App1~App2||h|111^One~222^Two|me|NS^1.2.3^ISO|P1|n");
  // The setter copies the parts into field 12; the getter returns an object of the segment's own,
  // not the one passed in. The cast gives both pointers the same type for the comparison.
  EXPECT_NE(a->GetUser_ZDL_ID().get(), static_cast<IHL7HD*>(hd.get()));
  EXPECT_EQ(a->GetUser_ZDL_ID()->GetUniversalIDType(), "ISO");

  auto b = SegmentOf<THL7ZUS>(m, 2);
  b->HL7Assign(Ref<IInterface>(Ref<IZUS>(a)));
  EXPECT_EQ(b->GetProviders_List()->Count(), 2);
  EXPECT_EQ(b->GetProviders(1)->GetIDNumber(), "222");
  EXPECT_EQ(b->GetKey_Properties_List()->Count(), 1);
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
}

// Fields with a list view end with exactly the source's items; fields
// without one are copied item by item, so the destination's further items
// stay.
TEST(HL7ReferralSegments, AssignByListAndByItem) {
  auto m = test::Parse("MSH|^~\\&|\r"
                       "RF1|A^Accepted|R|||||20070101||||E1^NS1~E2^NS2\r"
                       "RF1|||||||||||X1~X2~X3\r"
                       "PRD|RP~CP|Smith^John~Jones^Ann|||||111^T^Q1~222\r"
                       "PRD|R1~R2~R3|N1~N2~N3|||||P1~P2~P3\r");
  auto rf1 = SegmentOf<THL7RF1>(m, 1);
  auto rf1b = SegmentOf<THL7RF1>(m, 2);
  EXPECT_EQ(rf1->GetExternal_Referral_IdentifierCount(), 2);
  EXPECT_EQ(rf1->GetExternal_Referral_Identifier(1)->GetNameSpaceID(), "NS2");
  // The source has two identifiers and the destination three. Items 0 and 1 are overwritten and X3
  // stays, so the result can mix items from both records.
  rf1b->HL7Assign(Ref<IInterface>(Ref<IRF1>(rf1)));
  EXPECT_EQ(m->GetSegmentString(2), "RF1|A^Accepted|R|||||20070101||||E1^NS1~E2^NS2~X3");

  auto prd = SegmentOf<THL7PRD>(m, 3);
  auto prdb = SegmentOf<THL7PRD>(m, 4);
  // In an identifier, component 2 is the type and component 3 the other qualifying information.
  EXPECT_EQ(prd->GetProvider_Identifiers(0)->GetTypeOfIDNumber(), "T");
  EXPECT_EQ(prd->GetProvider_Identifiers(0)->GetOtherQualifyingInfo(), "Q1");
  // One copy shows both ways: roles and names shrink from three to two, while the identifiers are
  // overwritten by index and keep P3.
  prdb->HL7Assign(Ref<IInterface>(Ref<IPRD>(prd)));
  EXPECT_EQ(m->GetSegmentString(4), "PRD|RP~CP|Smith^John~Jones^Ann|||||111^T^Q1~222~P3");

  const std::string before = m->GetSegmentString(2);
  EXPECT_EQ(What([&] { rf1b->HL7Assign(Ref<IInterface>(Ref<IPRD>(prd))); }), "Source should support IRF1");
  EXPECT_EQ(What([&] { prdb->HL7Assign(Ref<IInterface>(Ref<IRF1>(rf1))); }), "Source should support IPRD");
  EXPECT_EQ(m->GetSegmentString(2), before);
}

// Uses PRD itself as a person. Name and number are read from and written to the segment, the type
// code is worked out from the number, and parts that PRD has no place for are accepted but not
// stored.
TEST(HL7ProviderSegment, PersonView) {
  auto m = test::Parse("MSH|^~\\&|\rPRD|RP\rPRD|RP|Smith^John|||||246810AT^^AUSHICPR\rPRD|RP||||||0000000Y\r");
  Ref<IHL7XCN> empty = Ref<IHL7XCN>(SegmentOf<THL7PRD>(m, 1));
  EXPECT_EQ(empty->GetFamilyName(), "");
  EXPECT_EQ(empty->GetIdentifierTypeCode(), "");
  // The view writes through: the family name becomes field 2 of the segment.
  empty->SetFamilyName("Brown");
  EXPECT_EQ(m->GetSegmentString(1), "PRD|RP|Brown");

  Ref<IHL7XCN> named = Ref<IHL7XCN>(SegmentOf<THL7PRD>(m, 2));
  EXPECT_EQ(named->GetGivenName(), "John");
  EXPECT_EQ(named->GetIDNumber(), "246810AT");
  // The identifier stores no type code. The view derives UPIN from the number 246810AT, and gives
  // an empty code for 0000000Y in the third segment.
  EXPECT_EQ(named->GetIdentifierTypeCode(), "UPIN");
  EXPECT_EQ(Ref<IHL7XCN>(SegmentOf<THL7PRD>(m, 3))->GetIdentifierTypeCode(), "");

  // The authority is read from and written to one component.
  Ref<IHL7HD> authority = named->GetAssigningAuthority();
  EXPECT_EQ(authority->GetNameSpaceID(), "AUSHICPR");
  // The returned authority is a detached copy, so changing it does not reach the segment. A caller
  // has to hand it back through SetAssigningAuthority, as done next.
  authority->SetNameSpaceID("changed");
  EXPECT_EQ(named->GetAssigningAuthority()->GetNameSpaceID(), "AUSHICPR");
  Ref<TDefaultHD> other = MakeRef<TDefaultHD>();
  other->SetNameSpaceID("OTHER");
  named->SetAssigningAuthority(other);
  EXPECT_EQ(named->GetAssigningAuthority()->GetNameSpaceID(), "OTHER");
  EXPECT_EQ(m->GetSegmentString(2), "PRD|RP|Smith^John|||||246810AT^^OTHER");

  // A copy through the view keeps name, number and authority.
  Ref<TDefaultXCN> copy = MakeRef<TDefaultXCN>();
  CopyXCN(named, copy);
  EXPECT_EQ(copy->GetFamilyName(), "Smith");
  EXPECT_EQ(copy->GetAssigningAuthority()->GetNameSpaceID(), "OTHER");

  const std::string before = m->GetSegmentString(2);
  // The facility is a new object on each of these two calls, so nothing set on it could be kept.
  EXPECT_NE(named->GetAssigningFacility().get(), named->GetAssigningFacility().get());
  named->SetAssigningFacility(other);
  named->SetIdentifierTypeCode("XX");
  named->SetSourceTable("T");
  // The three setters before this have no effect on the text and raise no error.
  EXPECT_EQ(m->GetSegmentString(2), before);
}

// Staff identifiers: bad, A (a provider number under another authority),
// B (one under AUSHICPR); long identifiers count only when no provider
// number does.
TEST(HL7StaffSegment, PersonViewPicksTheProviderNumber) {
  // ids is the text of the identifier field; the other three members are what the view must report
  // for it.
  struct Case {
    const char* ids;
    const char* id;
    const char* type;
    const char* authority;
  } cases[] = {
      {"bad^^^X~246810AT^^^OTHER~000000Y^^^AUSHICPR", "000000Y", "UPIN", "AUSHICPR"},
      {"bad^^^X~246810AT^^^OTHER", "246810AT", "UPIN", "OTHER"},
      // After one under AUSHICPR the pass stops; without, the last counts.
      {"246810AT^^^AUSHICPR~000000Y^^^OTHER", "246810AT", "UPIN", "AUSHICPR"},
      {"246810AT^^^A~000000Y^^^B", "000000Y", "UPIN", "B"},
      {"bad~AB99990000C^^^LONG", "AB99990000C", "UPIN", "LONG"},
      {"AB99990000C^^^LONG~246810AT^^^P", "246810AT", "UPIN", "P"},
      {"bad^^^X", "0000000Y", "", "L"},
      {"", "0000000Y", "", "L"},
  };
  for (const Case& c : cases) {
    // The identifiers go to field 2 and the name to field 3. With no usable identifier, as in the
    // last two rows, the view falls back to 0000000Y with an empty type and the authority L.
    auto m = test::Parse(std::string("MSH|^~\\&|\rSTF|K|") + c.ids + "|Smith^John^Q^Jr^Dr^MD^L\r");
    auto stf = SegmentOf<THL7STF>(m, 1);
    // The view is asked for through IHL7XCNSource, the way a caller would that does not know the
    // segment class.
    Ref<IHL7XCN> view = As<IHL7XCNSource>(Ref<ISTF>(stf))->MakeXCN();
    EXPECT_EQ(view->GetIDNumber(), c.id) << c.ids;
    EXPECT_EQ(view->GetIdentifierTypeCode(), c.type) << c.ids;
    EXPECT_EQ(view->GetAssigningAuthority()->GetNameSpaceID(), c.authority) << c.ids;
    // Joining the seven name parts lets one comparison catch a missing or swapped part, since the
    // parts differ from each other.
    EXPECT_EQ(view->GetFamilyName() + view->GetGivenName() + view->GetMiddleName() + view->GetSuffix() +
                  view->GetPrefix() + view->GetDegree() + view->GetNameTypeCode(),
              "SmithJohnQJrDrMDL");
  }
}

TEST(HL7StaffSegment, ViewIsASnapshotAndAssign) {
  auto m = test::Parse("MSH|^~\\&|\rSTF|K|246810AT|Smith^John|||||||||20070101^I1~20070202^I2\r"
                       "STF|L|||||||||||d1~d2~d3|e1~e2~e3\r");
  auto stf = SegmentOf<THL7STF>(m, 1);
  // Unlike the PRD view, this one is built once from the current fields. Changes then pass in
  // neither direction: the view keeps Other while the segment goes on to Jones, and a new MakeXCN
  // call is needed to see that.
  Ref<IHL7XCN> view = stf->MakeXCN();
  view->SetFamilyName("Other");
  EXPECT_EQ(stf->GetStaff_Name()->GetFamilyName(), "Smith");
  stf->GetStaff_Name()->SetFamilyName("Jones");
  EXPECT_EQ(view->GetFamilyName(), "Other");
  EXPECT_EQ(stf->MakeXCN()->GetFamilyName(), "Jones");
  EXPECT_NE(stf->MakeXCN().get(), stf->MakeXCN().get());

  // STF-12 and STF-13 are copied item by item.
  auto b = SegmentOf<THL7STF>(m, 2);
  b->HL7Assign(Ref<IInterface>(Ref<ISTF>(stf)));
  // The source has two activation dates, so d3 remains at index 2. It has no inactivation dates,
  // so nothing is overwritten there and the three old ones stay.
  EXPECT_EQ(b->GetInstitution_Activation_DateCount(), 3);
  EXPECT_EQ(b->GetInstitution_Activation_Date(1)->GetInstitution_Name()->GetIdentifier(), "I2");
  EXPECT_EQ(b->GetInstitution_Activation_Date(2)->GetDate(), "d3");
  EXPECT_EQ(b->GetInstitution_Inactivation_DateCount(), 3);
  EXPECT_EQ(b->GetPrimary_Key_Value_STF()->GetIdentifier(), "K");

  // The refused source comes from another message, which makes no difference to the check.
  auto al1 = test::Parse("MSH|^~\\&|\rAL1|1\r");
  const std::string before = m->GetSegmentString(2);
  EXPECT_EQ(What([&] { b->HL7Assign(Ref<IInterface>(Ref<IAL1>(SegmentOf<THL7AL1>(al1, 1)))); }),
            "Source should support ISTF");
  EXPECT_EQ(m->GetSegmentString(2), before);
}

}  // namespace
}  // namespace qv
