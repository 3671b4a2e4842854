// A message walked into observations, reports, archetype trees,
// medications and allergies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "bindings_test_support.h"
#include "gello/bindings/ocl_patient.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_string.h"

namespace qv {
namespace {

using test::CountOf;
using test::Defined;
using test::ErrorOf;
using test::Load;
using test::Message;

// Obs and Part count from zero and do not check i, so a test that may find fewer entries asserts
// the count first.
Ref<IOCLObservation> Obs(const Ref<IOCLObservationSequence>& list, int i) { return list->ObservationAt(i); }
Ref<IOCLObservation> Part(const Ref<IOCLObservation>& o, int i) { return Obs(o->GetComponents(), i); }
// A structural node has no OBX, so GetOBX is null and the name "<node>" stands in. A real result
// with an empty OBX-4 gives "" instead, which keeps the two apart in the expected lists.
std::string SubID(const Ref<IOCLObservation>& o) { return o->GetOBX() ? o->GetOBX()->GetObservation_SubID() : "<node>"; }

// The sub-IDs of the components, structural nodes as "<node>".
std::vector<std::string> Parts(const Ref<IOCLObservation>& o) {
  // Only the direct components are listed, in their order; a deeper level needs another call on
  // the child.
  std::vector<std::string> ids;
  for (int i = 0; i < CountOf(o->GetComponents()); ++i) ids.push_back(SubID(Part(o, i)));
  return ids;
}

TEST(MessageCollections, ResultsOfAReportAreItsComponents) {
  // Neither OBX has a sub-ID or a date of its own, so the parent and the date checked below can
  // only come from the OBR.
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "PID|1||123||Citizen^John",
      "OBR|1|||PANEL^Panel^L|||20100615083000",
      "OBX|1|NM|A^A^L||1",
      "OBX|2|NM|B^B^L||2",
  }));
  EXPECT_EQ(m->Count(), 2);
  EXPECT_EQ(m->AsString(), "2 Elements");
  EXPECT_EQ(m->GetTypeName(), "Bag(Observation)");
  Ref<IOCLObservation> report = As<IOCLObservation>(m->GetReports()->Element(0));
  // Two empty sub-IDs, not "<node>", show that the report takes its results as they come, without
  // padding.
  EXPECT_EQ(Parts(report), (std::vector<std::string>{"", ""}));
  for (int i = 0; i < 2; ++i) {
    Ref<IOCLObservation> o = Obs(m->GetObservations(), i);
    // The pointers are compared, because the report and the flat list must share one object per
    // OBX and not hold copies.
    EXPECT_EQ(Part(report, i).get(), o.get());
    EXPECT_EQ(o->GetParentObservation().get(), report.get());
    // The date is that of OBR-7, which a result without its own date takes over.
    EXPECT_EQ(o->GetObservationDate()->GetText(), "20100615083000");
    // The index counts the segments of the whole message from zero: MSH is 0, PID 1 and OBR 2, so
    // the two results are 3 and 4.
    EXPECT_EQ(o->GetSegmentIndex(), 3 + i);
  }
  EXPECT_EQ(m->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Citizen");
}

TEST(MessageCollections, ANewMessageOrAnOBREndsWhatCameBefore) {
  // An OBX before any OBR belongs to no report; one after a second MSH does
  // not join the first message's report.
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "OBX|1|NM|FIRST^First^L||1",
      "OBR|1|||PANEL^Panel^L|||20100615",
      "OBX|1|NM|A^A^L||1",
      test::kMSH,
      "OBX|1|NM|LATER^Later^L||3",
  }));
  // All three results count, whether or not they have a report. The assertion stops the test
  // before the indexes 0 to 2 are read from a shorter list.
  ASSERT_EQ(m->Count(), 3);
  EXPECT_FALSE(Obs(m->GetObservations(), 0)->GetParentObservation());
  EXPECT_TRUE(Obs(m->GetObservations(), 1)->GetParentObservation());
  Ref<IOCLObservation> later = Obs(m->GetObservations(), 2);
  EXPECT_FALSE(later->GetParentObservation());
  // What date the later result has is left open; it must only not take the OBR date of the first
  // message.
  EXPECT_NE(later->GetObservationDate()->GetText(), "20100615");

  // Results after a medication order are skipped up to the next OBR or MSH.
  Ref<TOCLComboToCollection> orders = Load(Message({
      test::kMSH,
      "ORC|NW",
      "RXO|AMOX^Amoxicillin^L|5||mg",
      "RXR|PO^Oral^HL70162",
      "OBX|1|NM|SKIPPED^Skipped^L||1",
      "OBR|1|||PANEL^Panel^L",
      "OBX|1|NM|KEPT^Kept^L||2",
      test::kMSH,
      "OBX|1|NM|AGAIN^Again^L||3",
  }));
  // ORC, RXO and RXR together make one medication.
  EXPECT_EQ(orders->GetMedications()->Count(), 1);
  // Of the three OBX, the one right after the RXR is dropped. The OBR ends the skipping, and the
  // result after the second MSH is kept as well.
  ASSERT_EQ(orders->Count(), 2);
  EXPECT_EQ(Obs(orders->GetObservations(), 0)->GetObservationCode()->GetCodeText(), "KEPT");
  EXPECT_EQ(Obs(orders->GetObservations(), 1)->GetObservationCode()->GetCodeText(), "AGAIN");
}

TEST(MessageCollections, AReportBodyIsAResultOnlyAsTheOneOBXOfItsGroup) {
  // PANEL is an ordinary group header, shared by the cases so that only the segments after it make
  // the difference.
  const std::string obr = "OBR|1|||PANEL^Panel^L";
  const std::string body = "OBX|1|FT|PIT^Report^PIT||text of the report";
  // The segments follow an MSH that the loop adds; codes lists the expected observation codes in
  // message order.
  struct Case {
    std::vector<std::string> segments;
    std::vector<std::string> codes;
  };
  // A body marked by its coding system is kept when it is the only OBX after its OBR and dropped
  // when a sibling follows or no OBR came before. REPORT^Report^LN carries no such mark and is an
  // ordinary result. The last three cases fix how the mark is read: "pit" counts like "PIT", but
  // "ruvuvu" does not count like "RUVUVU", so that X stays beside B.
  const Case cases[] = {
      {{obr, body, "NTE|1"}, {"PIT"}},
      {{obr, body}, {"PIT"}},  // the last segment of the message
      {{obr, body, "OBX|2|NM|B^B^L||2"}, {"B"}},
      {{"NTE|1", body}, {}},
      {{obr, "OBX|1|FT|REPORT^Report^LN||text"}, {"REPORT"}},
      {{obr, "OBX|1|FT|X^Report^RUVUVU||text", "OBX|2|NM|B^B^L||2"}, {"B"}},
      {{obr, "OBX|1|FT|X^Report^pit||text", "OBX|2|NM|B^B^L||2"}, {"B"}},
      {{obr, "OBX|1|FT|X^Report^ruvuvu||text", "OBX|2|NM|B^B^L||2"}, {"X", "B"}},
  };
  for (const Case& c : cases) {
    std::string text = std::string(test::kMSH) + "\r";
    for (const std::string& s : c.segments) text += s + "\r";
    SCOPED_TRACE(text);
    Ref<TOCLComboToCollection> m = Load(text);
    std::vector<std::string> codes;
    for (int i = 0; i < m->Count(); ++i) codes.push_back(Obs(m->GetObservations(), i)->GetObservationCode()->GetCodeText());
    // Comparing whole lists checks the number of results and their order at once.
    EXPECT_EQ(codes, c.codes);
  }
}

TEST(MessageCollections, ArchetypeDetailsNestByTheirSubIDs) {
  // The header has sub-ID 1, so details starting with "1." belong to it and the next number is
  // their position among its components, counted from one.
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L|||20100615",
      "OBX|1|ST|ARCHETYPE^Archetype^L|1|openEHR-EHR-OBSERVATION.bp.v1",
      "OBX|2|NM|SYS^Systolic^L|1.1|120",
      "OBX|3|NM|DIA^Diastolic^L|1.3|80",
      "OBX|4|NM|POS^Position^L|1.3.2|1",
      "OBX|5|NM|ODD^Odd^L|1.a|1",
      "OBX|6|NM|PREFIX^Prefix^L|1.|1",
      "OBX|7|NM|OTHER^Other^L|2.1|1",
  }));
  ASSERT_EQ(CountOf(m->GetArchetypes()), 1);
  Ref<IOCLObservation> header = Obs(m->GetArchetypes(), 0);
  EXPECT_EQ(header->GetArchetypeId()->GetValue(), "openEHR-EHR-OBSERVATION.bp.v1");
  // 1.1 takes position 1 and 1.3 position 3, so a node without OBX fills position 2. "1.a" and
  // "1." give no position and are appended in message order. 2.1 does not start with the header's
  // sub-ID and is left out.
  EXPECT_EQ(Parts(header), (std::vector<std::string>{"1.1", "<node>", "1.3", "1.a", "1."}));
  Ref<IOCLObservation> diastolic = Part(header, 2);
  // 1.3.2 goes to position 2 below 1.3, so here too an empty node fills position 1.
  EXPECT_EQ(Parts(diastolic), (std::vector<std::string>{"<node>", "1.3.2"}));
  EXPECT_EQ(Part(diastolic, 1)->GetParentObservation().get(), diastolic.get());
  EXPECT_EQ(diastolic->GetParentObservation().get(), header.get());
  // A filling node has its parent set like a real detail, so walking upwards works from it too.
  EXPECT_EQ(Part(header, 1)->GetParentObservation().get(), header.get());
  // The report still lists every result of its group.
  EXPECT_EQ(CountOf(As<IOCLObservation>(m->GetReports()->Element(0))->GetComponents()), 7);
  // The GELLO path reaches the same node.
  EXPECT_EQ(header->FindObservation(NewOCLString("bp.3.2"))->GetOBX()->GetObservation_SubID(), "1.3.2");
}

TEST(MessageCollections, ANegativePartOfASubIDReadsAsNoNumber) {
  // Like "1.a", a part "-1" names no position: the detail is appended
  // where it stands, and the message loads.
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L",
      "OBX|1|ST|ARCHETYPE^Archetype^L|1|openEHR-EHR-OBSERVATION.bp.v1",
      "OBX|2|NM|SYS^Systolic^L|1.-1.2|120",
      "OBX|3|NM|DIA^Diastolic^L|1.-3|80",
      "OBX|4|NM|POS^Position^L|1.2.-1|1",
  }));
  ASSERT_EQ(CountOf(m->GetArchetypes()), 1);
  Ref<IOCLObservation> header = Obs(m->GetArchetypes(), 0);
  // Both details are appended to the header without filling nodes, although "1.-1.2" has a further
  // part after the negative one.
  EXPECT_EQ(Parts(header), (std::vector<std::string>{"1.-1.2", "1.-3"}));
  // In 1.2.-1 the 2 is a valid position. The second component is by then the appended 1.-3, so the
  // detail goes below it, and the -1 only makes it the next one there.
  EXPECT_EQ(Parts(Part(header, 1)), std::vector<std::string>{"1.2.-1"});
}

TEST(MessageCollections, ArchetypeHeadersOfEveryKind) {
  // A header without sub-ID keeps its identifier but gets no details.
  Ref<TOCLComboToCollection> bare = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L",
      "OBX|1|CE|ARCHETYPE^Archetype^L||openEHR-EHR-EVALUATION.x.v1^X^L",
      "OBX|2|NM|SYS^Systolic^L|1.1|120",
  }));
  Ref<IOCLObservation> header = Obs(bare->GetArchetypes(), 0);
  // OBX-5 is a coded element here, and the archetype identifier is its first component.
  EXPECT_EQ(header->GetArchetypeId()->GetValue(), "openEHR-EHR-EVALUATION.x.v1");
  // Without a sub-ID on the header there is no prefix that 1.1 could match.
  EXPECT_EQ(CountOf(header->GetComponents()), 0);

  // A report whose OBR-4 names the archetype: details with a leading "."
  // are placed again after the group's results.
  Ref<TOCLComboToCollection> report = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L^X^Archetype X^ARCHETYPE",
      "OBX|1|NM|A^A^L|.1|1",
      "OBX|2|NM|B^B^L|.2|2",
      "OBX|3|NM|C^C^L|1|3",
  }));
  Ref<IOCLObservation> r = Obs(report->GetArchetypes(), 0);
  // The identifier is the alternate code of OBR-4, its fourth component, because the sixth names
  // ARCHETYPE as the alternate coding system.
  EXPECT_EQ(r->GetArchetypeId()->GetValue(), "X");
  // The report first lists its three results in message order. Then .1 and .2 are placed by their
  // sub-IDs and appear a second time, while "1" has no leading dot and appears once.
  EXPECT_EQ(Parts(r), (std::vector<std::string>{".1", ".2", "1", ".1", ".2"}));

  // The alternate coding system ARCHETYPE names the archetype in OBX-3.
  Ref<TOCLComboToCollection> alternate = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L",
      "OBX|1|ST|BP^Blood pressure^L^openEHR-EHR-OBSERVATION.bp.v1^BP^ARCHETYPE|1|x",
  }));
  // The identifier comes from the fourth component of OBX-3, not from the value "x" in OBX-5.
  EXPECT_EQ(Obs(alternate->GetArchetypes(), 0)->GetArchetypeId()->GetValue(), "openEHR-EHR-OBSERVATION.bp.v1");
}

TEST(MessageCollections, HostileSubIDsStayBounded) {
  // The result has one part more than the argument: chain(2) is "1.1.1", the header's own 1 and
  // two levels below it.
  auto chain = [](int parts) {
    std::string id = "1";
    for (int i = 0; i < parts; ++i) id += ".1";
    return id;
  };
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L",
      "OBX|1|ST|ARCHETYPE^Archetype^L|1|x",
      "OBX|2|NM|DEEP^Deep^L|" + chain(200) + "|1",
      "OBX|3|NM|FAR^Far^L|1.999999999999|1",
      "OBX|4|NM|DEEPER^Deeper^L|" + chain(100000) + "|1",
  }));
  Ref<IOCLObservation> header = Obs(m->GetArchetypes(), 0);
  Ref<IOCLObservation> node = Part(header, 0);
  // The node is already one level below the header, so the count starts at 1. The loop then
  // follows the first component down to a leaf.
  int depth = 1;
  while (CountOf(node->GetComponents()) > 0) {
    node = Part(node, 0);
    ++depth;
  }
  // chain(200) has 200 parts after the header's 1, and each becomes one level. The leaf carries
  // the OBX; the levels above it come from the sub-ID alone.
  EXPECT_EQ(depth, 200);
  EXPECT_EQ(SubID(node), chain(200));
  // Positions and depths beyond reason are appended, not padded or nested.
  EXPECT_EQ(SubID(Part(header, 1)), "1.999999999999");
  // With 100000 levels the detail goes straight below the header, so the depth of the tree does
  // not grow with the length of a sub-ID.
  EXPECT_EQ(SubID(Part(header, 2)), chain(100000));
  // Three details give three components: the position 999999999999 added no filling nodes.
  EXPECT_EQ(CountOf(header->GetComponents()), 3);

  // Many headers sharing far details would each be padded: the load stops.
  std::string text = std::string(test::kMSH) + "\rOBR|1|||PANEL^Panel^L\r";
  // All twenty headers have sub-ID 1, so the one detail 1.10000 fits each of them. Reaching
  // position 10000 would take 9999 filling nodes per header, nearly 200000 in all.
  for (int i = 0; i < 20; ++i) text += "OBX|1|ST|ARCHETYPE^Archetype^L|1|x\r";
  text += "OBX|2|NM|FAR^Far^L|1.10000|1\r";
  // The limit ends the load with an exception, so no shortened tree is handed out.
  EXPECT_EQ(ErrorOf([&] { Load(text); }), "Too many archetype details in the message");
}

TEST(MessageCollections, MedicationOrdersNeedTheirORCAndRXR) {
  // The RXO needs an ORC right before it and an RXR right after it. The cases put an NTE in place
  // of the RXR, end the message after the RXO, and put an NTE in place of the ORC.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"ORC|NW", "RXO|AMOX^Amoxicillin^L", "NTE|1"}, "Assertion failure"},
      {{"ORC|NW", "RXO|AMOX^Amoxicillin^L"}, "Assertion failure"},
      {{"NTE|1", "RXO|AMOX^Amoxicillin^L", "RXR|PO"}, "Assertion failure"},
  };
  for (const auto& [segments, message] : cases) {
    std::string text = std::string(test::kMSH) + "\r";
    for (const std::string& s : segments) text += s + "\r";
    SCOPED_TRACE(text);
    // rfind from position 0 tests for a prefix, so what follows "Assertion failure" in the message
    // is left open.
    EXPECT_EQ(ErrorOf([&] { Load(text); }).rfind(message, 0), 0u);
  }
}

TEST(MessageCollections, ChangesAreRefusedReadingWorks) {
  Ref<TOCLComboToCollection> m =
      Load(Message({test::kMSH, "OBR|1|||P^P^L", "OBX|1|NM|A^A^L||1", "OBX|2|NM|B^B^L||2"}));
  // A real element is used as the argument, so that the refusals cannot come from a null or
  // foreign value.
  Ref<IOCLAny> any = Obs(m->GetObservations(), 0);
  // Includes is refused along with the changing calls, although it would only read.
  const std::function<void()> changes[] = {
      [&] { m->Add(any); },          [&] { m->Remove(any); },      [&] { m->Sort(); },
      [&] { m->Exchange(0, 1); },    [&] { m->SetItem(0, any); },  [&] { m->AddAll(m); },
      [&] { m->Includes(any); },
  };
  for (const auto& change : changes) EXPECT_EQ(ErrorOf(change), "Not Supported");
  EXPECT_EQ(m->Size()->GetInt64Value(), 2);
  EXPECT_EQ(m->GetItem(1).get(), Obs(m->GetObservations(), 1).get());
  // An index past the end gives a null value that can be asked IsNull, not a null reference and
  // not an error.
  EXPECT_TRUE(m->GetItem(5)->IsNull());
  EXPECT_FALSE(m->IsEmpty()->IsTrue());
  // A collection that never loaded anything can be read too: it is empty and already has a PID
  // object.
  Ref<TOCLComboToCollection> fresh(new TOCLComboToCollection());
  EXPECT_EQ(fresh->Count(), 0);
  EXPECT_TRUE(fresh->IsEmpty()->IsTrue());
  EXPECT_FALSE(fresh->GetPID() == nullptr);
}

TEST(MessageCollections, ObjectsHandedOutOutliveAReload) {
  Ref<TOCLComboToCollection> m = Load(Message({test::kMSH, "PID|1||1||First^Patient", "OBR|1|||P^P^L",
                                                "OBX|1|NM|A^A^L||5.5", "ORC|NW", "RXO|X^X^L|5||mg", "RXR|PO"}));
  // Both references are taken before the second load and must stay usable after it.
  Ref<IOCLObservation> old = Obs(m->GetObservations(), 0);
  Ref<IOCLAny> medication = m->GetMedications()->Element(0);
  std::string name;
  m->LoadMessageText(Message({test::kMSH, "PID|1||2||Second^Patient", "OBX|1|NM|B^B^L||7"}), name);
  EXPECT_EQ(m->GetPID()->GetPatient_Name(0)->GetFamilyName(), "Second");
  // The old observation still reads 5.5 and A through its own OBX, although the collection now
  // holds the 7 of the second message.
  EXPECT_EQ(GelloCast<IOCLReal>(old->GetObservationValue())->GetValue(), 5.5);
  EXPECT_EQ(old->GetOBX()->GetObservation_Identifier()->GetIdentifier(), "A");
  EXPECT_EQ(GelloCast<IOCLMedication>(medication)->GetMedicationCode()->GetCodeText(), "X");
  // A text that does not parse leaves the collection as it was.
  EXPECT_THROW(m->LoadMessageText("not a message", name), std::exception);
  // The one result is that of the second message; the failed load neither emptied the collection
  // nor added to it.
  EXPECT_EQ(m->Count(), 1);
}

TEST(MessageCollections, LoadsAreNamedInTurn) {
  // Load uses up a name as well, so only the two loads after it are compared.
  Ref<TOCLComboToCollection> m = Load(Message({test::kMSH}));
  std::string first, second;
  m->LoadMessageText(Message({test::kMSH}), first);
  m->LoadMessageText(Message({test::kMSH}), second);
  // The prefix is asserted first because the next line cuts off its five characters and reads the
  // rest as a number.
  ASSERT_EQ(first.rfind("Temp_", 0), 0u);
  // Only the step of one is checked, as the number itself depends on the loads that ran before.
  EXPECT_EQ(std::stoll(second.substr(5)), std::stoll(first.substr(5)) + 1);
}

TEST(MessageCollections, AddedMessagesFollowWithTheirOBXRunsSorted) {
  // OLD has sub-ID 9, higher than those added below, so it would move if the sorting reached
  // beyond the added message.
  Ref<TOCLComboToCollection> m = Load(Message({test::kMSH, "OBX|1|NM|OLD^Old^L|9|1"}));
  m->AddMessageText(Message({test::kMSH, "OBR|1|||P^P^L", "OBX|3|NM|C^C^L|1.10|3", "OBX|2|NM|B^B^L|1.9|2",
                             "OBX|1|NM|A^A^L|1.9|1"}),
                    true);
  std::vector<std::string> codes;
  for (int i = 0; i < m->Count(); ++i) codes.push_back(Obs(m->GetObservations(), i)->GetObservationCode()->GetCodeText());
  // The sub-IDs are compared part by part as numbers: 1.9 comes before 1.10, while as text 1.10
  // would be first. A and B share 1.9 and follow their set IDs 1 and 2, not their order in the
  // message. OLD stays in front.
  EXPECT_EQ(codes, (std::vector<std::string>{"OLD", "A", "B", "C"}));
  EXPECT_EQ(m->GetReports()->Count(), 1);
  // Adding to a collection that holds nothing starts from an empty message.
  Ref<TOCLComboToCollection> fresh(new TOCLComboToCollection());
  // Here false leaves the run unsorted, which makes no difference with a single OBX.
  fresh->AddMessageText(Message({test::kMSH, "OBX|1|NM|A^A^L||1"}), false);
  EXPECT_EQ(fresh->Count(), 1);
}

TEST(MessageCollections, FilesLoadOnlyFromInsideTheWorkingFolder) {
  namespace fs = std::filesystem;
  // The working folder belongs to the whole process, so it is kept here and set back at the end
  // for the other tests.
  const fs::path old = fs::current_path();
  // The process ID in the name keeps test programs running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("qv_vmr_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before it is loaded.
  std::ofstream(dir / "sub" / "result.oru") << Message({test::kMSH, "OBX|1|NM|A^A^L||1", "OBX|2|NM|B^B^L||2"});
  // This file exists and holds a valid message, so its refusal below can only come from where it
  // lies.
  std::ofstream(dir.parent_path() / "outside.oru") << Message({test::kMSH, "OBX|1|NM|A^A^L||1"});
  fs::current_path(dir);
  Ref<TOCLComboToCollection> m = Load(Message({test::kMSH}));
  EXPECT_EQ(m->LoadObservationsFromFile(NewOCLString("sub/result.oru"))->GetValue().rfind("Temp_", 0), 0u);
  EXPECT_EQ(m->Count(), 2);
  // A backslash separates folders like a slash. The count stays 2 because each load replaces the
  // one before.
  m->LoadObservationsFromFile(NewOCLString("sub\\result.oru"));
  EXPECT_EQ(m->Count(), 2);
  // The names climb out directly, climb out by way of a subfolder that exists, give absolute
  // paths, or are empty.
  const std::vector<std::string> outside = {"../outside.oru", "sub/../../outside.oru",
                                            (dir.parent_path() / "outside.oru").string(), "/etc/passwd", ""};
  for (const std::string& bad : outside) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(m->LoadObservationsFromFile(NewOCLString(bad)), EGelloException);
    // The outside message has one OBX, so a load that went through would show as a count of 1.
    EXPECT_EQ(m->Count(), 2);
  }
  // A missing file leaves what was loaded.
  EXPECT_THROW(m->LoadObservationsFromFile(NewOCLString("missing.oru")), std::exception);
  EXPECT_EQ(m->Count(), 2);
  // The process leaves the folder before it is removed.
  fs::current_path(old);
  fs::remove_all(dir);
  // This file lies beside the folder, so remove_all did not reach it.
  fs::remove(dir.parent_path() / "outside.oru");
}

}  // namespace
}  // namespace qv
