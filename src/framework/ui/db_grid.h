// Two grids: TebdbExplore draws its title row in its own header colour with a
// raised edge and its row indicator (the vertical header) from its own
// pictures; TClientDataSetGrid adds sorting by clicking titles ("SortGrid":
// a click sorts by the column, a second click descends, Shift adds a key),
// arrows in the titles, and saving and restoring its column layout.
//
//   TClientDataSetGrid grid;
//   grid.SetSourceModel(&tableModel);
//   grid.SetConfigFile(dir + "ontology.grid");
#pragma once

#include <QColor>
#include <QHeaderView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// Alignments of DrawCellText.
enum : int32_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Where DrawCellText starts the text (x), or whether it clips.
struct TCellTextPlace {
  bool Clipped = false;
  int X = 0;
};
TCellTextPlace CellTextPlace(int rectLeft, int rectWidth, int textWidth, int32_t alignment);
// The text 2 pixels below the rectangle's top, placed as CellTextPlace says.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, int32_t alignment);

// A sort index: its fields in order, those sorted descending, and options.
struct TSortIndex {
  std::vector<std::string> Fields;
  std::vector<std::string> Descending;
  bool CaseInsensitive = false;
  bool DescendingFlag = false;
};
// The index after a click on the fields (";"-separated) with or without
// Shift, from the one in force (if any).
TSortIndex TitleSortIndex(const std::optional<TSortIndex>& current, const std::string& clickedFields, bool shift);
// 1 descending, 2 ascending, 0 not in the index.
int32_t TitleArrow(const TSortIndex& index, const std::string& clickedFields);

// Orders the rows of a source model by a sort index over its column titles.
class TSortIndexModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  const std::optional<TSortIndex>& Index() const { return index_; }
  void SetIndex(std::optional<TSortIndex> index);
  // The title data a source model gives a look-up column: the ";"-separated
  // key fields it sorts by.
  static constexpr int KeyFieldsRole = Qt::UserRole + 1;
  // The field a column is: its title's Qt::UserRole, else its title.
  std::string FieldOf(int column) const;
  // What a click on the column sorts by: a look-up column's key fields, else
  // its field.
  std::string SortFieldsOf(int column) const;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  int ColumnOf(const std::string& field) const;
  std::optional<TSortIndex> index_;
};

class TebdbExplore : public QTableView {
 public:
  explicit TebdbExplore(QWidget* parent = nullptr);

  QColor HeaderColor() const { return headerColor_; }
  void SetHeaderColor(const QColor& color);
  // At least three pictures (browse, edit, insert), else "Not enough images
  // in Image list for TDBExplorer"; none brings the standard pictures back.
  void SetIndicators(const QList<QPixmap>& images);
  const std::array<QPixmap, 3>& IndicatorPictures() const { return indicators_; }
  bool HasOwnIndicators() const { return ownIndicators_; }
  // The state of the current row: 0 browse, 1 edit, 2 insert.
  std::function<int()> DataState;

  // Draws a title cell; the indicator column is the vertical header.
  virtual void DrawTitle(QPainter& painter, const QRect& rect, int column);
  virtual void DrawIndicator(QPainter& painter, const QRect& rect, int row);

 private:
  QColor headerColor_;
  std::array<QPixmap, 3> indicators_;
  bool ownIndicators_ = false;
};

class TClientDataSetGrid : public TebdbExplore {
 public:
  explicit TClientDataSetGrid(QWidget* parent = nullptr);
  // Saves the layout to ConfigFile when one is set.
  ~TClientDataSetGrid() override;

  // The rows come through a sort-index model over the source: only then do
  // title clicks sort.
  void SetSourceModel(QAbstractItemModel* source);
  TSortIndexModel* SortModel() const { return sortModel_; }

  bool TitleSort = true;
  QColor ArrowShade;
  QColor ArrowHighlight = QColor(0xFF, 0xFF, 0xFF);
  QColor ArrowColor = Qt::black;  // kept; the arrows do not use it
  // Called first on every title click.
  std::function<void(int column)> OnTitleClick;

  const std::string& ConfigFile() const { return configFile_; }
  // Loads the layout from the file when it exists.
  void SetConfigFile(const std::string& file);
  // An empty name means ConfigFile; without columns the file is deleted.
  void SaveColumns(const std::string& file = {});
  // The file's layout, or the default columns when there is no file.
  void LoadColumns(const std::string& file = {});

  void TitleClick(int column, bool shift);
  int32_t Arrow(int column) const;

  void DrawTitle(QPainter& painter, const QRect& rect, int column) override;

 private:
  void Sort(const std::string& clicked, bool shift, int column);

  TSortIndexModel* sortModel_ = nullptr;
  std::array<uint8_t, 256> arrows_{};
  std::string configFile_;
};

}  // namespace qv
