// The program's own history archetype as a data-entry form: its panels are
// built from the node tree (uncoded event, data and item levels included),
// "Time Ceased" starts hidden, and a history message loads into them.
#include <gtest/gtest.h>

#include <functional>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/embedded_archetypes.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/ui/archetype_ui_controller.h"
#include "forms/ui/group_panels.h"
#include "forms/ui/panel_factory.h"
#include "platform/class_registry.h"
#include "qt_test_application.h"

namespace qv {
namespace {

// Searches depth first and tests the panel itself before its children, so the first match in tree
// order wins and an outer panel is found before one nested in it. Returns null when nothing
// matches; `panel` itself must not be null.
TArchetypePanel* FindPanel(TArchetypePanel* panel, const std::function<bool(TArchetypePanel*)>& match) {
  if (match(panel)) return panel;
  for (int32_t i = 0; i < panel->Children().Count(); ++i)
    if (TArchetypePanel* found = FindPanel(panel->Children().Items(i), match)) return found;
  return nullptr;
}

TEST(HistoryArchetypePanels, BuildAndLoadAHistory) {
  std::string text;
  ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype("CEN-PatientHistory.v1", text));
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  collection->LoadFromString(text, "CEN-PatientHistory.v1");
  // A plain pointer into the archetype's tree, used to bind both forms below, so `collection` has
  // to stay in scope until the second one is deleted.
  auto* entry = static_cast<TDataGroup*>(collection->GetArchetype(0)->GetDefinition()->GetRootGroup()->GetItem(0));
  QWidget box;
  box.resize(900, 700);
  TArchetypeUIController controller;
  controller.SetArchetypeContainer(&box);
  // The panel class is picked from the group at run time and created through the registry, so the
  // cast gives null if a different kind of panel is chosen.
  auto* root = dynamic_cast<TSectionHeaderArchetypePanel*>(CreateRegisteredObject(ChooseGroupPanelClass(*entry, false)));
  ASSERT_TRUE(root);
  root->Create(nullptr, &box, &controller);
  root->SetArchetypeRoot(true);
  root->BindGroup(entry);
  // With a null node the panels are built from the archetype alone, without any message data.
  root->LoadSubtree(nullptr);
  EXPECT_EQ(root->Children().Count(), 7);
  // Captures `root` by reference, so after `root` is reassigned below the same lambda searches the
  // second form. It must not be called between the delete and that reassignment.
  const auto byCode = [&](const std::string& code) {
    return FindPanel(root, [&](TArchetypePanel* p) { return p->GetItem() && p->GetItem()->GetLocalCode() == code; });
  };
  for (const char* code : {"at0002", "at0003", "at0004", "at0005", "at0047", "at0053", "at0060", "at0048", "at0049",
                           "at0061", "at0062"})
    EXPECT_TRUE(byCode(code)) << code;
  ASSERT_TRUE(byCode("at0049"));
  EXPECT_FALSE(byCode("at0049")->IsShown()) << "Time Ceased starts hidden";
  delete root;

  // A history message loads into a fresh form.
  Ref<IArchetypedMessageReader> reader = CreateArchetypedMessageReader();
  reader->ReadHL7String(
      "MSH|^~\\&|SRV|SITE|||20240101||ORU^R01|1|P|2.3.1\r"
      "OBR|1|||417662000^Patient History^SNOMED-CT\r"
      "OBX|1|ST|ARCHETYPE^Archetype^L^ARCHETYPE|1|CEN-PatientHistory.v1\r"
      "OBX|2|CE|at0012^Finding^L|1.1.1.1.1.4.1.1|195967001^Asthma^SNOMED-CT||||||F|||19950612\r"
      "OBX|3|FT|at0006^Notes^L|1.4.1.1|lives alone\r"
      "OBX|4|NM|at0048^Current tobacco intake^L|1.5.1.2.1|5|Cigs/day^Cigs/day^L\r"
      "OBX|5|NM|at0061^Height^L|1.7.1|172|cm^cm^L\r",
      0);
  TArchetypeNode* node = nullptr;
  // The name and "1" are the value and sub-id of the message's first OBX, which announces the
  // archetype.
  ASSERT_TRUE(reader->FindArchetypedDataNode("CEN-PatientHistory.v1", "1", node, 0));
  root = dynamic_cast<TSectionHeaderArchetypePanel*>(CreateRegisteredObject(ChooseGroupPanelClass(*entry, false)));
  root->Create(nullptr, &box, &controller);
  root->SetArchetypeRoot(true);
  root->BindGroup(entry);
  // Same steps as for the first form, but the message's node is passed in place of null.
  root->LoadSubtree(node);
  EXPECT_TRUE(byCode("at0061")->HasValue());
  EXPECT_TRUE(byCode("at0048")->HasValue());
  delete root;
}

}  // namespace
}  // namespace qv
