// One of the patient's providers as a PRD: who the provider is, the roles
// (HL7 table 0286) and the role's start and end month. A frame without a
// valid provider writes nothing into its PRD.
//
//   TfrPRDSegment frame;
//   frame.LoadFromPRD(prd);
//   Ref<IPRD> written = frame.GetPRD();
#pragma once

#include <QFrame>

#include <string>

#include "hl7/hl7_segments.h"
#include "clinical/ui/item_frame_panel.h"

class QAction;
class QListWidget;
class QToolButton;

namespace qv {

class TEditXCN;
class THL7DateEdit;

class TfrPRDSegment : public QFrame {
  Q_OBJECT

 public:
  explicit TfrPRDSegment(QWidget* parent = nullptr);

  // A new PRD with the frame written into it.
  Ref<IPRD> GetPRD();
  // Shows a copy of the PRD.
  void LoadFromPRD(const Ref<IPRD>& source);
  // The frame names a valid provider, so it writes a PRD.
  bool HasProvider();
  // Nothing entered: no provider, role or date.
  bool IsBlank() const;

  TEditXCN* edXCN;
  QToolButton* XCNEditButton1;
  QListWidget* edRoles;
  THL7DateEdit* edRoleStart;
  THL7DateEdit* edRoleEnd;
  Ref<IPRD> PRD;

 private:
  void SaveToPRD();
  void ShowPRD();
};

// A provider in a grid row; the row is as high as its frame.
class TebPRDSegmentPanel : public TebItemFramePanel {
  Q_OBJECT

 public:
  explicit TebPRDSegmentPanel(QWidget* parent = nullptr) : TebItemFramePanel(parent) {}
  std::string ClassName() const override { return "TebPRDSegmentPanel"; }
  void CreateContent() override;
  void FocusFirst() override;
  TfrPRDSegment* Frame() const { return frame_; }

 private:
  TfrPRDSegment* frame_ = nullptr;
};

// The patient's providers: a grid of provider rows with add and delete.
class TfrPRDList : public TebItemListFrame {
 public:
  explicit TfrPRDList(QWidget* parent = nullptr);

  void AddProvider();
  // A new row showing the PRD.
  void LoadPRD(const Ref<IPRD>& source);
  // The PRD written from row Index.
  Ref<IPRD> GetPRD(int index);
  // The row's frame.
  TfrPRDSegment* Item(int index);
};

// The role's item for a code of table 0286 (any case); any other code is "Other".
int PRDRoleItem(const std::string& code);

}  // namespace qv
