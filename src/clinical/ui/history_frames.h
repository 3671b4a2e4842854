// The growable lists of the patient-history editor: past history (past
// medical or past surgical), family history and allergies. Each list is a
// grid of panels, each panel holds one item frame, and the list moves the
// items' values into OBX and AL1 segments and back from the history read
// out of a message.
//
//   TfrPastHistoryList pmh(form);
//   pmh.SetTopLevelConcept(tlClinicalFinding);
//   pmh.AddHistoryItem(history->GetPastMedicalHistoryItem(0));
//   pmh.RemoveEmptyItems();
//   pmh.WriteItemValue(0, obx);
#pragma once

#include <QFrame>
#include <functional>
#include <string>

#include "clinical/eb_past_history.h"
#include "clinical/ui/item_frame_panel.h"
#include "terminology/sm_types.h"
#include "terminology/ui/control_grid.h"

class QAction;
class QCheckBox;
class QLabel;
class QToolButton;

namespace qv {

class TSnomedControl;
class TebSnomedFragmentSelectionCombo;
class THL7DateEdit;
class THL7Edit;
class THL7LookupComboBox;
class THL7RichText;

// The short code of the history archetype ("99A-7B3963A353FFB01C"), the
// alternate coding system of its local codes.
std::string HistoryShortCode();

// A notes box as formatted text without the line end the editor gives its
// last paragraph, which would be stored as a trailing break.
std::string HistoryNotesText(const THL7RichText& edit);

// What the three item frames share: the two images that expand and
// collapse the frame, and the labels shown only while it has the focus.
class TfrHistoryItem : public QFrame {
  Q_OBJECT

 public:
  TfrHistoryItem(QWidget* parent, int expandedHeight);
  ~TfrHistoryItem() override;
  static constexpr int CollapsedHeight = 32;

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool on);
  // Given by the list; past history broadcasts it when entered or clicked.
  int Tag = 0;

  QLabel* imgCollapsed;
  QLabel* imgExpanded;

 protected:
  // The rows below the first, shown while expanded.
  virtual void ShowDetails(bool on) = 0;
  // Where the focus goes after a change of size.
  virtual QWidget* FocusAfter(bool expanded) = 0;
  // The focus came into the frame, or left it.
  virtual void Entered() {}
  virtual void Left() {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Holds(QWidget* widget) const;
  int expandedHeight_;
  bool expanded_ = true;
};

class TfrPastHistory : public TfrHistoryItem {
  Q_OBJECT

 public:
  explicit TfrPastHistory(QWidget* parent = nullptr);
  // The coded value has an identifier and a text.
  bool HasContent();
  void LoadItem(const Ref<ISnomedContextObject>& item);
  // OBX-2 "CE", the problem as OBX-5, the date as OBX-14.
  void WriteItemValue(const Ref<IOBX>& obx);

  TSnomedControl* edProblem;
  QLabel* lblDate;
  THL7DateEdit* edDate;
  QLabel* lblNotes;
  THL7RichText* edNotes;

 protected:
  void ShowDetails(bool on) override;
  QWidget* FocusAfter(bool expanded) override;
  void Entered() override;
  void Left() override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfrFamilyHistory : public TfrHistoryItem {
  Q_OBJECT

 public:
  explicit TfrFamilyHistory(QWidget* parent = nullptr);
  bool HasContent();
  void LoadItem(const Ref<ISnomedContextObject>& item);
  void WriteItemValue(const Ref<IOBX>& obx);
  // "Definitely not present" when checked, else "Known Present"; true when
  // it is not "Known Present".
  bool GetNotPresentContext(Ref<IHL7CE>& context);
  // True when the relative is a valid CE.
  bool GetRelative(Ref<IHL7CE>& relative);
  void SetNotPresent(bool on);

  TSnomedControl* edCondition;
  QCheckBox* cbNotPresent;
  QLabel* lblRelative;
  TebSnomedFragmentSelectionCombo* edRelative;
  QLabel* lblNotes;
  THL7RichText* edNotes;

 protected:
  void ShowDetails(bool on) override;
  QWidget* FocusAfter(bool expanded) override;
  void Entered() override;
  void Left() override;
};

class TfrAllergies : public TfrHistoryItem {
  Q_OBJECT

 public:
  explicit TfrAllergies(QWidget* parent = nullptr);
  void LoadAL1(const Ref<IAL1>& al1);
  // A new AL1 from the item, or none without a chosen type or a coded
  // substance.
  Ref<IAL1> GetItemAL1();
  // The type changed: the substance's hierarchy follows it.
  void AllergyTypeChanged();

  QLabel* lblAllergyType;
  THL7LookupComboBox* edAllergyType;
  QLabel* lblAllergyTo;
  TSnomedControl* edAllergyTo;
  QLabel* lblSeverity;
  THL7LookupComboBox* edSeverity;
  QLabel* lblReaction;
  THL7Edit* edReaction;
  QLabel* lblIdentificationDate;
  THL7DateEdit* edIdentificationDate;

 protected:
  void ShowDetails(bool on) override;
  QWidget* FocusAfter(bool expanded) override;
  void Entered() override;
  void Left() override;

 private:
  std::string lastType_;
};

// A grid row holding one item frame, which starts collapsed.
class TebHistoryPanel : public TebItemFramePanel {
  Q_OBJECT

 public:
  explicit TebHistoryPanel(QWidget* parent = nullptr) : TebItemFramePanel(parent) {}
  TfrHistoryItem* Item() const { return item_; }

 protected:
  void HostItem(TfrHistoryItem* item);

 private:
  TfrHistoryItem* item_ = nullptr;
};

class TebPastHistoryPanel : public TebHistoryPanel {
  Q_OBJECT

 public:
  using TebHistoryPanel::TebHistoryPanel;
  std::string ClassName() const override { return "TebPastHistoryPanel"; }
  void CreateContent() override;
  bool HasContent() override;
  void FocusFirst() override;
  TfrPastHistory* Frame() const { return static_cast<TfrPastHistory*>(Item()); }
};

class TebFamilyHistoryPanel : public TebHistoryPanel {
  Q_OBJECT

 public:
  using TebHistoryPanel::TebHistoryPanel;
  std::string ClassName() const override { return "TebFamilyHistoryPanel"; }
  void CreateContent() override;
  bool HasContent() override;
  void FocusFirst() override;
  TfrFamilyHistory* Frame() const { return static_cast<TfrFamilyHistory*>(Item()); }
};

class TebAllergiesPanel : public TebHistoryPanel {
  Q_OBJECT

 public:
  using TebHistoryPanel::TebHistoryPanel;
  std::string ClassName() const override { return "TebAllergiesPanel"; }
  void CreateContent() override;
  void FocusFirst() override;
  TfrAllergies* Frame() const { return static_cast<TfrAllergies*>(Item()); }
};

// What the three lists share: the grid, add and delete on the right, expand
// and collapse all.
class TfrHistoryList : public TebItemListFrame {
  Q_OBJECT

 public:
  TfrHistoryList(QWidget* parent, const char* panelClass);

  int GetItemCount() const { return GetCount(); }
  void SetAllExpanded(bool on) override;
};

class TfrPastHistoryList : public TfrHistoryList {
  Q_OBJECT

 public:
  explicit TfrPastHistoryList(QWidget* parent = nullptr);
  TsmTopLevelConcept TopLevelConcept() const { return topLevelConcept_; }
  void SetTopLevelConcept(TsmTopLevelConcept value) { topLevelConcept_ = value; }

  TebPastHistoryPanel* AddHistoryItem(const Ref<ISnomedContextObject>& item = {});
  void RemoveEmptyItems() { ebControlGrid1->RemoveEmptyPanels(); }
  void WriteItemValue(int index, const Ref<IOBX>& obx);
  bool GetItemNotes(int index, std::string& notes);
  TfrPastHistory* Item(int index) const;

 private:
  TsmTopLevelConcept topLevelConcept_ = tlNull;
};

class TfrFamilyHistoryList : public TfrHistoryList {
  Q_OBJECT

 public:
  explicit TfrFamilyHistoryList(QWidget* parent = nullptr);
  TebFamilyHistoryPanel* AddHistoryItem(const Ref<ISnomedContextObject>& item = {});
  void RemoveEmptyItems() { ebControlGrid1->RemoveEmptyPanels(); }
  void WriteItemValue(int index, const Ref<IOBX>& obx);
  bool GetItemNotes(int index, std::string& notes);
  bool GetNotPresentContext(int index, Ref<IHL7CE>& context);
  bool GetRelative(int index, Ref<IHL7CE>& relative);
  TfrFamilyHistory* Item(int index) const;
};

class TfrAllergyList : public TfrHistoryList {
  Q_OBJECT

 public:
  explicit TfrAllergyList(QWidget* parent = nullptr);
  void AddHistoryItem() { actADD->trigger(); }
  TebAllergiesPanel* AddAllergy(const Ref<IAL1>& al1);
  bool GetItemAL1(int index, Ref<IAL1>& al1);
  TfrAllergies* Item(int index) const;
};

}  // namespace qv
