// Field links: what they read and write, and who hears a write.
#include "editing/hl7_field_link.h"

#include <gtest/gtest.h>

#include "editing_test_support.h"

namespace qv {
namespace {

using test::TLinkBoard;
using test::TPIDFieldModel;

// A write is announced to the other links bound to the same path. The saving link is not told, as
// it supplied the value, and the link on the date of birth hears nothing.
TEST(FieldLink, SavingOneOfTwoLinksOnAPathReloadsTheOther) {
  TLinkBoard board;
  TPIDFieldModel model;
  auto& saving = board.Add("saving", model, "SetID");
  auto& other = board.Add("other", model, "SetID");
  auto& elsewhere = board.Add("elsewhere", model, "Date_Of_Birth");
  EXPECT_TRUE(saving.link.SetValue(MakeRef<TSimpleHL7DataType>("3")));
  EXPECT_EQ(board.calls, (std::vector<std::string>{"other:LOAD"}));
  EXPECT_EQ(other.shown, "3");
  // Still empty and not "<nil>": a LOAD would have set one text or the other, so this link did not
  // read at all.
  EXPECT_EQ(elsewhere.shown, "");

  // The broadcasts reach every link with their own keys.
  board.calls.clear();
  model.Save();
  EXPECT_EQ(board.calls, (std::vector<std::string>{"saving:SAVE", "other:SAVE", "elsewhere:SAVE"}));
}

TEST(FieldLink, DependantsAreSignalledAfterTheField) {
  TLinkBoard board;
  TPIDFieldModel model;
  auto& saving = board.Add("saving", model, "SetID");
  board.Add("dob", model, "Date_Of_Birth");
  // Paths are compared without regard to case, so the three inserts leave two entries and the
  // first spelling is the one kept.
  saving.link.Dependants.insert("date_of_birth");
  saving.link.Dependants.insert("Date_Of_Birth");  // the same path once
  saving.link.Dependants.insert("SetID");          // never twice for its own path
  EXPECT_EQ(saving.link.Dependants.size(), 2u);
  // Only the dependant is logged: the link's own path is in the set but is skipped. The key is the
  // path and not LOAD, so the board records it without reading the field.
  EXPECT_TRUE(saving.link.SetValue(MakeRef<TSimpleHL7DataType>("3")));
  // A key of another path arrives as it was signalled.
  EXPECT_EQ(board.calls, (std::vector<std::string>{"dob:date_of_birth"}));
}

TEST(FieldLink, UnboundOrNullLinksNeitherReadNorWrite) {
  TLinkBoard board;
  TPIDFieldModel model;
  model.GetPID()->SetSetID("5");
  auto& a = board.Add("a", model, "SetID");
  auto& b = board.Add("b", model, "SetID");
  // Binding the links is not under test, so whatever they logged until now is dropped.
  board.calls.clear();

  // Nil writes nothing and signals nothing.
  EXPECT_FALSE(a.link.SetValue(nullptr));
  EXPECT_EQ(model.writes, 0);
  EXPECT_TRUE(board.calls.empty());

  struct Case {
    const char* name;
    THL7DataTypes types;
    THL7SegmentType segment;
  } cases[] = {
      {"[dtHL7Null]", HL7DataTypes({dtHL7Null}), sPID},
      {"no types", THL7DataTypes(), sPID},
      {"no segment", HL7DataTypes({dtHL7ST}), sNone},
  };
  // Each case spoils one condition and leaves the others valid, so a failure points to the check
  // that is missing. The value 5 set above must survive all three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THL7FieldLink link;
    link.SetServerComponent(&model);
    link.SetSegment(c.segment);
    link.SetFieldName("SetID");
    link.AllowedTypes = c.types;
    EXPECT_FALSE(link.SetValue(MakeRef<TSimpleHL7DataType>("6")));
    // With an empty type set only the write is tried; reading is checked for the other two cases.
    if (c.types.any()) {
      Ref<IInterface> value;
      link.GetValue(value);
      EXPECT_FALSE(value);
    }
  }
  EXPECT_EQ(model.writes, 0);
  EXPECT_EQ(model.GetPID()->GetSetID(), "5");
  EXPECT_TRUE(board.calls.empty());
  (void)b;
}

TEST(FieldLink, ALinkWithoutAModelIsUnbound) {
  THL7FieldLink link;
  link.SetSegment(sPID);
  link.SetFieldName("SetID");
  link.AllowedTypes = HL7DataTypes({dtHL7ST});
  Ref<IInterface> value;
  link.GetValue(value);
  EXPECT_FALSE(value);
  EXPECT_FALSE(link.SetValue(MakeRef<TSimpleHL7DataType>("1")));
  EXPECT_NO_THROW(link.SignalDependants());
  // The model dies first: the link forgets it.
  auto model = std::make_unique<TPIDFieldModel>();
  link.SetServerComponent(model.get());
  // The link is still bound when its model is destroyed. It must then answer null, since a kept
  // pointer would make the SetValue below reach into freed memory.
  model.reset();
  EXPECT_EQ(link.Model(), nullptr);
  EXPECT_FALSE(link.SetValue(MakeRef<TSimpleHL7DataType>("1")));
}

TEST(FieldLink, ChangingTheSegmentClearsThePathOnlyAtDesignTime) {
  THL7FieldLink loading;
  loading.SetSegment(sPID);
  loading.SetFieldName("SetID");
  // Outside design mode the path survives a change of segment, so setting the properties in
  // another order does not lose it.
  loading.SetSegment(sOBR);
  EXPECT_EQ(loading.GetFieldName(), "SetID");
  THL7FieldLink designed;
  designed.Designing = true;
  designed.SetSegment(sPID);
  designed.SetFieldName("SetID");
  designed.SetSegment(sPID);  // no change
  EXPECT_EQ(designed.GetFieldName(), "SetID");
  // At design time a real change of segment empties the path, because it was chosen for the
  // segment before.
  designed.SetSegment(sOBR);
  EXPECT_EQ(designed.GetFieldName(), "");
  EXPECT_EQ(designed.GetSegment(), sOBR);
}

TEST(SimpleHL7DataType, PrefixAndValue) {
  EXPECT_EQ(MakeRef<TSimpleHL7DataType>("Smith", "Dr")->GetSimpleTypeValue(), "Dr Smith");
  // The prefix is dropped when the value is empty, so a missing name does not show up as a lone
  // "Dr".
  EXPECT_EQ(MakeRef<TSimpleHL7DataType>("", "Dr")->GetSimpleTypeValue(), "");
  EXPECT_EQ(MakeRef<TSimpleHL7DataType>("Smith")->GetSimpleTypeValue(), "Smith");
}

}  // namespace
}  // namespace qv
