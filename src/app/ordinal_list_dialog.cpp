/*
 * Edits an ordinal list in a modal dialog, with the list itself as the only copy. A button's
 * method changes list_ directly and then calls Fill, which rebuilds the rows and sets the
 * selection, so row i of the list box is item i of the list. UpdateButtons enables what the
 * selection permits. The list and the prompt are held by reference and have to outlive the dialog.
 */
#include "app/ordinal_list_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

#include "app/editor_prompt.h"
#include "archetype/archetype.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/ce_select_form.h"
#include "xml/xml_codecs.h"

namespace qv {
namespace {

QToolButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

}  // namespace

TfrmOrdinalListEdit::TfrmOrdinalListEdit(TArchetype* archetype, TOrdinalList& list, IEditorPrompt& prompt,
                                         QWidget* parent)
    : QDialog(parent), archetype_(archetype), list_(list), prompt_(prompt), lbItems_(new QListWidget(this)) {
  setObjectName("frmOrdinalListEdit");
  setWindowTitle("Ordinal Values");
  lbItems_->setObjectName("lbItems");
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(lbItems_, 1);
  auto* side = new QVBoxLayout;
  struct {
    const char* name;
    const char* text;
    void (TfrmOrdinalListEdit::*run)();
  } buttons[] = {{"btnAdd", "Add", &TfrmOrdinalListEdit::AddItem},
                 {"btnDelete", "Delete", &TfrmOrdinalListEdit::DeleteItem},
                 {"btnMoveUp", "Move up", &TfrmOrdinalListEdit::MoveUp},
                 {"btnMoveDown", "Move Down", &TfrmOrdinalListEdit::MoveDown},
                 {"btnChangeValue", "change Value", &TfrmOrdinalListEdit::ChangeValue}};
  for (const auto& b : buttons) {
    QToolButton* button = Button(this, b.name, b.text);
    // Copied out of the local array, which is gone by the time the button is clicked.
    const auto run = b.run;
    connect(button, &QToolButton::clicked, this, [this, run] {
      // Qt does not support exceptions leaving a slot; caught here, a failure such as a bad number
      // becomes a message and the dialog goes on.
      try {
        (this->*run)();
      } catch (const std::exception& e) {
        prompt_.Message(TPromptKind::pkError, e.what());
      }
    });
    side->addWidget(button);
  }
  side->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  side->addWidget(ok);
  layout->addLayout(side);
  // Both signals are needed: Ctrl+click can deselect the current row without changing which row is
  // current, and only the second signal reports that.
  connect(lbItems_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(lbItems_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  resize(460, 300);
  Fill(-1);
}

void TfrmOrdinalListEdit::Fill(int select) {
  lbItems_->clear();
  TTermDefinitionManager* terms =
      archetype_ && archetype_->GetOntology() ? archetype_->GetOntology()->GetTerminologyDefinition() : nullptr;
  for (int i = 0; i < list_.GetCount(); ++i) {
    const TOrdinalItem& item = list_.GetItem(i);
    const std::string description = terms ? terms->GetTermDescription(item.Code, "en") : std::string();
    lbItems_->addItem(ToQString("Code: " + item.Code + " Value: " + std::to_string(item.Value) + " Desc: " + description));
  }
  // An index out of range selects nothing: -1 comes from the constructor and from deleting the
  // only item.
  if (select >= 0 && select < lbItems_->count()) lbItems_->setCurrentRow(select);
  UpdateButtons();
}

QStringList TfrmOrdinalListEdit::RowTexts() const {
  QStringList rows;
  for (int i = 0; i < lbItems_->count(); ++i) rows << lbItems_->item(i)->text();
  return rows;
}

void TfrmOrdinalListEdit::UpdateButtons() {
  // A row that is current but not selected counts as none, and -1 disables all four buttons. With
  // three items, row 0 can only move down and row 2 only up.
  const int row = lbItems_->currentItem() && lbItems_->currentItem()->isSelected() ? lbItems_->currentRow() : -1;
  const int count = list_.GetCount();
  findChild<QToolButton*>("btnDelete")->setEnabled(row >= 0);
  findChild<QToolButton*>("btnChangeValue")->setEnabled(row >= 0);
  findChild<QToolButton*>("btnMoveUp")->setEnabled(count >= 2 && row > 0);
  findChild<QToolButton*>("btnMoveDown")->setEnabled(count >= 2 && row >= 0 && row < count - 1);
}

int TfrmOrdinalListEdit::IntegerOf(const std::string& text) { return XMLStrToInt(text); }

void TfrmOrdinalListEdit::AddItem() {
  if (!archetype_) return;
  // The coded-value chooser over the archetype's English terms.
  Ref<IHL7CEList> codes = MakeRef<TCEDecoder>();
  archetype_->GetOntology()->ExportCodes(codes, 0);
  Ref<IHL7CE> chosen;
  if (!SelectCodedValue(codes, chosen)) return;
  const std::optional<std::string> answer = prompt_.InputQuery("Ordinal value", "Integer value:", "0");
  if (!answer) return;
  const int value = IntegerOf(*answer);  // a bad text adds nothing
  // Added last, with code and value both in hand, so giving up either question leaves no
  // half-filled item behind.
  TOrdinalItem& item = list_.Add();
  item.Code = chosen->GetIdentifier();
  item.Value = value;
  Fill(list_.GetCount() - 1);
}

void TfrmOrdinalListEdit::DeleteItem() {
  const int row = lbItems_->currentRow();
  if (row < 0) return;
  list_.Delete(row);
  // The selection stays at the same position, on the item that followed. Of three items, deleting
  // row 0 selects the new row 0; deleting row 2 selects row 1.
  Fill(std::min(row, list_.GetCount() - 1));
}

void TfrmOrdinalListEdit::MoveUp() {
  const int row = lbItems_->currentRow();
  // The method is public and can be called without its button, so it tests the bounds itself.
  if (row <= 0) return;
  list_.Exchange(row, row - 1);
  // The selection follows the moved item, so repeated clicks carry the same item further up.
  Fill(row - 1);
}

void TfrmOrdinalListEdit::MoveDown() {
  const int row = lbItems_->currentRow();
  if (row < 0 || row >= list_.GetCount() - 1) return;
  list_.Exchange(row, row + 1);
  Fill(row + 1);
}

void TfrmOrdinalListEdit::ChangeValue() {
  const int row = lbItems_->currentRow();
  if (row < 0) return;
  TOrdinalItem& item = list_.GetItem(row);
  const std::optional<std::string> answer =
      prompt_.InputQuery("Ordinal value", "Integer value:", std::to_string(item.Value));
  if (!answer) return;
  // IntegerOf throws before the assignment, so a text that is no integer leaves the old value in
  // place.
  item.Value = IntegerOf(*answer);
  Fill(row);
}

bool EditOrdinalList(TArchetype* archetype, TOrdinalList& list, IEditorPrompt& prompt, QWidget* parent) {
  TfrmOrdinalListEdit dialog(archetype, list, prompt, parent);
  // The result of exec() is not used: the list has been edited in place, and closing the dialog
  // takes nothing back. The answer is true even if nothing was changed.
  dialog.exec();
  return true;
}

}  // namespace qv
