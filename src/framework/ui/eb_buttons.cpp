#include "framework/ui/eb_buttons.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPalette>
#include <stdexcept>

#include "framework/registrar.h"
#include "framework/security_notice.h"
#include "framework/ui/ui_services.h"

namespace qv {
namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TebButton::TebButton(QWidget* parent) : QPushButton(parent) {
  QPalette p = palette();
  p.setColor(QPalette::Button, QColor(0xF4, 0xF4, 0xF0));
  p.setColor(QPalette::Highlight, QColor(0x6A, 0x8D, 0xF4));
  setPalette(p);
  listener_ = AddSecurityListener([this](int32_t rights) { RightsChanged(rights); });
}

TebButton::~TebButton() { RemoveSecurityListener(listener_); }

void TebButton::SetebResourceID(int id) {
  resourceId_ = id;
  if (id == 0) return;
  if (auto r = FindResourceService()) {
    setText(Q(r->GetCaption(id)));
    update();
  }
}

void TebButton::SetebHintID(int id) {
  hintId_ = id;
  if (id == 0) return;
  if (auto r = FindResourceService()) setToolTip(Q(r->GetCaption(id)));
}

void TebButton::SetebSecurityLevel(int level) {
  securityLevel_ = level;
  RightsChanged(Registrar().GetSecurityRights());
}

void TebButton::ReloadTexts() {
  auto r = FindResourceService();
  if (!r) throw std::runtime_error("Could not find Resource component");
  setText(Q(r->GetCaption(resourceId_)));
  setToolTip(Q(r->GetCaption(hintId_)));
}

void TebButton::RightsChanged(int rights) {
  // Rights 0 mean nobody is logged in: only buttons without a requirement.
  if (securityLevel_ == 0)
    setEnabled(true);
  else
    setEnabled(rights != 0 && (rights & securityLevel_) == securityLevel_);
}

TebButtons::TebButtons(QWidget* parent) : QWidget(parent) {
  const char* captions[] = {"", "&Cancel", "&OK", "&Add", "&Delete"};
  const char* names[] = {"", "btnCancel", "btnOKButton", "btnAdd", "btnDelete"};
  // The bar lays them out from the right, Cancel last: made from the left,
  // Tab meets them in the order they read.
  for (int i = biDelete; i >= biCancel; --i) {
    buttons_[i] = new TebButton(this);
    buttons_[i]->setObjectName(names[i]);
    buttons_[i]->setText(captions[i]);
    buttons_[i]->hide();
    QObject::connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Clicked(i); });
  }
  setFixedHeight(41);
}

void TebButtons::Clicked(int index) {
  const TClick* handlers[] = {nullptr, &OnCancelButtonClick, &OnOKButtonClick, &OnAddButtonClick,
                              &OnDeleteButtonClick};
  if (*handlers[index]) (*handlers[index])(this);
}

void TebButtons::ShowButton(int index, bool on) {
  shown_[index] = on;
  buttons_[index]->setVisible(on);
  Relayout();
}

void TebButtons::SetDivider(bool on) {
  if (on && !divider_) {
    divider_ = new QFrame(this);
    divider_->setFrameShape(QFrame::HLine);
    divider_->setFrameShadow(QFrame::Sunken);
    divider_->show();
  } else if (!on && divider_) {
    delete divider_;
    divider_ = nullptr;
  }
  Relayout();
}

void TebButtons::SetDividerLeft(int value) {
  dividerLeft_ = value;
  Relayout();
}

void TebButtons::SetDividerTop(int value) {
  dividerTop_ = value;
  Relayout();
}

void TebButtons::SetDefaultButton(bool on) {
  defaultButton_ = on;
  buttons_[biOK]->setDefault(on);
  buttons_[biOK]->setAutoDefault(on);
}

void TebButtons::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void TebButtons::Relayout() {
  const int W = width();
  int n = 0;
  for (int i = biCancel; i <= biDelete; ++i) n += shown_[i] ? 1 : 0;
  auto fits = [&](int w, int g) { return W >= n * w + (n + 1) * g; };
  margin_ = dividerLeft_;
  if (fits(75, 8)) {
    buttonWidth_ = 75;
    buttonHeight_ = 25;
    gap_ = 8;
    insufficientWidth_ = false;
  } else {
    int w = 75, g = 8;
    bool found = false;
    for (int step = 0; step < 99 && !found; ++step) {
      if (margin_ > 3) --margin_;
      if (w != 15) --w;
      if (g != 4) --g;
      found = fits(w, g);
    }
    buttonWidth_ = w;
    gap_ = g;
    insufficientWidth_ = !found || buttonWidth_ < QFontMetrics(font()).horizontalAdvance("Cancel") + 8;
  }
  const int top = divider_ ? dividerTop_ + (height() - dividerTop_ - buttonHeight_) / 2 + 3
                           : (height() - buttonHeight_) / 2;
  int k = 0;
  for (int i = biCancel; i <= biDelete; ++i) {
    if (!shown_[i]) continue;
    ++k;
    buttons_[i]->setGeometry(W - k * (gap_ + buttonWidth_), top, buttonWidth_, buttonHeight_);
  }
  if (divider_) divider_->setGeometry(margin_, dividerTop_, W - 2 * margin_, 2);
}

}  // namespace qv
