// Value-set members over their RDT rows: the views that share columns, the
// set name's case, the numbers, what counts as a change of content, clones.
#include <gtest/gtest.h>

#include <functional>
#include <malloc.h>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "terminology/value_set.h"
#include "util/date_time.h"

// Checks value-set members in memory, without a server. A member wraps one RDT row, and its typed
// views, named properties and numbered columns all read and write that row, so the tests write
// through one and read through another. Members are built by hand with Member, or from the text of
// a reply with ReplyRows and MembersOf. The last test also measures the heap, to limit what the
// members of a large reply may hold.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace qv {
namespace {

size_t HeapBytes() {
  // The weak symbol has an address only when a sanitizer runtime is linked in. That runtime
  // replaces malloc, so the C library's own figures would then miss the allocations.
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

// The RDT rows of a reply, as the server's message gives them.
std::vector<Ref<IRDT>> ReplyRows(const std::string& Text) {
  // The reply is local, so the returned references must keep the rows usable after it is gone. The
  // loop starts at 1 to skip the MSH segment.
  THL7ComboBase reply;
  reply.SetMessageText(Text);
  std::vector<Ref<IRDT>> rows;
  for (int32_t i = 1; i < reply.GetHL7Decoder().GetSegmentCount(); ++i)
    rows.push_back(As<IRDT>(reply.GetHL7Decoder().GetSegment(i)));
  return rows;
}

TEST(ValueSetMember, ViewsShareTheRowsColumns) {
  Ref<TebValueSet> m = MakeRef<TebValueSet>();
  m->SetValueType("PL");
  // Point of care and room share their columns with the identifier and text of the CE view, and
  // the facility's name space ID is also that of the HD view.
  Ref<IHL7PL> pl = m->AsPL();
  pl->SetPointOfCare("WARD 3");
  pl->SetRoom("Room 12");
  pl->SetBed("4");
  pl->SetBuilding("East");
  pl->SetLocationDescription("Cardiology");
  // The facility is filled as an object of its own; SetFacility then spreads its parts over the
  // row's columns, as the reads below show.
  Ref<TDefaultHD> facility = MakeRef<TDefaultHD>();
  facility->SetNameSpaceID("NORTH");
  facility->SetUniversalID("1.2.36.1");
  facility->SetUniversalIDType("ISO");
  pl->SetFacility(facility);

  EXPECT_EQ(m->AsCE()->GetIdentifier(), "WARD 3");
  EXPECT_EQ(m->AsCE()->GetText(), "Room 12");
  EXPECT_EQ(m->AsHD()->GetNameSpaceID(), "NORTH");
  EXPECT_EQ(pl->GetFacility()->GetUniversalIDType(), "ISO");
  EXPECT_EQ(m->GetColumn(26), "East");
  EXPECT_EQ(m->GetColumn(28), "Cardiology");
  EXPECT_EQ(m->GetColumn(41), "1.2.36.1");
  // Reading the row as CE or HD does not change its value type.
  EXPECT_EQ(m->GetValueType(), "PL");
}

TEST(ValueSetMember, NamesAndNumbers) {
  Ref<TebValueSet> m = MakeRef<TebValueSet>();
  m->SetSetName("Places");
  EXPECT_EQ(m->GetColumn(0), "PLACES");
  // The upper-case rule also holds for a name written straight into its column.
  m->SetColumn(0, "wards");
  EXPECT_EQ(m->GetSetName(), "WARDS");

  // A missing or unreadable revision counts as 0, but a member ID has no such default and throws.
  EXPECT_EQ(m->GetRevision(), 0);  // empty
  EXPECT_THROW(m->GetMemberID(), EConvertError);
  m->SetColumn(2, "x1");
  EXPECT_EQ(m->GetRevision(), 0);
  m->SetMemberID(12);
  m->SetRevision(4);
  EXPECT_EQ(m->GetColumn(1), "12");
  EXPECT_EQ(m->GetMemberID(), 12);
  EXPECT_EQ(m->GetRevision(), 4);
  // The whole text must be a number: "7a" is not read as 7.
  m->SetColumn(1, "7a");
  EXPECT_THROW(m->GetMemberID(), EConvertError);
}

Ref<TebValueSet> Member(const std::string& Provider, int ID, const std::string& Label, const std::string& Colour) {
  Ref<TebValueSet> m = MakeRef<TebValueSet>();
  m->SetSetName("PROCEDURES");
  m->SetMemberID(ID);
  // The revision follows the ID, so members with different IDs differ in revision too.
  m->SetRevision(ID);
  m->SetLabel(Label);
  m->SetValueType("CE");
  m->SetProvider(Provider);
  m->SetValue1("30");
  m->SetValue2(Colour);
  m->AsCE()->SetIdentifier("ECG");
  return m;
}

// Provider, member ID and revision are no part of the content: a source that differs only in these
// copies nothing and leaves the target unchanged.
TEST(ValueSetMember, CopyValueToChangesOnlyADifferentContent) {
  struct Case {
    const char* what;
    Ref<TebValueSet> source;
    bool copies;
  } cases[] = {
      {"another provider", Member("0123456A", 3, "ECG", "#FF0000"), false},
      {"another member ID", Member("", 9, "ECG", "#FF0000"), false},
      {"another label", Member("", 3, "ECG 12 lead", "#FF0000"), true},
      {"another second value", Member("", 3, "ECG", "#00FF00"), true},
  };
  for (auto& c : cases) {
    Ref<TebValueSet> target = Member("", 3, "ECG", "#FF0000");
    // Every source has type CE, so the types differ in all four cases. The first two still copy
    // nothing, so the type is not compared either.
    target->SetValueType("HD");  // the target's place is kept
    EXPECT_EQ(c.source->CopyValueTo(*target), c.copies) << c.what;
    EXPECT_EQ(target->ChangeState, c.copies ? vscModified : vscUnchanged) << c.what;
    EXPECT_EQ(target->GetLabel(), c.source->GetLabel()) << c.what;
    EXPECT_EQ(target->GetValue2(), c.copies ? c.source->GetValue2() : "#FF0000") << c.what;
    EXPECT_EQ(target->GetProvider(), "") << c.what;
    EXPECT_EQ(target->GetMemberID(), 3) << c.what;
    EXPECT_EQ(target->GetValueType(), "HD") << c.what;
  }
  // A new member stays new.
  Ref<TebValueSet> fresh = Member("", 3, "ECG", "#FF0000");
  // Copying other content turns an unchanged member into a modified one, but must not do so to a
  // new one.
  fresh->ChangeState = vscNew;
  EXPECT_TRUE(Member("", 3, "EEG", "#FF0000")->CopyValueTo(*fresh));
  EXPECT_EQ(fresh->ChangeState, vscNew);
}

TEST(ValueSetMember, CloneKeepsTheKeyOnARowOfItsOwn) {
  Ref<TebValueSet> m = Member("", 3, "ECG", "#FF0000");
  m->MemberKey = "ECG";
  m->ChangeState = vscModified;
  m->Deleted = true;
  Ref<IebValueSet> copy = m->Clone();
  // Clone returns the interface; the key, state and deletion flag are read from the class itself.
  auto* clone = dynamic_cast<TebValueSet*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->MemberKey, "ECG");
  // The state and the deletion flag belong to the original and are not copied.
  EXPECT_EQ(clone->ChangeState, vscUnchanged);
  EXPECT_FALSE(clone->Deleted);
  EXPECT_EQ(clone->GetValue2(), "#FF0000");
  EXPECT_NE(clone->GetRow().get(), m->GetRow().get());
  clone->SetLabel("EEG");
  EXPECT_EQ(m->GetLabel(), "ECG");
  // Provider, ID and revision all differ here (none, 3, 3 against X, 8, 8), yet the digests are
  // equal.
  EXPECT_EQ(TebValueSet::ContentDigest(m->GetRow()), TebValueSet::ContentDigest(Member("X", 8, "ECG", "#FF0000")->GetRow()));
}

// Members made from a reply's rows each own a row (a change stays in its
// member, and a column written again replaces its components), and all of
// them share one message: a large value set holds about twenty times its
// rows, not a message per member (sixty times and more).
TEST(ValueSetMember, MembersOfAReplyOwnTheirRowsInOneMessage) {
  const std::string header = "MSH|^~\\&|SERVER\r";
  std::vector<Ref<IRDT>> rows =
      ReplyRows(header + "RDT|LABS|3|4|Lipids|CE||||||||||||||||LIP|Lipid panel|L\rRDT|LABS|5|0|Glucose|CE\r");
  std::vector<Ref<TebValueSet>> members = TebValueSet::MembersOf(rows);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]->GetLabel(), "Lipids");
  EXPECT_EQ(members[0]->AsCE()->GetText(), "Lipid panel");
  // The edit must reach the member's own row only: the reply's row still has "Lipid panel" in
  // column 21.
  members[0]->AsCE()->SetText("Lipids");
  members[1]->SetLabel("Sugar");
  EXPECT_EQ(members[0]->GetColumn(21), "Lipids");
  EXPECT_EQ(rows[0]->GetColumnValue(21), "Lipid panel");
  EXPECT_EQ(members[1]->GetLabel(), "Sugar");
  EXPECT_EQ(rows[1]->GetColumnValue(3), "Glucose");
  EXPECT_EQ(members[0]->GetLabel(), "Lipids");
  EXPECT_TRUE(TebValueSet::MembersOf({}).empty());

  // The members of a large reply take a small multiple of their rows' bytes,
  // short rows and long ones alike.
  const struct {
    const char* name;
    std::function<std::string(int)> row;
  } shapes[] = {
      {"a coded member",
       [](int i) { return "RDT|LABS|" + std::to_string(i) + "|4|Lipids " + std::to_string(i) + "|CE||||||||||||||||LIP|Lipid panel|L"; }},
      {"a short ward", [](int i) { return "RDT|WARDS|" + std::to_string(i) + "|0|W" + std::to_string(i) + "|PL"; }},
      {"a long label", [](int i) { return "RDT|LABS|" + std::to_string(i) + "|0|" + std::string(400, 'x') + "|ST"; }},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::string text = header;
    for (int i = 0; i < 9000; ++i) text += shape.row(i) + "\r";
    const size_t rowBytes = text.size() - header.size();
    // The previous shape's members must go before the first reading. If they were freed between
    // the two readings, the unsigned difference would come out too small or wrap around.
    members.clear();
    const size_t before = HeapBytes();
    // The reply's rows are temporaries that end with this statement, so the second reading counts
    // only what the members keep alive.
    members = TebValueSet::MembersOf(ReplyRows(text));
    // Keys are counted too, as a loaded member carries its label as key.
    for (const auto& m : members) m->MemberKey = m->GetLabel();
    const size_t held = HeapBytes() - before;
    ASSERT_EQ(members.size(), 9000u);
    EXPECT_EQ(members[8999]->GetMemberID(), 8999);
    // The last short ward row has 26 bytes with its end mark, which allows about 520 bytes for
    // such a member.
    EXPECT_LT(held, 20 * rowBytes) << held << " bytes for " << rowBytes;
  }
}

}  // namespace
}  // namespace qv
