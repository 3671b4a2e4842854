// The two dialogs that edit an archetype's ontology tables in grids: the
// term definitions with their bindings, and the constraint definitions with
// theirs. The tables are edited in place; whatever the term dialog does to
// the bindings table's filter and new-row defaults is put back when it
// closes.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "framework/services.h"
#include "util/mem_table.h"

class QCheckBox;
class QComboBox;
class QTableView;

namespace qv {

class TArchetype;
class TMemTableModel;

class TfrmTermDefinitions : public QDialog {
  Q_OBJECT

 public:
  // topLevelConcepts: "name=conceptID" lines; the combo shows the names.
  // The window placement is kept in the store's settings (none: not kept).
  explicit TfrmTermDefinitions(const std::vector<std::string>& topLevelConcepts, Ref<IebStore> store = {},
                               QWidget* parent = nullptr);
  ~TfrmTermDefinitions() override;

  // Shows the archetype's tables (none detaches them); the bindings table's
  // filter is remembered, and put back when another one is bound.
  void SetArchetype(TArchetype* archetype);

  // Appends a binding (it starts with the current definition's atCode) and
  // removes the current one.
  void AddBinding();
  void DeleteBinding();
  void AddDefinition();
  void DeleteDefinition();
  // The definitions grid moved to another row.
  void DefinitionChanged();

  QTableView* Definitions() const { return dbgTermDefinition_; }
  QTableView* Bindings() const { return dbgTermBinding_; }
  QCheckBox* FilterBox() const { return chkFilter_; }
  QComboBox* TopLevelConcepts() const { return cbSMTLC_; }
  // The atCode of the current definition row; empty without one.
  std::string CurrentCode() const;
  // The binding grid's pick list of a column: 1 every Terminology in use,
  // 2 and 3 the Codes and Texts of the current definition's bindings.
  QStringList PickList(int column) const;
  // Whether the dialog changed anything.
  bool Changed() const { return changed_; }

 private:
  void Restore();
  void RefreshBindings();

  TArchetype* archetype_ = nullptr;
  TMemTable* definitions_ = nullptr;
  TMemTable* bindings_ = nullptr;
  bool savedFiltered_ = false;
  TMemFilter savedFilter_;
  std::function<void(TMemTable&)> savedNewRecord_;
  bool changed_ = false;
  Ref<IebStore> store_;
  QComboBox* cbSMTLC_;
  QTableView* dbgTermDefinition_;
  QTableView* dbgTermBinding_;
  QCheckBox* chkFilter_;
  TMemTableModel* dsTermDefinitions_;
  TMemTableModel* dsTermBindings_;
};

class TfrmTermConstraints : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTermConstraints(Ref<IebStore> store = {}, QWidget* parent = nullptr);
  ~TfrmTermConstraints() override;
  void SetArchetype(TArchetype* archetype);
  QTableView* Definitions() const { return definitions_; }
  QTableView* Bindings() const { return bindings_; }
  bool Changed() const { return changed_; }

 private:
  Ref<IebStore> store_;
  QTableView* definitions_;
  QTableView* bindings_;
  TMemTableModel* dsConstraintDefinitions_;
  TMemTableModel* dsConstraintBindings_;
  bool changed_ = false;
};

}  // namespace qv
