/*
 * Shows an archetype's definition as a tree in a modal dialog and turns the clicked node into a
 * dotted path of positions. ShowArchetype fills the tree and resets the path, a click rebuilds
 * path_, and SelectArchetypePath copies it out after OK.
 */
#include "forms/ui/select_archetype_path_form.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "forms/ui/archetype_tree_branch.h"

namespace qv {

TfrmSelectArchetypePath::TfrmSelectArchetypePath(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("frmSelectArchetypePath"));
  setWindowTitle(QStringLiteral("Select Archetype Path"));
  auto* layout = new QVBoxLayout(this);
  tvADL = new QTreeWidget(this);
  tvADL->setObjectName(QStringLiteral("tvADL"));
  tvADL->setHeaderHidden(true);
  layout->addWidget(tvADL);
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOK->setObjectName(QStringLiteral("actOK"));
  btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);
  // OK stays disabled until a click has given a path, so the button cannot accept an empty one.
  btnOK->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tvADL, &QTreeWidget::itemClicked, this, [this] { tvADLClick(); });
}

void TfrmSelectArchetypePath::ShowArchetype(TArchetype& Archetype) {
  // The reset comes before the early return, so an archetype that cannot be shown leaves no
  // earlier tree or path behind.
  tvADL->clear();
  path_.clear();
  btnOK->setEnabled(false);
  TDataGroup* root = Archetype.GetDefinition() ? Archetype.GetDefinition()->GetRootGroup() : nullptr;
  if (!root || root->ItemCount() != 1) return;
  tvADL->setUpdatesEnabled(false);
  QTreeWidgetItem* top = AddItemBranch(nullptr, root->GetItem(0), TRepeatRule::AnyItem);
  tvADL->addTopLevelItem(top);
  tvADL->setUpdatesEnabled(true);
  tvADL->expandAll();
}

void TfrmSelectArchetypePath::tvADLClick() {
  path_.clear();
  if (QTreeWidgetItem* node = tvADL->currentItem()) {
    std::string path;
    // Climbs to the top item, putting each one-based position in front: the third child of the top
    // item's second child gives "3", then "2.3", and the "1." of the top item makes it "1.2.3".
    for (QTreeWidgetItem* parent = node->parent(); parent; node = parent, parent = node->parent())
      path = std::to_string(parent->indexOfChild(node) + 1) + (path.empty() ? "" : ".") + path;
    path_ = path.empty() ? "1" : "1." + path;
  }
  btnOK->setEnabled(!path_.empty());
}

bool SelectArchetypePath(TArchetype& Archetype, std::string& Path) {
  Path.clear();
  TfrmSelectArchetypePath form(QApplication::activeWindow());
  form.ShowArchetype(Archetype);
  if (form.exec() != QDialog::Accepted) return false;
  Path = form.GetPath();
  return true;
}

}  // namespace qv
