// Picking a concept from a code set (terminology/sm_code_sets.h): the dialog
// that shows a code set as a tree (SelectFromCodeSet, TfrmCEFragment), and
// the drop-down list that offers the whole tree indented by depth
// (TCESnomedFragmentCombo, the staff editor's job title).
//
//   Ref<IHL7CE> specialty;
//   if (SelectFromCodeSet(ReadSnomedCodeSet("Providers"), "", specialty, "Choose specialty")) ...
#pragma once

#include <QComboBox>
#include <QDialog>
#include <memory>
#include <string>

#include "hl7/hl7_datatypes.h"
#include "hl7types/hl7_ztv_tree.h"

class QPushButton;
class QTreeView;

namespace qv {

class TCETreeModel;

class TfrmCEFragment : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCEFragment(QWidget* Parent = nullptr);
  // Saves the placement.
  ~TfrmCEFragment() override;

  // Shows the code set's tree from RootCode (empty: its first row).
  void Load(const std::string& CodeSetText, const std::string& RootCode);
  QTreeView* VST() const { return FTree; }
  QPushButton* OKButton() const { return FOK; }
  // The selected row's node; null without a selection.
  TCENode* SelectedNode() const;
  // The selected node's coded element, its coding system made "SNOMED-CT";
  // null without a selection.
  Ref<IHL7CE> Chosen() const;
  TCETreeStore& Store() { return FStore; }

 private:
  void SelectionChanged();
  TCETreeStore FStore;
  TCETreeModel* FModel;
  QTreeView* FTree;
  QPushButton* FOK;
};

// Shows the dialog; true with the chosen concept when the user pressed OK.
// Value is cleared first.
bool SelectFromCodeSet(const std::string& CodeSetText, const std::string& RootCode, Ref<IHL7CE>& Value,
                       const std::string& Caption);

class TCESnomedFragmentCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit TCESnomedFragmentCombo(QWidget* Parent = nullptr);
  ~TCESnomedFragmentCombo() override;

  // The code set's name ("Providers") and its root code (empty: the set's
  // first row).
  std::string CodeSet;
  std::string RootCode;

  // Lists the root and every node below it, depth first; nothing when the
  // code set is unknown or has no such root.
  void Fill();
  // The text when an item is selected, else empty.
  std::string SelectedText() const;
  // Fills an empty list, then selects the first item whose concept has the
  // text (without regard to case); none selected when no item has it.
  void SelectText(const std::string& Text);
  // The node of an item.
  TCENode* Node(int Index) const;

  void showPopup() override;

 private:
  TCETreeStore FStore;
};

}  // namespace qv
