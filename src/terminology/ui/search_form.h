// What the terminology search forms ("Search for a Snomed Code", "Search
// for a ICD 10 Code") share: the search row (a one-line search text, flat
// buttons, check boxes), a tree of the current root list whose rows expand
// on demand, the OK/Cancel bar, the browse history, and the keys: Enter in
// the search text searches, Enter in the tree confirms the selected row,
// Backspace in the tree empties the search text and the tree. TData is the
// node interface of the lists shown.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "framework/ui/eb_buttons.h"
#include "framework/ui/placed_window.h"
#include "terminology/ui/terminology_prompt.h"
#include "terminology/ui/tree_data_model.h"

namespace qv {

// The search line: as wide as designed where there is room, narrower on a
// small screen rather than pushing the row past the window's edge.
class TSearchLine : public QLineEdit {
 public:
  TSearchLine(int Width, QWidget* parent) : QLineEdit(parent), width_(Width) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {width_, QLineEdit::sizeHint().height()}; }

 private:
  int width_;
};

template <class TData>
class TSearchForm : public QDialog {
 public:
  // WithText: how rows ask their nodes for their display text.
  TSearchForm(const char* Name, const char* Caption, bool WithText, int SearchWidth, QWidget* parent)
      : QDialog(parent) {
    setObjectName(Name);
    setWindowTitle(Caption);
    resize(594, 335);
    CentreOnScreen(*this);

    actSearch_ = NewAction("actSearch", "Search", "Perform search", [this] { Search(); });
    actOK_ = new QAction("&OK", this);
    actOK_->setObjectName("actOK");
    actOK_->setToolTip("Select this code");
    QObject::connect(actOK_, &QAction::triggered, this, [this] {
      UpdateActions();
      if (actOK_->isEnabled()) accept();
    });
    actCancel_ = new QAction("&Cancel", this);
    actCancel_->setObjectName("actCancel");
    QObject::connect(actCancel_, &QAction::triggered, this, &QDialog::reject);
    actNext_ = NewAction("actNext", "Next", "Look at next search", [this] { Next(); });
    actPrev_ = NewAction("actPrev", "Back", "Go back to last search", [this] { Back(); });
    actHome_ = NewAction("actHome", "Top level", "Look at top level concepts", [this] { TopLevel(); });

    panel_ = new QWidget(this);
    panel_->setObjectName("RzPanel1");
    panel_->setFixedHeight(49);
    row_ = new QHBoxLayout(panel_);
    edSearch_ = new TSearchLine(SearchWidth, panel_);
    edSearch_->setObjectName("edSearch");
    edSearch_->setToolTip("Type words to search for");
    edSearch_->installEventFilter(this);
    QObject::connect(edSearch_, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    row_->addWidget(edSearch_);

    vst_ = new QTreeView(this);
    vst_->setObjectName("VST");
    vst_->setHeaderHidden(true);
    vst_->header()->setSectionsMovable(true);
    vst_->installEventFilter(this);
    model_ = new TTreeDataModel<TData>(WithText, this);
    vst_->setModel(model_);
    vst_->setItemDelegate(new TOwnColourDelegate(vst_));
    QObject::connect(vst_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& current) {
                       model_->SetSelected(current);
                       UpdateActions();
                     });
    QObject::connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });

    buttons_ = new TebButtons(this);
    buttons_->setObjectName("ebButtons1");
    buttons_->setFixedHeight(41);
    buttons_->SetOKButton(true);
    buttons_->SetCancelButton(true);
    buttons_->btnOKButton()->setText(actOK_->text());
    buttons_->btnOKButton()->setToolTip(actOK_->toolTip());
    buttons_->btnCancel()->setText(actCancel_->text());
    buttons_->OnOKButtonClick = [this](TebButtons*) { actOK_->trigger(); };
    buttons_->OnCancelButtonClick = [this](TebButtons*) { actCancel_->trigger(); };

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(panel_);
    layout_->addWidget(vst_, 1);
    layout_->addWidget(buttons_);
  }

  QLineEdit* edSearch() const { return edSearch_; }
  QTreeView* VST() const { return vst_; }
  TebButtons* Buttons() const { return buttons_; }
  QAction* actSearch() const { return actSearch_; }
  QAction* actOK() const { return actOK_; }
  QAction* actNext() const { return actNext_; }
  QAction* actPrev() const { return actPrev_; }
  QAction* actHome() const { return actHome_; }
  TBrowseHistory<TData>& History() { return history_; }
  Ref<TData> RootList() const { return model_->Root(); }
  // The node of the selected row, or none.
  Ref<TData> SelectedData() const { return model_->DataOf(vst_->currentIndex()); }

  virtual void Search() = 0;
  virtual void TopLevel() = 0;

  // Clears the tree and shows the list; the list enters the history unless
  // it is empty or its first row is the placeholder "-1".
  void ShowRootList(const Ref<TData>& List) {
    model_->SetRoot(List);
    if (!List || model_->rowCount(QModelIndex()) <= 0) {
      history_.MoveToEnd();
      return;
    }
    const QModelIndex first = model_->index(0, 0, QModelIndex());
    vst_->setCurrentIndex(first);
    Ref<TData> data = model_->DataOf(first);
    if (data && data->ConceptID() != "-1") {
      history_.Add(List);
      vst_->setFocus();
    }
  }
  // Back and next show a list of the history as it is: nothing selected.
  void Back() { ShowFromHistory(history_.GoBack()); }
  void Next() { ShowFromHistory(history_.GoForward()); }

  virtual void UpdateActions() {
    actSearch_->setEnabled(edSearch_->isHidden() || !edSearch_->text().isEmpty());
    const bool ok = CanConfirm();
    actOK_->setEnabled(ok);
    buttons_->btnOKButton()->setEnabled(ok);
    actNext_->setEnabled(history_.CanGoForward());
    actPrev_->setEnabled(history_.CanGoBack());
  }

 protected:
  virtual bool CanConfirm() { return vst_->currentIndex().isValid(); }
  // After the placement is restored, once the form is on the screen.
  virtual void Shown() {}

  // An action that runs only while enabled; its errors go to the error box.
  QAction* NewAction(const char* Name, const QString& Caption, const QString& Hint, std::function<void()> Run) {
    QAction* a = NewTerminologyAction(this, Name, Caption, [this] { UpdateActions(); }, std::move(Run));
    a->setToolTip(Hint);
    a->setStatusTip(Hint);
    return a;
  }
  QToolButton* AddButton(const char* Name, QAction* Action) {
    auto* button = new QToolButton(panel_);
    button->setObjectName(Name);
    button->setAutoRaise(true);
    button->setDefaultAction(Action);
    row_->addWidget(button);
    KeepBelowRow();
    return button;
  }
  QCheckBox* AddCheckBox(const char* Name, const char* Caption) {
    auto* box = new QCheckBox(Caption, panel_);
    box->setObjectName(Name);
    row_->addWidget(box);
    KeepBelowRow();
    return box;
  }
  // Tab reaches what the subclass put in the search row before the tree
  // and the OK/Cancel bar below it; the window opens wide enough for the
  // whole row.
  void KeepBelowRow() {
    TakeLastInTabChain(layout_, {vst_, buttons_});
    if (const int wide = layout_->totalSizeHint().width(); width() < wide) {
      resize(wide, height());
      CentreOnScreen(*this);
    }
  }

  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    if (placed_) return;
    placed_ = true;
    RestorePlacement(TerminologyPlacementStore(), *this);
    QMetaObject::invokeMethod(this, [this] { Shown(); }, Qt::QueuedConnection);
  }
  void done(int result) override {
    SavePlacement(TerminologyPlacementStore(), *this);
    QDialog::done(result);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edSearch_ && enter) {
      actSearch_->trigger();
      return true;
    }
    if (watched == vst_ && enter && vst_->currentIndex().isValid()) {
      actOK_->trigger();
      return true;
    }
    if (watched == vst_ && key == Qt::Key_Backspace) {
      edSearch_->clear();
      ShowRootList(nullptr);
      edSearch_->setFocus();
      UpdateActions();
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }

  QVBoxLayout* layout_;
  QWidget* panel_;
  QHBoxLayout* row_;
  QLineEdit* edSearch_;
  QTreeView* vst_;
  TTreeDataModel<TData>* model_;
  TebButtons* buttons_;
  QAction *actSearch_, *actOK_, *actCancel_, *actNext_, *actPrev_, *actHome_;
  TBrowseHistory<TData> history_;

 private:
  void ShowFromHistory(const Ref<TData>& List) {
    setUpdatesEnabled(false);
    model_->SetRoot(List);
    setUpdatesEnabled(true);
  }
  bool placed_ = false;
};

}  // namespace qv
