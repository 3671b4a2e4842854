/*
 * Reads and edits the repetitions of a field through the typed list adapters and checks the items
 * or the message text that result. ListOver parses a two-segment message, binds a small segment
 * class to its PID line and returns the list over field 3. Items come from one shared child that a
 * later request moves, which is why values are read right after an item is fetched. The last cases
 * use the lists of the real segment classes and compare the whole segment text.
 */
#include <gtest/gtest.h>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_list_adapters.h"
#include "hl7types/hl7_segment_classes.h"
#include "hl7types_test_support.h"

namespace qv {
namespace {

using test::Parse;

// A segment whose field 3 is a list of T over its one child; Full says
// whether it offers delete and swap.
template <class Adapter, class I, class T>
class TListSegment : public THL7MessageSegment {
 public:
  TListSegment(const Ref<IHL7Message>& m, bool Full) : THL7MessageSegment(m), full_(Full) {
    child = AddPart(new T(this), 0);
    child->SetField(3);
  }
  Ref<Adapter> List() {
    THL7ListCallbacks<I> c = CompositeList<I>(3, child);
    if (!full_) c.DeleteItem = nullptr, c.SwapItems = nullptr;
    // The segment goes in as the list's owner because the callbacks work on child, which belongs
    // to the segment.
    return MakeRef<Adapter>(Ref<IInterface>(static_cast<IHL7SegmentObject*>(this)), std::move(c));
  }
  T* child;

 private:
  bool full_;
};

// Builds the list from the raw text of PID-3: "A~B" gives two items, and an empty string gives an
// absent field whose Count is 0. Segments count from 0, so PID is segment 1.
template <class Adapter, class I, class T>
Ref<Adapter> ListOver(const std::string& field3, bool full = true) {
  auto m = Parse("MSH|^~\\&|A\rPID|1||" + field3 + "\r");
  auto s = NewSegment<TListSegment<Adapter, I, T>>(m, full);
  s->SetSegmentIndex(1);
  return s->List();  // the list holds the segment, which holds the message
}

// Item moves the shared child and returns it. The result of Item(2) is dropped here, yet first now
// reads C; code that needs two items at once has to take the first one's values before asking for
// the second.
TEST(HL7Lists, AnItemFollowsTheLastRequest) {
  auto list = ListOver<TGenericCXListAdapter, IHL7CX, THL7CX>("A~B~C");
  ASSERT_EQ(list->Count(), 3);
  Ref<IHL7CX> first = list->Item(0);
  EXPECT_EQ(first->GetIDNumber(), "A");
  list->Item(2);
  EXPECT_EQ(first->GetIDNumber(), "C");  // the one child, now on repetition 3
}

// A refused Delete leaves both items in place and puts the adapter's class name in RaisedBy. The
// message of a refused Swap names the element type, so two adapters are tried.
TEST(HL7Lists, DeleteAndSwapNeedTheirCallbacks) {
  auto cx = ListOver<TGenericCXListAdapter, IHL7CX, THL7CX>("A~B", false);
  try {
    cx->Delete(0);
    ADD_FAILURE() << "no exception";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_STREQ(e.what(), "Not Supported");
    EXPECT_EQ(e.RaisedBy, "TGenericCXListAdapter");
  }
  EXPECT_EQ(cx->Count(), 2);
  struct Case {
    std::function<void()> swap;
    const char* message;
  } cases[] = {
      {[] { ListOver<TGenericCEListAdapter, IHL7CE, THL7CE>("A~B", false)->Swap(0, 1); },
       "Swap not supported for this CE List"},
      {[] { ListOver<TGenericXADListAdapter, IHL7XAD, THL7XAD>("A~B", false)->Swap(0, 1); },
       "Swap not supported for this XAD List"},
  };
  for (const auto& c : cases) {
    try {
      c.swap();
      ADD_FAILURE() << c.message;
    } catch (const EHL7FailedMethod& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  auto strings = MakeRef<TGenericStringListAdapter>(nullptr, THL7StringListCallbacks{});
  EXPECT_THROW(strings->Delete(0), EHL7FailedMethod);
}

// Whole repetitions move, components included: A^a~B^b~C^c becomes C^c~B^b~A^a after Swap(0, 2).
// Delete(1) then takes out B and closes the gap, so A is item 1.
TEST(HL7Lists, DeleteAndSwapChangeTheField) {
  auto ce = ListOver<TGenericCEListAdapter, IHL7CE, THL7CE>("A^a~B^b~C^c");
  ce->Swap(0, 2);
  EXPECT_EQ(ce->Item(0)->GetIdentifier(), "C");
  EXPECT_EQ(ce->Item(2)->GetText(), "a");
  ce->Delete(1);
  ASSERT_EQ(ce->Count(), 2);
  EXPECT_EQ(ce->Item(1)->GetIdentifier(), "A");
  // Add appends a new repetition after the last.
  auto three = ListOver<TGenericCEListAdapter, IHL7CE, THL7CE>("A~B~C");
  EXPECT_EQ(three->Add(MakeRef<TDefaultCE>("D", "d")), 3);
  EXPECT_EQ(three->Count(), 4);
  EXPECT_EQ(three->Item(3)->GetText(), "d");
}

TEST(HL7Lists, RemoveEmptyTelecoms) {
  // Kept: a phone number; an e-mail address alone. Dropped: a full number
  // without its phone number; an empty entry.
  auto xtn = ListOver<TGenericXTNListAdapter, IHL7XTN, THL7XTN>(
      "^PRN^PH^^^03^95551234~(03) 9555 1234~^NET^Internet^a@example.org~^PRN");
  // The second and the last of the four entries go, so the e-mail entry slides from index 2 to
  // index 1.
  xtn->RemoveEmpty();
  ASSERT_EQ(xtn->Count(), 2);
  EXPECT_EQ(xtn->Item(0)->GetPhoneNumber(), "95551234");
  EXPECT_EQ(xtn->Item(1)->GetEmailAddress(), "a@example.org");
}

// What counts as empty depends on the type. A name with just its third component is dropped, while
// a family or given name alone is kept; an address with only its sixth component goes, one with
// only a city stays.
TEST(HL7Lists, RemoveEmptyOfTheOtherTypes) {
  auto xpn = ListOver<TGenericXPNListAdapter, IHL7XPN, THL7XPN>("~Smith~^^X~^John");
  xpn->RemoveEmpty();
  ASSERT_EQ(xpn->Count(), 2);
  EXPECT_EQ(xpn->Item(1)->GetGivenName(), "John");
  auto xad = ListOver<TGenericXADListAdapter, IHL7XAD, THL7XAD>("^^^^^AUS~^^Melbourne");
  xad->RemoveEmpty();
  ASSERT_EQ(xad->Count(), 1);
  EXPECT_EQ(xad->Item(0)->GetCity(), "Melbourne");
  auto xcn = ListOver<TGenericXCNListAdapter, IHL7XCN, THL7XCN>("^^^^^Dr~123");
  xcn->RemoveEmpty();
  ASSERT_EQ(xcn->Count(), 1);
  auto hd = ListOver<TGenericHDListAdapter, IHL7HD, THL7HD>("~APP");
  hd->RemoveEmpty();
  ASSERT_EQ(hd->Count(), 1);
  EXPECT_EQ(hd->Item(0)->GetNameSpaceID(), "APP");
}

TEST(HL7Lists, ItemOfType) {
  // An absent field: a new item at index 0, already holding the preset.
  auto xpn = ListOver<TGenericXPNListAdapter, IHL7XPN, THL7XPN>("");
  EXPECT_EQ(xpn->Count(), 0);
  Ref<IHL7XPN> legal = xpn->ItemOfType(xpnLegal);
  EXPECT_EQ(xpn->Count(), 1);
  EXPECT_EQ(legal->GetNameTypeCode(), "L");
  // The legal name added above is found again by its type and filled in, so Count stays 1. The
  // lambda runs on the spot to build the value.
  xpn->AssignOfType(xpnLegal, [] {
    Ref<IHL7XPN> v = MakeRef<TDefaultXPN>();
    v->SetFamilyName("Smith");
    return v;
  }());
  EXPECT_EQ(xpn->Count(), 1);
  EXPECT_EQ(xpn->Item(0)->GetFamilyName(), "Smith");

  // The first address type takes item 0 of a list of other types; another
  // type appends.
  auto xad = ListOver<TGenericXADListAdapter, IHL7XAD, THL7XAD>("^^A^^^^M~^^B^^^^O");
  EXPECT_EQ(xad->ItemOfType(xadCurrent)->GetCity(), "A");
  EXPECT_EQ(xad->Count(), 2);
  // The seventh component holds the type. O is found on the second entry, but no entry holds B, so
  // xadBusiness adds a third one with that code already set.
  EXPECT_EQ(xad->ItemOfType(xadOffice)->GetCity(), "B");
  Ref<IHL7XAD> business = xad->ItemOfType(xadBusiness);
  EXPECT_EQ(xad->Count(), 3);
  EXPECT_EQ(business->GetAddressType(), "B");

  auto xtn = ListOver<TGenericXTNListAdapter, IHL7XTN, THL7XTN>("^NET^Internet^a@example.org");
  EXPECT_TRUE(xtn->HasType(xtEMail));
  EXPECT_FALSE(xtn->HasType(xtWorkFax));
}

// Items 0 and 1 have the same family name once case is ignored, so the given names b and A decide
// and the result is positive. The third argument set to true turns the order round and makes it
// negative.
TEST(HL7Lists, CompareSortsWithoutRegardToCase) {
  auto xpn = ListOver<TGenericXPNListAdapter, IHL7XPN, THL7XPN>("smith^b~Smith^A~Jones");
  Ref<IHL7SortableList> sortable = As<IHL7SortableList>(Ref<IHL7XPNList>(xpn));
  EXPECT_EQ(sortable->Compare(0, 0, false), 0);
  EXPECT_GT(sortable->Compare(0, 1, false), 0);
  EXPECT_LT(sortable->Compare(0, 1, true), 0);
  EXPECT_GT(sortable->Compare(0, 2, false), 0);
  // Assign through the neutral view casts the value back.
  Ref<IHL7XPN> value = MakeRef<TDefaultXPN>();
  value->SetGivenName("A");
  sortable->AssignIntf(2, Ref<IInterface>(value));
  EXPECT_EQ(xpn->Item(2)->GetGivenName(), "A");
  EXPECT_THROW(sortable->AssignIntf(0, Ref<IInterface>(MakeRef<TDefaultCE>())), EIntfCastError);

  auto ce = ListOver<TGenericCEListAdapter, IHL7CE, THL7CE>("1^beta~2^Alpha");
  // The identifiers 1 and 2 would give a negative result; the positive one comes from the texts,
  // beta against Alpha.
  EXPECT_GT(As<IHL7SortableList>(Ref<IHL7CEList>(ce))->Compare(0, 1, false), 0);
}

TEST(HL7Lists, PreferredIdentifier) {
  // Item(Count()) stands one past the last repetition, and the writes that follow bring it into
  // being. The preset for the kind is copied before the ID is set, so the ID of the case is the
  // one that stays.
  auto list = [](std::vector<std::pair<TCXType, std::string>> items) {
    auto cx = ListOver<TGenericCXListAdapter, IHL7CX, THL7CX>("");
    for (const auto& [kind, id] : items) {
      Ref<IHL7CX> item = cx->Item(cx->Count());
      CopyCX(MakeRef<TSpecificCX>(kind), item);
      item->SetIDNumber(id);
    }
    return cx;
  };
  // Both kind and form decide. The provider number wins over an earlier entry of another kind; of
  // two entries of one kind the later 246810AT wins over AB1234ABCDJ; in the last case 1234 is not
  // accepted, nor is 246810AT once it is marked as Medicare.
  struct Case {
    std::vector<std::pair<TCXType, std::string>> items;
    bool found;
    std::string id;
    TCXType kind;
  } cases[] = {
      {{{cxQuorvane, "246810AT"}, {cxProviderNumber, "0000000Y"}}, true, "0000000Y", cxProviderNumber},
      {{{cxQuorvane, "AB1234ABCDJ"}, {cxQuorvane, "246810AT"}}, true, "246810AT", cxQuorvane},
      {{{cxQuorvane, "QV0001WXYZ9"}}, true, "QV0001WXYZ9", cxQuorvane},
      {{{cxQuorvane, "1234"}, {cxMedicare, "246810AT"}}, false, "", cxNone},
  };
  for (const auto& c : cases) {
    // Both outputs start with wrong values, so the not-found case proves that they are reset to an
    // empty text and cxNone.
    std::string id = "x";
    TCXType kind = cxMedicare;
    EXPECT_EQ(list(c.items)->GetPreferredID(id, kind), c.found) << c.id;
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(kind, c.kind) << c.id;
  }
}

TEST(HL7Lists, StringListsOverASegmentField) {
  auto m = Parse("MSH|^~\\&|A\rPID|1||A~B~C\r");
  Ref<IHL7StringList> list;
  {
    auto s = NewSegment<test::TView<THL7CE>>(m);
    s->SetSegmentIndex(1);
    list = MakeFieldStringList(s.get(), 3);
  }
  // The list keeps the segment it came from.
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Get(2), "C");
  // Setting index 3 of a three-item list appends, giving A~B~C~D. The swap makes it D~B~C~A, and
  // deleting index 1 leaves D~C~A.
  list->Set(3, "D");
  list->Swap(0, 3);
  list->Delete(1);
  EXPECT_EQ(m->GetSegmentString(1), "PID|1||D~C~A");
}

// A repetition a segment's list view does not hold is an index out of
// range, whatever the field holds, and nothing is changed.
TEST(HL7Lists, DeleteAndSwapOutsideTheListAreIndexErrors) {
  struct Case {
    const char* name;
    const char* pid3;  // PID-3, the internal identifiers
    std::function<void(IHL7CXList&)> call;
    const char* error;  // nullptr: allowed
    const char* after;  // PID-3 after the call
  };
  using L = IHL7CXList;
  // The message names the offending index: Swap(0, 2) on two items gives (2). Equal indexes are
  // checked too, so Swap(0, 0) is allowed on one value but an error on an absent field, whose
  // Count is 0. Deleting the single value I1^^^A clears its components as well.
  const Case cases[] = {
      {"delete past the repetitions", "I1~I2", [](L& l) { l.Delete(2); }, "List index out of bounds (2)", "I1~I2"},
      {"delete before the first", "I1~I2", [](L& l) { l.Delete(-1); }, "List index out of bounds (-1)", "I1~I2"},
      {"delete past a single value", "I1", [](L& l) { l.Delete(1); }, "List index out of bounds (1)", "I1"},
      {"delete before a single value", "I1", [](L& l) { l.Delete(-1); }, "List index out of bounds (-1)", "I1"},
      {"delete from an absent field", "", [](L& l) { l.Delete(0); }, "List index out of bounds (0)", ""},
      {"delete the last", "I1~I2", [](L& l) { l.Delete(1); }, nullptr, "I1"},
      {"delete a single value", "I1^^^A", [](L& l) { l.Delete(0); }, nullptr, ""},
      {"swap past the repetitions", "I1~I2", [](L& l) { l.Swap(0, 2); }, "List index out of bounds (2)", "I1~I2"},
      {"swap before the first", "I1~I2", [](L& l) { l.Swap(-1, 1); }, "List index out of bounds (-1)", "I1~I2"},
      {"swap past a single value", "I1", [](L& l) { l.Swap(0, 1); }, "List index out of bounds (1)", "I1"},
      {"swap in an absent field", "", [](L& l) { l.Swap(0, 0); }, "List index out of bounds (0)", ""},
      {"swap a single value with itself", "I1", [](L& l) { l.Swap(0, 0); }, nullptr, "I1"},
      {"swap two", "I1~I2", [](L& l) { l.Swap(1, 0); }, nullptr, "I2~I1"},
  };
  for (const Case& c : cases) {
    auto m = Parse(std::string("MSH|^~\\&|A\rPID|1||") + c.pid3 + "|ALT\r");
    Ref<THL7PID> pid = NewSegment<THL7PID>(m);
    pid->SetSegmentIndex(1);
    try {
      c.call(*pid->GetInternal_ID_List());
      EXPECT_FALSE(c.error) << c.name;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), c.error ? c.error : "(none)") << c.name;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
    // An absent PID-3 gives PID|1|||ALT, while I1 gives PID|1||I1|ALT; the ALT would show an edit
    // that spilled into the next field.
    const std::string field3 = *c.after ? std::string("|") + c.after : "|";
    EXPECT_EQ(m->GetSegmentString(1), "PID|1|" + field3 + "|ALT") << c.name;
  }
  // A list of plain texts answers the same.
  auto m = Parse("MSH|^~\\&|A\rAL1|1|DA|P1|SV|rash~hives\r");
  Ref<THL7AL1> al1 = NewSegment<THL7AL1>(m);
  al1->SetSegmentIndex(1);
  EXPECT_THROW(al1->GetAllergy_Reaction_List()->Delete(2), std::out_of_range);
  EXPECT_THROW(al1->GetAllergy_Reaction_List()->Swap(0, 5), std::out_of_range);
  EXPECT_EQ(m->GetSegmentString(1), "AL1|1|DA|P1|SV|rash~hives");
}

}  // namespace
}  // namespace qv
