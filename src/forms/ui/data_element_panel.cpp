/*
 * Does what the panels for a single value have in common: fits the caption to its room, binds the
 * element, applies its initialising rule, and loads, checks and writes the value. The value itself
 * belongs to the subclasses, which read it in LoadFromOBX and store it in FillOBX; the methods
 * here decide when those two run. The busy state and the initialised flag together keep the
 * initialising rule from writing over a value that is being loaded or was set by the rule before.
 */
#include "forms/ui/data_element_panel.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <exception>

#include "framework/framework.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "util/string_utils.h"

namespace qv {

// A missing item raises the error as well, since casting null gives null; the callers here test
// GetItem() first.
TDataElement* TDataElementPanel::GetElement() const {
  auto* element = dynamic_cast<TDataElement*>(GetItem());
  if (!element) throw EInvalidCast();
  return element;
}

namespace {

// The controls of a row start at 300: a longer caption ends in "…" before
// them, whole in its tip, rather than running under them. It is measured
// again when its font changes (the style's font arrives when it is shown).
class TCaptionLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void SetCaption(const QString& text) {
    whole_ = text;
    setText(text);
    Fit();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Fit();
  }
  void moveEvent(QMoveEvent* event) override {
    QLabel::moveEvent(event);
    Fit();
  }

 private:
  // A caption cleared by its panel stays clear.
  void Fit() {
    // The flag keeps an event raised by the changes below from starting a second pass inside the
    // first. Measuring uses whole_ and not the shown text, so a shortened caption can grow back
    // when it gets more room or a smaller font.
    if (fitting_ || text().isEmpty()) return;
    fitting_ = true;
    // At x 50 this leaves 300 - 50 - 6 = 244 pixels, at x 70 only 224. From x 294 on nothing is
    // left, and the caption then stays whole.
    const int room = 300 - x() - 6;
    const int wanted = fontMetrics().horizontalAdvance(whole_);
    const bool shortened = room > 0 && wanted > room;
    setText(shortened ? fontMetrics().elidedText(whole_, Qt::ElideRight, room) : whole_);
    // The tip has to be cleared when the text fits: Caption() takes a non-empty tip for the full
    // caption and would return a stale one.
    setToolTip(shortened ? whole_ : QString());
    adjustSize();
    fitting_ = false;
  }
  QString whole_;
  bool fitting_ = false;
};

}  // namespace

QLabel* TDataElementPanel::GetLabel() {
  if (!label_) {
    // BindElement casts the label to TCaptionLabel without a check, so this has to stay the type
    // created here.
    label_ = new TCaptionLabel(TopRow());
    QFont f = label_->font();
    f.setPointSize(8);
    label_->setFont(f);
    label_->move(50, 5);
    label_->show();
  }
  // Placed again at each fetch, because the depth may differ from the one at the first call. Depth
  // 3 gives 3 * 2 + 50 = 56.
  label_->move(GetDepth() * 2 + 50, 5);
  return label_;
}

void TDataElementPanel::StartChangeTimer() {
  if (!timer_) {
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
      // A QTimer repeats by default; stopping it here makes one pause in typing give one report.
      timer_->stop();
      MarkModified(this);
      try {
        GetFramework()->GetLog()->LogMessage(3, ClassName(), "Timer triggered change");
      } catch (const std::exception&) {
      }
    });
  }
  // Each call begins the full second anew: calls at 0, 400 and 900 ms lead to a single report at
  // about 1900 ms.
  timer_->stop();
  timer_->start();
}

void TDataElementPanel::BindElement(TDataElement* element) {
  TArchetypePanel::BindElement(element);
  static_cast<TCaptionLabel*>(GetLabel())
      ->SetCaption(QString::fromUtf8(CapitalizeFirst(Trim(element->GetEnglishTerm()), false)));
  // A calculated value is the rule's: it shows, and can be copied, but
  // nobody types over it, and Tab passes it by.
  if (TConstraint* rule = element->GetisCalculated(); rule && rule->HasExpression())
    for (QObject* o : TopRow()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // Widgets that take no focus, such as plain labels, are left alone. The loop sees just the
      // direct children the row has now, so a control added after binding would stay editable.
      if (!w || w->focusPolicy() == Qt::NoFocus) continue;
      if (auto* line = qobject_cast<QLineEdit*>(w)) line->setReadOnly(true);
      else if (auto* text = qobject_cast<QTextEdit*>(w)) text->setReadOnly(true);
      else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->setReadOnly(true);
      else w->setEnabled(false);  // a choice: shown, not changed
      w->setFocusPolicy(Qt::ClickFocus);
    }
}

QString TDataElementPanel::Caption() {
  // A shortened caption keeps its whole text in the tip.
  QLabel* label = GetLabel();
  return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

void TDataElementPanel::AfterRecalculate() {
  if (IsBusy()) return;
  if (!IsShown()) {
    initialised_ = true;
    return;
  }
  TConstraint* rule = GetItem() ? GetElement()->GetOnInitialize() : nullptr;
  if (initialised_ || !rule || !rule->HasExpression()) return;
  try {
    Ref<IOCLAny> result = RunRule(rule, CreateObservation(), nullptr);
    // Without a result, or after an exception, the flag stays unset and the next recalculation
    // tries the rule again; once a result is applied the rule is done with.
    if (result) {
      ApplyCalculated(result);
      initialised_ = true;
    }
  } catch (const std::exception&) {
  }
}

void TDataElementPanel::VisibilityChanged() {
  if (IsShown()) AfterRecalculate();
}

void TDataElementPanel::SetFromObservation(const Ref<IOCLObservation>& observation) {
  if (!observation) return;
  if (Ref<IOBX> obx = observation->GetOBX()) LoadFromOBX(obx);
}

void TDataElementPanel::LoadFromNode(TArchetypeNode* node) {
  TArchetypePanel::LoadFromNode(node);
  if (!node || node->IsPlaceholder() || node->GetSegmentName() != "OBX") return;
  // While busy, AfterRecalculate returns at once, so the initialising rule cannot replace the
  // value being loaded. The former state is put back, also on an exception, rather than simply
  // cleared, because a caller may have set it already.
  const bool wasBusy = IsBusy();
  SetBusy(true);
  try {
    LoadFromOBX(node->GetOBX());
  } catch (...) {
    SetBusy(wasBusy);
    throw;
  }
  SetBusy(wasBusy);
}

void TDataElementPanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  TDataItem* item = GetItem();
  // The existing term is kept only if all three settings match; a builder set to "de", for
  // example, gets a term made anew before the base class writes.
  const bool asBound = builder.GetLanguage() == "en" && builder.GetOntology() == "SNOMED-CT" && builder.GetUseATCodes();
  if (item && !asBound) {
    term_ = MakeRef<TDefaultCE>();
    item->TermAsCE(term_, builder.GetOntology(), builder.GetLanguage());
    // Without at-codes the local code does not travel as the alternate.
    if (!builder.GetUseATCodes() && term_->GetAlternateIdentifier() == item->GetLocalCode()) {
      term_->SetAlternateIdentifier({});
      term_->SetAlternateText({});
      term_->SetNameOfAlternateCodingSystem({});
    }
  }
  TArchetypePanel::WriteResult(builder, path);
}

void TDataElementPanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  if (!HasValue() && !GetWriteIfEmpty()) return;
  Ref<IOBX> obx = builder.GetModel().AddOBX();
  obx->SetObservation_SubID(path);
  FillOBX(obx);
  // Fetched after FillOBX, so that an identifier set there is kept and the path is added to it.
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  if (WriteArchetypePath(builder, id)) obx->SetObservation_Identifier(id);
}

void TDataElementPanel::MarkError(bool flag) {
  QLabel* label = GetLabel();
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, flag ? QColor(255, 0, 0) : QColor(0, 0, 0));
  label->setPalette(p);
}

void TDataElementPanel::Validate(TRzErrorHandler* handler) {
  TArchetypePanel::Validate(handler);
  if (!handler || !IsShown() || !GetItem()) return;
  TDataElement* element = GetElement();
  // Nothing is reported for an optional element, nor for an empty one that has an assumed value.
  if (element->GetOccurrencesLow() <= 0 || HasValue() || !element->GetAssumedValue().empty()) return;
  const std::string label = Caption().toStdString();
  // Without a caption the message names the class and the local code, so the panel can still be
  // found.
  handler->AddError(label.empty() ? ClassName() + " : " + element->GetLocalCode() + " must have a value"
                                  : label + " must have a value",
                    TRzErrorKind::Validation);
  MarkError(true);
}

}  // namespace qv
