// "Visualize Archetype": the archetyped OBX nodes of an HL7 result beside
// the definition trees of the archetypes of an archetype XML file, so that
// OBX sub-IDs can be compared with definition positions.
#pragma once

#include <QDialog>
#include <string>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TArchetypeNode;

class TfrmVisualizeArchetypeHL7 : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmVisualizeArchetypeHL7(QWidget* Owner = nullptr);

  // What the actions do after their file dialogs. A file that cannot be
  // read raises and leaves its tree as it was.
  void OpenHL7(const std::string& FileName);
  void LoadArchetype(const std::string& FileName);

  QAction* actOpenHL7 = nullptr;
  QAction* actLoadArchetype = nullptr;
  QTreeWidget* tvHL7 = nullptr;
  QTreeWidget* tvADL = nullptr;

 private:
  void AddNodeBranch(QTreeWidgetItem* Parent, TArchetypeNode* Node, bool Shown);
  void RunGuarded(void (TfrmVisualizeArchetypeHL7::*Load)(const std::string&), const QString& FileName);
};

// The viewer, modal.
void VisualizeArchetypeHL7();

}  // namespace qv
