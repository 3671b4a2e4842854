// "Find Archetypes": the archetypes of an index found by keyword or by a
// part of their identifier, several of them picked into a list.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "archetype/archetype_library.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class TfrmArchetypeSearch : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmArchetypeSearch(Ref<IQvIndexList> index, QWidget* parent = nullptr);

  // Lists the matches of the keyword edit's text (every archetype for an
  // empty text), the first selected, and the keywords that matched.
  void Search();
  // The selected match's version, revision and purpose; empty without one.
  void ShowSelection();
  // The selected match joins the picked ones, once.
  void AddSelected();
  void RemoveSelected();
  // The picked identifiers in order.
  std::vector<std::string> SelectedIDs() const;

  QLineEdit* SearchEdit() const { return edSearch_; }
  QListWidget* Matches() const { return lbMatches_; }
  QListWidget* Terms() const { return edTerms_; }
  QListWidget* Selected() const { return lbSelected_; }
  QLineEdit* VersionEdit() const { return edVersion_; }
  QLineEdit* RevisionEdit() const { return edRelease_; }
  QLineEdit* PurposeEdit() const { return edPurpose_; }
  QPushButton* AddButton() const { return btnAdd_; }
  QPushButton* RemoveButton() const { return btnRemove_; }
  QPushButton* OKButton() const { return btnOK_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateButtons();
  bool IsPicked(const QString& id) const;

  Ref<IQvIndexList> index_;
  // The info positions lbMatches shows, in its order.
  std::vector<int> positions_;
  bool searched_ = false;
  QLineEdit* edSearch_;
  QListWidget* lbMatches_;
  QListWidget* edTerms_;
  QLineEdit* edVersion_;
  QLineEdit* edRelease_;
  QLineEdit* edPurpose_;
  QPushButton* btnAdd_;
  QPushButton* btnRemove_;
  QListWidget* lbSelected_;
  QPushButton* btnOK_;
};

// Shows the dialog modally over the index. After OK, identifiers (when
// given) receive the picked identifiers and fileNames (when given too) the
// files of the index that hold them. True when something was picked into
// identifiers.
bool FindArchetypes(const Ref<IQvIndexList>& index, std::vector<std::string>* fileNames,
                    std::vector<std::string>* identifiers, QWidget* parent = nullptr);

}  // namespace qv
