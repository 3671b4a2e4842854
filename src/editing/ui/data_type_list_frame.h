// What the list frames of the data-type editors share: a working copy of
// one repeating field of the editing model, edited through a field link.
// Every change is written to the model at once, so the model holds the
// list as shown before its own "SAVE".
#pragma once

#include <QAction>
#include <QColor>
#include <QHBoxLayout>
#include <QIcon>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "editing/hl7_field_link.h"
#include "framework/app_identity.h"
#include "framework/error_handler.h"
#include "hl7/sortable_list.h"

namespace qv {

// The image list of a list frame whose rows show their kind: one round
// 16-pixel mark per entry, a letter on a colour. Made once per frame class
// and kept to the end, past the application that painted them.
struct TListImageMark {
  const char* mark;
  QColor colour;
};
inline const QList<QIcon>* NewListImages(std::initializer_list<TListImageMark> marks) {
  auto* list = new QList<QIcon>;
  for (const TListImageMark& m : marks) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(m.colour.darker(140));
    painter.setBrush(m.colour);
    painter.drawEllipse(QRect(0, 0, 15, 15));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(p.rect(), Qt::AlignCenter, m.mark);
    painter.end();
    list->append(QIcon(p));
  }
  return list;
}

// (sender, model)
using THL7ObjectDataEvent = std::function<void(QObject* sender, THL7EditingModelBase* model)>;
// (sender, the model's handler)
using THL7ObjectValidationEvent = std::function<void(QObject* sender, TRzErrorHandler* errorHandler)>;

// Decoder: the type's free-standing list (TCXDecoder ...); ListIntf the
// list interface the model hands out; CopyList the core's list copy.
template <class Decoder, class ListIntf, void (*CopyList)(const Ref<ListIntf>&, const Ref<ListIntf>&)>
class TDataTypeListFrame : public QWidget {
 public:
  TDataTypeListFrame(THL7DataType listType, QWidget* parent) : QWidget(parent), list_(MakeRef<Decoder>()) {
    link_.AllowedTypes = HL7DataTypes({listType});
    link_.OnSignalFired = [this](TCustomSigClient&, const std::string& key, ISignalServer&) { Signal(key); };
    rows_ = new QListWidget(this);
    rows_->setObjectName("lbItems");
    connect(rows_, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  }

  void SetHL7Model(THL7EditingModelBase* model) { link_.SetServerComponent(model); }
  void SetHL7Segment(THL7SegmentType segment) { link_.SetSegment(segment); }
  void SetHL7Fieldname(const std::string& path) { link_.SetFieldName(path); }
  THL7ObjectDataEvent HL7Load;
  THL7ObjectValidationEvent HL7Validate;
  std::function<void()> OnChange;
  bool Sorted = false;

  Ref<Decoder> List() const { return list_; }
  QMenu* AddMenu() const { return addMenu_; }
  QPushButton* Button(const char* name) const { return findChild<QPushButton*>(name); }
  // Edits the selected entry.
  virtual void Edit() = 0;
  QListWidget* Rows() const { return rows_; }
  int Selected() const {
    const int row = rows_->currentRow();
    return row >= 0 && row < list_->Count() ? row : -1;
  }

  void LoadFromModel() {
    Ref<IInterface> value;
    link_.GetValue(value);
    list_->Clear();
    if (Ref<ListIntf> source = Supports<ListIntf>(value)) CopyList(source, Ref<ListIntf>(list_));
    list_->RemoveEmpty();
    Refresh();
    Loaded();
    if (link_.Model() && HL7Load) HL7Load(this, link_.Model());
    Refresh();
  }
  virtual void SaveToModel() {
    list_->RemoveEmpty();
    link_.SetValue(Ref<ListIntf>(list_));
  }
  virtual void DoChange() {
    if (Sorted) SortSortableList(Ref<ISortableList>(list_), false);
    link_.SignalDependants();
    if (OnChange) OnChange();
    rows_->viewport()->update();
  }
  // The rows again from the working list; the selection stays where it can.
  void Refresh() {
    const int row = rows_->currentRow();
    QSignalBlocker block(rows_);
    rows_->clear();
    for (int i = 0, n = list_->Count(); i < n; ++i) rows_->addItem(RowText(i));
    if (const QList<QIcon>* images = RowImages()) {
      rows_->setIconSize(QSize(16, 16));
      for (int i = 0, n = rows_->count(); i < n; ++i) rows_->item(i)->setIcon(images->at(RowIcon(i)));
    }
    rows_->setCurrentRow(row < rows_->count() ? row : -1);
    RowsRefreshed();
    UpdateActions();
  }
  // Deletes the selected entry; RowAfterDelete is selected after.
  void Delete() {
    const int row = Selected();
    if (row < 0) return;
    list_->Delete(row);
    SaveToModel();
    DoChange();
    Refresh();
    rows_->setCurrentRow(RowAfterDelete(row));
    // The row may already be current after the refresh, which then sends
    // no change: the buttons follow the row selected all the same.
    UpdateActions();
  }
  // Swaps the selected entry with its neighbour (delta -1 up, +1 down) and
  // selects it at its new place; with Sorted the change may sort it back.
  void Move(int delta) {
    const int row = Selected(), to = row + delta;
    if (row < 0 || to < 0 || to >= list_->Count()) return;
    list_->Swap(row, to);
    rows_->setCurrentRow(to);
    SaveToModel();
    DoChange();
    Refresh();
  }

 protected:
  virtual QString RowText(int index) = 0;
  // Lists whose rows show their kind: the frame's images, and the image of
  // a row; none by default.
  virtual const QList<QIcon>* RowImages() { return nullptr; }
  virtual int RowIcon(int /*index*/) { return 0; }
  // After the rows are filled again, before the actions update.
  virtual void RowsRefreshed() {}
  // After loading and the first refresh, before HL7Load.
  virtual void Loaded() {}
  // The row selected after deleting row Deleted: the first, when any is left.
  virtual int RowAfterDelete(int /*deleted*/) { return list_->Count() > 0 ? 0 : -1; }
  // The list beside "&Add" (with its menu of kinds), edit and "&Delete";
  // the column of buttons, for more.
  QVBoxLayout* BuildButtons(const char* editCaption) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(rows_, 1);
    auto* column = new QVBoxLayout;
    auto* add = new QPushButton("&Add", this);
    add->setObjectName("btnAdd");
    addMenu_ = new QMenu(add);
    add->setMenu(addMenu_);
    edit_ = new QPushButton(editCaption, this);
    edit_->setObjectName("btnEdit");
    edit_->setToolTip("Edit this entry");
    delete_ = new QPushButton("&Delete", this);
    delete_->setObjectName("btnDelete");
    column->addWidget(add);
    column->addWidget(edit_);
    column->addWidget(delete_);
    column->addStretch();
    layout->addLayout(column);
    connect(edit_, &QPushButton::clicked, this, [this] { Edit(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    UpdateActions();
    return column;
  }
  // "Move &Up" and "Move &Down" above the other buttons and in the list's
  // context menu (the address, name and provider lists).
  void AddMoveButtons(QVBoxLayout* column) {
    const auto add = [&](const char* name, const char* caption, const char* hint, int delta) {
      auto* button = new QPushButton(caption, this);
      button->setObjectName(name);
      button->setToolTip(hint);
      column->insertWidget(delta < 0 ? 0 : 1, button);
      auto* action = new QAction(caption, rows_);
      action->setToolTip(hint);
      rows_->addAction(action);
      connect(button, &QPushButton::clicked, this, [this, delta] { Move(delta); });
      connect(action, &QAction::triggered, this, [this, delta] { Move(delta); });
      return std::make_pair(button, action);
    };
    rows_->setContextMenuPolicy(Qt::ActionsContextMenu);
    std::tie(up_, upAction_) = add("btnMoveUp", "Move &Up", "Move this entry up", -1);
    std::tie(down_, downAction_) = add("btnMoveDown", "Move &Down", "Move this entry down", +1);
    UpdateActions();
  }
  // "Rationalise" in the list's context menu: the cleaner answers whether
  // it changed the working list.
  void AddRationalise(std::function<bool()> clean) {
    rows_->setContextMenuPolicy(Qt::ActionsContextMenu);
    rationalise_ = new QAction("Rationalise", rows_);
    rationalise_->setObjectName("actRationalise");
    rows_->addAction(rationalise_);
    connect(rationalise_, &QAction::triggered, this, [this, clean = std::move(clean)] {
      if (list_->Count() > 0) Rationalised(clean());
    });
    UpdateActions();
  }
  // After a cleaner ran: its changes go to the model (each list re-selects
  // its own way).
  virtual void Rationalised(bool changed) {}
  virtual void UpdateActions() {
    const int row = Selected();
    const bool selected = row >= 0;
    if (edit_) edit_->setEnabled(selected);
    if (delete_) delete_->setEnabled(selected);
    const bool canUp = selected && row > 0, canDown = selected && row + 1 < list_->Count();
    if (up_) up_->setEnabled(canUp), upAction_->setEnabled(canUp);
    if (down_) down_->setEnabled(canDown), downAction_->setEnabled(canDown);
    if (rationalise_) rationalise_->setEnabled(list_->Count() > 0);
  }
  // Another key the frame subscribed that reloads it.
  virtual bool ReloadsOn(const std::string& key) { return false; }
  THL7FieldLink& Link() { return link_; }
  // An entry appended from a value the dialog filled.
  template <class Value>
  void Append(const Ref<Value>& value) {
    list_->Add(value);
    SaveToModel();
    DoChange();
    Refresh();
  }

 private:
  void Signal(const std::string& key) {
    if (key == "LOAD")
      LoadFromModel();
    else if (key == "SAVE")
      SaveToModel();
    else if (key == "VALIDATE") {
      if (link_.Model() && HL7Validate) HL7Validate(this, link_.Model()->ErrorHandler);
    } else if (ReloadsOn(key))
      LoadFromModel();
  }

  Ref<Decoder> list_;
  THL7FieldLink link_;
  QListWidget* rows_;
  QMenu* addMenu_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QAction* upAction_ = nullptr;
  QAction* downAction_ = nullptr;
  QAction* rationalise_ = nullptr;
};

}  // namespace qv
