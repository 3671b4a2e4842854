// A drop-down window that holds whole controls (a tree rather than a list of
// strings): TResizablePopupPanel keeps the content hidden and lends it to a
// TebRzPopup while that is open. The popup never takes the activation, runs
// its own loop and closes on a click outside it (which is swallowed),
// Escape, Backspace, the focus moving to another control or window of the
// program, the application losing the activation or a posted close
// (PostClosePopup). A 13-pixel TebSizeGrip resizes it.
//
//   TResizablePopupPanel panel(form);
//   tree->setParent(&panel);
//   panel.resize(400, 300);
//   panel.Popup(edit);  // returns once the popup has closed
#pragma once

#include <QEvent>
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QEventLoop;

namespace qv {

// The queued close of a popup loop; a popup that receives it frees itself.
constexpr int WM_CLOSE_POPUP = 9251;
QEvent::Type ClosePopupEventType();
// Posts the close to Target (any object of the GUI thread).
void PostClosePopup(QObject* Target);

enum class TPopupAlignment { Left, Right, Center };

// The popup's place for an anchor rectangle on the screen, within the work
// area: below the anchor, above it when the bottom would pass the work
// area's, moved left to end at its right edge, never above or left of it.
QRect PopupPlacement(const QRect& Anchor, const QSize& Size, TPopupAlignment Alignment, const QRect& WorkArea);

class TebSizeGrip : public QWidget {
 public:
  static constexpr int GripSize = 13;
  explicit TebSizeGrip(QWidget* parent);
  QWidget* ResizeControl() const { return resizeControl_; }
  void SetResizeControl(QWidget* Control) { resizeControl_ = Control; }
  // At the bottom right of the parent's client area.
  void Realign();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QPointer<QWidget> resizeControl_;
  QPoint last_;
};

class TResizablePopupPanel;

class TebRzPopup : public QFrame {
 public:
  explicit TebRzPopup(TResizablePopupPanel* Owner);
  ~TebRzPopup() override;
  // Places and shows the window, runs the loop until it closes, then gives
  // the content back.
  void Popup(QWidget* Anchor, TPopupAlignment Alignment);
  bool IsOpen() const { return open_; }
  TebSizeGrip* Grip() const { return grip_; }
  QWidget* KeyboardTarget() const { return target_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool Inside(QObject* o) const;
  void CloseLoop(bool PostClose);
  void ClosePopup();

  QPointer<TResizablePopupPanel> owner_;
  QPointer<QWidget> target_;
  QPointer<QWidget> form_;
  TebSizeGrip* grip_;
  QEventLoop* loop_ = nullptr;
  bool open_ = false;
  // A close asked for while the popup runs: freed once it has given its
  // content back.
  bool freeAfterLoop_ = false;
};

class TResizablePopupPanel : public QFrame {
 public:
  explicit TResizablePopupPanel(QWidget* parent);
  // Lends the content to a new popup below the anchor; returns when it has
  // closed, at once when one is open already.
  void Popup(QWidget* Anchor);
  bool Showing() const { return showing_; }
  TebRzPopup* PopupWindow() const { return popup_; }
  QWidget* PopupControl() const { return popupControl_; }
  TPopupAlignment Alignment = TPopupAlignment::Right;
  std::function<void()> OnPopup, OnClose;

 private:
  bool showing_ = false;
  QPointer<TebRzPopup> popup_;
  QPointer<QWidget> popupControl_;
};

}  // namespace qv
