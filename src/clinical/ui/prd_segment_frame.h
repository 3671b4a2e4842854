// One of the patient's providers as a PRD: who the provider is, the roles
// (HL7 table 0286) and the role's start and end month. A frame without a
// valid provider writes nothing into its PRD.
//
//   TfrPRDSegment frame;
//   frame.LoadFromPRD(prd);
//   Ref<IPRD> written = frame.GetPRD();
#pragma once

#include <QFrame>

#include "hl7/hl7_segments.h"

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

// The role's item for a code of table 0286 (any case); any other code is "Other".
int PRDRoleItem(const std::string& code);

}  // namespace qv
