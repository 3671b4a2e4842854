/*
 * Offers the concepts of a code set in a tree dialog and in a drop-down list. Each widget loads
 * the text into its own store, and its rows carry bare pointers to the store's nodes. Loading
 * again therefore has to go together with rebuilding the rows, or they would point into the old
 * tree. The dialog does this through its item model, the list by clearing and refilling its items.
 */
#include "terminology/ui/ce_fragment.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <unordered_map>

#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "terminology/sm_code_sets.h"

namespace qv {

namespace {

// A missing node and a node without a coded element both give an empty text.
std::string NodeText(const TCENode* Node) { return Node && Node->Code() ? Node->Code()->GetText() : std::string(); }

}  // namespace

// The children of the store's root as top-level rows; a row's node is its
// index's pointer.
class TCETreeModel : public QAbstractItemModel {
 public:
  TCETreeModel(TCETreeStore& Store, QObject* Parent) : QAbstractItemModel(Parent), FStore(Store) {}

  // Has to follow every load of the store. It records each node's parent and its row there, so the
  // root's second child maps to {root, 1}, and parent() needs no search of the tree.
  void Reset() {
    beginResetModel();
    FParents.clear();
    std::vector<TCENode*> nodes;
    FStore.ListAll(nodes);
    for (TCENode* n : nodes)
      for (int i = 0; i < n->ChildCount(); ++i) FParents[n->Child(i)] = {n, i};
    endResetModel();
  }
  TCENode* Node(const QModelIndex& Index) const {
    // The invalid index stands for the root, which is how the root's children become the top-level
    // rows.
    return Index.isValid() ? static_cast<TCENode*>(Index.internalPointer()) : FStore.Root();
  }
  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override {
    TCENode* p = Node(Parent);
    if (Column != 0 || Row < 0 || Row >= p->ChildCount()) return {};
    return createIndex(Row, 0, p->Child(Row));
  }
  QModelIndex parent(const QModelIndex& Index) const override {
    if (!Index.isValid()) return {};
    auto it = FParents.find(Node(Index));
    // The root is not a row itself, so its children report no parent.
    if (it == FParents.end() || it->second.first == FStore.Root()) return {};
    // An index needs the parent's own row, hence the second lookup: for a child of the root's
    // third child, the result is row 2.
    auto up = FParents.find(it->second.first);
    return up == FParents.end() ? QModelIndex() : createIndex(up->second.second, 0, it->second.first);
  }
  int rowCount(const QModelIndex& Parent = {}) const override { return Node(Parent)->ChildCount(); }
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole || !Index.isValid()) return {};
    return ToQString(NodeText(Node(Index)));
  }
  // Depth first, expanded or not.
  QModelIndex Find(const QString& Typed) const {
    std::vector<TCENode*> nodes;
    FStore.ListAll(nodes);
    // Starts at 1 to pass over the root, which comes first in the list and has no row.
    for (size_t i = 1; i < nodes.size(); ++i) {
      const QString text = ToQString(NodeText(nodes[i]));
      // Compares only as far as the shorter text goes. Typing "nurses" thus still finds a row
      // "Nurse", as five characters are compared. A row without text gives 0 and is skipped.
      const qsizetype n = std::min(text.size(), Typed.size());
      if (n > 0 && text.left(n).compare(Typed.left(n), Qt::CaseInsensitive) == 0) {
        auto it = FParents.find(nodes[i]);
        // Needs no check for end(): each node below the root was entered by Reset.
        return createIndex(it->second.second, 0, nodes[i]);
      }
    }
    return {};
  }

 private:
  TCETreeStore& FStore;
  std::unordered_map<const TCENode*, std::pair<TCENode*, int>> FParents;
};

namespace {

// Typing finds the first row, depth first over every row, whose text
// begins as the typed text does.
class TIncrementalTree : public QTreeView {
 public:
  using QTreeView::QTreeView;
  void keyboardSearch(const QString& Text) override {
    // A pause longer than the platform's typing interval starts a new word; quicker keys extend
    // the old one. Text that found nothing is kept too, so the next quick key is added to it.
    if (!FTyping.isValid() || FTyping.elapsed() > QApplication::keyboardInputInterval()) FTyped.clear();
    FTyping.start();
    FTyped += Text;
    // The cast relies on this tree being given no model other than a TCETreeModel.
    const QModelIndex found = static_cast<TCETreeModel*>(model())->Find(FTyped);
    if (!found.isValid()) return;
    setCurrentIndex(found);
    scrollTo(found);
  }

 private:
  QString FTyped;
  QElapsedTimer FTyping;
};

}  // namespace

TfrmCEFragment::TfrmCEFragment(QWidget* Parent) : QDialog(Parent) {
  setObjectName("frmCEFragment");
  resize(621, 323);
  FModel = new TCETreeModel(FStore, this);
  FTree = new TIncrementalTree(this);
  FTree->setObjectName("VST");
  FTree->setHeaderHidden(true);
  // Creates the selection model that is connected below, so it must come first. Setting another
  // model later would replace it and lose that connection.
  FTree->setModel(FModel);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FOK = new QPushButton("&OK", this);
  FOK->setObjectName("actOK");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("actcancel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTree, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOK);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
  // A model reset drops the selection without emitting selectionChanged, so OK would otherwise
  // stay enabled after a new load.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { SelectionChanged(); });
  RestorePlacement(GetFramework()->GetStore(), *this);
  // Nothing is selected yet, so this starts the dialog with OK disabled.
  SelectionChanged();
}

TfrmCEFragment::~TfrmCEFragment() { SavePlacement(GetFramework()->GetStore(), *this); }

void TfrmCEFragment::Load(const std::string& CodeSetText, const std::string& RootCode) {
  // The store goes first because the model's reset lists the nodes it finds there.
  FStore.Load(CodeSetText, RootCode);
  FModel->Reset();
}

void TfrmCEFragment::SelectionChanged() { FOK->setEnabled(SelectedNode() != nullptr); }

// The node belongs to the store and is good only until the next Load.
TCENode* TfrmCEFragment::SelectedNode() const {
  const QModelIndexList rows = FTree->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : FModel->Node(rows.first());
}

Ref<IHL7CE> TfrmCEFragment::Chosen() const {
  TCENode* node = SelectedNode();
  // OK is enabled for any selected row, even one whose node has no coded element; that case ends
  // here with null.
  if (!node || !node->Code()) return {};
  // On the node's own element, which the tree shares.
  node->Code()->SetNameOfCodingSystem("SNOMED-CT");
  return node->Code();
}

bool SelectFromCodeSet(const std::string& CodeSetText, const std::string& RootCode, Ref<IHL7CE>& Value,
                       const std::string& Caption) {
  Value = nullptr;
  TfrmCEFragment form(QApplication::activeWindow());
  form.setWindowTitle(ToQString(Caption));
  form.Load(CodeSetText, RootCode);
  if (form.exec() != QDialog::Accepted) return false;
  // Taken while the form still exists, as its store goes with it; the reference keeps the element
  // alive afterwards. A null value makes the result false in spite of OK.
  Value = form.Chosen();
  return Value != nullptr;
}

// The drop-down list.

namespace {

// Items indented five pixels a level while the list is open.
class TLevelDelegate : public QStyledItemDelegate {
 public:
  TLevelDelegate(TCESnomedFragmentCombo* Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem o(Option);
    // Only the left edge moves, so a node at level 3 starts 15 pixels in. Items are added in node
    // order, one a row, so the view's row is also the combo's item index.
    if (TCENode* n = FCombo->Node(Index.row())) o.rect.adjust(5 * n->Level, 0, 0, 0);
    QStyledItemDelegate::paint(Painter, o, Index);
  }

 private:
  TCESnomedFragmentCombo* FCombo;
};

}  // namespace

TCESnomedFragmentCombo::TCESnomedFragmentCombo(QWidget* Parent) : QComboBox(Parent) {
  setEditable(false);
  // The view does not take ownership of a delegate; the combo owns it as its parent.
  view()->setItemDelegate(new TLevelDelegate(this));
}

// Removes the items while the nodes they point to still exist; the store is destroyed after this
// body.
TCESnomedFragmentCombo::~TCESnomedFragmentCombo() { clear(); }

void TCESnomedFragmentCombo::Fill() {
  // Keeps the rebuild silent: listeners are not told of the clearing or of the passing selection
  // of the first item.
  QSignalBlocker quiet(this);
  // Done before the load, which replaces the tree the old items point into.
  clear();
  FStore.Load(ReadSnomedCodeSet(CodeSet), RootCode);
  // A root without a coded element means nothing was found to load, and the list stays empty.
  if (!FStore.Root()->Code()) return;
  std::vector<TCENode*> nodes;
  FStore.ListAll(nodes);
  for (TCENode* n : nodes) addItem(ToQString(NodeText(n)), QVariant::fromValue(static_cast<void*>(n)));
  // Qt makes the first item added to an empty combo current; this undoes it so nothing is chosen
  // beforehand.
  setCurrentIndex(-1);
}

TCENode* TCESnomedFragmentCombo::Node(int Index) const {
  // Covers -1, the current index when nothing is selected.
  if (Index < 0 || Index >= count()) return nullptr;
  return static_cast<TCENode*>(itemData(Index).value<void*>());
}

std::string TCESnomedFragmentCombo::SelectedText() const {
  return currentIndex() >= 0 ? FromQString(currentText()) : std::string();
}

void TCESnomedFragmentCombo::SelectText(const std::string& Text) {
  // A list already filled is searched as it stands, so a changed CodeSet or RootCode needs Fill
  // first.
  if (count() == 0) Fill();
  for (int i = 0; i < count(); ++i) {
    if (SameText(NodeText(Node(i)), Text)) {
      setCurrentIndex(i);
      return;
    }
  }
  setCurrentIndex(-1);
}

void TCESnomedFragmentCombo::showPopup() {
  // Refilled at each opening, so a changed CodeSet or RootCode takes effect. Node pointers
  // obtained before are no longer good.
  Fill();
  QComboBox::showPopup();
}

}  // namespace qv
