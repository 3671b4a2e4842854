/*
 * Freezes a container's painting while panels come and go, and builds the strip of tool buttons
 * for a panel's top row. A counter makes the update calls nest. The two buttons are created on
 * first request and then rebound to the handler and panel of the latest caller.
 */
#include "forms/ui/archetype_ui_controller.h"

#include <QToolButton>

#include "report/ui/images_dm.h"

namespace qv {

namespace {
constexpr int kToolButtonSize = 20;
}  // namespace

TArchetypeUIController::TArchetypeUIController(QObject* owner) : QObject(owner) {}

void TArchetypeUIController::BeginUpdate() {
  if (++updateCount_ == 1 && container_) container_->setUpdatesEnabled(false);
}

void TArchetypeUIController::EndUpdate() {
  // A surplus EndUpdate is ignored, so the count stays at zero or above and a later BeginUpdate
  // still sees the step from 0 to 1.
  if (updateCount_ <= 0) return;
  if (--updateCount_ == 0 && container_) container_->setUpdatesEnabled(true);
}

TToolsPanel::TToolsPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  // As high as its buttons: a strip of no height hides them.
  setFixedSize(40, kToolButtonSize);
}

QToolButton* TToolsPanel::MakeButton(const char* hint, int imageIndex, int left) {
  auto* b = new QToolButton(this);
  b->setToolTip(QString::fromUtf8(hint));
  b->setAutoRaise(true);
  const TImageList& extra = GetImagesDM().Extra;
  // An index past the image list leaves the button without an icon but still usable.
  if (imageIndex < extra.Count()) b->setIcon(extra.Icons[imageIndex]);
  b->setGeometry(left, 0, kToolButtonSize, kToolButtonSize);
  return b;
}

void TToolsPanel::Bind(QToolButton* button, const TPanelToolHandler& handler, TArchetypePanel* target) {
  // Drops the connection made by the previous Bind; without this, one click would run the old
  // handler as well as the new one.
  button->disconnect();
  connect(button, &QToolButton::clicked, button, [handler, target] {
    if (handler) handler(target);
  });
  button->setEnabled(true);
  button->show();
}

void TToolsPanel::ShowAddRow(const TPanelToolHandler& handler, TArchetypePanel* target) {
  if (!add_) add_ = MakeButton("Add Another Row", 5, 0);
  Bind(add_, handler, target);
}

void TToolsPanel::ShowDeleteRow(const TPanelToolHandler& handler, TArchetypePanel* target) {
  if (!delete_) delete_ = MakeButton("Delete Current Row", 0, 20);
  Bind(delete_, handler, target);
}

void TToolsPanel::HideTools() {
  if (add_) add_->hide();
  if (delete_) delete_->hide();
}

}  // namespace qv
