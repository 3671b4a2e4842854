/*
 * Draws two table grids and sorts the second by its titles. The headers are TGridHeader objects
 * that hand each section to the grid's virtual DrawTitle or DrawIndicator. A title click runs from
 * TitleClick to Sort, where TitleSortIndex works out the next index from the current one,
 * TSortIndexModel re-sorts its rows by it, and TitleArrow sets the arrow that the next paint
 * shows. The column layout is the header's saved state, read by SetConfigFile and written again
 * when the grid is destroyed.
 */
#include "framework/ui/db_grid.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QtWidgets/qdrawutil.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/ui/qt_text.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Empty parts are kept: "a;b" gives two fields, "a;" gives "a" and an empty one, and empty text
// gives a single empty field.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t semi = text.find(';', start);
    out.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? ";" : "") + fields[i];
  return out;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void Remove(std::vector<std::string>& list, const std::string& name) { std::erase(list, name); }

// Paints its sections through the grid.
class TGridHeader : public QHeaderView {
 public:
  TGridHeader(Qt::Orientation o, TebdbExplore* grid) : QHeaderView(o, grid), grid_(grid) {
    // A header made by hand does not report clicks until this is set, and sorting by title depends
    // on sectionClicked.
    setSectionsClickable(true);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    // The drawing methods change the pen; saving and restoring keeps that from reaching the next
    // section.
    painter->save();
    if (orientation() == Qt::Horizontal) grid_->DrawTitle(*painter, rect, logicalIndex);
    else grid_->DrawIndicator(*painter, rect, logicalIndex);
    painter->restore();
  }

 private:
  TebdbExplore* grid_;
};

QPixmap StandardPicture(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(12, 12);
}

}  // namespace

// Text needs 4 pixels beyond its own width, or it is clipped and starts at the left whatever the
// alignment. For a cell at 0, 100 wide, with text 40 wide, left starts at 2, centre at (100 - 40 -
// 2) / 2 = 29 and right at 100 - 40 - 4 = 56.
TCellTextPlace CellTextPlace(int rectLeft, int rectWidth, int textWidth, int32_t alignment) {
  if (rectWidth < textWidth + 4) return {true, rectLeft + 2};
  switch (alignment) {
    case taCenter: return {false, rectLeft + (rectWidth - textWidth - 2) / 2};
    case taRightJustify: return {false, rectLeft + rectWidth - textWidth - 4};
    default: return {false, rectLeft + 2};
  }
}

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, int32_t alignment) {
  const QFontMetrics metrics(painter.font());
  const TCellTextPlace place = CellTextPlace(rect.left(), rect.width(), metrics.horizontalAdvance(text), alignment);
  // drawText takes the baseline, so the ascent is added to bring the top of the text 2 pixels
  // below the cell's top.
  const int baseline = rect.top() + 2 + metrics.ascent();
  if (place.Clipped) {
    painter.save();
    painter.setClipRect(rect.adjusted(2, 2, -2, -2));
    painter.drawText(place.X, baseline, text);
    painter.restore();
  } else {
    painter.drawText(place.X, baseline, text);
  }
}

// Each clicked field moves one step on. Plain clicks on one title give ascending, descending, then
// ascending again, and drop the fields of other titles. With Shift the other fields stay, and the
// third click takes the field out of the index altogether.
TSortIndex TitleSortIndex(const std::optional<TSortIndex>& current, const std::string& clickedFields, bool shift) {
  const std::vector<std::string> clicked = SplitFields(clickedFields);
  TSortIndex index;
  if (current) {
    index.Fields = current->Fields;
    // A set flag with an empty list means that all fields descend. Writing the list out lets the
    // steps below treat each field by itself.
    index.Descending = current->DescendingFlag && current->Descending.empty() ? current->Fields : current->Descending;
    if (shift) {
      index.CaseInsensitive = current->CaseInsensitive;
      index.DescendingFlag = current->DescendingFlag;
    } else {
      std::erase_if(index.Fields, [&](const std::string& f) { return !Has(clicked, f); });
      std::erase_if(index.Descending, [&](const std::string& f) { return !Has(clicked, f); });
    }
  }
  index.CaseInsensitive = true;
  for (auto it = clicked.rbegin(); it != clicked.rend(); ++it) {
    if (!Has(index.Fields, *it)) {
      index.Fields.push_back(*it);
    } else if (!Has(index.Descending, *it)) {
      index.Descending.push_back(*it);
    } else {
      Remove(index.Descending, *it);
      // Only Shift removes the key; without it the field stays in Fields and is therefore
      // ascending again.
      if (shift) Remove(index.Fields, *it);
    }
  }
  // Set afresh from the list, so the flag is never on with an empty list, which would be read as
  // all descending at the next click.
  index.DescendingFlag = !index.Descending.empty();
  return index;
}

int32_t TitleArrow(const TSortIndex& index, const std::string& clickedFields) {
  // Descending is tested first because a descending field also stands in Fields and would
  // otherwise count as ascending.
  if (JoinFields(index.Descending).find(clickedFields) != std::string::npos) return 1;
  if (JoinFields(index.Fields).find(clickedFields) == std::string::npos) return 0;
  return 2;
}

// ---- the sort-index model

void TSortIndexModel::SetIndex(std::optional<TSortIndex> index) {
  index_ = std::move(index);
  // The column and order passed to sort() are the same each time, so invalidate() is what makes a
  // later index take effect. Column 0 merely switches sorting on, since lessThan finds its columns
  // by field name.
  invalidate();
  sort(0, Qt::AscendingOrder);
}

std::string TSortIndexModel::FieldOf(int column) const {
  if (!sourceModel()) return {};
  const QVariant field = sourceModel()->headerData(column, Qt::Horizontal, Qt::UserRole);
  if (field.isValid() && !field.toString().isEmpty()) return FromQString(field.toString());
  return FromQString(sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

// Sorting by key fields lets a look-up column show one text and order its rows by other columns.
std::string TSortIndexModel::SortFieldsOf(int column) const {
  if (!sourceModel()) return {};
  const QVariant keys = sourceModel()->headerData(column, Qt::Horizontal, KeyFieldsRole);
  if (keys.isValid() && !keys.toString().isEmpty()) return FromQString(keys.toString());
  return FieldOf(column);
}

int TSortIndexModel::ColumnOf(const std::string& field) const {
  if (!sourceModel()) return -1;
  for (int c = 0; c < sourceModel()->columnCount(); ++c)
    if (SameText(FieldOf(c), field)) return c;
  return -1;
}

// Fields are compared in index order until one differs. A field that matches no column is skipped,
// and rows equal in all fields keep their source order, as do all rows when there is no index.
bool TSortIndexModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  if (!index_) return left.row() < right.row();
  for (const std::string& field : index_->Fields) {
    const int column = ColumnOf(field);
    if (column < 0) continue;
    const QVariant a = sourceModel()->index(left.row(), column).data(Qt::DisplayRole);
    const QVariant b = sourceModel()->index(right.row(), column).data(Qt::DisplayRole);
    int order;
    bool na = false, nb = false;
    // Two texts that both read as numbers are compared by value, so 9 comes before 10. If either
    // does not, an empty cell for instance, both are compared as text.
    const double x = a.toString().toDouble(&na), y = b.toString().toDouble(&nb);
    if (na && nb) order = x < y ? -1 : (x > y ? 1 : 0);
    else
      order = QString::compare(a.toString(), b.toString(),
                               index_->CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (order == 0) continue;
    // Reversing the single result, not the whole sort, lets ascending and descending keys mix in
    // one index.
    if (Has(index_->Descending, field)) order = -order;
    return order < 0;
  }
  return left.row() < right.row();
}

// ---- TebdbExplore

TebdbExplore::TebdbExplore(QWidget* parent) : QTableView(parent) {
  headerColor_ = palette().color(QPalette::Button);
  // The headers call the grid's virtual methods, so a derived grid changes its titles by
  // overriding DrawTitle alone.
  setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TGridHeader(Qt::Vertical, this));
  verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
  verticalHeader()->setFixedWidth(12);
  SetIndicators({});
}

void TebdbExplore::SetHeaderColor(const QColor& color) {
  headerColor_ = color;
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
}

void TebdbExplore::SetIndicators(const QList<QPixmap>& images) {
  if (images.isEmpty()) {
    // The standard pictures: browse, edit, insert.
    indicators_ = {StandardPicture(QStyle::SP_MediaPlay), StandardPicture(QStyle::SP_FileDialogDetailedView),
                   StandardPicture(QStyle::SP_FileDialogNewFolder)};
    // The flag also chooses how DrawIndicator places the picture, so it must change together with
    // the pictures.
    ownIndicators_ = false;
    return;
  }
  // Thrown before anything is assigned, so the earlier pictures remain in force. Pictures after
  // the third are ignored.
  if (images.size() < 3) throw std::runtime_error("Not enough images in Image list for TDBExplorer");
  indicators_ = {images[0], images[1], images[2]};
  ownIndicators_ = true;
}

void TebdbExplore::DrawTitle(QPainter& painter, const QRect& rect, int column) {
  painter.fillRect(rect, headerColor_);
  qDrawShadePanel(&painter, rect, palette(), false, 1);
  painter.setPen(Qt::black);
  if (!model()) return;
  const QString caption = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int qtAlign = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
  // A title without alignment data yields 0, which has neither bit set and so falls to the left.
  const int32_t alignment = (qtAlign & Qt::AlignRight) ? taRightJustify : (qtAlign & Qt::AlignHCenter) ? taCenter
                                                                                                         : taLeftJustify;
  DrawCellText(painter, rect, caption, alignment);
}

void TebdbExplore::DrawIndicator(QPainter& painter, const QRect& rect, int row) {
  painter.fillRect(rect, palette().base());
  if (!model() || !currentIndex().isValid() || currentIndex().row() != row) return;
  const int state = DataState ? DataState() : 0;
  // States other than 1 and 2, and a missing DataState, show the browse picture, so the array
  // index stays within 0 to 2.
  const QPixmap& picture = indicators_[static_cast<size_t>(state == 1 ? 1 : state == 2 ? 2 : 0)];
  if (ownIndicators_) {
    // The caller's pictures are stretched over the whole cell; the standard ones keep their size,
    // stand near the right edge and are centred in height.
    painter.drawPixmap(rect, picture);
  } else {
    const QSize size = picture.deviceIndependentSize().toSize();
    painter.drawPixmap(rect.right() - 1 - size.width(), rect.top() + (rect.height() - size.height()) / 2, picture);
  }
}

// ---- TClientDataSetGrid

TClientDataSetGrid::TClientDataSetGrid(QWidget* parent) : TebdbExplore(parent) {
  ArrowShade = palette().color(QPalette::Dark);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // The signal carries no key state, so Shift is read while the click is being handled.
    TitleClick(column, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
}

TClientDataSetGrid::~TClientDataSetGrid() {
  // The header is still alive here, as child widgets are deleted later by the base destructors.
  // The source model should be alive too: a grid without columns makes SaveColumns delete the
  // file. Exceptions are caught because one leaving a destructor would end the program.
  if (!configFile_.empty()) {
    try {
      SaveColumns(configFile_);
    } catch (const std::exception&) {
      // A layout that cannot be written is not worth a failure at close.
    }
  }
}

void TClientDataSetGrid::SetSourceModel(QAbstractItemModel* source) {
  // The proxy is made once and belongs to the grid, so a new source is sorted by the index already
  // in force.
  if (!sortModel_) sortModel_ = new TSortIndexModel(this);
  sortModel_->setSourceModel(source);
  setModel(sortModel_);
}

void TClientDataSetGrid::TitleClick(int column, bool shift) {
  // Called before the checks, so the handler also hears clicks on a grid that does not sort.
  if (OnTitleClick) OnTitleClick(column);
  // The model test covers a grid given another model directly through setModel, whose rows the
  // proxy does not order.
  if (!TitleSort || !sortModel_ || model() != sortModel_ || !sortModel_->sourceModel()) return;
  const std::string fields = sortModel_->SortFieldsOf(column);
  if (fields.empty()) return;
  Sort(fields, shift, column);
}

void TClientDataSetGrid::Sort(const std::string& clicked, bool shift, int column) {
  // A plain click drops the other titles' fields from the index, so their arrows go as well; with
  // Shift both stay.
  if (!shift) arrows_.fill(0);
  const TSortIndex index = TitleSortIndex(sortModel_->Index(), clicked, shift);
  sortModel_->SetIndex(index);
  // There are 256 arrow slots. A column beyond them still sorts, but shows no arrow.
  if (column >= 0 && column < static_cast<int>(arrows_.size()))
    arrows_[static_cast<size_t>(column)] = static_cast<uint8_t>(TitleArrow(index, clicked));
  horizontalHeader()->viewport()->update();
}

int32_t TClientDataSetGrid::Arrow(int column) const {
  return column >= 0 && column < static_cast<int>(arrows_.size()) ? arrows_[static_cast<size_t>(column)] : 0;
}

void TClientDataSetGrid::DrawTitle(QPainter& painter, const QRect& rect, int column) {
  TebdbExplore::DrawTitle(painter, rect, column);
  const int32_t arrow = Arrow(column);
  if (arrow == 0 || !model()) return;
  const QString caption = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int wanted = QFontMetrics(painter.font()).horizontalAdvance(caption) + 15;
  // The title needs its text width plus 15 pixels for the arrow. The resize is queued because
  // changing a section during its own painting would disturb the paint in progress.
  if (rect.width() < wanted) {
    // Widened after this paint; the next one shows the whole title.
    QMetaObject::invokeMethod(
        horizontalHeader(), [header = horizontalHeader(), column, wanted] { header->resizeSection(column, wanted); },
        Qt::QueuedConnection);
  }
  // The arrow is 6 pixels high about the middle of the row. In a title 24 high c is 5: ascending
  // puts the base at 15 and the tip at 9, pointing up, and descending swaps the two.
  const int c = rect.height() / 2 - 7;
  const int base = rect.top() + (arrow == 2 ? c + 10 : c + 4);
  const int tip = rect.top() + (arrow == 2 ? c + 4 : c + 10);
  const int right = rect.right();
  painter.setPen(ArrowShade);
  painter.drawLine(right - 10, base, right - 7, tip);
  painter.setPen(ArrowHighlight);
  painter.drawLine(right - 7, tip, right - 4, base);
  painter.drawLine(right - 4, base, right - 10, base);
}

void TClientDataSetGrid::SetConfigFile(const std::string& file) {
  // The name is kept even when the file does not exist yet, so the destructor creates it.
  configFile_ = file;
  if (!file.empty() && std::filesystem::exists(file)) LoadColumns(file);
}

void TClientDataSetGrid::SaveColumns(const std::string& file) {
  const std::string name = file.empty() ? configFile_ : file;
  if (name.empty()) return;
  if (!model() || model()->columnCount() == 0) {
    std::error_code ec;
    // The error_code form does not throw, so a file that is missing or locked is passed over in
    // silence.
    std::filesystem::remove(name, ec);
    return;
  }
  const QByteArray state = horizontalHeader()->saveState();
  StringToFile(name, std::string_view(state.constData(), static_cast<size_t>(state.size())));
}

void TClientDataSetGrid::LoadColumns(const std::string& file) {
  const std::string name = file.empty() ? configFile_ : file;
  std::ifstream in(name, std::ios::binary);
  if (!name.empty() && in) {
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string s = bytes.str();
    // restoreState returns false for bytes it does not recognise, and the default layout below is
    // then used as if there were no file.
    if (horizontalHeader()->restoreState(QByteArray(s.data(), static_cast<qsizetype>(s.size())))) return;
  }
  // The default columns: every column shown, in the model's order, at the default width.
  QHeaderView* header = horizontalHeader();
  for (int i = 0; i < header->count(); ++i) {
    // moveSection takes visual positions. Going upwards leaves the columns already placed alone:
    // the order 2, 0, 1 becomes 0, 2, 1 and then 0, 1, 2.
    header->moveSection(header->visualIndex(i), i);
    header->setSectionHidden(i, false);
    header->resizeSection(i, header->defaultSectionSize());
  }
}

}  // namespace qv
