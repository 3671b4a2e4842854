// "Edit Value Sets": every value set of the site (from the process-wide
// value-set model) with its default and per-provider lists and their
// members in one tree; the selected member's value edited below it; members
// copied and pasted (or dragged) between lists, marked for deletion, and all
// changes saved to the server or undone. "Value Set Name" asks for the name
// and type of a new set.
//
//   if (TfrmValueSetEditor::EditValueSets()) ...
#pragma once

#include <QAbstractItemModel>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "terminology/value_set_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace qv {

class TebHtmlColorCombo;
class TfraCVEdit;
class TfraPLEdit;
class TfraValSetHDEdit;
class THL7Edit;

class TfrmValueSetName : public QDialog {
 public:
  explicit TfrmValueSetName(QWidget* parent = nullptr);
  std::string SetName() const;
  // "CE", "PL" or "HD".
  std::string ValueType() const;
  // Closes with OK only for a name and a type.
  void ClickOK();
  static std::function<int(QDialog&)>& ExecHook();

  QLineEdit* edtSetName() const { return name_; }
  QComboBox* cbxType() const { return type_; }
  QLabel* lblMessage() const { return message_; }

 private:
  QLineEdit* name_;
  QComboBox* type_;
  QLabel* message_;
};

// A row of the tree: level 0 a set, 1 one of its lists, 2 a member.
struct TValueSetNode {
  int Level = 0;
  TebValueSetList* Set = nullptr;
  TebProviderValues* List = nullptr;
  Ref<TebValueSet> Member;
  TValueSetNode* Parent = nullptr;
  int Row = 0;
  std::vector<std::unique_ptr<TValueSetNode>> Children;
};

class TValueSetTreeModel : public QAbstractItemModel {
 public:
  // The image of a row (0 unchanged, 1 new, 2 modified, 3 deleted member, 4 set or list).
  static constexpr int ImageRole = Qt::UserRole + 1;

  explicit TValueSetTreeModel(QObject* parent) : QAbstractItemModel(parent) {}
  void Rebuild(TebValueSetModel& Model);
  TValueSetNode* Node(const QModelIndex& Index) const;
  QModelIndex IndexOf(const void* Object) const;
  void Repaint(const QModelIndex& Index) { emit dataChanged(Index, Index); }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  std::function<void(TValueSetNode&, const std::string&)> OnRename;
  std::function<void()> OnDragStart;
  std::function<bool(TValueSetNode*)> CanDrop;
  std::function<void(TValueSetNode*)> OnDrop;

 private:
  std::vector<std::unique_ptr<TValueSetNode>> roots_;
};

// The tree asks before a set's name is edited in place.
class TValueSetTree : public QTreeView {
 public:
  explicit TValueSetTree(QWidget* parent) : QTreeView(parent) {}
  std::function<bool(const QModelIndex&)> BeforeEdit;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

class TfrmValueSetEditor : public QDialog {
 public:
  explicit TfrmValueSetEditor(TebValueSetModel& Model, QWidget* parent = nullptr);
  ~TfrmValueSetEditor() override;

  // The editor over the process's model; true when closed with OK.
  static bool EditValueSets();
  static std::function<int(QDialog&)>& ExecHook();
  // "Add provider": the staff look-up; true with the chosen provider's ID.
  static std::function<bool(QWidget*, std::string&)>& StaffLookupHook();

  void RefreshValueSets(bool Reload);
  // The popup menu's items as they stand for the current row.
  void UpdateMenu();
  bool CanPasteValues(TValueSetNode* Node) const;
  void CopyValues();
  void PasteValues();
  void PasteToAll();
  void AddValueSet();
  void AddDefaultList();
  void AddProvider();
  void AddValue();
  void DeleteValues();
  void DeleteFromAll();
  void DeleteProvider();
  void Save();
  void Undo();
  void done(int Result) override;

  TValueSetNode* CurrentNode() const;
  // Makes the row of a set, list or member the only selected and current one.
  void SelectObject(const void* Object);

  TValueSetTree* vstValueSet() const { return tree_; }
  TValueSetTreeModel* TreeModel() const { return treeModel_; }
  QMenu* PopupMenu() const { return menu_; }
  QAction* MenuItem(const char* Name) const;
  TfraCVEdit* fraCVEFirst() const { return cveFirst_; }
  TfraCVEdit* fraCVESecond() const { return cveSecond_; }
  TfraPLEdit* fraPL() const { return pl_; }
  TfraValSetHDEdit* fraHD() const { return hd_; }
  QWidget* pnlValues() const { return values_; }
  QLabel* lblValue1() const { return lblValue1_; }
  QLabel* lblValue2() const { return lblValue2_; }
  THL7Edit* edtValue1() const { return value1_; }
  TebHtmlColorCombo* edtValue2() const { return value2_; }
  QCheckBox* cbxUpdateOthers() const { return updateOthers_; }
  QPushButton* btnSave() const { return save_; }
  QPushButton* btnUndo() const { return undo_; }
  QPushButton* btnClose() const { return close_; }
  TebProviderValues& Clipboard() { return clipboard_; }
  QTimer& RefreshTimer() { return refreshTimer_; }

  // The questions the form asks; tests answer them.
  std::function<QMessageBox::StandardButton(QWidget*, QMessageBox::Icon, const std::string&,
                                            QMessageBox::StandardButtons)>
      Ask;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild();
  void ShowSelected();
  void ClearEditors();
  void UpdateButtons();
  void MemberEdited(void (TfrmValueSetEditor::*Write)(TebValueSet&));
  void WriteFirst(TebValueSet& Member);
  void WriteSecond(TebValueSet& Member);
  void WriteLocation(TebValueSet& Member);
  void WriteDesignator(TebValueSet& Member);
  void WriteValue1(TebValueSet& Member);
  void WriteValue2(TebValueSet& Member);
  void Value2Changed();
  void UpdateOtherProviders();
  bool BeforeRename(const QModelIndex& Index);
  void Rename(TValueSetNode& Node, const std::string& NewName);
  std::vector<TValueSetNode*> SelectedNodes() const;
  void KeepSiblingsSelected();
  void Paste(TebProviderValues& Target, Ref<TebValueSet>& Last, bool& Changed);
  // Runs an action; a failure shows in the error box and the form stays.
  void Guarded(const std::function<void()>& Action);
  QMessageBox::StandardButton Question(QMessageBox::Icon Icon, const std::string& Text,
                                       QMessageBox::StandardButtons Buttons);
  void Expand();

  TebValueSetModel& model_;
  TValueSetTree* tree_;
  TValueSetTreeModel* treeModel_;
  QMenu* menu_;
  TfraCVEdit* cveFirst_;
  TfraCVEdit* cveSecond_;
  TfraPLEdit* pl_;
  TfraValSetHDEdit* hd_;
  QWidget* editors_;
  QWidget* values_;
  QLabel* lblValue1_;
  QLabel* lblValue2_;
  THL7Edit* value1_;
  TebHtmlColorCombo* value2_;
  QCheckBox* updateOthers_;
  QPushButton* save_;
  QPushButton* undo_;
  QPushButton* close_;
  TebProviderValues clipboard_{"", ""};
  QTimer refreshTimer_;
  bool updating_ = false;
  bool deleting_ = false;
  bool value2Fresh_ = false;
  Ref<TebValueSet> remembered_;
  TebValueSetList* rememberedSet_ = nullptr;
  std::string rememberedOld_;
};

}  // namespace qv
