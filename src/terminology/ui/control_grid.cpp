/*
 * Shows a vertical stack of panels in a scroll area and keeps their positions, the selection and
 * the Tab order in step with panels_, whose order is the order on screen. InsertPanel, RemovePanel
 * and MovePanel change that vector; RestackPanels then derives the positions from it, and a panel
 * that changes size asks for the same. The selection follows the keyboard focus through the
 * application's focusChanged signal. selected_ is the panel holding the focus now, while
 * remembered_ is the one RestackPanels gives it back to. Between BeginUpdate and EndUpdate
 * restacking waits.
 */
#include "terminology/ui/control_grid.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "framework/framework.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// The status event a click on the grid sends.
constexpr int32_t kGridClicked = 33;
// A drag starts once the mouse has moved this far with the button down.
constexpr int kDragThreshold = 4;

// Sets the Window role, which a widget paints only when it fills its own background; the panels
// and the content widget turn that on.
void Colour(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, colour);
  widget->setPalette(p);
}

}  // namespace

TebControlPanel::TebControlPanel(QWidget* parent) : QFrame(parent) {
  setAutoFillBackground(true);
  setFocusPolicy(Qt::ClickFocus);
  setAcceptDrops(true);
}

void TebControlPanel::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    pressedAt_ = event->position().toPoint();
  }
}

// Starts a drag once the horizontal and vertical distances from the press add up to the threshold:
// 3 across and 1 down is 4 and starts it, 2 and 1 is not enough.
void TebControlPanel::mouseMoveEvent(QMouseEvent* event) {
  QFrame::mouseMoveEvent(event);
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  if ((event->position().toPoint() - pressedAt_).manhattanLength() < kDragThreshold) return;
  // Cleared before exec, which returns only when the drag is over, so a release arriving later is
  // not taken for a click.
  pressed_ = false;
  auto* data = new QMimeData;
  // The address goes out as decimal text, the form DraggedPanel reads back.
  data->setData(kDragFormat, QByteArray::number(reinterpret_cast<quintptr>(this)));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
}

void TebControlPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) setFocus(Qt::MouseFocusReason);
  // A click on a panel is the panel's, not one on the grid around it.
  event->accept();
}

TebControlPanel* TebControlPanel::DraggedPanel(const QDropEvent* event) const {
  // A drag begun in this program gives its source panel whichever grid holds it; MovePanel then
  // ignores a panel that is not its own.
  if (auto* source = qobject_cast<TebControlPanel*>(event->source())) return source;
  // A drag from outside this program, or made up, names the panel by its
  // address, which counts only when it is a panel of this grid.
  if (!grid_ || !event->mimeData() || !event->mimeData()->hasFormat(kDragFormat)) return nullptr;
  bool ok = false;
  const quintptr address = event->mimeData()->data(kDragFormat).toULongLong(&ok);
  if (!ok) return nullptr;
  // The number is only compared with the addresses of the grid's panels and never turned into a
  // pointer.
  for (int i = 0; i < grid_->GetPanelCount(); ++i)
    if (reinterpret_cast<quintptr>(grid_->GetPanel(i)) == address) return grid_->GetPanel(i);
  return nullptr;
}

void TebControlPanel::dragEnterEvent(QDragEnterEvent* event) {
  if (DraggedPanel(event)) event->acceptProposedAction();
}

void TebControlPanel::dragMoveEvent(QDragMoveEvent* event) {
  if (DraggedPanel(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TebControlPanel::dropEvent(QDropEvent* event) {
  TebControlPanel* source = DraggedPanel(event);
  if (!source || !grid_) return;
  event->acceptProposedAction();
  // The upper half of the panel means before it, the lower half after it: at a height of 80, a
  // drop at 39 goes before and one at 40 after.
  const bool before = event->position().y() < height() / 2;
  grid_->MovePanel(source, this, before);
}

// Lets a panel grow or shrink by itself: the grid moves the others to fit. Before insertion and
// after removal grid_ is null and nothing happens.
void TebControlPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (grid_) grid_->RestackPanels(0);
}

TebControlGrid::TebControlGrid(QWidget* parent)
    : QScrollArea(parent), content_(new QWidget), rowSelectColour_(QApplication::palette().color(QPalette::Highlight)) {
  setWidget(content_);
  // The grid sizes the content widget itself, to the viewport's width and the height of the stack.
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::ClickFocus);
  Colour(viewport(), QApplication::palette().color(QPalette::Base));
  Colour(content_, QApplication::palette().color(QPalette::Base));
  content_->setAutoFillBackground(true);
  resize(width(), 150);
  // The signal reports focus moves in the whole application; FocusChanged sorts out those that
  // concern this grid.
  connect(qApp, &QApplication::focusChanged, this, &TebControlGrid::FocusChanged);
}

TebControlGrid::~TebControlGrid() {
  // A focused panel loses the focus while it is destroyed, and by then panels_ is gone, so
  // FocusChanged must not be called any more.
  disconnect(qApp, nullptr, this, nullptr);
  // The panels die with the content widget; none restacks on the way.
  for (auto& [key, panel] : panels_) panel->grid_ = nullptr;
}

// An unknown name leaves the earlier class in force. Whether the class is a panel shows only when
// AddPanel makes one.
void TebControlGrid::SetPanelClassName(const std::string& name) {
  if (!FindClass(name)) throw EClassNotFound(name);
  panelClassName_ = name;
  hasPanelClass_ = true;
}

TebControlPanel* TebControlGrid::AddPanel(const std::string& key, int tag) {
  if (!hasPanelClass_) throw EAssertionFailed("No default panel Class Defined (lib/hl7client/ebControlGrid)");
  TObject* made = CreateRegisteredObject(panelClassName_);
  auto* panel = dynamic_cast<TebControlPanel*>(made);
  if (!panel) {
    delete made;
    throw EInvalidCast();
  }
  // Set before the insertion, so CreateContent and onAddPanel can already read the tag.
  panel->SetTag(tag);
  InsertPanel(key, panel);
  return panel;
}

// The order matters. CreateContent runs once the panel has its grid, parent and width, and it may
// change the height, so the position and the content height are worked out after it. A previous
// panel at 40 with height 30 puts this one at 70. Keys are not checked for duplicates.
void TebControlGrid::InsertPanel(const std::string& key, TebControlPanel* panel) {
  panels_.emplace_back(key, panel);
  panel->setParent(content_);
  panel->grid_ = this;
  panel->setGeometry(0, 0, viewport()->width(), panel->height());
  panel->CreateContent();
  const int n = GetPanelCount();
  if (n == 1) {
    panel->move(0, 0);
  } else {
    const TebControlPanel* previous = panels_[n - 2].second;
    panel->move(0, previous->y() + previous->height());
  }
  content_->resize(viewport()->width(), panel->y() + panel->height());
  // Giving a widget a new parent hides it, so it has to be shown again.
  panel->show();
  DoAddPanel(panel);
  // Comes after onAddPanel so that controls added by a handler get their place too.
  PlaceInTabOrder(panel);
  Colour(panel, content_->palette().color(QPalette::Window));
}

void TebControlGrid::PlaceInTabOrder(TebControlPanel* panel) {
  // A widget made later joins the end of its window's Tab order, behind
  // the buttons and lists below the grid: the panel's controls go after
  // those of the panel above it, or after the grid itself.
  QWidget* after = this;
  if (const int n = GetPanelCount(); n > 1)
    for (QWidget* w = panels_[n - 2].second; w && (w == panels_[n - 2].second || panels_[n - 2].second->isAncestorOf(w));
         w = w->nextInFocusChain())
      if (w->focusPolicy() != Qt::NoFocus) after = w;
  // A control whose focus goes to a part of it (an editable combo) moves
  // with its parts.
  std::vector<QWidget*> own;
  for (QWidget* w = panel; w && (w == panel || panel->isAncestorOf(w)); w = w->nextInFocusChain()) {
    const bool part = std::any_of(own.begin(), own.end(), [w](QWidget* o) { return o->focusProxy() && o->isAncestorOf(w); });
    if (w->focusPolicy() != Qt::NoFocus && !part) own.push_back(w);
  }
  // The controls were collected first because setTabOrder changes the very chain the loop above
  // walks.
  for (QWidget* w : own) {
    QWidget::setTabOrder(after, w);
    after = w;
  }
}

void TebControlGrid::DoAddPanel(TebControlPanel* panel) {
  if (onAddPanel) onAddPanel(this, panel);
}

TebControlPanel* TebControlGrid::GetPanel(int index) const {
  return index >= 0 && index < GetPanelCount() ? panels_[index].second : nullptr;
}

int TebControlGrid::IndexOf(const QObject* panel) const {
  for (int i = 0; i < GetPanelCount(); ++i)
    if (panels_[i].second == panel) return i;
  return -1;
}

TebControlPanel* TebControlGrid::RemovePanel(int index, bool freeIt) {
  TebControlPanel* panel = GetPanel(index);
  if (!panel) return nullptr;
  // The focus leaves a panel before it goes, so nothing stays selected.
  if (panel->isAncestorOf(QApplication::focusWidget()) || panel->hasFocus()) setFocus(Qt::OtherFocusReason);
  // The panel was still in panels_ while the focus left it, so FocusChanged could recognise it and
  // clear the selection.
  panel->hide();
  panels_.erase(panels_.begin() + index);
  // The panels below move up one place; the positions kept follow them.
  if (remembered_ > index)
    --remembered_;
  else if (remembered_ == index)
    remembered_ = -1;
  if (selected_ > index) --selected_;
  // Cut off first, so a later resize of a panel handed back no longer restacks this grid.
  panel->grid_ = nullptr;
  if (freeIt) {
    delete panel;
    panel = nullptr;
  } else {
    // Without a parent the panel belongs to the caller, who has to free it.
    panel->setParent(nullptr);
  }
  RestackPanels(index);
  return panel;
}

void TebControlGrid::RemoveEmptyPanels() {
  // Runs from the end because a removal shifts only the panels behind it, which have been visited
  // already.
  for (int i = GetPanelCount() - 1; i >= 0; --i)
    if (!panels_[i].second->HasContent()) RemovePanel(i, true);
}

// Calls nest. While the count is above zero SetSelectedIndex leaves remembered_ alone, so focus
// moves during the update do not change which panel gets the focus back.
void TebControlGrid::BeginUpdate() {
  ++updateCount_;
  remembered_ = selected_;
}

void TebControlGrid::EndUpdate() {
  // A call without a matching BeginUpdate does nothing.
  if (updateCount_ > 0 && --updateCount_ == 0) RestackPanels(0);
}

void TebControlGrid::MovePanel(QObject* source, QObject* target, bool before) {
  const int from = IndexOf(source);
  const int onto = IndexOf(target);
  if (from < 0 || onto < 0) return;
  auto entry = panels_[from];
  panels_.erase(panels_.begin() + from);
  // The target's place once the source is out; a panel dropped on itself
  // counts from where it stood.
  const int at = source == target ? from : IndexOf(target);
  // Taking the source out shifts the panels behind it. With A, B, C, D and A dropped on the lower
  // half of C, C is then at 1 and A goes in at 2: B, C, A, D. The limit serves the last panel
  // dropped on its own lower half, where at + 1 lies past the end.
  const int to = std::min(before ? at : at + 1, GetPanelCount());
  panels_.insert(panels_.begin() + to, entry);
  RestackPanels(std::min(from, onto));
}

// Each top follows from the panel above, so from must not lie behind the first panel that changed.
// The view goes to the top and comes back down only if a panel is selected.
void TebControlGrid::RestackPanels(int from) {
  if (updateCount_ > 0) return;
  verticalScrollBar()->setValue(0);
  for (int i = std::max(from, 0); i < GetPanelCount(); ++i) {
    TebControlPanel* panel = panels_[i].second;
    const int top = i == 0 ? 0 : panels_[i - 1].second->y() + panels_[i - 1].second->height();
    if (panel->y() != top) panel->move(0, top);
  }
  const int bottom = panels_.empty() ? 0 : panels_.back().second->y() + panels_.back().second->height();
  content_->resize(viewport()->width(), bottom);
  selected_ = remembered_;
  if (TebControlPanel* panel = GetPanel(selected_)) {
    // The panel takes the focus itself first, and keeps it when its FocusFirst does nothing.
    panel->setFocus(Qt::OtherFocusReason);
    panel->FocusFirst();
    ensureWidgetVisible(panel, 0, 0);
  }
}

void TebControlGrid::SetSelectedIndex(int index) {
  selected_ = index;
  if (updateCount_ == 0) remembered_ = index;
}

// Climbs from the widget to its panel. Null comes back for a null widget, for one outside the
// grid, and for a panel that panels_ does not hold.
TebControlPanel* TebControlGrid::PanelHolding(QWidget* widget) const {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (w == content_) return nullptr;
    if (auto* panel = qobject_cast<TebControlPanel*>(w)) return IndexOf(panel) >= 0 ? panel : nullptr;
  }
  return nullptr;
}

void TebControlGrid::FocusChanged(QWidget* old, QWidget* now) {
  TebControlPanel* left = PanelHolding(old);
  TebControlPanel* entered = PanelHolding(now);
  // Moving between two controls of one panel, or between two widgets outside the grid, changes
  // nothing.
  if (left == entered) return;
  // The exit comes first: it sets the selection to -1, which would wipe out the index set on
  // entering.
  if (left) PanelExited(left);
  if (entered) PanelEntered(entered);
}

void TebControlGrid::PanelEntered(TebControlPanel* panel) {
  SetSelectedIndex(IndexOf(panel));
  Colour(panel, rowSelectColour_);
}

void TebControlGrid::PanelExited(TebControlPanel* panel) {
  SetSelectedIndex(-1);
  Colour(panel, content_->palette().color(QPalette::Window));
}

void TebControlGrid::mouseReleaseEvent(QMouseEvent* event) {
  QScrollArea::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  try {
    GetFramework()->GetStatusManager()->SignalEvent(kGridClicked, std::string(), tag_, 0);
  } catch (const std::exception&) {
    // A status display is optional.
  }
}

// Panels take the new width and keep their height; one that then changes its height restacks the
// grid through its own resizeEvent.
void TebControlGrid::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  const int width = viewport()->width();
  content_->resize(width, content_->height());
  for (auto& [key, panel] : panels_) panel->resize(width, panel->height());
}

}  // namespace qv
