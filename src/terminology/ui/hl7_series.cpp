#include "terminology/ui/hl7_series.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

QSpinBox* NumberEdit(QWidget* parent, int width, int minimum, int maximum) {
  auto* edit = new QSpinBox(parent);
  edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
  edit->setFrame(true);
  edit->setAlignment(Qt::AlignLeft);
  edit->setRange(minimum, maximum);
  edit->setFixedWidth(width);
  return edit;
}

QLabel* Sign(QWidget* parent, const char* text, int width, const QWidget* colourOf) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedWidth(width);
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, colourOf->palette().color(QPalette::Base));
  label->setPalette(p);
  return label;
}

}  // namespace

THL7Series::THL7Series(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setFixedHeight(21);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
}

void THL7Series::SetTermCount(int count) {
  // A count read from a message or an archetype builds no unbounded row.
  count = std::min(count, kMaxTerms);
  if (count <= 0 || count == termCount_) return;
  termCount_ = count;
  RebuildTerms();
}

void THL7Series::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) RebuildTerms();
}

void THL7Series::RebuildTerms() {
  if (updateCount_ > 0 || termCount_ <= 0) return;
  updateCount_ = 1;
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (!controls_.empty()) {
    QWidget* w = controls_.back().second;
    controls_.pop_back();
    row->removeWidget(w);
    delete w;
  }
  total_ = nullptr;
  const unsigned largest = static_cast<unsigned>(maxValue_);
  const int termWidth = largest < 10 ? 12 : largest < 100 ? 18 : largest < 1000 ? 24 : 30;
  setFixedWidth((termWidth + 8) * termCount_ + 70);
  QSpinBox* last = nullptr;
  for (int k = 0; k < termCount_; ++k) {
    last = NumberEdit(this, termWidth, minValue_, maxValue_);
    connect(last, &QSpinBox::valueChanged, this, [this] {
      if (updateCount_ == 0) RecalcTotal();
    });
    row->addWidget(last);
    controls_.emplace_back("EDIT", last);
    if (k + 1 < termCount_) {
      QLabel* plus = Sign(this, "+", 8, last);
      row->addWidget(plus);
      controls_.emplace_back("PANEL", plus);
    }
  }
  QLabel* equals = Sign(this, "=", 30, last);
  row->addWidget(equals);
  controls_.emplace_back("PANEL", equals);
  const long long top = static_cast<long long>(termCount_) * maxValue_;
  total_ = NumberEdit(this, 40, minValue_, static_cast<int>(std::min<long long>(top, INT32_MAX)));
  total_->setMinimumWidth(40);
  total_->setMaximumWidth(QWIDGETSIZE_MAX);
  total_->setReadOnly(true);
  total_->setFocusPolicy(Qt::ClickFocus);
  total_->setValue(0);
  row->addWidget(total_, 1);
  controls_.emplace_back("EDITTOTAL", total_);
  updateCount_ = 0;
}

QSpinBox* THL7Series::Term(int index) const {
  const size_t at = static_cast<size_t>(index) * 2;
  return index >= 0 && index < termCount_ && at < controls_.size() ? static_cast<QSpinBox*>(controls_[at].second)
                                                                   : nullptr;
}

int THL7Series::GetTotal() const { return total_ ? total_->value() : 0; }

void THL7Series::RecalcTotal() {
  if (!total_) return;
  long long sum = 0;
  for (int k = 0; k < termCount_; ++k)
    if (QSpinBox* term = Term(k)) sum += term->value();
  const int total = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
  // A term whose bound a loaded text raised must not cut the total short.
  if (total > total_->maximum()) total_->setMaximum(total);
  if (total < total_->minimum()) total_->setMinimum(total);
  total_->setValue(total);
  if (OnChange) OnChange();
}

std::string THL7Series::GetValueText() const {
  std::string text;
  for (int k = 0; k < termCount_; ++k) {
    if (QSpinBox* term = Term(k)) text += (text.empty() ? "" : " + ") + std::to_string(term->value());
  }
  return text + " = " + std::to_string(GetTotal());
}

Ref<IHL7CE> THL7Series::GetValue() const {
  auto ce = MakeRef<TDefaultCE>();
  ce->SetText(GetValueText());
  ce->SetAlternateIdentifier(std::to_string(GetTotal()));
  ce->SetNameOfAlternateCodingSystem("ORDINAL");
  return ce;
}

void THL7Series::SetValueText(const std::string& text) {
  if (text.empty()) return;
  if (updateCount_ > 0) throw EAssertionFailed("Cannot set value during construction or update (lib/hl7client/ebHL7Series)");
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text + " ") {
    if (c == ' ' || c == '+' || c == '=') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else if (c != '\t' && c != '\r' && c != '\n') {
      piece += c;
    }
  }
  if (pieces.size() > 1) SetTermCount(static_cast<int>(pieces.size()) - 1);
  for (int k = 0; k + 1 < static_cast<int>(pieces.size()); ++k) {
    QSpinBox* term = Term(k);
    if (!term) break;
    int value = 0;
    const std::string& p = pieces[k];
    if (std::from_chars(p.data(), p.data() + p.size(), value).ec != std::errc() ||
        std::from_chars(p.data(), p.data() + p.size(), value).ptr != p.data() + p.size())
      value = 0;
    if (value > term->maximum()) term->setMaximum(value < INT32_MAX ? value + 1 : value);
    const bool held = term->blockSignals(true);
    term->setValue(value);
    term->blockSignals(held);
  }
  RecalcTotal();
}

}  // namespace qv
