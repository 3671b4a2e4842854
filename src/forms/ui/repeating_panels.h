// Panels whose rows are instances of one definition node: an item list of
// one kind of child, a cluster or an element that may occur several times,
// and the events panel where the user picks which choices to record. Rows
// are added and removed within the node's limit.
#pragma once

#include <QComboBox>
#include <QToolButton>

#include "forms/archetype_data.h"  // ConfiguredLevelOfDetail, for new rows
#include "forms/ui/data_element_panel.h"
#include "forms/ui/group_panels.h"

namespace qv {

// A small button of a panel's top row showing an image of the "GLIFSmallN"
// list (1 adds, 0 deletes), 22 pixels square at the left given, top 1.
QToolButton* RowButton(QWidget* parent, int imageIndex, int left);

// The row machinery the repeating panels share over their base.
template <class Base>
class TRowsPanel : public Base {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void SetCurrentChild(TArchetypePanel* child) override;
  void LoadFromNode(TArchetypeNode* node) override;
  void LoadSubtree(TArchetypeNode* node) override;

  // A new row, bound, made the current row.
  TArchetypePanel* AddInstance();
  void AddRow();
  void DeleteRow();
  QToolButton* AddButton() const { return add_; }
  QToolButton* DeleteButton() const { return delete_; }
  int32_t RowCount() const { return this->Children().Count(); }

 protected:
  // Makes and binds one row (the first notifies the parent, later ones
  // are shown).
  virtual TArchetypePanel* MakeRow() = 0;
  virtual int32_t RowLimit() = 0;
  virtual void AfterLastRowDeleted() {}
  void ShowRow(TArchetypePanel* row, bool first);
  void DestroyRows();

  QToolButton* add_ = nullptr;
  QToolButton* delete_ = nullptr;
};

class TGenericGroupRepeater : public TRowsPanel<TDataGroupPanel> {
 public:
  void BindGroup(TDataGroup* group) override;

 protected:
  TArchetypePanel* MakeRow() override;
  int32_t RowLimit() override;
  void AfterLastRowDeleted() override;
};

class TRepeatingClusterPanel : public TRowsPanel<TDataGroupPanel> {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindGroup(TDataGroup* group) override;

 protected:
  TArchetypePanel* MakeRow() override;
  int32_t RowLimit() override;
};

class TRepeatingElementPanel : public TRowsPanel<TDataElementPanel> {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  // The rows hold the values and write them; the panel writes no OBX.
  bool HasValue() override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override {}

 protected:
  TArchetypePanel* MakeRow() override;
  int32_t RowLimit() override;
};

// A choice among the group's items (events, or items to record): the user
// adds rows of the chosen item; rows are written by choice position and,
// for an item that may occur several times, by instance.
class TEventsArchetypePanel : public TDataGroupPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void LoadFromNode(TArchetypeNode* node) override;
  void SetCurrentChild(TArchetypePanel* child) override;
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
  void BindGroup(TDataGroup* group) override;
  void LoadSubtree(TArchetypeNode* node) override;

  TArchetypePanel* AddEvent(int32_t index);
  void AddChosen();
  void DeleteCurrent();
  QComboBox* ChoiceBox() const { return choices_; }
  QToolButton* AddButton() const { return add_; }
  QToolButton* DeleteButton() const { return delete_; }
  int32_t RowCount() const { return Children().Count(); }

 private:
  TDataItem* Choice(int32_t index) const;
  int32_t ChoiceIndexOf(TArchetypePanel* row) const;
  int32_t RowLimit() const;
  QToolButton* add_ = nullptr;
  QComboBox* choices_ = nullptr;
  QToolButton* delete_ = nullptr;
};

}  // namespace qv
