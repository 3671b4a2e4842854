#include "terminology/ui/resizable_popup.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionSizeGrip>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace qv {

QEvent::Type ClosePopupEventType() { return static_cast<QEvent::Type>(QEvent::User + WM_CLOSE_POPUP); }

void PostClosePopup(QObject* Target) {
  if (Target) QCoreApplication::postEvent(Target, new QEvent(ClosePopupEventType()));
}

QRect PopupPlacement(const QRect& Anchor, const QSize& Size, TPopupAlignment Alignment, const QRect& WorkArea) {
  const int right = Anchor.left() + Anchor.width();  // one past the anchor, as the window edges count
  int left = Anchor.left();
  if (Alignment == TPopupAlignment::Right) left = right - Size.width();
  if (Alignment == TPopupAlignment::Center) left = (Anchor.left() + right - Size.width()) / 2;
  int top = Anchor.top() + Anchor.height();
  const int areaRight = WorkArea.left() + WorkArea.width(), areaBottom = WorkArea.top() + WorkArea.height();
  if (left + Size.width() > areaRight) left = areaRight - Size.width();
  if (top + Size.height() > areaBottom) top = Anchor.top() - Size.height();
  left = std::max(left, WorkArea.left());
  top = std::max(top, WorkArea.top());
  return {QPoint(left, top), Size};
}

// ---- TebSizeGrip ----

TebSizeGrip::TebSizeGrip(QWidget* parent) : QWidget(parent) {
  resize(GripSize, GripSize);
  setCursor(Qt::SizeFDiagCursor);
  Realign();
}

void TebSizeGrip::Realign() {
  if (QWidget* p = parentWidget()) move(p->width() - GripSize, p->height() - GripSize);
}

void TebSizeGrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionSizeGrip option;
  option.initFrom(this);
  option.corner = Qt::BottomRightCorner;
  style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
}

void TebSizeGrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) last_ = e->globalPosition().toPoint();
}

void TebSizeGrip::mouseMoveEvent(QMouseEvent* e) {
  QWidget* target = resizeControl_ ? resizeControl_.data() : parentWidget();
  if (!(e->buttons() & Qt::LeftButton) || !target) return;
  const QPoint origin = target->mapToGlobal(QPoint(0, 0));
  const QPoint at(std::max(e->globalPosition().toPoint().x(), origin.x()),
                  std::max(e->globalPosition().toPoint().y(), origin.y()));
  // A move along one axis only waits for the other, so a slip of the hand
  // never resizes.
  if (at.x() == last_.x() || at.y() == last_.y()) return;
  target->resize(target->width() + at.x() - last_.x(), target->height() + at.y() - last_.y());
  last_ = at;
  Realign();
}

// ---- TebRzPopup ----

TebRzPopup::TebRzPopup(TResizablePopupPanel* Owner)
    : QFrame(Owner ? Owner->window() : nullptr,
             Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      owner_(Owner) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  if (Owner) {
    setPalette(Owner->palette());
    setFont(Owner->font());
    resize(Owner->size());
  }
  grip_ = new TebSizeGrip(this);
  grip_->SetResizeControl(this);
}

TebRzPopup::~TebRzPopup() {
  if (loop_) loop_->exit();
  qApp->removeEventFilter(this);
}

bool TebRzPopup::Inside(QObject* o) const {
  if (auto* w = qobject_cast<QWidget*>(o)) return w == this || isAncestorOf(w);
  if (auto* win = qobject_cast<QWindow*>(o)) return win == windowHandle();
  return true;
}

void TebRzPopup::Popup(QWidget* Anchor, TPopupAlignment Alignment) {
  const QRect anchor = Anchor->isWindow() ? Anchor->frameGeometry()
                                          : QRect(Anchor->mapToGlobal(QPoint(0, 0)), Anchor->size());
  const QPointer<QWidget> focused = QApplication::focusWidget();
  std::vector<std::pair<QWidget*, bool>> lent;
  if (owner_) {
    const QObjectList& children = owner_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (auto* w = qobject_cast<QWidget*>(*it)) lent.emplace_back(w, !w->isHidden());
  }
  const QSize size = owner_ ? owner_->size() : this->size();
  for (auto& [w, shown] : lent) {
    w->setParent(this);
    w->setGeometry(contentsRect());
    if (shown) w->show();
    if (!target_ && shown && w->isEnabled()) target_ = w;
  }
  QScreen* screen = QGuiApplication::screenAt(anchor.bottomLeft());
  if (!screen) screen = Anchor->screen();
  setGeometry(PopupPlacement(anchor, size, Alignment, screen->availableGeometry()));
  grip_->raise();
  show();
  // Where the platform activates every window shown, the form takes the
  // activation back, so the user's typing stays where it was.
  if (QWidget* form = Anchor->window(); form && !form->isActiveWindow()) form->activateWindow();
  open_ = true;
  form_ = Anchor->window();

  QEventLoop loop;
  loop_ = &loop;
  qApp->installEventFilter(this);
  // The focus moving to another control or window of the program closes
  // the popup, as a click there would.
  const QPointer<QWidget> anchorWidget = Anchor;
  const QMetaObject::Connection focusLost = connect(
      qApp, &QApplication::focusChanged, this, [this, focused, anchorWidget](QWidget* old, QWidget* now) {
        if (old && now && now != focused && now != anchorWidget && !Inside(now)) CloseLoop(false);
      });
  {  // the content is back before the popup may go
    struct TRestore {
      TebRzPopup* self;
      std::vector<std::pair<QWidget*, bool>>& lent;
      QPointer<QWidget> form;
      ~TRestore() {
        qApp->removeEventFilter(self);
        self->loop_ = nullptr;
        self->open_ = false;
        self->hide();
        if (form && !form->isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive)
          form->activateWindow();
        // Back from the popup's last to its first, so the panel keeps its
        // order and the next popup chooses the same keyboard target.
        for (auto it = lent.rbegin(); it != lent.rend(); ++it) {
          if (!self->owner_) break;
          it->first->setParent(self->owner_);
          if (it->second) it->first->show();
        }
        self->target_ = nullptr;
      }
    } restore{this, lent, Anchor->window()};
    loop.exec();
    disconnect(focusLost);
  }
  if (freeAfterLoop_) deleteLater();
}

void TebRzPopup::CloseLoop(bool PostClose) {
  if (loop_) loop_->exit();
  if (PostClose) PostClosePopup(this);
}

bool TebRzPopup::eventFilter(QObject* watched, QEvent* e) {
  if (!loop_) return false;
  switch (e->type()) {
    case QEvent::ApplicationDeactivate:
      CloseLoop(true);
      return false;
    case QEvent::WindowActivate:
      // A platform that activates the popup all the same (it never asks to
      // be) would leave the user's keys nowhere: the form takes it back.
      if (watched == this) {
        if (form_ && QGuiApplication::applicationState() == Qt::ApplicationActive) form_->activateWindow();
        return false;
      }
      // Another window of the program taking the activation takes the focus.
      if (auto* w = qobject_cast<QWidget*>(watched);
          w && w->isWindow() && w != form_ && !dynamic_cast<TebRzPopup*>(w))
        CloseLoop(false);
      return false;
    case QEvent::ApplicationStateChange:
      if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive) CloseLoop(true);
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
      auto* key = static_cast<QKeyEvent*>(e);
      if (e->type() == QEvent::KeyPress && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Backspace))
        PostClosePopup(this);
      if (Inside(watched)) return false;
      // Keys the form's focus would get go to the popup's content instead.
      if (e->type() != QEvent::ShortcutOverride && target_) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(target_, &copy);
      }
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
      if (Inside(watched)) return false;
      CloseLoop(true);
      return true;  // the click only closes; the control under it never sees it
    default:
      if (e->type() == ClosePopupEventType()) CloseLoop(false);
      return false;
  }
}

bool TebRzPopup::event(QEvent* e) {
  if (e->type() == ClosePopupEventType()) {
    // Freed while its loop runs, the popup would take the lent content
    // with it and leave Popup nothing to restore.
    if (loop_)
      freeAfterLoop_ = true;
    else
      deleteLater();
    CloseLoop(false);
    return true;
  }
  return QFrame::event(e);
}

void TebRzPopup::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != grip_) w->setGeometry(contentsRect());
  grip_->Realign();
  grip_->raise();
}

// ---- TResizablePopupPanel ----

TResizablePopupPanel::TResizablePopupPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  setLineWidth(0);
  hide();
}

void TResizablePopupPanel::Popup(QWidget* Anchor) {
  if (popup_ && popup_->IsOpen()) return;
  QPointer<QWidget> focus = QApplication::focusWidget();
  popupControl_ = Anchor;
  struct TForget {
    TResizablePopupPanel* self;
    QPointer<QWidget>& focus;
    ~TForget() {
      if (self->showing_) {
        self->showing_ = false;
        if (self->OnClose) self->OnClose();
      }
      if (focus && QGuiApplication::applicationState() == Qt::ApplicationActive) focus->setFocus();
      self->popupControl_ = nullptr;
      // A popup closed without its own close message (posted elsewhere, or
      // the focus lost) is freed all the same.
      if (self->popup_) self->popup_->deleteLater();
      self->popup_ = nullptr;
    }
  } forget{this, focus};
  showing_ = true;
  if (OnPopup) OnPopup();
  popup_ = new TebRzPopup(this);
  popup_->Popup(Anchor, Alignment);
}

}  // namespace qv
