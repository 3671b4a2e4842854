/*
 * Keeps a tree of form panels bound to archetype items and runs the items' GELLO rules when a
 * value changes. Create builds a panel's widgets, a bind call gives it its item, and LoadSubtree
 * fills it and ends the busy state it starts in. An edit goes through NotifyParent to the parent's
 * ArchetypeChanged, which runs the visibility and calculation rules and passes the change to the
 * children. Rules see a panel as a TPanelObservation. Heights ripple up through Relayout, while
 * visibility and tab order are settled from the top panel in a deferred pass.
 */
#include "forms/ui/archetype_panel.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "config/framework_config.h"
#include "framework/framework.h"
#include "forms/ui/container_panels.h"
#include "framework/ui/collapsed_panel.h"
#include "gello/bindings/obx_value_display.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/class_registry.h"

namespace qv {

namespace {

// Room right of the rightmost control.
constexpr int kContentMargin = 8;

// The status-text code of a panel's description.
constexpr int32_t kPanelStatusCode = 28;

void Log(std::string_view caption, std::string_view text) {
  try {
    GetFramework()->GetLog()->LogMessage(3, caption, text);
  } catch (const std::exception&) {
  }
}

void LogFailure(const std::exception& e) {
  try {
    GetFramework()->GetLog()->LogException(e);
  } catch (const std::exception&) {
  }
}

// The status line is a courtesy: without a framework or status manager the text is dropped and the
// focus change that caused it goes on.
void ShowStatus(const std::string& text) {
  try {
    GetFramework()->GetStatusManager()->ShowText(text, kPanelStatusCode);
  } catch (const std::exception&) {
  }
}

std::string TermText(const Ref<IHL7CE>& term) { return term ? term->GetText() : std::string(); }

bool IsContainer(const TArchetypePanel* panel) { return dynamic_cast<const TArchetypeContainerPanel*>(panel); }

bool IsSectionHeader(const TArchetypePanel* panel) { return dynamic_cast<const TSectionHeaderArchetypePanel*>(panel); }

// Stands before the rule runs in this code, so an item without a rule, or with an empty one, costs
// no evaluation and no observation.
bool RuleHasText(const TConstraint* rule) { return rule && rule->HasExpression(); }

}  // namespace

// ---- list ----

bool TArchetypePanelList::Contains(const TArchetypePanel* panel) const {
  for (TArchetypePanel* p : items_)
    if (p == panel) return true;
  return false;
}

void TArchetypePanelList::Remove(TArchetypePanel* panel) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (*it == panel) {
      items_.erase(it);
      return;
    }
}

int32_t TArchetypePanelList::TotalHeight() const {
  int32_t total = 1;
  for (TArchetypePanel* p : items_) total += p->height();
  return total;
}

// ---- panel ----

TArchetypePanel::TArchetypePanel() : QFrame(nullptr) {}

TArchetypePanel::~TArchetypePanel() {
  // The controls dying below move the focus: this panel must not hear it.
  disconnect(qApp, nullptr, this, nullptr);
  // Sent from the base destructor, when the derived part is already gone: a handler can still use
  // the base's state and the child list, but virtual calls end in this class.
  FirePanelEvent("DESTROY", 0);
  // The children die with the client area; none may reach back here.
  for (int32_t i = 0; i < children_.Count(); ++i) children_.Items(i)->parentPanel_ = nullptr;
  children_.Clear();
  if (parentPanel_) {
    // Takes the panel out of the parent's list, so that the parent neither lays out nor notifies a
    // dead child. After DestroyChild the parent is already null and this is skipped.
    parentPanel_->children_.Remove(this);
    if (parentPanel_->currentChild_ == this) parentPanel_->currentChild_ = nullptr;
  }
}

// Builds the widgets the other methods rely on, so it comes before binding, layout or adding
// children. A derived Create calls it first and then adds its own controls to the top row or
// client area.
void TArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) {
  parentPanel_ = parentPanel;
  controller_ = controller;
  setParent(parentControl);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(false);
  header_ = new TCollapsedPanel(this);
  header_->setGeometry(0, 1, width(), 1);
  header_->hide();
  header_->setFocusPolicy(Qt::StrongFocus);
  header_->installEventFilter(this);
  clientArea_ = new QWidget(this);
  topRow_ = new QWidget(clientArea_);
  topRow_->setGeometry(0, 1, width(), 0);
  // The strip keeps the height of its buttons (TToolsPanel), at the left
  // of the row it serves.
  tools_ = new TToolsPanel(topRow_);
  tools_->move(0, 0);
  shown_ = true;
  // A new panel is silent: NotifyParent and ArchetypeChanged return at once until LoadSubtree, a
  // recalculate command or a level-of-detail command clears the flag. Filling the controls before
  // that sets off no rules.
  busy_ = true;
  // Focus arriving anywhere inside the panel enters it; leaving it for a
  // control outside exits it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A move between two controls of the same panel is neither entering nor leaving. A common
    // ancestor of two panels likewise sees both ends inside and stays quiet while the inner panels
    // exit and enter.
    const bool wasIn = old && isAncestorOf(old), isIn = now && isAncestorOf(now);
    if (isIn && !wasIn) PanelEnter(now);
    else if (wasIn && !isIn) PanelExit(old);
  });
  setFocusPolicy(Qt::NoFocus);
  FitWidths();
  if (parentControl) show();
  ScheduleSync();
}

// Many changes in one go, such as a whole tree being built, end in a single pass: the first
// request starts a zero timer on the top panel and later ones find the flag set. The timer has the
// top panel as its context, so it does not fire after that panel is destroyed.
void TArchetypePanel::ScheduleSync() {
  TArchetypePanel* top = GetTopPanel();
  if (top->syncPending_) return;
  top->syncPending_ = true;
  QTimer::singleShot(0, top, [top] {
    // Cleared before the work, so that a request made during the pass gets a pass of its own.
    top->syncPending_ = false;
    top->SyncControls();
  });
}

void TArchetypePanel::SyncControls() {
  SyncVisibility();
  // The controls stand at fixed places: a tree narrower than they need
  // would cut them off, so the box scrolls sideways instead.
  if (!parentPanel_) setMinimumWidth(ContentWidth() + kContentMargin);
  // Rows added later sit at the end of the window's focus chain: Tab
  // follows the panels from the top instead, after the box that holds them.
  std::vector<QWidget*> order;
  // Comes after SyncVisibility and lists the panels from the top down; a folded panel gives its
  // bar in place of its controls.
  CollectTabOrder(order);
  QWidget* previous = nullptr;
  for (QWidget* p = parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if ((p->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
      previous = p;
      break;
    }
  for (QWidget* w : order) {
    // Links the controls pairwise: with a focusable box B around the tree and controls x and y,
    // the calls are B to x, then x to y. Without such a box the chain starts at x.
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// Finds the right edge of the widest row in the tree. Child panels are left out of the widget scan
// and asked in turn, since FitWidths makes them as wide as this panel and their own width would
// tell nothing about their content. A control at x 300 that is 265 wide gives 565, and
// SyncControls then asks for at least 573.
int TArchetypePanel::ContentWidth() const {
  int widest = 0;
  if (!clientArea_) return widest;
  for (QWidget* area : {topRow_, clientArea_})
    for (QObject* o : area->children())
      if (auto* w = qobject_cast<QWidget*>(o);
          w && !w->isWindow() && w != topRow_ && !w->isHidden() && !dynamic_cast<TArchetypePanel*>(w))
        widest = std::max(widest, w->x() + w->width());
  for (int32_t i = 0; i < children_.Count(); ++i) widest = std::max(widest, children_.Items(i)->ContentWidth());
  return widest;
}

// Appends the focusable controls depth first: the top row, then the rest of the client area, then
// the child panels in order. eventFilter uses the same list to find where the focus goes after
// unfolding.
void TArchetypePanel::CollectTabOrder(std::vector<QWidget*>& order) {
  if (!clientArea_) return;
  if (folded_) {
    order.push_back(header_);
    return;
  }
  // A widget with a focus proxy hands its focus to another widget, so it is not a stop of its own.
  auto takesTab = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy(); };
  for (QWidget* area : {topRow_, clientArea_}) {
    std::vector<QWidget*> own;
    for (QObject* o : area->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w != topRow_ && !dynamic_cast<TArchetypePanel*>(w))
        own.push_back(w);
    // Left to right along the row.
    std::stable_sort(own.begin(), own.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : own) {
      if (takesTab(w)) order.push_back(w);
      // Not the lists of combo boxes, which are windows of their own.
      for (QWidget* inner : w->findChildren<QWidget*>())
        if (inner->window() == w->window() && takesTab(inner)) order.push_back(inner);
    }
  }
  for (int32_t i = 0; i < children_.Count(); ++i) children_.Items(i)->CollectTabOrder(order);
}

void TArchetypePanel::SyncVisibility() {
  if (!clientArea_) return;
  // A hidden panel is a one-pixel line, and a top row of no height shows
  // nothing: what they hold is hidden too, so that Tab never lands there.
  clientArea_->setVisible(shown_ && !folded_);
  // The bar and the client area stand in for each other: a shown panel has one of them visible, a
  // hidden panel neither.
  header_->setVisible(shown_ && folded_);
  topRow_->setVisible(topRow_->height() > 0);
  // A control made after its panel was shown stays hidden until told.
  for (QWidget* area : {topRow_, clientArea_})
    for (QObject* o : area->children())
      if (auto* w = qobject_cast<QWidget*>(o);
          w && !w->isWindow() && w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        w->show();
  for (int32_t i = 0; i < children_.Count(); ++i) children_.Items(i)->SyncVisibility();
}

// Passes this panel's width down and leaves the children's heights alone. The children do the same
// for theirs in their own resizeEvent.
void TArchetypePanel::FitWidths() {
  const int w = width();
  if (clientArea_) clientArea_->setGeometry(0, 0, w, height());
  if (topRow_) topRow_->resize(w, topRow_->height());
  // The folded bar is as wide as what it shows, so that all of it is in
  // reach on a narrow screen.
  if (header_)
    header_->resize(folded_ ? std::min(w, header_->Caption()->x() + header_->Caption()->width() + 8) : w,
                    header_->height());
  for (int32_t i = 0; i < children_.Count(); ++i) {
    TArchetypePanel* c = children_.Items(i);
    c->resize(w, c->height());
  }
}

void TArchetypePanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FitWidths();
  // Only a change of height concerns the parent. Width changes come down from the parent's
  // FitWidths, and answering them with a layout would send the work round again.
  if (parentPanel_ && event->oldSize().height() != event->size().height()) parentPanel_->Relayout();
}

// Makes a panel by its registered class name and puts it below the last child. The result belongs
// to the client area as a Qt child; children_ merely lists it. A name that yields no panel raises
// EInvalidCast.
TArchetypePanel* TArchetypePanel::AddChildPanel(const std::string& className) {
  TObject* made = CreateRegisteredObject(className);
  auto* child = dynamic_cast<TArchetypePanel*>(made);
  if (!child) {
    delete made;
    throw EInvalidCast();
  }
  // Done before the placing below, because Create is where a panel class sets its own height.
  child->Create(this, clientArea_, controller_);
  int top;
  // With a top row at y 1 and 30 high, the first child goes to 1 + 30 + 1 = 32; if that child is
  // 30 high, the second goes to 63.
  if (TArchetypePanel* last = children_.Last()) top = last->y() + last->height() + 1;
  else top = topRow_->y() + topRow_->height() + 1;
  child->setGeometry(0, top, width(), child->height());
  child->depth_ = depth_ + 1;
  children_.Add(child);
  // The child has to be in the list by now, since StackedHeight counts the listed ones.
  resize(width(), StackedHeight());
  ScheduleSync();
  return child;
}

// Detaches the child at once and deletes it later from the event loop, so a child whose own signal
// led here still exists when the call returns. The remaining children are not restacked here; that
// takes a Relayout.
void TArchetypePanel::DestroyChild(TArchetypePanel* child) {
  if (!child || !children_.Contains(child)) return;
  children_.Remove(child);
  if (currentChild_ == child) currentChild_ = nullptr;
  // Keeps the child from reaching this panel through its destructor or a late notification.
  child->parentPanel_ = nullptr;
  child->hide();
  child->deleteLater();
}

TArchetypeUIController* TArchetypePanel::GetController() const {
  // Code that needs the controller fails here with a clear message; GetModel, by contrast, takes a
  // missing one as having no model.
  Assert(controller_ != nullptr, "Controller is nil");
  return controller_;
}

Ref<IOCLModel> TArchetypePanel::GetModel() const { return controller_ ? controller_->GetOCLModel() : nullptr; }

// Builds the panel's place in the archetype from the items above it, up to but not including the
// container panel. Items with a local code give "[code]", the others "/name": under at0000 and
// at0001, an uncoded item named items gets "[at0000][at0001]/items". Every panel on the way must
// have its item.
const std::string& TArchetypePanel::GetPath() {
  // Worked out once and kept; SetItem does not reset it, so the panel must be bound and in its
  // final place before the first call.
  if (hasPath_) return path_;
  struct TPart {
    std::string text;
    bool named;
  };
  std::vector<TPart> parts;
  for (TArchetypePanel* p = parentPanel_; p && !IsContainer(p); p = p->parentPanel_) {
    Assert(p->item_ != nullptr, "Panel without item on the path (ArchetypePanel)");
    if (!p->item_->GetLocalCode().empty()) parts.push_back({"[" + p->item_->GetLocalCode() + "]", false});
    else parts.push_back({p->item_->GetOpenEHRName(), true});
  }
  std::string path;
  // The parts were gathered from the panel upwards, hence the reverse walk.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += it->named ? "/" + it->text : it->text;
  Assert(item_ != nullptr, "Panel without item on the path (ArchetypePanel)");
  if (!item_->GetLocalCode().empty()) path += "[" + item_->GetLocalCode() + "]";
  else path += "/" + item_->GetOpenEHRName();
  path_ = path;
  hasPath_ = true;
  return path_;
}

// Tells whether the panel starts an entry of its own, by the root code at0000 or by one of the
// entry class names. Rules below such a panel are run against its observation as their root.
bool TArchetypePanel::IsEntryRoot() const {
  if (!item_) return false;
  if (item_->GetLocalCode() == "at0000") return true;
  static const char* const kEntries[] = {"OBSERVATION", "FRAGMENT",    "ENTRY",      "EVALUATION",
                                         "SECTION",     "INSTRUCTION", "COMPOSITION"};
  for (const char* name : kEntries)
    if (item_->GetOpenEHRName() == name) return true;
  return false;
}

// Decides whether a change in the sender concerns this panel's rules. Without a sender, for a
// group, or with an empty subscription list the answer is yes; otherwise the sender's path must
// begin with a listed one, so "[at0000][at0001]" also covers "[at0000][at0001]/items".
bool TArchetypePanel::IsSubscribedTo(TArchetypePanel* sender) {
  if (!sender || !item_ || !item_->IsElement()) return true;
  auto* element = static_cast<TDataElement*>(item_);
  const TADLStrings& list = element->GetSubscribeTo();
  if (list.Empty()) return true;
  const std::string& senderPath = sender->GetPath();
  for (const std::string& entry : list.Items())
    if (senderPath.starts_with(entry)) return true;
  return false;
}

// Directly under a container the panel is its own root; otherwise the nearest entry root above it
// is used. Null means there is none, and the callers then leave out the rule or the notification.
Ref<IOCLObservation> TArchetypePanel::GetRootObservation() {
  if (IsContainer(parentPanel_)) return CreateObservation();
  for (TArchetypePanel* p = parentPanel_; p; p = p->parentPanel_)
    if (p->IsEntryRoot()) return p->CreateObservation();
  return nullptr;
}

TArchetypePanel* TArchetypePanel::GetTopPanel() {
  TArchetypePanel* p = this;
  while (p->parentPanel_) p = p->parentPanel_;
  return p;
}

void TArchetypePanel::SetShown(bool flag) {
  shown_ = flag;
  // The flag is set first because Relayout returns at once for a hidden panel. Hiding leaves one
  // pixel, and the height change makes the parent close the gap.
  if (flag) Relayout();
  else resize(width(), 1);
  VisibilityChanged();
  ScheduleSync();
}

void TArchetypePanel::SetCollapsed(bool flag) {
  if (flag) {
    // A bar taller than one pixel is taken as folded already. Going on would fold twice.
    if (header_->height() > 1) return;
    SetCollapsable(true);
    glyph_->SetFolded(true);
    // The folded panel is as high as the glyph's picture, but at least 15 pixels.
    resize(width(), std::max(15, glyph_->pixmap().height()));
    folded_ = true;
    ShowFold();
  } else if (glyph_) {
    glyph_->SetFolded(false);
    if (folded_) {
      folded_ = false;
      ShowFold();
    }
  }
}

void TArchetypePanel::ShowFold() {
  if (folded_) {
    header_->move(0, 0);
    // The bar's width depends on folded_, which was still false during the resize in SetCollapsed,
    // so the widths are fitted again.
    FitWidths();
    header_->raise();
  }
  header_->setVisible(folded_ && shown_);
  clientArea_->setVisible(shown_ && !folded_);
  ScheduleSync();
}

// Folds on a click on the glyph, and unfolds on a click on the bar or on Space, Return or Enter
// while the bar has the focus. Other events go on to the base class.
bool TArchetypePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == glyph_ && event->type() == QEvent::MouseButtonPress) {
    SetCollapsed(true);
    return true;
  }
  if (watched != header_ || !folded_) return QFrame::eventFilter(watched, event);
  bool open = event->type() == QEvent::MouseButtonPress;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    open = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  }
  if (!open) return QFrame::eventFilter(watched, event);
  SetCollapsed(false);
  // The user goes on in what was opened.
  std::vector<QWidget*> order;
  // Collected after unfolding, so the list holds the panel's controls and no longer its bar.
  CollectTabOrder(order);
  for (QWidget* w : order)
    if (w->isVisibleTo(window()) && w->isEnabled()) {
      w->setFocus(Qt::TabFocusReason);
      break;
    }
  return true;
}

// Sets the item and a fresh term made from it. The term is the panel's own object, which an
// observation may later overwrite through SetObservationCode. A null item clears both.
void TArchetypePanel::SetItem(TDataItem* item) {
  item_ = item;
  if (!item) {
    term_ = nullptr;
    return;
  }
  term_ = MakeRef<TDefaultCE>();
  item->TermAsCE(term_, "SNOMED-CT", "en");
}

// Turns a zero-based index into a path step counted from 1: index 0 under an empty path gives "1",
// index 2 under "2.1" gives "2.1.3".
std::string TArchetypePanel::ChildPath(const std::string& path, int32_t index) {
  const std::string n = std::to_string(index + 1);
  return path.empty() ? n : path + "." + n;
}

// Restacks the children and takes the height they need, passing a change on to the parent. A
// hidden panel keeps its one pixel, and SetShown lays it out when it comes back.
void TArchetypePanel::Relayout() {
  if (!shown_) return;
  ScheduleSync();
  const int wanted = StackedHeight();
  // A folded panel goes no further than this: the bar is told the height now wanted, and the panel
  // stays small.
  header_->SetSavedHeight(wanted);
  if (header_->height() < 2 || header_->isHidden()) {
    const int before = height();
    // Restack the children under the top row.
    int top = topRow_->y() + topRow_->height() + 1;
    for (int32_t i = 0; i < children_.Count(); ++i) {
      TArchetypePanel* c = children_.Items(i);
      c->move(0, top);
      top += c->height() + 1;
    }
    // The height check ends the ripple. When a resize event and the direct call below both reach
    // the parent, the second finds its height already right.
    if (before != wanted) {
      resize(width(), wanted);
      // A hidden box delivers no resize events: the ripple is made here.
      if (parentPanel_) parentPanel_->Relayout();
    }
  }
}

int TArchetypePanel::StackedHeight() const {
  // Each child stands one pixel below the one before it: the gaps count,
  // or the last row is cut off at the panel's foot.
  int bottom = topRow_->y() + topRow_->height() + 1;
  // Top row at y 1 and 30 high with two children of 30: 32 + 31 + 31 = 94.
  for (int32_t i = 0; i < children_.Count(); ++i) bottom += children_.Items(i)->height() + 1;
  return bottom;
}

namespace {
// The first shown panel, depth first, whose top row is taller than 1.
TArchetypePanel* ToolHost(TArchetypePanel* panel) {
  // A hidden panel ends the search in its branch, so its children are not asked either.
  if (!panel->IsShown()) return nullptr;
  if (panel->TopRow()->height() > 1) return panel;
  for (int32_t i = 0; i < panel->Children().Count(); ++i)
    if (TArchetypePanel* p = ToolHost(panel->Children().Items(i))) return p;
  return nullptr;
}
}  // namespace

void TArchetypePanel::ShowAddRowTool(const TPanelToolHandler& handler) {
  // The strip may belong to a panel further down, so this panel is passed along with the handler.
  // With no host found, nothing is shown.
  if (TArchetypePanel* host = ToolHost(this)) host->Tools()->ShowAddRow(handler, this);
}

void TArchetypePanel::ShowDeleteRowTool(const TPanelToolHandler& handler) {
  if (TArchetypePanel* host = ToolHost(this)) host->Tools()->ShowDeleteRow(handler, this);
}

// Makes the fold glyph on first need and deletes it when folding is turned off. A message set
// before the glyph existed is kept in collapsedMessage_ and put on it here.
void TArchetypePanel::SetCollapsable(bool flag) {
  collapsable_ = flag;
  if (flag && !glyph_) {
    glyph_ = new TOpenedImage(tools_);
    glyph_->installEventFilter(this);
    glyph_->SetNetscape(true);
    glyph_->move(0, 1);
    glyph_->SetCollapsedPanel(header_);
    glyph_->SetCaption(QString::fromUtf8(collapsedMessage_));
    glyph_->show();
  } else if (!flag && glyph_) {
    delete glyph_;
    glyph_ = nullptr;
  }
}

void TArchetypePanel::SetCollapsedMessage(const std::string& text) {
  collapsedMessage_ = text;
  if (glyph_) glyph_->SetCaption(QString::fromUtf8(text));
}

// ---- virtual operations ----

void TArchetypePanel::NotifyParent() {
  // While busy, the value is being set by a load or a rule and not by the user; passing it on
  // would start the rules again from within themselves.
  if (!parentPanel_ || busy_) return;
  Ref<IOCLObservation> root = GetRootObservation();
  // Without a root observation the rules have nothing to run against, and the controller is not
  // marked as modified either.
  if (!root) return;
  parentPanel_->ArchetypeChanged(this, root);
  GetController()->SetModified(true);
}

// Evaluates a rule against one or two observations. Null comes back for a rule without text, and a
// new empty-handed model stands in when the controller has none.
Ref<IOCLAny> TArchetypePanel::RunRule(TConstraint* rule, const Ref<IOCLObservation>& first,
                                      const Ref<IOCLObservation>& second) {
  if (!RuleHasText(rule)) return nullptr;
  Ref<IOCLModel> model = GetModel();
  if (!model) model = NewOCLModel();
  return rule->Evaluate(first, model, second);
}

// Reduces a rule's result to true, false or unknown. An annotated boolean also gives its reason; a
// missing rule or a result of another type counts as unknown, with an empty reason.
TOCLBool TArchetypePanel::RunBooleanRule(TConstraint* rule, const Ref<IOCLObservation>& first,
                                         const Ref<IOCLObservation>& second, std::string& reason) {
  reason.clear();
  Ref<IOCLAny> result = RunRule(rule, first, second);
  if (Ref<IOCLAnnotatedBoolean> annotated = Supports<IOCLAnnotatedBoolean>(result)) {
    reason = annotated->GetReasonText();
    Ref<IOCLBoolean> value = annotated->GetValue();
    return value ? value->GetValue() : TOCLBool::oclUnknown;
  }
  if (Ref<IOCLBoolean> b = Supports<IOCLBoolean>(result)) return b->GetValue();
  return TOCLBool::oclUnknown;
}

void TArchetypePanel::ApplyCalculated(const Ref<IOCLAny>& result) {
  // No result leaves the present value as it is.
  if (!result) return;
  if (Ref<IOCLObservation> o = Supports<IOCLObservation>(result)) SetFromObservation(o);
  else SetFromValue(result);
}

// Puts the full path and the archetype's ID, or its hash if the builder asks for that, into the
// alternate part of the identifier. False tells the caller that nothing was written: full paths
// are off, or there is no item or archetype ID.
bool TArchetypePanel::WriteArchetypePath(IHL7ResultBuilder& builder, const Ref<IHL7CE>& id) {
  if (!builder.GetUseFullPath() || !item_ || item_->GetArchetypeID().empty()) return false;
  id->SetAlternateIdentifier(GetPath());
  id->SetNameOfAlternateCodingSystem(builder.GetUseArchetypeHash() ? item_->GetArchetypeHashCode()
                                                                   : item_->GetArchetypeID());
  return true;
}

// Reports a broken isValid rule without marking the panel, and checks hidden panels too; Validate
// skips those and sets the error mark. Only a clear false is an error, so an unknown result
// passes.
void TArchetypePanel::CheckValidity(TRzErrorHandler* handler) {
  if (!item_ || !RuleHasText(item_->GetisValid())) return;
  Ref<IOCLObservation> self = CreateObservation();
  std::string reason;
  if (RunBooleanRule(item_->GetisValid(), self, self, reason) == TOCLBool::oclFalse && handler)
    handler->AddError(reason, TRzErrorKind::Validation);
}

void TArchetypePanel::PanelEnter(QWidget* sender) {
  if (parentPanel_) parentPanel_->SetCurrentChild(this);
  for (TArchetypePanel* p = parentPanel_; p; p = p->parentPanel_)
    if (IsSectionHeader(p)) {
      GetController()->BeginUpdate();
      p->SetEnteredMark(true);
      GetController()->EndUpdate();
      break;
    }
  // The focus on a folded bar leaves it folded until the user opens it.
  for (TArchetypePanel* p = this; p; p = p->parentPanel_)
    if (sender != p->header_) p->SetCollapsed(false);
  ShowStatus(item_ ? item_->GetTermDescription("en") : std::string());
}

void TArchetypePanel::PanelExit(QWidget*) {
  tools_->HideTools();
  ShowStatus({});
}

// Makes a new observation per call. That matters because an observation keeps the OBX it has built
// and would go on showing an old value.
Ref<IOCLObservation> TArchetypePanel::CreateObservation() { return Ref<IOCLObservation>(new TPanelObservation(this)); }

Ref<IOCLAny> TArchetypePanel::GetValue() { return Ref<IOCLAny>(new TOCLNull()); }

void TArchetypePanel::MarkModified(QObject*) {
  modified_ = true;
  NotifyParent();
}

void TArchetypePanel::FirePanelEvent(const std::string& text, int32_t number) {
  if (panelEvent_) panelEvent_(this, text, number);
}

void TArchetypePanel::LoadFromNode(TArchetypeNode* node) {
  // Restored at the end and not simply cleared, so a load inside a longer busy stretch does not
  // end it early.
  const bool wasBusy = busy_;
  busy_ = true;
  // A null node or a placeholder counts as not loaded, and the observation time is then left
  // alone.
  loaded_ = node && !node->IsPlaceholder();
  if (loaded_) {
    if (node->GetSegmentName() == "OBX") observationTime_ = node->GetOBX()->GetDate_Of_Observation();
    // Read as an OBR; a segment of another kind carries no date here.
    else if (Ref<IOBR> obr = Supports<IOBR>(node->GetSegment())) observationTime_ = obr->GetObservation_Date();
  }
  busy_ = wasBusy;
}

// Records the way to the focused panel in its ancestors up to the top.
void TArchetypePanel::SetCurrentChild(TArchetypePanel* child) {
  currentChild_ = child;
  if (parentPanel_) parentPanel_->SetCurrentChild(this);
}

void TArchetypePanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  // A hidden panel writes nothing, and neither do the panels under it.
  if (!shown_) return;
  WriteOwnValue(builder, path);
  builder.GetLines().push_back(path + ": " + ClassName());
  for (int32_t i = 0; i < children_.Count(); ++i) children_.Items(i)->WriteResult(builder, ChildPath(path, i));
}

// Brings this panel and those below it up to date after a change in sender. The visibility rule
// runs first, then the calculation, then the children, and at last the parent if this panel passes
// changes up. The root is the observation the rules are run against.
void TArchetypePanel::ArchetypeChanged(TArchetypePanel* sender, const Ref<IOCLObservation>& root) {
  Log("ArchetypeChanged for " + ClassName(), TermText(term_));
  Log("Passed in Root", root ? root->AsString() : std::string());
  // The sender already has its new value, and a busy panel is in the middle of this very work;
  // stopping at both keeps the walk from going in circles.
  if (!item_ || sender == this || busy_) return;
  busy_ = true;
  // Clears the flag on each way out, the early return and a thrown exception included.
  struct TClearBusy {
    bool& flag;
    ~TClearBusy() { flag = false; }
  } clear{busy_};
  // Level of detail: a panel finer than the configured level is hidden and
  // its children are left alone.
  if (item_->GetLevelOfDetail() > 0 &&
      GetFrameworkConfig()->GetArchetypeConfig()->GetLevelOfDetail() < item_->GetLevelOfDetail()) {
    // An item of level 3 is hidden when level 2 is configured. Level 0 sets no limit.
    SetShown(false);
    return;
  }
  if (IsSubscribedTo(sender)) {
    if (RuleHasText(item_->GetisVisible())) {
      Log("Executing isVisible GELLO for " + ClassName() + " (" + TermText(term_) + ")",
          item_->GetisVisible()->GetExpressionText());
      try {
        std::string reason;
        const TOCLBool v = RunBooleanRule(item_->GetisVisible(), root, CreateObservation(), reason);
        // An unknown result shows the panel: only a clear false hides it.
        SetShown(v != TOCLBool::oclFalse);
        Log("isVisible result", v == TOCLBool::oclTrue ? "True" : v == TOCLBool::oclFalse ? "False" : "Unknown");
      } catch (const std::exception& e) {
        LogFailure(e);
      }
    }
    Log("Is Self", sender == this ? "True" : "False");
    Log("Visible", shown_ ? "True" : "False");
    // Looks at shown_ after the visibility rule has set it, so a panel just hidden is not
    // calculated.
    if (RuleHasText(item_->GetisCalculated()) && shown_) {
      Log("Executing calculated GELLO for " + ClassName() + " (" + TermText(term_) + ")",
          item_->GetisCalculated()->GetExpressionText());
      try {
        ApplyCalculated(RunRule(item_->GetisCalculated(), root, nullptr));
      } catch (const std::exception& e) {
        // A failing rule is logged and the panel keeps its value; the walk goes on to the
        // children.
        LogFailure(e);
      }
    }
  }
  // Below an entry root the rules see that entry as their root and no longer the one passed in.
  Ref<IOCLObservation> forChildren = IsEntryRoot() ? CreateObservation() : root;
  // Done even when this panel is not subscribed to the sender, since a child may be.
  for (int32_t i = 0; i < children_.Count(); ++i) children_.Items(i)->ArchetypeChanged(sender, forChildren);
  // Only a change from a direct child goes up, so one coming down from the parent is not sent
  // back. The parent's walk skips this panel, which is the sender there.
  if (bubbleUp_ && sender && children_.Contains(sender) && parentPanel_) {
    if (Ref<IOCLObservation> own = GetRootObservation()) {
      parentPanel_->ArchetypeChanged(this, own);
      GetController()->SetModified(true);
    }
  }
}

// Carries out an order for this panel and then for its children, whether they are shown or not.
void TArchetypePanel::Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
                              TRzErrorHandler* handler) {
  switch (kind) {
    case pcValidate:
      Validate(handler);
      break;
    case pcRecalculate: {
      // Keeps the values set by the rules from being reported as edits.
      busy_ = true;
      if (item_) {
        if (RuleHasText(item_->GetisCalculated()))
          if (Ref<IOCLObservation> root = GetRootObservation()) try {
              ApplyCalculated(RunRule(item_->GetisCalculated(), root, nullptr));
            } catch (const std::exception& e) {
              LogFailure(e);
            }
        if (RuleHasText(item_->GetisVisible()))
          if (Ref<IOCLObservation> root = GetRootObservation()) try {
              std::string reason;
              const TOCLBool v = RunBooleanRule(item_->GetisVisible(), root, CreateObservation(), reason);
              // Unknown falls back to the item's starting state here, where ArchetypeChanged would
              // show the panel.
              SetShown(v == TOCLBool::oclUnknown ? item_->GetVisibleAtStart() : v == TOCLBool::oclTrue);
            } catch (const std::exception& e) {
              LogFailure(e);
            }
      }
      // Set to false whatever it was before, so a recalculation also ends a pcSetBusy or the
      // silence after Create.
      busy_ = false;
      AfterRecalculate();
      break;
    }
    case pcText:
      if (text == "RESET_EDIT") loaded_ = false;
      else if (text == "CLEAR_TOOLS") tools_->HideTools();
      else if (text == "WRITE_HL7_IF_EMPTY") writeIfEmpty_ = true;
      break;
    case pcLevelOfDetail:
      // At level 2, items of levels 1 and 2 are shown and those of level 3 hidden; items without a
      // level keep their state.
      if (item_ && item_->GetLevelOfDetail() > 0) SetShown(level >= item_->GetLevelOfDetail());
      busy_ = false;
      AfterRecalculate();
      break;
    case pcSetBusy:
      // Lasts until a load, a recalculation or a level command clears it.
      busy_ = true;
      break;
    default:
      break;
  }
  for (int32_t i = 0; i < children_.Count(); ++i)
    children_.Items(i)->Command(kind, text, level, path + "." + std::to_string(i + 1), handler);
}

void TArchetypePanel::BindElement(TDataElement* element) {
  Assert(element != nullptr, "No element to bind (ArchetypePanel)");
  SetItem(element);
  // Comes after SetItem and gives the starting state; the item's rules may change it later.
  SetShown(element->GetVisibleAtStart());
}

void TArchetypePanel::BindGroup(TDataGroup* group) {
  Assert(group != nullptr, "No group to bind (ArchetypePanel)");
  SetItem(group);
  SetShown(group->GetVisibleAtStart());
}

// Loads nodes into panels by position and then makes each visited panel live. Nodes or panels
// beyond the shorter list are passed over, so the needed child panels must exist beforehand. With
// a null node this panel is made live and its children are not visited.
void TArchetypePanel::LoadSubtree(TArchetypeNode* node) {
  LoadFromNode(node);
  busy_ = false;
  modified_ = false;
  if (!node) return;
  const int32_t n = std::min(node->GetChildCount(), children_.Count());
  for (int32_t i = 0; i < n; ++i) children_.Items(i)->LoadSubtree(node->GetChild(i));
}

void TArchetypePanel::Validate(TRzErrorHandler* handler) {
  if (!handler || !item_ || !shown_ || !RuleHasText(item_->GetisValid())) return;
  // The rule gets the panel's own observation in both places, so it judges the panel by its own
  // value and not by the entry root's.
  Ref<IOCLObservation> self = CreateObservation();
  std::string reason;
  if (RunBooleanRule(item_->GetisValid(), self, self, reason) == TOCLBool::oclFalse) {
    handler->AddError(reason, TRzErrorKind::Validation);
    MarkError(true);
  }
}

// ---- observation ----

TPanelObservation::TPanelObservation(TArchetypePanel* panel) : panel_(panel) {
  Assert(panel != nullptr, "Panel is nil (ArchetypePanel)");
}

// Its text as a GELLO value is the display text of the value it writes, as
// a data object's; "TBA for" is only what get_display_string answers.
std::string TPanelObservation::AsString() { return ObservationValueText(GetOBX()); }

// Answers method names without regard to case and without looking at the arguments. Names not
// listed go to the base class.
Ref<IOCLAny> TPanelObservation::InvokeMethod(const std::string& name, const Ref<IGelloList>& args) {
  const std::string n = AsciiUpper(name);
  if (n == "GET_CODE") return GetObservationCode();
  if (n == "GET_VALUE") return GetObservationValue();
  if (n == "GET_VALUE_TYPE") return GetValueType();
  if (n == "GET_REFERENCE_RANGE") return GetReferenceRange();
  if (n == "GET_ARCHETYPE_ID") return GetArchetypeId();
  if (n == "GET_PARENT") return GetParentObservation();
  if (n == "GET_OBSERVATION_TIME") return GetObservationDate();
  if (n == "ISLEAF" || n == "GET_ISLEAF") return IsLeaf();
  return TOCLAny::InvokeMethod(name, args);
}

Ref<IOCLCodedValue> TPanelObservation::GetObservationCode() {
  return Ref<IOCLCodedValue>(new TOCLCodedvalue(panel_->GetTerm()));
}

Ref<IOCLInteger> TPanelObservation::GetComponentCount() { return NewOCLInteger(panel_->Children().Count()); }

Ref<IOCLObservation> TPanelObservation::GetComponent(const Ref<IOCLInteger>& index) {
  // Counts from 0, and a missing index is read as 0.
  const int32_t i = index ? index->GetIntegerValue() : 0;
  if (i < 0 || i >= panel_->Children().Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return panel_->Children().Items(i)->CreateObservation();
}

Ref<IOCLObservationSequence> TPanelObservation::GetComponents() {
  Ref<TOCLObservationList> list = MakeRef<TOCLObservationList>();
  for (int32_t i = 0; i < panel_->Children().Count(); ++i) list->AddElement(panel_->Children().Items(i)->CreateObservation());
  return list;
}

Ref<IOCLObservation> TPanelObservation::FindObservation(const Ref<IOCLString>& path) {
  // The search starts at this panel's observation, so the path is relative to it; a missing path
  // is searched as empty text.
  return FindObservationByPath(Ref<IOCLObservation>(this), path ? path->GetValue() : std::string());
}

Ref<IOCLObservation> TPanelObservation::GetParentObservation() {
  TArchetypePanel* parent = panel_->GetParentPanel();
  return parent ? parent->CreateObservation() : nullptr;
}

Ref<IOCLString> TPanelObservation::GetArchetypeId() {
  TDataItem* item = panel_->GetItem();
  return NewOCLString(item ? item->GetArchetypeID() : std::string());
}

Ref<IOCLAbsoluteTime> TPanelObservation::GetObservationDate() {
  const std::string& time = panel_->GetObservationTime();
  // A panel that loaded no time answers with the current one.
  return TOCLAbsoluteTime::CreateFromText(time.empty() ? NowAsHL7TS(5, true) : time);
}

Ref<IOCLAny> TPanelObservation::GetObservationValue() { return panel_->GetValue(); }

Ref<IOCLString> TPanelObservation::GetValueType() { return NewOCLString(GetOBX()->GetValue_Type()); }

Ref<IOCLAny> TPanelObservation::GetReferenceRange() { return NewOCLString(GetOBX()->GetReferences_Range()); }

namespace {
// Gives the value if it has the wanted type, else that type's undefined value. A rule thus gets an
// object it can go on working with and not a null.
template <class T>
Ref<T> ValueOrUndefined(const Ref<IOCLAny>& value, const IGelloValueClass& cls) {
  if (Ref<T> v = Supports<T>(value)) return v;
  return As<T>(cls.CreateUndefined());
}
}  // namespace

Ref<IOCLAbsoluteTime> TPanelObservation::GetValueAsAbsoluteTime() {
  return ValueOrUndefined<IOCLAbsoluteTime>(panel_->GetValue(), TOCLAbsoluteTime::Class());
}
Ref<IOCLCodedValue> TPanelObservation::GetValueAsCodedValue() {
  return ValueOrUndefined<IOCLCodedValue>(panel_->GetValue(), TOCLConcept::Class());
}
Ref<IOCLPhysicalQuantity> TPanelObservation::GetValueAsPQ() {
  return ValueOrUndefined<IOCLPhysicalQuantity>(panel_->GetValue(), TOCLPhysicalQuantity::Class());
}
Ref<IOCLReal> TPanelObservation::GetValueAsReal() {
  return ValueOrUndefined<IOCLReal>(panel_->GetValue(), TOCLReal::Class());
}
Ref<IOCLString> TPanelObservation::GetValueAsString() {
  return ValueOrUndefined<IOCLString>(panel_->GetValue(), TOCLString::Class());
}

// Reads the code from the OBX the panel would write, not from GetValue. The value must read as a
// CE; its main code is taken if it is SNOMED-CT, else the alternate one, else the result is
// undefined.
Ref<IOCLSnomedUtterance> TPanelObservation::GetValueAsSD() {
  auto undefined = [] { return As<IOCLSnomedUtterance>(TOCLSnomedUtterance::Class().CreateUndefined()); };
  Ref<IOBX> obx = GetOBX();
  if (ValueTypeReadAs(obx->GetValue_Type()) != "CE") return undefined();
  auto* values = dynamic_cast<IOBXValues*>(obx.get());
  Ref<IHL7CE> ce = values ? Supports<IHL7CE>(values->GetObservationValue(0)) : nullptr;
  if (!ce) return undefined();
  if (ce->GetNameOfCodingSystem() == "SNOMED-CT") return TOCLSnomedUtterance::CreateFromText(ce->GetIdentifier());
  if (ce->GetNameOfAlternateCodingSystem() == "SNOMED-CT")
    return TOCLSnomedUtterance::CreateFromText(ce->GetAlternateIdentifier());
  return undefined();
}

Ref<IOCLString> TPanelObservation::GetDisplayString(const Ref<IOCLBoolean>&) {
  return NewOCLString("TBA for " + GetOBX()->GetValue_Type());
}

Ref<IOCLBoolean> TPanelObservation::IsLeaf() {
  return panel_->Children().Count() == 0 ? GetGelloGlobals()->True() : GetGelloGlobals()->False();
}

// Changes the panel's own term in place, so the panel and its later observations carry the new
// code. Without a code or a term nothing happens.
void TPanelObservation::SetObservationCode(const Ref<IOCLCodedValue>& code) {
  const Ref<IHL7CE>& term = panel_->GetTerm();
  if (!code || !term) return;
  term->SetIdentifier(code->GetCode()->GetValue());
  term->SetText(code->GetConceptName()->GetValue());
  term->SetNameOfCodingSystem(code->GetCodeSystem()->GetValue());
}

// Has the panel write its value into a private builder and takes the first OBX from it. The result
// is kept, so this observation shows the value as it was when first asked; a later value needs a
// new observation.
Ref<IOBX> TPanelObservation::GetOBX() {
  if (obx_) return obx_;
  TDataItem* item = panel_->GetItem();
  builder_ = MakeRef<THL7ResultBuilder>(item ? item->GetCollection() : nullptr, 0, 4);
  panel_->WriteOwnValue(*builder_, {});
  obx_ = builder_->GetModel().GetOBXItem(0);
  return obx_;
}

// Measures the current text and all items, then lets the style add its frame and arrow. With a
// least of 100 and a computed 80 the answer is 100.
int ComboWidthForItems(const QComboBox* box, int least) {
  const QFontMetrics metrics = box->fontMetrics();
  int widest = metrics.horizontalAdvance(box->currentText());
  for (int i = 0; i < box->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  const QSize size = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), box);
  return std::max(least, size.width());
}

}  // namespace qv
