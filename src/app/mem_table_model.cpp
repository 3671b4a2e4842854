/*
 * Lets a Qt view show and edit an in-memory table. A typed text passes through setData: unchanged
 * text is dropped, Validate may refuse it, ValueFromText converts it to the field's type, and the
 * row is then edited and posted; OnError or OnEdited tells the owner the outcome. Model rows count
 * from 0, the table's record numbers from 1. version_ holds the data version last shown, which
 * lets RefreshIfChanged skip a reset that would cost the view its place.
 */
#include "app/mem_table_model.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <stdexcept>
#include <string>

#include "platform/ui/qt_text.h"
#include "util/mem_table.h"

namespace qv {
namespace {

// The text typed into a cell as a value of the field's type; empty text is null.
TMemValue ValueFromText(const TMemFieldDef& field, const std::string& text) {
  // Tested before the type, so a text field gets null as well, not an empty string.
  if (text.empty()) return std::monostate{};
  size_t used = 0;
  switch (field.DataType) {
    case TMemFieldType::ftInteger: {
      long long v = 0;
      try {
        // stoll stops at the first character it cannot use: "12abc" gives 12 with used = 2, and
        // comparing that with the length 5 refuses it. A number out of range throws and ends in
        // the same refusal through used = 0.
        v = std::stoll(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != text.size()) throw std::invalid_argument("'" + text + "' is not a whole number");
      return static_cast<int64_t>(v);
    }
    // A date-time takes the float's path: the typed text is read as a number, not as a calendar
    // date.
    case TMemFieldType::ftFloat:
    case TMemFieldType::ftDateTime: {
      double v = 0;
      try {
        v = std::stod(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != text.size()) throw std::invalid_argument("'" + text + "' is not a number");
      return v;
    }
    case TMemFieldType::ftBoolean:
      if (text == "True" || text == "true" || text == "1") return true;
      if (text == "False" || text == "false" || text == "0") return false;
      throw std::invalid_argument("'" + text + "' is not True or False");
    default:
      return text;
  }
}

// Enter starts editing the grid's current cell, as F2 does.
class TEnterEdits : public QObject {
 public:
  // The view is the parent as well as the target, so it deletes the filter with itself and view_
  // needs no null test.
  explicit TEnterEdits(QAbstractItemView* view) : QObject(view), view_(view) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // The Return that closes an editor comes here after it, while the
      // editor is still there: that one opens nothing.
      const QModelIndex current = view_->currentIndex();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid() && !view_->indexWidget(current)) {
        view_->edit(current);
        // The key is consumed here, so the view does not act on it a second time.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractItemView* view_;
};

// The local-code forms of the ontology: "at" (terms) or "ac" (constraints),
// digits, and the dot-separated digits of a specialisation ("at0001.1").
bool IsLocalCodeOf(const std::string& code, std::string_view prefix) {
  // Both prefixes have two characters, which the 2 here and the start of the loop rely on; the
  // shortest code is one such as "at1".
  if (code.size() < 3 || code.compare(0, 2, prefix) != 0) return false;
  // True while the character just read is a digit. A dot is accepted only after a digit and before
  // a further character, so "at0001.1" passes, while "at.1", "at0001." and "at1..2" fail.
  bool digit = false;
  for (size_t i = 2; i < code.size(); ++i) {
    const char c = code[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && digit && i + 1 < code.size()) {
      digit = false;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::optional<std::string> LocalCodeRefusal(const TMemTable& table, int row, const std::string& field,
                                            const std::string& code) {
  const std::string_view prefix = field == "atCode" ? "at" : field == "acCode" ? "ac" : "";
  if (prefix.empty()) return std::nullopt;
  if (!IsLocalCodeOf(code, prefix)) {
    return "\"" + code + "\" is not a local code: it is \"" + std::string(prefix) +
           "\" followed by digits (" + std::string(prefix) + "0001, or " + std::string(prefix) +
           "0001.1 in a specialisation)";
  }
  const int codeField = table.FieldIndex(field);
  std::vector<int> keys;
  // Only the columns this table has narrow the comparison. With Language_Code present, at0001 may
  // stand once for "en" and once for "de", but not twice for "en"; with neither column a code must
  // be unique among the rows.
  for (const char* k : {"Language_Code", "Terminology"})
    if (table.FindField(k) >= 0) keys.push_back(table.FieldIndex(k));
  for (int r = 0; r < table.RecordCount(); ++r) {
    if (r == row || TMemTable::ValueToText(table.RowValue(r, codeField)) != code) continue;
    bool same = true;
    for (int k : keys) same = same && table.RowValue(r, k) == table.RowValue(row, k);
    if (same) return "\"" + code + "\" is already used in this archetype";
  }
  return std::nullopt;
}

void EditOnRequestOnly(QAbstractItemView& view) {
  // Leaving out AnyKeyPressed keeps a stray key from replacing a cell's text; the filter adds
  // Enter, which these triggers do not cover on every platform.
  view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  view.installEventFilter(new TEnterEdits(&view));
}

TMemTableModel::TMemTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMemTableModel::SetTable(TMemTable* table) {
  // The reset makes the view drop its indexes into the previous table.
  beginResetModel();
  table_ = table;
  version_ = table_ ? table_->DataVersion() : 0;
  endResetModel();
}

void TMemTableModel::RefreshIfChanged() {
  // Without a table there is no version to compare, so the reset is made regardless.
  if (!table_ || table_->DataVersion() != version_) Refresh();
}

void TMemTableModel::Refresh() {
  beginResetModel();
  version_ = table_ ? table_->DataVersion() : 0;
  endResetModel();
}

int TMemTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return table_ && !parent.isValid() ? table_->RecordCount() : 0;
}

int TMemTableModel::columnCount(const QModelIndex& parent) const {
  return table_ && !parent.isValid() ? table_->FieldCount() : 0;
}

QVariant TMemTableModel::data(const QModelIndex& index, int role) const {
  if (!table_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // The table can lose rows before the model is refreshed; an index from before then gets an empty
  // value instead of a read past the end.
  if (index.row() >= table_->RecordCount() || index.column() >= table_->FieldCount()) return {};
  return ToQString(TMemTable::ValueToText(table_->RowValue(index.row(), index.column())));
}

QVariant TMemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (!table_ || section >= table_->FieldCount()) return {};
  return ToQString(table_->Field(section).Label());
}

Qt::ItemFlags TMemTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool TMemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!table_ || !index.isValid() || role != Qt::EditRole) return false;
  const TMemFieldDef& field = table_->Field(index.column());
  const std::string text = FromQString(value.toString());
  // An unchanged text is no edit.
  if (text == TMemTable::ValueToText(table_->RowValue(index.row(), index.column()))) return true;
  // Asked before the table is touched, so a refusal has nothing to undo.
  if (Validate) {
    if (std::optional<std::string> refused = Validate(*table_, index.row(), field.Name, text)) {
      if (OnError) OnError(ToQString(*refused));
      return false;
    }
  }
  const int row = index.row();
  int now = row;
  try {
    // Converted before Edit, so a text of the wrong type throws while the table is still browsing
    // and its cursor unmoved.
    TMemValue v = ValueFromText(field, text);
    table_->SetRecNo(row + 1);
    table_->Edit();
    table_->SetValue(field.Name, std::move(v));
    table_->Post();
    now = table_->GetRecNo() - 1;
  } catch (const std::exception& e) {
    // A failure before Edit leaves nothing to cancel; one after it must give up the open edit, or
    // the table would stay in edit state.
    if (table_->State() != TMemTableState::dsBrowse) table_->Cancel();
    if (OnError) OnError(ToQString(e.what()));
    return false;
  }
  // The model's own edit counts as shown, so a later RefreshIfChanged does not reset the view
  // because of it.
  version_ = table_->DataVersion();
  // Qt rejects a move of a row onto itself, so an unmoved row only announces its cell. For a real
  // move, beginMoveRows wants the row to insert before, counted with the moving row still in
  // place: from 2 to 5 that is 6, from 5 to 2 it is 2.
  if (now == row || now < 0 || now >= table_->RecordCount()) {
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  } else {
    // A changed key moved the row in the table's order; the view follows
    // it there (the rows between shift by one).
    beginMoveRows({}, row, row, {}, now > row ? now + 1 : now);
    endMoveRows();
  }
  if (OnEdited) OnEdited();
  return true;
}

}  // namespace qv
