// The data-type text codecs over the pseudo segments, and the shared sort.
#include <gtest/gtest.h>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"

namespace qv {
namespace {

// Checks the decoders that hold a repeating field as text and hand out typed items over it. Text
// goes in through the constructor or SetText, is read and changed through Item(i), and comes back
// through GetText, so an edit to an item shows in the decoder's own text. Free functions such as
// XCNFromText and XCNToText convert single values in the same syntax. Later cases reach a decoder
// through its list, edit and sortable interfaces, and through the segment object that GetSegment
// returns.
TEST(DTDecoder, XCNTextRoundTrip) {
  auto d = MakeRef<TXCNDecoder>("A^B~C^D");
  ASSERT_EQ(d->Count(), 2);
  EXPECT_EQ(d->Item(0)->GetIDNumber(), "A");
  EXPECT_EQ(d->Item(0)->GetFamilyName(), "B");
  EXPECT_EQ(d->Item(1)->GetIDNumber(), "C");
  EXPECT_EQ(d->Item(1)->GetFamilyName(), "D");
  EXPECT_EQ(d->GetText(), "A^B~C^D");
}

TEST(DTDecoder, EscapesResolveWhenRead) {
  auto d = MakeRef<TXCNDecoder>("1^O\\S\\BRIEN");
  EXPECT_EQ(d->Item(0)->GetFamilyName(), "O^BRIEN");
  EXPECT_EQ(d->GetText(), "1^O\\S\\BRIEN");
  // Written values are escaped back into the text.
  auto e = MakeRef<TXCNDecoder>();
  e->Item(0)->SetFamilyName("A|B^C");
  EXPECT_EQ(e->GetText(), "^A\\F\\B\\S\\C");
}

TEST(DTDecoder, FreshDecoderAndEmptyItem) {
  auto d = MakeRef<TXCNDecoder>();
  EXPECT_EQ(d->GetText(), "");
  EXPECT_EQ(d->Count(), 0);
  // Asking for item 0 of an empty decoder gives a usable item, not null, and reading it adds
  // nothing. Count moves from 0 to 1 only once a value is written.
  Ref<IHL7XCN> item = d->Item(0);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetFamilyName(), "");
  EXPECT_EQ(d->Count(), 0);
  item->SetFamilyName("SMITH");
  EXPECT_EQ(d->Count(), 1);
  EXPECT_EQ(d->GetText(), "^SMITH");
}

TEST(DTDecoder, TextForms) {
  struct TCase {
    const char* in;
    const char* out;
    int count;
  };
  // The count is of "~" repetitions. An empty one between two others still counts, so "A~~B" gives
  // 3, while text after "|" adds none.
  const TCase cases[] = {
      {"0123456A^SMITH^JOHN", "0123456A^SMITH^JOHN", 1},
      {"A^B^", "A^B", 1},                 // a trailing "^" is dropped
      {"", "", 0},                        // the empty text has no items
      {"X^Y|Z^W", "X^Y|Z^W", 1},          // "|" starts further fields
      {"A~~B", "A~~B", 3},
  };
  for (const TCase& c : cases) {
    auto d = MakeRef<TXCNDecoder>();
    d->SetText(c.in);
    EXPECT_EQ(d->GetText(), c.out) << c.in;
    EXPECT_EQ(d->Count(), c.count) << c.in;
  }
}

TEST(DTDecoder, HDTexts) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("LAB");
  EXPECT_EQ(HDToText(hd), "LAB");
  Ref<IHL7HD> iso = MakeRef<TDefaultHD>();
  iso->SetUniversalID("1.2.36.1");
  iso->SetUniversalIDType("ISO");
  // The leading "^" holds the place of the empty namespace, so the universal ID stays the second
  // component when the text is parsed again.
  EXPECT_EQ(HDToText(iso), "^1.2.36.1^ISO");
  EXPECT_EQ(HDToText(MakeRef<TDefaultHD>()), "");
  EXPECT_FALSE(HDFromText(""));
  Ref<IHL7HD> back = HDFromText("^1.2.36.1^ISO");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetUniversalID(), "1.2.36.1");
  // The result is the standalone value class, not an item that reads from a decoder's text.
  EXPECT_TRUE(dynamic_cast<TDefaultHD*>(back.get()));
}

TEST(DTDecoder, ConvertedValuesOutliveTheirConverter) {
  Ref<IHL7XCN> xcn = XCNFromText("0123456A^SMITH^JOHN");
  ASSERT_TRUE(xcn);
  EXPECT_EQ(xcn->GetGivenName(), "JOHN");
  EXPECT_EQ(XCNToText(xcn), "0123456A^SMITH^JOHN");
  EXPECT_EQ(XCNToText(Ref<IHL7XCN>()), "");
  EXPECT_FALSE(XCNFromText(""));
  // The authority is itself a composite inside component 4, so its parts are split by "&": AUTH,
  // 1.2.3 and ISO.
  Ref<IHL7CX> cx = CXFromText("123^^^AUTH&1.2.3&ISO^MR");
  ASSERT_TRUE(cx);
  EXPECT_EQ(cx->GetAssigningAuthority()->GetUniversalID(), "1.2.3");
  EXPECT_EQ(CXToText(cx), "123^^^AUTH&1.2.3&ISO^MR");
  Ref<IHL7EI> ei = EIFromText("E1^NS");
  ASSERT_TRUE(ei);
  EXPECT_EQ(ei->GetNameSpaceID(), "NS");
  Ref<IHL7RP> rp = DecodeRPText("P1^APP");
  ASSERT_TRUE(rp);
  EXPECT_EQ(RPToText(rp), "P1^APP");
}

TEST(DTDecoder, RemoveEmptyKeepsOrder) {
  auto d = MakeRef<TXPNDecoder>();
  // The middle name has text only in its third component and still goes as empty, while JONES,
  // with a family name alone, is kept.
  d->SetText("SMITH^JOHN~^^X~JONES");
  ASSERT_EQ(d->Count(), 3);
  d->RemoveEmpty();
  ASSERT_EQ(d->Count(), 2);
  EXPECT_EQ(d->Item(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(d->Item(1)->GetFamilyName(), "JONES");
}

TEST(DTDecoder, ItemOfTypeAppendsOnce) {
  auto d = MakeRef<TXTNDecoder>();
  // WPN marks a work number, so the list starts with one entry that cannot answer for the home
  // type.
  d->SetText("^WPN^PH^^^^5555");
  ASSERT_FALSE(d->HasType(xtHomePhone));
  Ref<IHL7XTN> first = d->ItemOfType(xtHomePhone);
  first->SetPhoneNumber("1234");
  EXPECT_EQ(d->Count(), 2);
  EXPECT_TRUE(d->HasType(xtHomePhone));
  // The result is dropped on purpose: this second request must find the entry made above, leaving
  // the count at 2.
  d->ItemOfType(xtHomePhone);
  EXPECT_EQ(d->Count(), 2);
  EXPECT_EQ(d->Item(1)->GetPhoneNumber(), "1234");
}

TEST(DTDecoder, XTNAssignThroughTheList) {
  auto d = MakeRef<TXTNDecoder>();
  Ref<IHL7XTNList> list = d;
  Ref<IHL7XTN> v = TDefaultXTN::CreateOfType(xtHomePhone);
  v->SetPhoneNumber("98765432");
  // Index 0 equals the count of the empty list, so this assignment appends.
  list->Assign(0, v);
  ASSERT_EQ(d->Count(), 1);
  EXPECT_EQ(d->Item(0)->GetPhoneNumber(), "98765432");
}

TEST(DTDecoder, PreferredID) {
  auto add = [](TCXDecoder& d, TCXType kind, const std::string& id) {
    // The index is one past the last item, so writing to it grows the list. The number is set
    // after the copy so that the copy cannot replace it.
    Ref<IHL7CX> item = d.Item(d.Count());
    CopyCX(MakeRef<TSpecificCX>(kind), item);
    item->SetIDNumber(id);
  };
  auto d = MakeRef<TCXDecoder>();
  add(*d, cxQuorvane, "Q1");
  add(*d, cxQuorvane, "Q2");
  std::string id;
  TCXType kind = cxNone;
  ASSERT_TRUE(d->GetPreferredID(id, kind));
  // With two identifiers of the same kind, the later one wins.
  EXPECT_EQ(id, "Q2");
  EXPECT_EQ(kind, cxQuorvane);
  add(*d, cxProviderNumber, "2468101T");
  ASSERT_TRUE(d->GetPreferredID(id, kind));
  EXPECT_EQ(id, "2468101T");
  EXPECT_EQ(kind, cxProviderNumber);
  auto none = MakeRef<TCXDecoder>();
  EXPECT_FALSE(none->GetPreferredID(id, kind));
  // Both outputs still held the provider number from the call before, so a failed lookup must
  // reset them and not just return false.
  EXPECT_EQ(id, "");
  EXPECT_EQ(kind, cxNone);
}

TEST(DTDecoder, EditAndListOperations) {
  auto d = MakeRef<TCEDecoder>("A^Alpha~B^Beta~C^Gamma");
  Ref<ICEEdit> edit = d;
  EXPECT_EQ(edit->ItemText(1), "Beta");
  edit->Swap(0, 2);
  EXPECT_EQ(d->GetText(), "C^Gamma~B^Beta~A^Alpha");
  edit->Delete(1);
  EXPECT_EQ(d->GetText(), "C^Gamma~A^Alpha");
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  ce->SetIdentifier("D");
  // Add returns the index of the new item, which is 2 because two were left after the delete.
  EXPECT_EQ(edit->Add(ce), 2);
  EXPECT_EQ(d->GetText(), "C^Gamma~A^Alpha~D");
  edit->Delete(7);  // no such item: nothing happens
  EXPECT_EQ(d->Count(), 3);
  d->Clear();
  EXPECT_EQ(d->Count(), 0);
  EXPECT_EQ(d->GetText(), "");
}

TEST(DTDecoder, SortSortableList) {
  auto d = MakeRef<TCEDecoder>("3^Cherry~1^apple~2^Banana~4^apple");
  SortSortableList(Ref<ISortableList>(d), false);
  // Order goes by the text component without regard to case; a plain byte comparison would put
  // "Banana" before "apple". The two equal texts keep their order, 1 then 4.
  EXPECT_EQ(d->GetText(), "1^apple~4^apple~2^Banana~3^Cherry");
  SortSortableList(Ref<ISortableList>(d), true);
  EXPECT_EQ(d->Item(0)->GetText(), "Cherry");
  SortSortableList(Ref<ISortableList>(), false);  // none: nothing to do
}

TEST(DTDecoder, SortableCastForm) {
  auto d = MakeRef<TXCNDecoder>();
  Ref<ISortableList> s = d;
  s->AssignIntf(0, XCNFromText("9^ZED"));
  EXPECT_EQ(d->GetText(), "9^ZED");
  // Index 1 is the append position and so in range; it is the kind of the value that makes this
  // throw.
  EXPECT_THROW(s->AssignIntf(1, MakeRef<TDefaultHD>()), EIntfCastError);
}

TEST(PseudoSegments, AssignItemByItemOrWholeList) {
  auto target = MakeRef<TXCNDecoder>("1^A~2^B~3^C");
  auto source = MakeRef<TXCNDecoder>("9^Z");
  // One source item overwrites only the first of three here, whereas the CX segment below takes
  // over the whole list and ends with one item.
  As<IHL7Assign>(target->GetSegment())->HL7Assign(source->GetSegment());
  EXPECT_EQ(target->GetText(), "9^Z~2^B~3^C");

  auto cxTarget = MakeRef<TCXDecoder>();
  cxTarget->SetText("1~2~3");
  auto cxSource = MakeRef<TCXDecoder>();
  cxSource->SetText("9");
  As<IHL7Assign>(cxTarget->GetSegment())->HL7Assign(cxSource->GetSegment());
  EXPECT_EQ(cxTarget->GetText(), "9");
}

TEST(PseudoSegments, AssignFromAnotherKindFails) {
  auto target = MakeRef<TXCNDecoder>("1^A");
  auto other = MakeRef<THDDecoder>("LAB");
  try {
    As<IHL7Assign>(target->GetSegment())->HL7Assign(other->GetSegment());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Source should support IZZ1");
  }
}

TEST(PseudoSegments, EveryClassIsRegistered) {
  // The names serve only the failure message. Their order and the loop bound of 9 must match the
  // switch cases.
  const char* names[] = {"XCN", "XAD", "XPN", "CE", "XTN", "CX", "HD", "RP", "EI"};
  for (int i = 0; i < 9; ++i) {
    Ref<IInterface> seg;
    switch (i) {
      // The decoder is a temporary that ends with this statement; seg keeps its own reference to
      // the segment.
      case 0: seg = MakeRef<TXCNDecoder>("X")->GetSegment(); break;
      case 1: { auto d = MakeRef<TXADDecoder>(); d->SetText("X"); seg = d->GetSegment(); break; }
      case 2: { auto d = MakeRef<TXPNDecoder>(); d->SetText("X"); seg = d->GetSegment(); break; }
      case 3: seg = MakeRef<TCEDecoder>("X")->GetSegment(); break;
      case 4: { auto d = MakeRef<TXTNDecoder>(); d->SetText("X"); seg = d->GetSegment(); break; }
      case 5: { auto d = MakeRef<TCXDecoder>(); d->SetText("X"); seg = d->GetSegment(); break; }
      case 6: seg = MakeRef<THDDecoder>("X")->GetSegment(); break;
      case 7: seg = MakeRef<THL7RPDecoder>("X")->GetSegment(); break;
      case 8: seg = MakeRef<TEIDecoder>("X")->GetSegment(); break;
    }
    EXPECT_TRUE(seg) << names[i];
  }
  // The class behind ZZ1 is the segment class of this library.
  EXPECT_TRUE(dynamic_cast<THL7ZZ1*>(MakeRef<TXCNDecoder>("X")->GetSegment().get()));
}

}  // namespace
}  // namespace qv
