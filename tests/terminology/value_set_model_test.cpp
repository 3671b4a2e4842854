// The value-set model against the terminology peer's value-set store: the
// lists it loads, the members it adds and merges, and the updates it sends,
// which the peer checks before it keeps them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "terminology/value_set_model.h"
#include "util/date_time.h"
#include "util/exceptions.h"
#include "value_set_peer.h"

namespace qv {
namespace {

// Each test starts a TValueSetPeer before the model loads, because the peer's constructor installs
// the transport that carries the model's requests to the server, and its destructor puts the
// former one back. The transport records every request, so a test can check both what the model
// holds and what went over the wire. Tests that count the requests of one action call Forget after
// loading, which drops the load's own four. Some load a second time to see what the server really
// stored.
std::vector<std::string> Of(const std::vector<std::string>& Requests, const std::string& Name, size_t Field) {
  std::vector<std::string> values;
  // A request without the segment gives "", so the result keeps one entry per request and can be
  // compared by position.
  for (const auto& r : Requests) values.push_back(RequestField(r, Name, Field));
  return values;
}

TEST(ValueSetModel, LoadsEveryListAndTheBuiltInSets) {
  TValueSetPeer peer;
  TebValueSetModel model;
  model.LoadValueSets();
  const auto requests = peer.Requests();
  // The names, then one VALUESET question per (set, provider).
  ASSERT_EQ(requests.size(), 4u);
  // MSH counts its own separator as field 1, so index 8 is MSH-9, the message type; in other
  // segments index and field number agree.
  EXPECT_EQ(SegmentFields(requests[0], "MSH")[8], "MFQ^M05");
  EXPECT_EQ(Of(requests, "QRD", 10),
            (std::vector<std::string>{"VALUESET_NAMES", "VALUESET", "VALUESET", "VALUESET"}));
  // The question for the names has no provider; the other three pair with the set names checked
  // next: LABS of "default", LABS of 0123456A, WARDS of "default".
  EXPECT_EQ(Of(requests, "QRD", 8), (std::vector<std::string>{"", "default", "0123456A", "default"}));
  EXPECT_EQ(Of(requests, "QRD", 11), (std::vector<std::string>{"", "LABS", "LABS", "WARDS"}));

  // Three answers make two lists, as both LABS answers go into one list with two providers; three
  // built-in sets follow.
  ASSERT_EQ(model.Count(), 5);
  TebValueSetList& labs = model.List(0);
  EXPECT_EQ(labs.Name, "LABS");
  ASSERT_EQ(labs.Count(), 2);
  EXPECT_EQ(labs.Provider(0).Count(), 1);
  EXPECT_EQ(labs.Provider(1).Provider(), "0123456A");
  ASSERT_EQ(labs.Provider(1).Count(), 2);
  EXPECT_EQ(labs.Provider(1).Member(1)->MemberKey, "Glucose");
  EXPECT_EQ(labs.ValueType(), "CE");  // found in the first list
  EXPECT_EQ(model.List(1).Name, "WARDS");
  EXPECT_EQ(model.List(1).Provider(0).Member(0)->AsPL()->GetFacility()->GetNameSpaceID(), "NORTH");
  EXPECT_EQ(model.List(2).Name, "EQUIPMENT");
  EXPECT_EQ(model.List(3).Name, "PLACES");
  EXPECT_EQ(model.List(3).ValueType(), "PL");
  TebValueSetList* procedures = model.FindList("procedures");
  ASSERT_NE(procedures, nullptr);
  EXPECT_EQ(procedures->ValueType(), "CE");
  EXPECT_EQ(procedures->Value1Caption, "Duration");
  EXPECT_EQ(procedures->Value2Caption, "Color");
  EXPECT_TRUE(model.HasList("Places"));
  // Adding the built-in sets while loading does not count as a change to save.
  EXPECT_FALSE(model.HasChanges());

  // One above the largest ID in any list (7 + 1), not one above the number of members.
  EXPECT_EQ(model.NextMemberID(), 8);  // members 3, 7, 5 and 2
  TebValueSetModel empty;
  EXPECT_EQ(empty.NextMemberID(), 1);
}

// Only neighbouring entries of one name are merged into a list, and a search by name stops at the
// first: the second LABS is reached by its index alone.
TEST(ValueSetModel, ANameListedAgainLaterIsASetOfItsOwn) {
  TValueSetPeer peer("", "value_sets_runs.rdt");
  TebValueSetModel model;
  model.LoadValueSets();
  std::vector<std::string> names;
  for (int i = 0; i < model.Count(); ++i) names.push_back(model.List(i).Name);
  EXPECT_EQ(names, (std::vector<std::string>{"LABS", "WARDS", "LABS", "PROCEDURES", "EQUIPMENT", "PLACES"}));
  EXPECT_EQ(model.FindList("labs"), &model.List(0));
  EXPECT_EQ(model.List(2).Provider(0).Provider(), "0123456A");
  // The server's PROCEDURES keeps its type and gets the captions.
  EXPECT_EQ(model.List(3).ValueType(), "HD");
  EXPECT_EQ(model.List(3).Value1Caption, "Duration");
  EXPECT_EQ(model.List(3).Value2Caption, "Color");
}

TEST(ValueSetModel, ListsAndMembersAreFoundInAnyCase) {
  TValueSetPeer peer;
  TebValueSetModel model;
  model.LoadValueSets();
  peer.Forget();
  // The second call differs from the first only in case, so it must return the same object and use
  // up no ID.
  Ref<TebValueSet> a = model.GetOrAddMember("LABS", "default", "CE", "New value");
  Ref<TebValueSet> b = model.GetOrAddMember("labs", "DEFAULT", "CE", "NEW VALUE");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_TRUE(peer.Requests().empty());  // the list was loaded already
  EXPECT_EQ(a->ChangeState, vscNew);
  // The largest loaded ID is 7. The members added below take 9, 10 and 11 in turn.
  EXPECT_EQ(a->GetMemberID(), 8);
  EXPECT_EQ(a->GetRevision(), 0);
  EXPECT_EQ(a->GetSetName(), "LABS");
  EXPECT_EQ(a->GetProvider(), "");  // "default" is written as no provider
  // A loaded member has its label as key, but a new one gets a 36-character key that is not its
  // label.
  EXPECT_EQ(a->MemberKey.size(), 36u);
  EXPECT_TRUE(model.HasChanges());

  // A list not loaded yet is asked for once.
  model.GetOrAddMember("WARDS", "0999999X", "PL", "W2");
  // The provider differs only in case from the one just asked for, so the list is found and no
  // second request goes out.
  model.GetOrAddMember("WARDS", "0999999x", "PL", "W3");
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(RequestField(peer.Requests()[0], "QRD", 8), "0999999X");
  EXPECT_EQ(model.FindProvider(model.List(1), "0999999X")->Count(), 2);

  // A member pasted where its label is known updates that member.
  Ref<TebValueSet> copied = model.List(0).Provider(0).Member(0)->CloneMember();  // Lipids
  // The copy comes from the "default" list, where Lipids has ID 3; the edit is made on the copy
  // before it is pasted into the other provider's list.
  copied->AsCE()->SetText("Lipid studies");
  Ref<TebValueSet> updated = model.AddOrUpdateMember("LABS", "0123456A", copied);
  // The member found there keeps its own ID 7 and provider and takes only the content of the copy,
  // whose ID is 3.
  EXPECT_EQ(updated->GetMemberID(), 7);
  EXPECT_EQ(updated->GetProvider(), "0123456A");
  EXPECT_EQ(updated->ChangeState, vscModified);
  EXPECT_EQ(updated->AsCE()->GetText(), "Lipid studies");
  // Elsewhere it becomes a new member of that list.
  Ref<TebValueSet> added = model.AddOrUpdateMember("WARDS", "0999999X", copied);
  EXPECT_EQ(added->ChangeState, vscNew);
  EXPECT_EQ(added->GetSetName(), "WARDS");
  EXPECT_EQ(added->GetProvider(), "0999999X");
  EXPECT_EQ(added->GetMemberID(), 11);
  // Pasting nothing is allowed and gives nothing back.
  EXPECT_EQ(model.AddOrUpdateMember("WARDS", "0999999X", nullptr).get(), nullptr);

  // A server's largest member ID leaves none to give.
  added->SetColumn(1, "2147483647");
  EXPECT_THROW(model.NextMemberID(), EConvertError);
  // An ID that is no number makes the search for the next one fail; it is not passed over.
  added->SetColumn(1, "x");
  EXPECT_THROW(model.NextMemberID(), EConvertError);
}

TEST(ValueSetModel, SavingSendsEachChangeAndTheServerKeepsIt) {
  TValueSetPeer peer;
  TebValueSetModel model;
  model.LoadValueSets();
  TebProviderValues& provider = model.List(0).Provider(1);
  Ref<TebValueSet> lipids = provider.Member(0);  // ID 7, revision 1
  // The server holds revision 1. Saving sends the member's revision plus one, so 4 goes out as 5.
  lipids->SetRevision(4);
  lipids->AsCE()->SetText("Lipid studies");
  lipids->ChangeState = vscModified;
  // The flag only marks the member: it stays in the list until the save has sent its deletion.
  provider.Member(1)->Deleted = true;  // Glucose
  peer.Forget();
  model.SaveChanges();
  auto requests = peer.Requests();
  // One message for each changed member; the unchanged ones in the other lists send nothing.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(SegmentFields(requests[0], "MSH")[8], "MFN^M05");
  EXPECT_EQ(RequestField(requests[0], "MFI", 1), "VALUESET");
  EXPECT_EQ(RequestField(requests[0], "MFI", 3), "UPD");
  EXPECT_EQ(RequestField(requests[0], "MFI", 6), "AL");
  EXPECT_EQ(RequestField(requests[0], "MFE", 1), "MUP");
  // The MFE segment repeats the message's control ID, MSH-10, found at index 9.
  EXPECT_EQ(RequestField(requests[0], "MFE", 2), SegmentFields(requests[0], "MSH")[9]);
  EXPECT_EQ(RequestField(requests[0], "MFE", 4), "7^^L");
  // RDT fields count from 1 and columns from 0, so field 3 is column 2, the revision.
  EXPECT_EQ(RequestField(requests[0], "RDT", 3), "5");
  EXPECT_EQ(RequestField(requests[1], "MFI", 1), "VALUESET_DELETE");
  EXPECT_EQ(RequestField(requests[1], "MFE", 1), "MDL");
  EXPECT_EQ(RequestField(requests[1], "MFE", 4), "5^^L");
  EXPECT_EQ(provider.Count(), 1);
  EXPECT_EQ(lipids->GetRevision(), 5);
  EXPECT_FALSE(model.HasChanges());

  // What the server keeps comes back on the next load.
  model.LoadValueSets();
  ASSERT_EQ(model.List(0).Provider(1).Count(), 1);
  EXPECT_EQ(model.List(0).Provider(1).Member(0)->AsCE()->GetText(), "Lipid studies");
  EXPECT_EQ(model.List(0).Provider(1).Member(0)->GetRevision(), 5);
}

TEST(ValueSetModel, RenamingDeletesAndSendsEachMemberAgain) {
  TValueSetPeer peer;
  TebValueSetModel model;
  model.LoadValueSets();
  peer.Forget();
  model.RenameList("nowhere", "ELSEWHERE");
  EXPECT_TRUE(peer.Requests().empty());
  model.RenameList("labs", "Pathology");
  const auto requests = peer.Requests();
  // Each member takes two messages, a deletion under the old name and then an update under the new
  // one: 3 x 2 = 6.
  ASSERT_EQ(requests.size(), 6u);  // three members
  EXPECT_EQ(Of(requests, "MFE", 1), (std::vector<std::string>{"MDL", "MUP", "MDL", "MUP", "MDL", "MUP"}));
  EXPECT_EQ(RequestField(requests[0], "RDT", 1), "LABS");
  EXPECT_EQ(RequestField(requests[1], "RDT", 1), "PATHOLOGY");
  // Under the new name a member starts again at revision 0, whatever it had before (4 for this
  // one), unlike an ordinary save, which adds one.
  EXPECT_EQ(RequestField(requests[1], "RDT", 3), "0");
  EXPECT_EQ(RequestField(requests[3], "RDT", 3), "0");
  // The list shows the name as typed, while the rows carry it in upper case; after a reload only
  // the upper-case form is left.
  EXPECT_EQ(model.List(0).Name, "Pathology");
  EXPECT_TRUE(model.HasList("PATHOLOGY"));
  EXPECT_FALSE(model.HasList("LABS"));

  model.LoadValueSets();
  // The deleted LABS rows are gone and the ones sent again come after WARDS, so the order of the
  // lists changes.
  EXPECT_EQ(model.List(0).Name, "WARDS");
  EXPECT_EQ(model.List(1).Name, "PATHOLOGY");
  EXPECT_EQ(model.List(1).MemberCount(), 3);
}

TEST(ValueSetModel, ARenamedSetOfTwoSendsFourUpdates) {
  TValueSetPeer peer;
  TebValueSetModel model;
  model.LoadValueSets();
  // The "default" provider has one of the three LABS members.
  model.List(0).RemoveProvider(&model.List(0).Provider(0));  // two members left
  peer.Forget();
  model.RenameList("LABS", "CHEMISTRY");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(Of(requests, "MFE", 1), (std::vector<std::string>{"MDL", "MUP", "MDL", "MUP"}));
  EXPECT_EQ(RequestField(requests[1], "RDT", 3), "0");
  EXPECT_EQ(RequestField(requests[3], "RDT", 3), "0");
}

TEST(ValueSetModel, ARefusedUpdateStopsTheSave) {
  TValueSetPeer peer("Glucose");
  TebValueSetModel model;
  model.LoadValueSets();
  TebProviderValues& labs = model.List(0).Provider(1);
  // The state alone decides that a member is sent; its content need not differ.
  for (int i = 0; i < labs.Count(); ++i) labs.Member(i)->ChangeState = vscModified;  // Lipids, Glucose
  model.List(1).Provider(0).Member(0)->ChangeState = vscModified;  // W1, after the refusal
  EXPECT_THROW(model.SaveChanges(), EHL7FailedMethod);
  // W1 was never sent: the save goes through the lists in order and ends at the first refusal.
  EXPECT_EQ(peer.Requests().size(), 6u);  // 4 to load, Lipids, Glucose
  EXPECT_EQ(labs.Member(0)->ChangeState, vscUnchanged);
  // What was accepted before the refusal stays saved, with its revision raised from 1 to 2.
  EXPECT_EQ(labs.Member(0)->GetRevision(), 2);
  EXPECT_EQ(labs.Member(1)->ChangeState, vscModified);
  EXPECT_EQ(labs.Member(1)->GetRevision(), 0);  // sent again as 1 next time
  EXPECT_EQ(model.List(1).Provider(0).Member(0)->ChangeState, vscModified);
  EXPECT_TRUE(model.HasChanges());
}

TEST(ValueSetModel, TheServerRefusesAStaleRevision) {
  TValueSetPeer peer;
  TebValueSetModel model;
  model.LoadValueSets();
  Ref<TebValueSet> lipids = model.List(0).Provider(0).Member(0);  // revision 4 on the server
  // This goes out as revision 3, which is behind the server's 4.
  lipids->SetRevision(2);
  lipids->ChangeState = vscModified;
  EXPECT_THROW(model.SaveChanges(), EHL7FailedMethod);
  EXPECT_EQ(lipids->ChangeState, vscModified);
}

// A list longer than a list may hold is refused by name when it loads, and
// nothing of it is kept.
TEST(ValueSetModel, AListOfTooManyMembersIsRefusedClearly) {
  // The process ID in the name keeps test runs at the same time from writing one another's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qv_value_sets_" + std::to_string(::getpid()) + ".rdt");
  {
    std::ofstream out(file, std::ios::binary);
    // A good list comes first, to show that the later refusal leaves it loaded.
    out << "RDT|LABS|1|0|Lipids|CE||||||||||||||||LIP|Lipids|L\r";
    // Members of a usual size: the reply's own segment limit is no nearer.
    for (size_t i = 0; i <= kMaxValueSetMembers; ++i)
      out << "RDT|WARDS|" << i + 2 << "|0|Ward " << i << " North Wing|PL\r";
  }
  // The file must be complete and closed by now, hence the inner block above. Its path is
  // absolute, so the peer takes it as it stands.
  TValueSetPeer peer("", file.string());
  TebValueSetModel model;
  try {
    model.LoadValueSets();
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    // The loop runs up to and including the limit, so it writes 20000 + 1 members.
    EXPECT_EQ(std::string(e.what()), "Value set WARDS of provider \"default\" has 20001 members, more than the 20000 "
                                     "a list may hold: it is not loaded");
  }
  std::filesystem::remove(file);
  // The refused set is still listed by name, but without a provider list.
  TebValueSetList* wards = model.FindList("WARDS");
  ASSERT_NE(wards, nullptr);
  EXPECT_EQ(wards->Count(), 0);
  ASSERT_NE(model.FindList("LABS"), nullptr);
  EXPECT_EQ(model.FindList("LABS")->Provider(0).Count(), 1);
}

}  // namespace
}  // namespace qv
