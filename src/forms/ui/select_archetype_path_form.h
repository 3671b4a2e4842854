// "Select Archetype Path": one archetype's definition tree; the picked
// item's dotted position path in the numbering of OBX sub-IDs ("1", "1.2",
// "1.2.3"), a "Repeat" item counting as a level for the instance number.
#pragma once

#include <QDialog>
#include <string>

class QPushButton;
class QTreeWidget;

namespace qv {

class TArchetype;

class TfrmSelectArchetypePath : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectArchetypePath(QWidget* Owner = nullptr);

  // Fills the tree when the definition's root group has exactly one child,
  // else leaves it empty.
  void ShowArchetype(TArchetype& Archetype);
  // Empty while nothing is picked.
  const std::string& GetPath() const { return path_; }

  QTreeWidget* tvADL = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void tvADLClick();

  std::string path_;
};

// Runs the picker modally over the archetype: true with the picked path on
// OK, false with an empty path otherwise.
bool SelectArchetypePath(TArchetype& Archetype, std::string& Path);

}  // namespace qv
