/*
 * Runs two dialogs over an archetype's ontology tables: term definitions with their bindings, and
 * constraint definitions with theirs. Edits are posted straight to the archetype's own tables, so
 * closing a dialog neither saves nor cancels anything; changed_ records that something was edited.
 * In the term dialog, a move in the upper grid leads to DefinitionChanged, which sets the
 * bindings' filter to the current code. SetArchetype attaches the tables, which must live until it
 * is called again or the dialog is destroyed.
 */
#include "app/term_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/editor_prompt.h"
#include "app/mem_table_model.h"
#include "app/placed_window.h"
#include "archetype/archetype.h"
#include "archetype/ontology.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

QLabel* Heading(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QTableView* Grid(const char* name, TMemTableModel* model, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(name);
  grid->setModel(model);
  grid->setWordWrap(false);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->setStretchLastSection(true);
  // Codes are checked where they are typed, and a refusal says why.
  model->Validate = LocalCodeRefusal;
  // The window is looked up when a refusal occurs, so the message belongs to the window the grid
  // is in by then.
  model->OnError = [grid](const QString& m) {
    TQtEditorPrompt(grid->window()).Message(TPromptKind::pkError, FromQString(m));
  };
  EditOnRequestOnly(*grid);
  return grid;
}

// The navigator of a grid: add and delete a row.
QToolBar* Navigator(QWidget* parent, const char* name, std::function<void()> add, std::function<void()> remove) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  QAction* a = bar->addAction("+", add);
  a->setObjectName(QString(name) + "Add");
  a->setToolTip("Insert record");
  QAction* d = bar->addAction("-", remove);
  d->setObjectName(QString(name) + "Delete");
  d->setToolTip("Delete record");
  return bar;
}

// An action shown on the tool bar and never enabled.
void Disabled(QToolBar* bar, const char* caption, const char* hint) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(caption);
  a->setToolTip(hint);
  a->setEnabled(false);
}

// The status bar's state indicator: the state of the table behind the grid
// that has the focus ("Inactive" without one, "Edit" while a cell is being
// typed into, else "Browse").
QLabel* StateIndicator(QStatusBar* status, std::vector<QTableView*> grids) {
  auto* label = new QLabel("Browse", status);
  label->setObjectName("lblState");
  // Sized for the longest of the three texts, so the label keeps its width as they change.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance("Inactive") + 12);
  status->addWidget(label);
  auto update = [label, grids](QWidget* now) {
    for (QTableView* grid : grids) {
      // A cell's editor is a descendant of the grid, so focus on the grid itself reads "Browse"
      // and focus inside it "Edit". Focus on another widget, such as a button, matches no grid and
      // leaves the last text standing.
      if (now != grid && !grid->isAncestorOf(now)) continue;
      auto* model = qobject_cast<TMemTableModel*>(grid->model());
      label->setText(!model || !model->Table() ? "Inactive" : now != grid ? "Edit" : "Browse");
      return;
    }
  };
  // The label is the connection's context because qApp outlives the dialog: the connection ends
  // with the label, before the lambda could use deleted widgets. A null widget means that focus
  // left the program, and the text then stays.
  QObject::connect(qApp, &QApplication::focusChanged, label, [update](QWidget*, QWidget* now) {
    if (now) update(now);
  });
  return label;
}

// Adds a row at the end of a grid's table and puts the cursor in it, on the
// column given; false without a table.
bool AppendRow(TMemTable* table, TMemTableModel* model, QTableView* grid, int column = 0) {
  if (!table) return false;
  table->Append();
  // Posted while still blank, so that the row exists in the table before the model is reset to
  // show it.
  table->Post();
  model->Refresh();
  // The row is found by its record number and not taken to be the last, since the table's order
  // may place it elsewhere. Record 5 is model row 4.
  grid->setCurrentIndex(model->index(table->GetRecNo() - 1, column));
  grid->setFocus();
  return true;
}

// Deletes the grid's current row; false when there is none.
bool DeleteRow(TMemTable* table, TMemTableModel* model, QTableView* grid) {
  const QModelIndex at = grid->currentIndex();
  // The view's index can be older than the table's content, so the row is checked against the
  // present count as well.
  if (!table || !at.isValid() || at.row() >= table->RecordCount()) return false;
  // Delete works at the table's own cursor, which does not follow the grid's current cell and has
  // to be moved there first.
  table->SetRecNo(at.row() + 1);
  table->Delete();
  model->Refresh();
  return true;
}

// The binding grid's pick lists: an editable drop-down of the values the
// column already holds.
class TPickListDelegate : public QStyledItemDelegate {
 public:
  TPickListDelegate(std::function<QStringList(int column)> values, QObject* parent)
      : QStyledItemDelegate(parent), values_(std::move(values)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Asked for each time an editor opens, so values entered since the last time are offered too.
    // With none, the standard editor is used, and the two methods below tell the cases apart by
    // the editor's type.
    const QStringList values = values_(index.column());
    if (values.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(values);
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // On an editable combo box this sets the text even when it is not among the items, replacing
    // the first item that addItems made current.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentText(index.data(Qt::EditRole).toString());
    else QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // The choice goes through the model's setData, so it is checked and posted like any typed
    // text.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) model->setData(index, combo->currentText(), Qt::EditRole);
    else QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  std::function<QStringList(int)> values_;
};

}  // namespace

QStringList TfrmTermDefinitions::PickList(int column) const {
  // Only columns 1 to 3 have a pick list; column 0, the definition's code, gets the standard
  // editor.
  if (!bindings_ || column < 1 || column > 3 || column >= bindings_->FieldCount()) return {};
  // Terminologies of every binding; codes and texts of the current definition's.
  const bool wasFiltered = bindings_->GetFiltered();
  const std::string code = CurrentCode();
  // The filter would hide the other definitions' rows, whose terminologies are wanted as well. It
  // has to be put back before returning, since the model's row numbers depend on it.
  bindings_->SetFiltered(false);
  QStringList values;
  for (int r = 0; r < bindings_->RecordCount(); ++r) {
    // Column 0 holds the definition's code. With at0002 current, a row of at0001 is skipped for
    // columns 2 and 3 but counts for column 1.
    if (column > 1 && TMemTable::ValueToText(bindings_->RowValue(r, 0)) != code) continue;
    const QString v = ToQString(TMemTable::ValueToText(bindings_->RowValue(r, column)));
    if (!v.isEmpty() && !values.contains(v)) values << v;
  }
  bindings_->SetFiltered(wasFiltered);
  return values;
}

TfrmTermDefinitions::TfrmTermDefinitions(const std::vector<std::string>& topLevelConcepts, Ref<IebStore> store,
                                         QWidget* parent)
    : QDialog(parent),
      store_(std::move(store)),
      cbSMTLC_(new QComboBox(this)),
      dsTermDefinitions_(new TMemTableModel(this)),
      dsTermBindings_(new TMemTableModel(this)) {
  setObjectName("frmTermDefinitions");
  setWindowTitle("Edit Term Definitions and Constraints");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->addAction("Exit", this, &QDialog::reject)->setObjectName("actExit");
  Disabled(bar, "SnomedProcedure", "Add atCode and Snomed Code");
  Disabled(bar, "Fix Snomed Codes", "Find snomed descriptions for terms");
  Disabled(bar, "Loinc Search", "Loinc Search");
  Disabled(bar, "Find Snomed match", "Find Snomed match for this concept");
  Disabled(bar, "Add AUSPATH Binding", "Add AUSPATH Binding");
  Disabled(bar, "Add NEHTA Binding", "Add NEHTA Binding");
  cbSMTLC_->setObjectName("cbSMTLC");
  // Shows the part before the "=": "a=b" is listed as "a". A line without one is listed whole,
  // since find then answers npos.
  for (const std::string& line : topLevelConcepts) cbSMTLC_->addItem(ToQString(line.substr(0, line.find('='))));
  bar->addWidget(cbSMTLC_);
  layout->addWidget(bar);

  auto* split = new QSplitter(Qt::Vertical, this);
  auto* upper = new QWidget(split);
  auto* up = new QVBoxLayout(upper);
  up->setContentsMargins(0, 0, 0, 0);
  up->addWidget(Heading("Term Definitions", upper));
  up->addWidget(Navigator(upper, "navTermDefinitions", [this] { AddDefinition(); }, [this] { DeleteDefinition(); }));
  dbgTermDefinition_ = Grid("dbgTermDefinition", dsTermDefinitions_, upper);
  up->addWidget(dbgTermDefinition_);
  auto* lower = new QWidget(split);
  auto* down = new QVBoxLayout(lower);
  down->setContentsMargins(0, 0, 0, 0);
  down->addWidget(Heading("Term Binding", lower));
  down->addWidget(Navigator(lower, "navTermBindings", [this] { AddBinding(); }, [this] { DeleteBinding(); }));
  chkFilter_ = new QCheckBox("Filter For CurrentTerm Definition", lower);
  chkFilter_->setObjectName("chkFilterForCurrentTermDefinition");
  down->addWidget(chkFilter_);
  dbgTermBinding_ = Grid("dbgTermBinding", dsTermBindings_, lower);
  // A view does not take ownership of its delegate; the dialog deletes it as its parent.
  dbgTermBinding_->setItemDelegate(new TPickListDelegate([this](int column) { return PickList(column); }, this));
  down->addWidget(dbgTermBinding_);
  split->addWidget(upper);
  split->addWidget(lower);
  split->setStretchFactor(0, 51);
  split->setStretchFactor(1, 49);
  split->setSizes({510, 490});
  layout->addWidget(split, 1);
  auto* status = new QStatusBar(this);
  StateIndicator(status, {dbgTermDefinition_, dbgTermBinding_});
  layout->addWidget(status);
  resize(900, 600);
  // Called after resize, which would otherwise have the last word on the size.
  RestorePlacement(store_, *this);

  // The edited cell may be the code itself, on which the bindings' filter depends, so the filter
  // is set anew.
  dsTermDefinitions_->OnEdited = [this] {
    changed_ = true;
    DefinitionChanged();
  };
  dsTermBindings_->OnEdited = [this] { changed_ = true; };
  // The selection model exists because Grid has already set the model; giving the grid another
  // model later would replace it and leave this connection behind.
  connect(dbgTermDefinition_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { DefinitionChanged(); });
  connect(chkFilter_, &QCheckBox::toggled, this, [this](bool on) {
    DefinitionChanged();
    if (bindings_) bindings_->SetFiltered(on);
    RefreshBindings();
  });
}

TfrmTermDefinitions::~TfrmTermDefinitions() {
  // The bindings table belongs to the archetype and lives on, while its OnNewRecord captures this
  // dialog, so the handler has to be taken off here.
  Restore();
  SavePlacement(store_, *this);
}

// Also runs with nothing attached, as on the first SetArchetype: bindings_ is null then, and no
// saved state is written back.
void TfrmTermDefinitions::Restore() {
  if (bindings_) {
    // The dialog's filter and new-row default do not outlive it.
    bindings_->SetFilter(savedFilter_);
    bindings_->SetFiltered(savedFiltered_);
    bindings_->OnNewRecord = savedNewRecord_;
  }
  dsTermDefinitions_->SetTable(nullptr);
  dsTermBindings_->SetTable(nullptr);
  bindings_ = nullptr;
  definitions_ = nullptr;
}

void TfrmTermDefinitions::SetArchetype(TArchetype* archetype) {
  // The saved members hold the state of one table only, so the previous table gets its filter and
  // handler back before they are overwritten.
  Restore();
  archetype_ = archetype;
  TTermDefinitionManager* terms =
      archetype && archetype->GetOntology() ? archetype->GetOntology()->GetTerminologyDefinition() : nullptr;
  // Without an archetype or an ontology the grids stay empty; both table pointers are null after
  // Restore, and the other methods test for that.
  if (!terms) return;
  definitions_ = &terms->GetTermDefinitions();
  bindings_ = &terms->GetTermBindings();
  savedFiltered_ = bindings_->GetFiltered();
  savedFilter_ = bindings_->GetFilter();
  savedNewRecord_ = bindings_->OnNewRecord;
  // A new binding starts with the current definition's code. Without it the row would not match
  // the filter and would vanish from the grid as soon as it was posted.
  bindings_->OnNewRecord = [this](TMemTable& t) {
    if (t.FieldCount() > 0) t.SetString(t.Field(0).Name, CurrentCode());
  };
  dsTermDefinitions_->SetTable(definitions_);
  dsTermBindings_->SetTable(bindings_);
  if (definitions_->RecordCount() > 0) dbgTermDefinition_->setCurrentIndex(dsTermDefinitions_->index(0, 0));
  // Called directly as well, because an empty table gets no current row and so sends no signal
  // that would lead here.
  DefinitionChanged();
}

std::string TfrmTermDefinitions::CurrentCode() const {
  if (!definitions_) return {};
  const QModelIndex at = dbgTermDefinition_->currentIndex();
  // Right after a reset no cell is current, and an index may also point past the rows that are
  // left; both give an empty code.
  if (!at.isValid() || at.row() >= definitions_->RecordCount()) return {};
  return TMemTable::ValueToText(definitions_->RowValue(at.row(), definitions_->FieldIndex("atCode")));
}

void TfrmTermDefinitions::DefinitionChanged() {
  if (!bindings_) return;
  const std::string code = CurrentCode();
  // The first field of the bindings is the definition's code.
  bindings_->FilterEquals(bindings_->Field(0).Name, code);
  // The condition follows the current definition whether or not the box is ticked; the box decides
  // only whether it is applied.
  bindings_->SetFiltered(chkFilter_->isChecked());
  bindings_->Locate("atCode", {code}, {TMemLocateOption::loCaseInsensitive});
  RefreshBindings();
}

// A changed filter alters the number of rows under the model, so the whole grid is reset and loses
// its current cell.
void TfrmTermDefinitions::RefreshBindings() { dsTermBindings_->Refresh(); }

void TfrmTermDefinitions::AddBinding() {
  // The first column is the definition's code, filled in already.
  changed_ |= AppendRow(bindings_, dsTermBindings_, dbgTermBinding_, 1);
}

// The |= keeps an earlier change on record when this call finds no row to delete.
void TfrmTermDefinitions::DeleteBinding() { changed_ |= DeleteRow(bindings_, dsTermBindings_, dbgTermBinding_); }

void TfrmTermDefinitions::AddDefinition() {
  // DefinitionChanged needs no call here: AppendRow sets the grid's current cell, and the signal
  // from that leads to it.
  changed_ |= AppendRow(definitions_, dsTermDefinitions_, dbgTermDefinition_);
}

void TfrmTermDefinitions::DeleteDefinition() {
  if (!DeleteRow(definitions_, dsTermDefinitions_, dbgTermDefinition_)) return;
  changed_ = true;
  // The reset in DeleteRow clears the current cell without a signal, so the bindings have to be
  // brought up to date by hand.
  DefinitionChanged();
}

TfrmTermConstraints::TfrmTermConstraints(Ref<IebStore> store, QWidget* parent)
    : QDialog(parent), store_(std::move(store)), dsConstraintDefinitions_(new TMemTableModel(this)), dsConstraintBindings_(new TMemTableModel(this)) {
  setObjectName("frmTermConstraints");
  setWindowTitle("Edit Constraints");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->addAction("Exit", this, &QDialog::reject)->setObjectName("actExit");
  Disabled(bar, "Add Constraint", "Add new Constraint");
  Disabled(bar, "Edit Constraint", "Edit Snomed Query");
  layout->addWidget(bar);
  auto* split = new QSplitter(Qt::Vertical, this);
  auto* upper = new QWidget(split);
  auto* up = new QVBoxLayout(upper);
  up->setContentsMargins(0, 0, 0, 0);
  up->addWidget(Heading("Constraint Definitions", upper));
  // The lambdas read definitions_ and the model's table when a button is clicked, not now: the
  // grid is created only after its navigator, and the table changes with SetArchetype. The lower
  // navigator works the same way with bindings_.
  up->addWidget(Navigator(
      upper, "navConstraintDefinitions",
      [this] { changed_ |= AppendRow(dsConstraintDefinitions_->Table(), dsConstraintDefinitions_, definitions_); },
      [this] { changed_ |= DeleteRow(dsConstraintDefinitions_->Table(), dsConstraintDefinitions_, definitions_); }));
  definitions_ = Grid("dbgConstraintDefinitions", dsConstraintDefinitions_, upper);
  up->addWidget(definitions_);
  auto* lower = new QWidget(split);
  auto* down = new QVBoxLayout(lower);
  down->setContentsMargins(0, 0, 0, 0);
  down->addWidget(Heading("Constraint Binding", lower));
  down->addWidget(Navigator(
      lower, "navConstraintBindings",
      [this] { changed_ |= AppendRow(dsConstraintBindings_->Table(), dsConstraintBindings_, bindings_); },
      [this] { changed_ |= DeleteRow(dsConstraintBindings_->Table(), dsConstraintBindings_, bindings_); }));
  bindings_ = Grid("dbgConstraintBindings", dsConstraintBindings_, lower);
  down->addWidget(bindings_);
  split->setStretchFactor(0, 47);
  split->setStretchFactor(1, 53);
  split->setSizes({470, 530});
  layout->addWidget(split, 1);
  auto* status = new QStatusBar(this);
  StateIndicator(status, {definitions_, bindings_});
  layout->addWidget(status);
  // Here the bindings are not tied to the current definition, so an edit only has to be recorded
  // and the other grid stays as it is.
  dsConstraintDefinitions_->OnEdited = [this] { changed_ = true; };
  dsConstraintBindings_->OnEdited = [this] { changed_ = true; };
  resize(900, 600);
  RestorePlacement(store_, *this);
}

TfrmTermConstraints::~TfrmTermConstraints() {
  // Both models let go of their tables while the dialog's members still exist.
  SetArchetype(nullptr);
  SavePlacement(store_, *this);
}

// Both models get tables of the same manager, or none. This dialog sets no filter and no handler
// on them, so there is nothing to put back when the archetype changes, unlike in
// TfrmTermDefinitions.
void TfrmTermConstraints::SetArchetype(TArchetype* archetype) {
  TConstraintDefinitionManager* c =
      archetype && archetype->GetOntology() ? archetype->GetOntology()->GetConstraintDefinition() : nullptr;
  dsConstraintDefinitions_->SetTable(c ? &c->GetConstraintDefinitions() : nullptr);
  dsConstraintBindings_->SetTable(c ? &c->GetConstraintBindings() : nullptr);
}

}  // namespace qv
