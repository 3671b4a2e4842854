// A grid's view of an in-memory table: one column per field (titled by its
// display label), one row per visible row in the table's order. Edits are
// posted to the table at once and announced for their own cell, so a view
// keeps its current cell, its scroll position and its open editors.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAbstractItemView;

namespace qv {

class TMemTable;

// Why a text typed into an ontology table's code column ("atCode",
// "acCode") is refused: not a local code of the table's kind ("at" or "ac",
// digits, dot-separated digits of a specialisation), or a code another row
// already has with the same language or terminology. Nothing for any other
// column.
std::optional<std::string> LocalCodeRefusal(const TMemTable& table, int row, const std::string& field,
                                            const std::string& code);
// A key typed on a cell does not overwrite it: editing starts on a
// double-click, F2 or Enter.
void EditOnRequestOnly(QAbstractItemView& view);

class TMemTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TMemTableModel(QObject* parent = nullptr);

  // The model does not own the table; SetTable(nullptr) before it dies.
  void SetTable(TMemTable* table);
  TMemTable* Table() const { return table_; }
  // Shows the table anew when its rows changed elsewhere.
  void Refresh();
  // The same only when its data changed since they were last shown: the
  // view keeps its place otherwise.
  void RefreshIfChanged();

  // After an edit was posted.
  std::function<void()> OnEdited;
  // Why an edit was refused.
  std::function<void(const QString&)> OnError;
  // Checks a text typed into a cell (table row, field name) before it is
  // posted; a reason refuses it and the cell keeps its value.
  std::function<std::optional<std::string>(const TMemTable& table, int row, const std::string& field,
                                           const std::string& text)>
      Validate;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  TMemTable* table_ = nullptr;
  uint64_t version_ = 0;
};

}  // namespace qv
