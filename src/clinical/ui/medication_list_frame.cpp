/*
 * Keeps the list of medication entries and checks the drugs in it against each other for
 * interactions. The entries live as panels in the control grid, which is the only record of them:
 * saving and checking first drop the empty panels, then walk the rest in order. A check copies
 * each entry's drug into a fresh list, runs the checker over it and puts the outcome both in the
 * memo under the grid and through a replaceable display callable.
 */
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
#include "clinical/ui/item_frame_panel.h"
#include "clinical/ui/medication_frame.h"
#include "directory/ui/guarded_action.h"
#include "framework/ui/help_and_search.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/control_grid.h"

namespace qv {

namespace {

constexpr const char* kNoInteractions = "No Drug Interactions reported from MIMS";

}  // namespace

TfrMedicationList::TfrMedicationList(QWidget* parent) : TebItemListFrame("TebMedicationPanel", parent) {
  setObjectName("frMedicationList");
  // CheckInteractions shows its outcome through this callable and the next one, so assigning
  // others changes the display without touching the check.
  ShowInteractions = [](const std::string& html) { ShowHTMLDialog(html, 600, 800); };
  ShowMessage = [this](const std::string& text) { QMessageBox::information(this, windowTitle(), ToQString(text)); };

  actInteractions = ListAction(this, QStyle::SP_MessageBoxWarning, "Interactions", "actInteractions");
  // A refused or failed query goes to the error box; the form stays open.
  connect(actInteractions, &QAction::triggered, this, [this] { RunGuarded([this] { CheckInteractions(); }); });
  RzToolButton3 = ListToolButton(SideLayout()->parentWidget(), actInteractions, "RzToolButton3");
  // Inserting at count minus one puts the button before the layout's last item, which stays last.
  SideLayout()->insertWidget(SideLayout()->count() - 1, RzToolButton3);
  AddExpandImages();

  // The interaction summary under the grid.
  memInteractions = new QPlainTextEdit("Interactions:", this);
  memInteractions->setObjectName("memInteractions");
  memInteractions->setMaximumHeight(60);
  // Taking the grid out of the layout does not delete it; it moves into a new column with the memo
  // below. The stretch of 1 gives the grid the spare height, while the memo stops at 60.
  BodyLayout()->removeWidget(ebControlGrid1);
  auto* right = new QVBoxLayout;
  right->addWidget(ebControlGrid1, 1);
  right->addWidget(memInteractions);
  BodyLayout()->addLayout(right, 1);
  // A call made while the base was being constructed could not reach this class's version, so the
  // new action gets its first state here.
  UpdateActions();
}

void TfrMedicationList::UpdateActions() {
  TebItemListFrame::UpdateActions();
  // Needs just one panel, even an empty one; the check itself removes the empty ones.
  actInteractions->setEnabled(ebControlGrid1->GetPanelCount() > 0);
}

// The cast holds because the constructor gave the base "TebMedicationPanel" as the item class.
TebMedicationPanel* TfrMedicationList::AddMedication() { return static_cast<TebMedicationPanel*>(AddItem()); }

TebMedicationPanel* TfrMedicationList::LoadOrder(const Ref<IMESSAGE_REF>& Referral) {
  auto* panel = static_cast<TebMedicationPanel*>(ebControlGrid1->AddPanel("." + std::to_string(GetCount()), 0));
  // Relies on AddPanel having created the panel's content, since Frame() is null before that.
  panel->Frame()->LoadOrder(Referral);
  UpdateActions();
  return panel;
}

TebMedicationPanel* TfrMedicationList::Panel(int Index) const {
  return static_cast<TebMedicationPanel*>(ebControlGrid1->GetPanel(Index));
}

void TfrMedicationList::BuildDrugList(Ref<IebDrugList>& Drugs) {
  // Goes before the loop, so that the count and indexes used there cover only the entries that
  // remain.
  ebControlGrid1->RemoveEmptyPanels();
  Drugs = MakeRef<TebDrugList>();
  for (int i = 0; i < GetCount(); ++i) Panel(i)->AddDrugTo(Drugs);
  // Dropping empty panels may have emptied the grid, and the actions depend on its count.
  UpdateActions();
}

void TfrMedicationList::SaveTo(const Ref<IQvMedications>& Medications) {
  ebControlGrid1->RemoveEmptyPanels();
  // The orders are added in grid order, one for each remaining panel.
  for (int i = 0; i < GetCount(); ++i) Panel(i)->SaveTo(Medications);
  UpdateActions();
}

void TfrMedicationList::SetAllExpanded(bool On) {
  ChangeEveryPanel(*ebControlGrid1,
                   [On](TebControlPanel* panel) { static_cast<TebMedicationPanel*>(panel)->Frame()->SetExpanded(On); });
}

void TfrMedicationList::CheckInteractions() {
  Ref<IebDrugList> drugs;
  BuildDrugList(drugs);
  auto checker = MakeRef<TebMIMSInteractionChecker>(drugs);
  int32_t pairs = 0;
  // Fills in the number of interacting pairs, which decides between the report and the plain
  // message. An exception leaves this method with the memo unchanged; the toolbar action's guard
  // handles it.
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
  // Overwrites the summary of an earlier check, which would otherwise still list interactions that
  // no longer apply.
  memInteractions->setPlainText(kNoInteractions);
}

}  // namespace qv
