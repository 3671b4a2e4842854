// The data grids: title styling, indicator pictures, title-click sorting and
// the saved column layout, driven through real widgets.
#include "framework/ui/db_grid.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>
#include <filesystem>

#include "qt_test_application.h"

namespace qv {
namespace {

// Two rows share the Term "2", so a second sort key has something to decide, and the capital "C"
// tells a sort that ignores case from one by character code. The model must outlive the grids that
// are given it.
std::unique_ptr<QStandardItemModel> Terms() {
  auto m = std::make_unique<QStandardItemModel>(0, 2);
  m->setHorizontalHeaderLabels({"Code", "Term"});
  for (auto [code, term] : {std::pair{"b", "2"}, {"a", "2"}, {"C", "1"}})
    m->appendRow({new QStandardItem(code), new QStandardItem(term)});
  return m;
}

// Reads the rows in the order the given model presents them. Called with the grid's own model it
// shows the sorted order, while the source model keeps the order of insertion.
QStringList Column(const QAbstractItemModel& m, int column) {
  QStringList out;
  for (int r = 0; r < m.rowCount(); ++r) out << m.index(r, column).data().toString();
  return out;
}

TEST(DataGrid, TitleClicksSortAscendingDescendingAscending) {
  auto terms = Terms();
  TClientDataSetGrid grid;
  grid.SetSourceModel(terms.get());
  int events = 0;
  grid.OnTitleClick = [&events](int) { ++events; };
  // Each step holds the expected rows and the arrow after one more click: 2 is ascending, 1
  // descending, and 0, seen further down, means the column is not in the sort. By character code
  // "C" would come before "a".
  const std::pair<QStringList, int32_t> steps[] = {
      {{"a", "b", "C"}, 2}, {{"C", "b", "a"}, 1}, {{"a", "b", "C"}, 2}};
  for (const auto& [order, arrow] : steps) {
    grid.TitleClick(0, false);
    EXPECT_EQ(Column(*grid.model(), 0), order);
    EXPECT_EQ(grid.Arrow(0), arrow);
    // Before the first click there may be no index, so it is asserted before it is dereferenced.
    ASSERT_TRUE(grid.SortModel()->Index());
    EXPECT_EQ(grid.SortModel()->Index()->Fields, std::vector<std::string>{"Code"});
  }
  EXPECT_EQ(events, 3);
  // A plain click on another title starts again with that field alone.
  grid.TitleClick(1, false);
  EXPECT_EQ(grid.SortModel()->Index()->Fields, std::vector<std::string>{"Term"});
  EXPECT_EQ(grid.Arrow(0), 0);
  EXPECT_EQ(grid.Arrow(1), 2);
}

TEST(DataGrid, ShiftClicksAddAndRemoveKeys) {
  auto terms = Terms();
  TClientDataSetGrid grid;
  grid.SetSourceModel(terms.get());
  grid.TitleClick(1, false);  // Term ascending
  grid.TitleClick(0, true);   // then Code ascending
  EXPECT_EQ(grid.SortModel()->Index()->Fields, (std::vector<std::string>{"Term", "Code"}));
  // Term "1" puts C first; the two rows with Term "2" are then ordered by Code, a before b.
  EXPECT_EQ(Column(*grid.model(), 0), (QStringList{"C", "a", "b"}));
  grid.TitleClick(0, true);  // Code descending
  // Descending names just the keys that run backwards. Term still ascends, so C stays on top and
  // only a and b change places.
  EXPECT_EQ(grid.SortModel()->Index()->Descending, std::vector<std::string>{"Code"});
  EXPECT_EQ(Column(*grid.model(), 0), (QStringList{"C", "b", "a"}));
  EXPECT_EQ(grid.Arrow(0), 1);
  grid.TitleClick(0, true);  // a descending key clicked with Shift leaves the sort
  EXPECT_EQ(grid.SortModel()->Index()->Fields, std::vector<std::string>{"Term"});
  EXPECT_EQ(grid.Arrow(0), 0);
  // With TitleSort off a title click leaves the existing sort as it was, instead of clearing it.
  grid.TitleSort = false;
  grid.TitleClick(0, false);
  EXPECT_EQ(grid.SortModel()->Index()->Fields, std::vector<std::string>{"Term"});
}

TEST(DataGrid, ALookupColumnSortsByItsKeyFields) {
  // "Kind" shows a looked-up name; its rows sort by the hidden key "KindCode".
  QStandardItemModel m(0, 2);
  m.setHorizontalHeaderLabels({"KindCode", "Kind"});
  // The header role names the field to sort by in place of the column's own.
  m.setHeaderData(1, Qt::Horizontal, "KindCode", TSortIndexModel::KeyFieldsRole);
  for (auto [code, name] : {std::pair{"2", "apple"}, {"3", "cherry"}, {"1", "zebra"}})
    m.appendRow({new QStandardItem(code), new QStandardItem(name)});
  TClientDataSetGrid grid;
  grid.SetSourceModel(&m);
  grid.TitleClick(1, false);
  EXPECT_EQ(grid.SortModel()->Index()->Fields, std::vector<std::string>{"KindCode"});
  // By key the order is 1, 2, 3, which gives zebra, apple, cherry; by the visible name apple would
  // lead.
  EXPECT_EQ(Column(*grid.model(), 1), (QStringList{"zebra", "apple", "cherry"}));
  // The arrow belongs to the clicked title, although the sort field is the other column.
  EXPECT_EQ(grid.Arrow(1), 2);
}

TEST(DataGrid, TitleTextPlacement) {
  struct Case {
    int width, text;
    int32_t alignment;
    TCellTextPlace want;
  };
  // The cell starts at 10. Left text begins 2 further in, at 12; right text begins at 10 + 100 -
  // 50 - 4 = 56. In a width of 53 the same sum gives 9, so the text counts as clipped and falls
  // back to 12.
  const Case cases[] = {{100, 50, taLeftJustify, {false, 12}},
                        {100, 50, taCenter, {false, 34}},
                        {100, 50, taRightJustify, {false, 56}},
                        {53, 50, taRightJustify, {true, 12}}};
  for (const Case& c : cases) {
    const TCellTextPlace got = CellTextPlace(10, c.width, c.text, c.alignment);
    EXPECT_EQ(got.Clipped, c.want.Clipped) << c.width << " " << c.alignment;
    EXPECT_EQ(got.X, c.want.X) << c.width << " " << c.alignment;
  }
}

TEST(DataGrid, IndicatorsAndHeaderColour) {
  TebdbExplore grid;
  EXPECT_FALSE(grid.HasOwnIndicators());
  try {
    // Two pictures are refused and three accepted; an empty list further down brings back the
    // built-in indicators.
    grid.SetIndicators({QPixmap(8, 8), QPixmap(8, 8)});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Not enough images in Image list for TDBExplorer");
  }
  QPixmap red(10, 10);
  red.fill(Qt::red);
  grid.SetIndicators({red, QPixmap(10, 10), QPixmap(10, 10)});
  EXPECT_TRUE(grid.HasOwnIndicators());
  grid.SetIndicators({});
  EXPECT_FALSE(grid.HasOwnIndicators());
  auto terms = Terms();
  grid.setModel(terms.get());
  grid.SetHeaderColor(QColor(0x12, 0x34, 0x56));
  grid.resize(300, 200);
  grid.show();
  const QImage shot = grid.grab().toImage();
  // The header's geometry is in the grid's coordinates, the same as the grabbed picture's, so the
  // offset lands inside a title.
  const QPoint inTitle = grid.horizontalHeader()->geometry().topLeft() + QPoint(60, 3);
  EXPECT_EQ(QColor(shot.pixel(inTitle)), QColor(0x12, 0x34, 0x56));
}

TEST(DataGrid, ColumnLayoutIsSavedAndRestored) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "qv_grid_layout.bin";
  // A grid with a config file saves as it is destroyed, so an earlier run can leave a layout here
  // that would be loaded.
  std::filesystem::remove(file);
  auto terms = Terms();
  {
    TClientDataSetGrid grid;
    grid.SetSourceModel(terms.get());
    grid.SetConfigFile(file.string());
    grid.horizontalHeader()->resizeSection(1, 177);
  }  // saved when the grid goes
  ASSERT_TRUE(std::filesystem::exists(file));
  TClientDataSetGrid again;
  again.SetSourceModel(terms.get());
  // Setting the file also loads it. The model comes first so that the columns exist when their
  // widths are applied.
  again.SetConfigFile(file.string());
  EXPECT_EQ(again.horizontalHeader()->sectionSize(1), 177);
  std::filesystem::remove(file);
  // Loading with the file gone puts the default widths back instead of keeping 177.
  again.LoadColumns();
  EXPECT_EQ(again.horizontalHeader()->sectionSize(1), again.horizontalHeader()->defaultSectionSize());
  TClientDataSetGrid empty;
  // A grid without columns writes no file, so it cannot replace a good layout with an empty one.
  empty.SaveColumns(file.string());
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace qv
