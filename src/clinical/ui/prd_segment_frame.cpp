/*
 * Edits one provider of a patient, with its roles and role dates, in a frame, and stacks such
 * frames as rows of a grid. Loading copies a PRD into the frame's own PRD and fills the controls
 * from that copy; reading goes the other way, from the controls into a newly made PRD. The role
 * list has no keys of its own: a row number in the list is an index into the role table, in both
 * directions. The panel class is registered by name, and the list hands the same name to its base.
 */
#include "clinical/ui/prd_segment_frame.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>

#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_date_edit.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_values.h"
#include "hl7/staff_cache.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {

namespace {

struct TRole {
  const char* text;
  const char* code;
};
// The order is the row order of edRoles, and SaveToPRD looks up a ticked row here by its number.
// "Other" has to stay last, at index kOtherRole, because the search for a code stops just before
// it.
constexpr TRole kRoles[] = {{"Referring Provider", "RP"},
                            {"Primary Care Provider", "PP"},
                            {"Consulting Provider", "CP"},
                            {"Referred to Provider", "RT"},
                            {"Other", ""}};
constexpr int kOtherRole = 4;

const TClassRegistration<TebPRDSegmentPanel> panelClass("TebPRDSegmentPanel");

// Every item in view, top to bottom in two columns of equal cells: no item
// is cut off and no scroll bar is needed.
void ShowInTwoColumns(QListWidget& list) {
  list.setFlow(QListView::TopToBottom);
  list.setWrapping(true);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The largest size hint of the items becomes the size of each cell, so the longest role text
  // decides the column width.
  QSize cell;
  for (int i = 0; i < list.count(); ++i) cell = cell.expandedTo(list.sizeHintForIndex(list.model()->index(i, 0)));
  cell += QSize(8, 2);
  list.setGridSize(cell);
  // Rounded up, so an odd count still fits in two columns: five roles give (5 + 1) / 2 = 3 rows,
  // with three items in the first column and two in the second.
  const int rows = (list.count() + 1) / 2;
  const int frame = 2 * list.frameWidth();
  // The view lays out inside its viewport; a spare pixel keeps the last
  // row of a column from wrapping into a third.
  list.setFixedSize(2 * cell.width() + frame + 2, rows * cell.height() + frame + 2);
}

}  // namespace

// "PP" gives 1. An empty or unlisted code matches none of the first four entries and falls through
// to 4.
int PRDRoleItem(const std::string& code) {
  for (int i = 0; i < kOtherRole; ++i)
    if (SameText(code, kRoles[i].code)) return i;
  return kOtherRole;
}

TfrPRDSegment::TfrPRDSegment(QWidget* parent) : QFrame(parent) {
  setObjectName("fraPRDSegment");
  resize(678, 88);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(new QLabel("Provider Details:", this), 0, 0);
  edXCN = new TEditXCN(this);
  edXCN->setObjectName("edXCN");
  edXCN->ShowOtherDesignation = true;
  edXCN->ShowProviderID = true;
  edXCN->XCNEditOptions = {xAddSTF, xEdit, xAddXCN, xClear, xLookupSTF};
  edXCN->setToolTip("Use alter button to change");
  grid->addWidget(edXCN, 0, 1);
  XCNEditButton1 = new QToolButton(this);
  XCNEditButton1->setObjectName("XCNEditButton1");
  XCNEditButton1->setText("...");
  XCNEditButton1->setToolTip("Choose the provider");
  // The provider editor's own menu drops down from the button (it brings
  // its entries up to date as it opens).
  XCNEditButton1->setMenu(edXCN->PopupMenu());
  XCNEditButton1->setPopupMode(QToolButton::InstantPopup);
  grid->addWidget(XCNEditButton1, 0, 2);
  grid->addWidget(new QLabel("Provider Roles:", this), 1, 0);
  edRoles = new QListWidget(this);
  edRoles->setObjectName("edRoles");
  for (const TRole& role : kRoles) {
    auto* item = new QListWidgetItem(role.text, edRoles);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Has to follow the loop above, since the cell size and the row count are taken from the items
  // already in the list.
  ShowInTwoColumns(*edRoles);
  // Spans two grid rows, which leaves room for the start and end dates one above the other beside
  // it.
  grid->addWidget(edRoles, 1, 1, 2, 1);
  grid->addWidget(new QLabel("Role Start:", this), 1, 2);
  edRoleStart = new THL7DateEdit(this);
  edRoleStart->setObjectName("edRoleStart");
  edRoleStart->HL7MinimumMask = "YYYYMM";
  grid->addWidget(edRoleStart, 1, 3);
  grid->addWidget(new QLabel("Role End:", this), 2, 2);
  edRoleEnd = new THL7DateEdit(this);
  edRoleEnd->setObjectName("edRoleEnd");
  edRoleEnd->HL7MinimumMask = "YYYYMM";
  grid->addWidget(edRoleEnd, 2, 3);
  // As high as the rows need, so the grid row shows every control whole.
  resize(678, std::max(88, grid->sizeHint().height()));
}

// The member PRD is replaced on each call, so a PRD returned earlier is not written to by a later
// call.
Ref<IPRD> TfrPRDSegment::GetPRD() {
  PRD = As<IPRD>(THL7ComboBase::NewSegment("PRD", nullptr));
  SaveToPRD();
  return PRD;
}

// The frame works on its own PRD, so later edits are not written into the source.
void TfrPRDSegment::LoadFromPRD(const Ref<IPRD>& source) {
  PRD = As<IPRD>(THL7ComboBase::NewSegment("PRD", nullptr));
  CopyPRD(source, PRD);
  ShowPRD();
}

bool TfrPRDSegment::HasProvider() { return edXCN->HasValidXCN(); }

// Looks at the provider's text, not its validity: a half-entered provider makes the frame neither
// blank nor a frame with a provider.
bool TfrPRDSegment::IsBlank() const {
  for (int i = 0; i < edRoles->count(); ++i)
    if (edRoles->item(i)->checkState() == Qt::Checked) return false;
  return edXCN->Text().empty() && edRoleStart->text().trimmed().isEmpty() && edRoleEnd->text().trimmed().isEmpty();
}

void TfrPRDSegment::SaveToPRD() {
  // Without a valid provider the PRD stays as GetPRD created it, even if roles or dates were
  // entered.
  if (!HasProvider()) return;
  CopyXCN(edXCN->GetXCN(), As<IHL7XCN>(PRD));
  // Deletes from the end, so the indexes of the roles still to be deleted do not shift.
  for (int r = PRD->GetRoleCount() - 1; r >= 0; --r) PRD->GetRole_List()->Delete(r);
  // Counts the ticked rows apart from i, so roles are written without gaps: ticks on rows 0 and 3
  // become role 0 "RP" and role 1 "RT".
  int next = 0;
  for (int i = 0; i < edRoles->count(); ++i) {
    if (edRoles->item(i)->checkState() != Qt::Checked) continue;
    Ref<IHL7CE> role = PRD->GetRole(next++);
    role->SetIdentifier(kRoles[i].code);
    role->SetText(kRoles[i].text);
    role->SetNameOfCodingSystem("HL70286");
  }
  PRD->SetEffective_Start_Date_of_Role(edRoleStart->GetHL7Value());
  PRD->SetEffective_End_Date_of_Role(edRoleEnd->GetHL7Value());
  GetSTFCache()->CompletePRD(PRD);
}

void TfrPRDSegment::ShowPRD() {
  // Several unlisted codes tick the same "Other" item.
  for (int r = 0; r < PRD->GetRoleCount(); ++r)
    edRoles->item(PRDRoleItem(PRD->GetRole(r)->GetIdentifier()))->setCheckState(Qt::Checked);
  edXCN->SetXCN(As<IHL7XCN>(PRD));
  edRoleStart->SetHL7Value(PRD->GetEffective_Start_Date_of_Role());
  edRoleEnd->SetHL7Value(PRD->GetEffective_End_Date_of_Role());
}

// ---- TebPRDSegmentPanel ----

void TebPRDSegmentPanel::CreateContent() { HoldFrame(frame_ = new TfrPRDSegment(this)); }

void TebPRDSegmentPanel::FocusFirst() {
  if (frame_) frame_->edXCN->setFocus();
}

// ---- TfrPRDList ----

TfrPRDList::TfrPRDList(QWidget* parent) : TebItemListFrame("TebPRDSegmentPanel", parent) {
  setObjectName("fraPRDList");
}

// Goes through the add action, so a row added by code takes the same path as one added by the
// user.
void TfrPRDList::AddProvider() { actADD->trigger(); }

void TfrPRDList::LoadPRD(const Ref<IPRD>& source) {
  // The cast relies on the class name given to the base in the constructor: this grid's rows are
  // TebPRDSegmentPanel.
  auto* panel = static_cast<TebPRDSegmentPanel*>(ebControlGrid1->AddPanel("", 0));
  panel->Frame()->LoadFromPRD(source);
  UpdateActions();
}

Ref<IPRD> TfrPRDList::GetPRD(int index) { return Item(index)->GetPRD(); }

// The index must be that of an existing row, as the panel is used without a check.
TfrPRDSegment* TfrPRDList::Item(int index) {
  return static_cast<TebPRDSegmentPanel*>(ebControlGrid1->GetPanel(index))->Frame();
}

}  // namespace qv
