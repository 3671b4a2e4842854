// Segments that describe people and referrals: AL1, ZUS, RF1, PRD and STF,
// with the person views of PRD and STF.
#include <gtest/gtest.h>

#include <functional>

#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

template <class T>
Ref<T> SegmentOf(const Ref<THL7_Message>& m, int Index) {
  Ref<T> s = NewSegment<T>(m);
  s->SetSegmentIndex(Index);
  return s;
}

std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(HL7AllergySegment, ReactionsAndAssign) {
  auto m = test::Parse("MSH|^~\\&|\rAL1|1|DA|P1^Penicillin^L|SV|rash~hives~fever|20070101\rAL1|2|FA|||a~b~c~d~e\r"
                       "ZUS|key\r");
  auto a = SegmentOf<THL7AL1>(m, 1);
  EXPECT_EQ(a->GetAllergy_ReactionCount(), 3);
  EXPECT_EQ(a->GetAllergy_Reaction_List()->Count(), 3);
  EXPECT_EQ(a->GetAllergy_Reaction_List()->Get(2), "fever");
  EXPECT_EQ(a->GetAllergy_Reaction(2), "fever");
  EXPECT_EQ(a->GetAllergy_Code_Mnemonic_Description()->GetText(), "Penicillin");
  a->GetAllergy_Reaction_List()->Set(1, "wheeze");
  EXPECT_EQ(m->GetSegmentString(1), "AL1|1|DA|P1^Penicillin^L|SV|rash~wheeze~fever|20070101");

  // The list field ends with exactly the source's reactions.
  auto b = SegmentOf<THL7AL1>(m, 2);
  b->HL7Assign(Ref<IInterface>(Ref<IAL1>(a)));
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
  EXPECT_EQ(b->GetAllergy_ReactionCount(), 3);

  auto zus = SegmentOf<THL7ZUS>(m, 3);
  const std::string before = m->GetSegmentString(2);
  EXPECT_EQ(What([&] { b->HL7Assign(Ref<IInterface>(Ref<IZUS>(zus))); }), "Source should support IAL1");
  EXPECT_EQ(What([&] { zus->HL7Assign(Ref<IInterface>(Ref<IAL1>(a))); }), "Source should support IZUS");
  EXPECT_EQ(m->GetSegmentString(2), before);
  EXPECT_EQ(m->GetSegmentString(3), "ZUS|key");
}

TEST(HL7UserSegment, ServerIdentifierAndListsCopy) {
  auto m = test::Parse("MSH|^~\\&|\rZUS|k1|RSA||||1|App1~App2||h|111^One~222^Two|me||P1|n\r"
                       "ZUS|k2|||||||||333^A~444^B~555^C|||Kp1~Kp2~Kp3\r");
  auto a = SegmentOf<THL7ZUS>(m, 1);
  Ref<TDefaultHD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("NS");
  hd->SetUniversalID("1.2.3");
  hd->SetUniversalIDType("ISO");
  a->SetUser_ZDL_ID(hd);
  EXPECT_EQ(m->GetSegmentString(1), "ZUS|k1|RSA||||1|App1~App2||h|111^One~222^Two|me|NS^1.2.3^ISO|P1|n");
  EXPECT_NE(a->GetUser_ZDL_ID().get(), static_cast<IHL7HD*>(hd.get()));
  EXPECT_EQ(a->GetUser_ZDL_ID()->GetUniversalIDType(), "ISO");

  auto b = SegmentOf<THL7ZUS>(m, 2);
  b->HL7Assign(Ref<IInterface>(Ref<IZUS>(a)));
  EXPECT_EQ(b->GetProviders_List()->Count(), 2);
  EXPECT_EQ(b->GetProviders(1)->GetIDNumber(), "222");
  EXPECT_EQ(b->GetKey_Properties_List()->Count(), 1);
  EXPECT_EQ(m->GetSegmentString(2), m->GetSegmentString(1));
}

}  // namespace
}  // namespace qv
