#include "clinical/ui/medication_list_frame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "clinical/mims_interaction_checker.h"
#include "clinical/ui/frame_panel.h"
#include "clinical/ui/medication_frame.h"
#include "framework/ui/help_and_search.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/control_grid.h"

namespace qv {

namespace {

constexpr const char* kNoInteractions = "No Drug Interactions reported from MIMS";

}  // namespace

TfrMedicationList::TfrMedicationList(QWidget* parent) : QFrame(parent) {
  setObjectName("frMedicationList");
  ShowInteractions = [](const std::string& html) { ShowHTMLDialog(html, 600, 800); };
  ShowMessage = [this](const std::string& text) { QMessageBox::information(this, windowTitle(), ToQString(text)); };

  actADD = ListAction(this, QStyle::SP_FileIcon, "Add", "actADD");
  actDelete = ListAction(this, QStyle::SP_TrashIcon, "Delete", "actDelete");
  actInteractions = ListAction(this, QStyle::SP_MessageBoxWarning, "Interactions", "actInteractions");
  connect(actADD, &QAction::triggered, this, [this] { AddMedication(); });
  connect(actDelete, &QAction::triggered, this, [this] {
    if (const int selected = ebControlGrid1->GetSelectedIndex(); selected >= 0) ebControlGrid1->RemovePanel(selected, true);
    UpdateActions();
  });
  connect(actInteractions, &QAction::triggered, this, [this] { CheckInteractions(); });

  auto* side = new QWidget(this);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(2, 2, 2, 2);
  RzToolButton1 = ListToolButton(side, actADD, "RzToolButton1");
  RzToolButton2 = ListToolButton(side, actDelete, "RzToolButton2");
  RzToolButton3 = ListToolButton(side, actInteractions, "RzToolButton3");
  imgCollapseAll = ListImage(side, QStyle::SP_ArrowUp, "Collapse All", "imgCollapseAll", this);
  imgExpandAll = ListImage(side, QStyle::SP_ArrowDown, "Expand All", "imgExpandAll", this);
  for (QWidget* w : std::initializer_list<QWidget*>{RzToolButton1, RzToolButton2, RzToolButton3, imgCollapseAll, imgExpandAll})
    sideLayout->addWidget(w);
  sideLayout->addStretch();

  ebControlGrid1 = new TebControlGrid(this);
  ebControlGrid1->setObjectName("ebControlGrid1");
  ebControlGrid1->SetPanelClassName("TebMedicationPanel");
  ebControlGrid1->SetRowSelectColour(palette().color(QPalette::ToolTipBase));
  memInteractions = new QPlainTextEdit("Interactions:", this);
  memInteractions->setObjectName("memInteractions");
  memInteractions->setMaximumHeight(60);

  auto* right = new QVBoxLayout;
  right->addWidget(ebControlGrid1, 1);
  right->addWidget(memInteractions);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(side);
  layout->addLayout(right, 1);

  // The actions follow the selection of the grid.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  UpdateActions();
}

// The focus leaves the children while the widget goes: no more notices.
TfrMedicationList::~TfrMedicationList() { disconnect(qApp, nullptr, this, nullptr); }

void TfrMedicationList::UpdateActions() {
  actDelete->setEnabled(ebControlGrid1->GetSelectedIndex() >= 0);
  actInteractions->setEnabled(ebControlGrid1->GetPanelCount() > 0);
}

TebMedicationPanel* TfrMedicationList::AddMedication() {
  auto* panel = static_cast<TebMedicationPanel*>(
      ebControlGrid1->AddPanel(BasePath + "." + std::to_string(GetCount()), Tag));
  UpdateActions();
  return panel;
}

TebMedicationPanel* TfrMedicationList::LoadOrder(const Ref<IMESSAGE_REF>& Referral) {
  auto* panel = static_cast<TebMedicationPanel*>(ebControlGrid1->AddPanel("." + std::to_string(GetCount()), 0));
  panel->Frame()->LoadOrder(Referral);
  UpdateActions();
  return panel;
}

int TfrMedicationList::GetCount() const { return ebControlGrid1->GetPanelCount(); }

TebMedicationPanel* TfrMedicationList::Panel(int Index) const {
  return static_cast<TebMedicationPanel*>(ebControlGrid1->GetPanel(Index));
}

void TfrMedicationList::BuildDrugList(Ref<IebDrugList>& Drugs) {
  ebControlGrid1->RemoveEmptyPanels();
  Drugs = MakeRef<TebDrugList>();
  for (int i = 0; i < GetCount(); ++i) Panel(i)->AddDrugTo(Drugs);
  UpdateActions();
}

void TfrMedicationList::SaveTo(const Ref<IQvMedications>& Medications) {
  ebControlGrid1->RemoveEmptyPanels();
  for (int i = 0; i < GetCount(); ++i) Panel(i)->SaveTo(Medications);
  UpdateActions();
}

void TfrMedicationList::SetAllExpanded(bool On) {
  ChangeEveryPanel(*ebControlGrid1,
                   [On](TebControlPanel* panel) { static_cast<TebMedicationPanel*>(panel)->Frame()->SetExpanded(On); });
}

bool TfrMedicationList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == imgCollapseAll) SetAllExpanded(false);
    if (watched == imgExpandAll) SetAllExpanded(true);
  }
  return QFrame::eventFilter(watched, event);
}

void TfrMedicationList::CheckInteractions() {
  Ref<IebDrugList> drugs;
  BuildDrugList(drugs);
  auto checker = MakeRef<TebMIMSInteractionChecker>(drugs);
  int32_t pairs = 0;
  checker->Check(pairs);
  if (pairs > 0) {
    std::string summary, html;
    checker->GetSummaryText(summary);
    memInteractions->setPlainText(ToQString("Interactions: " + summary));
    checker->RenderHTML(html);
    ShowInteractions(html);
    return;
  }
  ShowMessage(kNoInteractions);
  memInteractions->setPlainText(kNoInteractions);
}

}  // namespace qv
