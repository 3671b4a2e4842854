// Observations of results, reports and structural nodes; paths through
// their components.
#include <gtest/gtest.h>

#include "bindings_test_support.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"

namespace qv {
namespace {

using test::Defined;
using test::ErrorOf;
using test::Load;
using test::Message;

// Makes a node with no segment behind it, which lets the path tests build a tree by hand without
// loading a message.
Ref<IOCLObservation> Node() { return MakeRef<TOCLObservationStrucuralNode>(); }

TEST(Observation, ShortDisplayTextsCutAfterTwentyCharacters) {
  struct Case {
    const char* value;
    const char* shortText;
  };
  // A text of up to twenty characters stays whole. A longer one keeps its first seventeen and gets
  // three dots, so the result is again twenty long: "twenty-one characters" becomes "twenty-one
  // charac...".
  const Case cases[] = {
      {"exactly twenty chars", "exactly twenty chars"},
      {"twenty-one characters", "twenty-one charac..."},
      {"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüß", "ÄÖÜäöüßÄÖÜäöüßÄÖÜ..."},  // characters, not bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Ref<TOCLComboToCollection> m =
        Load(Message({test::kMSH, std::string("OBX|1|ST|NOTE^Note^L||") + c.value}));
    Ref<IOCLObservation> o = m->GetObservations()->ObservationAt(0);
    // The argument chooses the form: True asks for the short text and False for the whole value.
    // AsString gives the short one too, so it must not be used where the full value is needed.
    EXPECT_EQ(o->GetDisplayString(GetGelloGlobals()->True())->GetValue(), c.shortText);
    EXPECT_EQ(o->GetDisplayString(GetGelloGlobals()->False())->GetValue(), c.value);
    EXPECT_EQ(o->AsString(), c.shortText);
  }
}

TEST(Observation, PathsPickComponentsCountingFromOne) {
  RegisterGelloTypes();
  // The tree has root with two components, and only the second has one of its own. The positions
  // come from the order of the AddComponent calls.
  Ref<IOCLObservation> root = Node(), first = Node(), second = Node(), grandchild = Node();
  root->AddComponent(first);
  root->AddComponent(second);
  second->AddComponent(grandchild);
  // The first part names the starting node and is not a step. Then 2 goes to the second component
  // and 1 to its first, which is the grandchild.
  EXPECT_EQ(FindObservationByPath(root, "root.2.1").get(), grandchild.get());
  EXPECT_EQ(FindObservationByPath(root, "root . 1").get(), first.get());
  EXPECT_EQ(FindObservationByPath(root, "root").get(), root.get());
  // Numbers that fit no component, zero and negatives included, give an undefined Observation. The
  // extra comparison with root makes sure that a failed step does not fall back to the node it
  // started from.
  for (const char* path : {"root.3", "root.0", "root.2.2", "root.1.1", "root.-1"}) {
    SCOPED_TRACE(path);
    Ref<IOCLObservation> found = FindObservationByPath(root, path);
    EXPECT_FALSE(Defined(found));
    EXPECT_NE(found.get(), root.get());
  }
  // A step that is no number at all is a mistake in the path itself, so it raises where a missing
  // component does not.
  EXPECT_EQ(ErrorOf([&] { FindObservationByPath(root, "root.two"); }), "bad path index.");
  // The GELLO method takes the same path.
  EXPECT_EQ(root->FindObservation(NewOCLString("x.2.1")).get(), grandchild.get());
}

TEST(Observation, ResultsOfOneReportShareItsTime) {
  // The two rows carry dates of their own in OBX-14, two years apart. The time of the OBR must win
  // over them.
  Ref<TOCLComboToCollection> m = Load(Message({
      test::kMSH,
      "OBR|1|||PANEL^Panel^L|||20100615083000",
      "OBX|1|NM|A^A^L||1|||||||||20100101",
      "OBX|2|NM|B^B^L||2|||||||||20120101",
  }));
  Ref<IOCLObservation> a = m->GetObservations()->ObservationAt(0), b = m->GetObservations()->ObservationAt(1);
  EXPECT_EQ(a->GetObservationDate()->GetText(), "20100615083000");
  // The codes and values differ, yet the result is 0, because the order of observations rests on
  // the time they share.
  EXPECT_EQ(a->Compare(b), 0);
  EXPECT_EQ(ErrorOf([&] { a->Compare(NewOCLInteger(1)); }), "rhs is not an observation");
}

TEST(Observation, ReportsAnswerTheirGroupCodeAndOBR4) {
  Ref<TOCLComboToCollection> m =
      Load(Message({test::kMSH, "OBR|1|||PANEL^Lipid panel^L|||20100615", "OBX|1|NM|A^A^L||1"}));
  Ref<IOCLObservation> r = As<IOCLObservation>(m->GetReports()->Element(0));
  // A report has a fixed code of its own. The code received in OBR-4 is read as its value, so code
  // that looks for PANEL must ask for the coded value and not for the observation code.
  EXPECT_EQ(r->GetObservationCode()->GetCodeText(), "DATAGROUP");
  EXPECT_EQ(r->GetObservationCode()->GetCodeSystemText(), "L");
  EXPECT_EQ(r->GetValueType()->GetValue(), "CE");
  EXPECT_EQ(r->GetValueAsCodedValue()->GetCodeText(), "PANEL");
  EXPECT_EQ(r->GetDisplayString(GetGelloGlobals()->True())->GetValue(), "Lipid panel");
  EXPECT_FALSE(Defined(r->GetValueAsReal()));
  EXPECT_TRUE(r->GetReferenceRange()->IsNull());
}

TEST(Observation, StructuralNodesAreEmptyPlaceholders) {
  RegisterGelloTypes();
  Ref<IOCLObservation> n = Node();
  EXPECT_EQ(n->GetComponentCount()->GetInt64Value(), 0);
  EXPECT_EQ(GelloCast<IOCLString>(n->GetObservationValue())->GetValue(), "");
  EXPECT_EQ(n->GetDisplayString(GetGelloGlobals()->False())->GetValue(), "<structural>");
  EXPECT_EQ(n->GetObservationCode()->GetCodeText(), "STRUCTURAL");
  // No segment stands behind such a node, and -1 says so; it must not be used as an index.
  EXPECT_EQ(n->GetSegmentIndex(), -1);
  // The method is found although it is written in lower case, and the error below shows the
  // unknown name in capitals, so names match without regard to case.
  EXPECT_EQ(n->InvokeMethod("get_code", nullptr)->AsString(), "null");
  EXPECT_EQ(ErrorOf([&] { n->InvokeMethod("frobnicate", nullptr); }),
            "Unknown Method \"FROBNICATE\" or Invalid parameter list");
}

TEST(Observation, WritingTheCodeChangesTheMessageNotTheCodeRead) {
  Ref<TOCLComboToCollection> m = Load(Message({test::kMSH, "OBX|1|NM|OLD^Old^L||1"}));
  Ref<IOCLObservation> o = m->GetObservations()->ObservationAt(0);
  // The new code goes into OBX-3, where all three parts can be read back. The observation goes on
  // answering the code it had before, so a reader who needs the new one must look at the segment.
  o->SetObservationCode(MakeRef<TOCLConcept>("NEW", "New name", "LN"));
  Ref<IHL7CE> ce = o->GetOBX()->GetObservation_Identifier();
  EXPECT_EQ(ce->GetIdentifier(), "NEW");
  EXPECT_EQ(ce->GetText(), "New name");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "LN");
  EXPECT_EQ(o->GetObservationCode()->GetCodeText(), "OLD");
  // The value type is read from the segment at each call.
  o->SetValueType(NewOCLString("ST"));
  EXPECT_EQ(GelloCast<IOCLString>(o->InvokeMethod("GET_VALUE_TYPE", nullptr))->GetValue(), "ST");
  // An observation made without an OBX has none to write.
  Ref<IOCLObservation> empty = As<IOCLObservation>(TOCLObservation::Class().CreateUndefined());
  // The class makes an undefined observation that can be read, giving Null or "<undefined>", but
  // writing to it raises.
  EXPECT_EQ(ErrorOf([&] { empty->SetValueType(NewOCLString("ST")); }), "OBX is nil");
  EXPECT_EQ(empty->AsString(), "<undefined>");
  EXPECT_TRUE(empty->GetObservationValue()->IsNull());
}

}  // namespace
}  // namespace qv
