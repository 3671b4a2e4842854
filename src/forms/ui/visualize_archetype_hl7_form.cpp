/*
 * Shows a dialog with two independent trees side by side: the archetyped nodes of an HL7 file on
 * the left and archetype definitions from an XML file on the right. Each toolbar action asks for a
 * file and passes it through RunGuarded to its loader, which reads the file first and then
 * rebuilds its own tree. An exception from a loader ends in a message box. The trees share no
 * data, so the files can be opened in either order.
 */
#include "forms/ui/visualize_archetype_hl7_form.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/ui/archetype_tree_branch.h"
#include "hl7/hl7_combo_base.h"
#include "platform/ui/qt_text.h"

namespace qv {

namespace {

QTreeWidget* NewTree(QWidget* Parent, const char* Name) {
  auto* tree = new QTreeWidget(Parent);
  tree->setObjectName(QLatin1String(Name));
  tree->setHeaderHidden(true);
  return tree;
}

}  // namespace

TfrmVisualizeArchetypeHL7::TfrmVisualizeArchetypeHL7(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("frmVisualizeArchetypeHL7"));
  setWindowTitle(QStringLiteral("Visualize Archetype"));
  auto* layout = new QVBoxLayout(this);
  auto* toolbar = new QToolBar(this);
  actOpenHL7 = toolbar->addAction(QStringLiteral("Open HL7"));
  actOpenHL7->setObjectName(QStringLiteral("actOpenHL7"));
  actLoadArchetype = toolbar->addAction(QStringLiteral("Load Archetype"));
  actLoadArchetype->setObjectName(QStringLiteral("actLoadArchetype"));
  layout->addWidget(toolbar);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  tvHL7 = NewTree(splitter, "tvHL7");
  tvADL = NewTree(splitter, "tvADL");
  // Both trees already joined the splitter as its children, and adding one again moves it to the
  // end. The two calls together restore the order HL7, ADL; without the second the trees would be
  // swapped.
  splitter->addWidget(tvHL7);
  splitter->addWidget(tvADL);
  layout->addWidget(splitter, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(actOpenHL7, &QAction::triggered, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open HL7"), {},
                                                      QStringLiteral("ORU Files (*.oru);;HL7 Files (*.hl7)"));
    // A cancelled dialog returns an empty name, and the current tree then stays.
    if (!file.isEmpty()) RunGuarded(&TfrmVisualizeArchetypeHL7::OpenHL7, file);
  });
  connect(actLoadArchetype, &QAction::triggered, this, [this] {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Load Archetype"), {}, QStringLiteral("Qv XML (*.xml)"));
    if (!file.isEmpty()) RunGuarded(&TfrmVisualizeArchetypeHL7::LoadArchetype, file);
  });
}

void TfrmVisualizeArchetypeHL7::RunGuarded(void (TfrmVisualizeArchetypeHL7::*Load)(const std::string&),
                                           const QString& FileName) {
  try {
    (this->*Load)(FromQString(FileName));
  } catch (const std::exception& e) {
    QMessageBox::critical(this, windowTitle(), ToQString(e.what()));
  }
}

void TfrmVisualizeArchetypeHL7::OpenHL7(const std::string& FileName) {
  // Read in full before the tree changes, so a failed read leaves it as it was.
  Ref<IArchetypedMessageReader> reader = CreateArchetypedMessageReader();
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each set needs one restore. The destructor also runs when
    // loading throws, so the wait cursor is gone before RunGuarded shows its message.
    struct TRestore {
      ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    THL7ComboBase combo;
    combo.LoadFromFile(FileName);
    reader->ReadTranslator(combo.GetHL7Decoder());
  }
  tvHL7->clear();
  auto* root = new QTreeWidgetItem(tvHL7, QStringList{QStringLiteral("Root")});
  for (int32_t i = 0; i < reader->GetNodeCount(); ++i) AddNodeBranch(root, reader->GetNode(i), false);
  tvHL7->expandAll();
}

// The caller decides whether Node gets a row; once one does, everything below it does too. Hidden
// nodes pass their parent row on. With A over B over C over D and only C archetyped, A and B get
// no row, C lands directly under Root and D under C. Top nodes come in with false, so they never
// get a row themselves.
void TfrmVisualizeArchetypeHL7::AddNodeBranch(QTreeWidgetItem* Parent, TArchetypeNode* Node, bool Shown) {
  if (Shown) Parent = new QTreeWidgetItem(Parent, QStringList{ToQString(Node->GetDisplayText())});
  for (int32_t i = 0; i < Node->GetChildCount(); ++i) {
    TArchetypeNode* child = Node->GetChild(i);
    AddNodeBranch(Parent, child, Shown || child->IsArchetyped());
  }
}

void TfrmVisualizeArchetypeHL7::LoadArchetype(const std::string& FileName) {
  Ref<TArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  // Loaded before the tree is cleared, so an exception here keeps the old content.
  collection->LoadFromFile(FileName);
  tvADL->clear();
  auto* root = new QTreeWidgetItem(tvADL, QStringList{QStringLiteral("Root")});
  for (int i = 0; i < collection->GetCount(); ++i) {
    TArchetype* archetype = collection->GetArchetype(i);
    TDataGroup* group = archetype && archetype->GetDefinition() ? archetype->GetDefinition()->GetRootGroup() : nullptr;
    // Only the first item of the root group starts a branch; an archetype without a definition,
    // root group or items adds nothing.
    if (group && group->ItemCount() > 0) AddItemBranch(root, group->GetItem(0), TRepeatRule::GroupsOnly);
  }
  tvADL->expandAll();
}

void VisualizeArchetypeHL7() {
  // With no active window the parent is null and the dialog stands alone. exec blocks until it
  // closes, so the form can live on the stack.
  TfrmVisualizeArchetypeHL7 form(QApplication::activeWindow());
  form.exec();
}

}  // namespace qv
