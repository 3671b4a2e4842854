// A window as the form-placement store sees it, and the two calls that
// restore and save a window's placement in the user's settings.
#pragma once

#include <QGuiApplication>
#include <algorithm>
#include <QScreen>
#include <QWidget>

#include "framework/services.h"
#include "platform/ui/qt_text.h"

namespace qv {

// The window as the form-placement store sees it.
class TPlacedWindow : public IebPlacedForm {
 public:
  explicit TPlacedWindow(QWidget& w) : w_(w) {}
  std::string Name() const override { return FromQString(w_.objectName()); }
  int32_t WindowState() const override {
    if (w_.isMinimized()) return 1;
    if (w_.isMaximized()) return 2;
    return 0;
  }
  // Positions as move() takes them, sizes as resize() takes them.
  int32_t Left() const override { return w_.x(); }
  int32_t Top() const override { return w_.y(); }
  int32_t Width() const override { return w_.geometry().width(); }
  int32_t Height() const override { return w_.geometry().height(); }
  void NormalRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const override {
    const QRect r = w_.normalGeometry().isValid() ? w_.normalGeometry() : QRect(w_.pos(), w_.size());
    left = r.left();
    top = r.top();
    right = r.left() + r.width();
    bottom = r.top() + r.height();
  }
  int32_t ScreenWidth() const override { return Screen().width(); }
  int32_t ScreenHeight() const override { return Screen().height(); }
  void SetWidth(int32_t v) override { w_.resize(v, w_.height()); }
  void SetLeft(int32_t v) override { w_.move(v, w_.y()); }
  void SetTop(int32_t v) override { w_.move(w_.x(), v); }
  void SetHeight(int32_t v) override { w_.resize(w_.width(), v); }
  void SetWindowState(int32_t v) override {
    w_.setWindowState(v == 1 ? Qt::WindowMinimized : v == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
  }

 private:
  QSize Screen() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1024, 768);
  }
  QWidget& w_;
};


// Restores the placement (the section is the window's name, a hyphen and
// the screen size); settings that cannot be read leave the design size.
inline void RestorePlacement(const Ref<IebStore>& store, QWidget& window) {
  if (!store) return;
  try {
    TebReadLock<IebStore> lock(*store);
    TPlacedWindow placed(window);
    store->GetFormStorage()->RestoreFormPlacement(placed);
  } catch (const std::exception&) {
  }
}

// Keeps the window on the screen it opens on (the one under its centre, else
// the primary one): a stored or designed size larger than the screen's free
// area shrinks to it, and the window moves wholly inside it.
inline void KeepOnScreen(QWidget& window) {
  QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame's own extent is known once the window is shown; until then
  // it counts as none.
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QRect area = screen->availableGeometry().adjusted(0, 0, -frame.width(), -frame.height());
  const QSize least = window.minimumSize();
  const int width = std::max(std::min(window.width(), area.width()), least.width());
  const int height = std::max(std::min(window.height(), area.height()), least.height());
  if (width != window.width() || height != window.height()) window.resize(width, height);
  const int x = std::clamp(window.x(), area.left(), std::max(area.left(), area.right() + 1 - width));
  const int y = std::clamp(window.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
  if (x != window.x() || y != window.y()) window.move(x, y);
}

// Saves the placement and writes the user's settings file.
inline void SavePlacement(const Ref<IebStore>& store, QWidget& window) {
  if (!store) return;
  try {
    TebWriteLock<IebStore> lock(*store);
    TPlacedWindow placed(window);
    store->GetFormStorage()->SaveFormPlacement(placed);
    store->GetUserStorage()->UpdateFile();
  } catch (const std::exception&) {
    // Settings that cannot be written do not keep the window open.
  }
}

}  // namespace qv
