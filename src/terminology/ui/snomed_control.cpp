/*
 * Hosts one coded-value combo and swaps it at run time among four kinds. ChooseMode works out the
 * wanted kind in FWanted, and ApplyMode replaces the combo in FInner when that differs from FMode,
 * carrying over the coded value, the focus and the Tab place. Reading, setting and clearing the
 * value run ChooseMode first, so the combo can be replaced in each of them and a pointer to it
 * must not be kept across these calls.
 */
#include "terminology/ui/snomed_control.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "config/archetype_config.h"
#include "config/framework_config.h"
#include "framework/framework.h"
#include "hl7/hl7_copy.h"
#include "terminology/snomed_lite_manager.h"
#include "terminology/ui/mims_selection_combo.h"
#include "terminology/ui/snomed_lite_combo.h"
#include "terminology/ui/snomed_lookup_combo.h"
#include "terminology/ui/snomed_selection_combo.h"

namespace qv {

TSnomedControl::TSnomedControl(QWidget* parent) : QFrame(parent) {
  resize(200, 21);
  setFrameStyle(QFrame::NoFrame);
  setBackgroundRole(QPalette::Base);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Read from the configuration once, here; a later change of the setting is not picked up.
  UseEmbeddedSnomed = GetFrameworkConfig()->GetSnomedConfig()->GetUseEmbedded();
}

void TSnomedControl::SetMIMSDrug(bool Value) {
  FMIMSDrug = Value;
  ChooseMode();
}

void TSnomedControl::SetKeepTypedText(bool Value) {
  // Remembered so that ApplyMode can pass it to a combo made later.
  FKeepTypedText = Value;
  if (auto* combo = dynamic_cast<TebSelectionComboBase*>(FInner)) combo->KeepTypedText = Value;
}

void TSnomedControl::SetTopLevelConcept(TsmTopLevelConcept Value) {
  FTopLevelConcept = Value;
  ChooseMode();
  // ApplyMode does nothing when the kind stays the same, so a combo that is kept has to be told
  // the new concept here.
  if (auto* lookup = dynamic_cast<TSnomedLookupCombo*>(FInner)) lookup->SetTopLevelConcept(Value);
  if (auto* lite = dynamic_cast<TebSnomedLiteSelectionCombo*>(FInner)) lite->SetTopLevelConcept(Value);
  if (auto* subset = dynamic_cast<TebSnomedSelectionCombo*>(FInner); subset && Value != tlClinicalFinding)
    subset->ProcedureCode = true;
}

// The drug flag wins over everything. Otherwise a readiness check that throws falls back to the
// embedded subset whatever UseEmbeddedSnomed says, and a ready local database comes next. When it
// is not ready, UseEmbeddedSnomed with tlProcedure gives mdEmbeddedSubset; the same setting with a
// concept other than the two tested gives mdRemoteLookup.
void TSnomedControl::ChooseMode() {
  if (FMIMSDrug) {
    FWanted = mdMedication;
  } else {
    bool ready = false, failed = false;
    try {
      ready = GetSnomedLiteManager()->IsReady(false);
    } catch (const std::exception& e) {
      if (Ref<IebLog> log = GetFramework()->GetLog()) log->LogException(e);
      failed = true;
    }
    if (failed)
      FWanted = mdEmbeddedSubset;
    else if (ready)
      FWanted = mdLocalDatabase;
    else if (UseEmbeddedSnomed && (FTopLevelConcept == tlClinicalFinding || FTopLevelConcept == tlProcedure))
      FWanted = mdEmbeddedSubset;
    else
      FWanted = mdRemoteLookup;
  }
  ApplyMode();
}

// Does not call ChooseMode, so ApplyMode can read the old combo without starting another swap.
// Null when there is no combo.
Ref<IHL7CE> TSnomedControl::InnerValue() {
  if (auto* lookup = dynamic_cast<TSnomedLookupCombo*>(FInner)) return lookup->Value();
  if (auto* lite = dynamic_cast<TebSnomedLiteSelectionCombo*>(FInner)) return lite->GetValue();
  if (auto* drug = dynamic_cast<TebMIMSSelectionCombo*>(FInner)) return drug->GetValue();
  if (auto* subset = dynamic_cast<TebSnomedSelectionCombo*>(FInner)) return subset->Value();
  return nullptr;
}

void TSnomedControl::ApplyMode() {
  if (Designing || FWanted == FMode) return;
  Ref<IHL7CE> kept = MakeRef<TDefaultCE>();
  // Has to be read before the old combo is deleted. A text without an identifier is not carried
  // over.
  if (Ref<IHL7CE> current = InnerValue(); current && !current->GetIdentifier().empty()) CopyCE(current, kept);
  // A new combo joins the end of the window's Tab order: it takes the
  // panel's place there instead, after the control that Tab reaches before
  // the panel (Qt orders only after a control that takes the focus).
  // The Tab stop before a control: the nearest one back in the chain that
  // is not of this field.
  auto stopBefore = [this](QWidget* from) -> QWidget* {
    // The result is null when the walk back meets the panel itself first, or when it finds no Tab
    // stop at all.
    for (QWidget* w = from->previousInFocusChain(); w && w != from && w != window(); w = w->previousInFocusChain()) {
      if (w == this) return nullptr;
      if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) return w;
    }
    return nullptr;
  };
  QPointer<QWidget> before;
  if (FInner) {
    QPointer<QWidget> p = FInner->previousInFocusChain();
    while (p && p != FInner && p->focusPolicy() == Qt::NoFocus) p = p->previousInFocusChain();
    if (p != FInner) before = p;
  } else {
    for (QWidget* w = previousInFocusChain(); w && w != this && w != window(); w = w->previousInFocusChain())
      if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) {
        before = w;
        break;
      }
  }
  // The user typing in the combo goes on in the new one.
  const bool focused = FInner && (FInner->hasFocus() || FInner->isAncestorOf(QApplication::focusWidget()));
  // FInner and FMode are reset along with the delete, so nothing reaches the old combo while the
  // new one is built.
  delete FInner;
  FInner = nullptr;
  FMode = mdNone;
  switch (FWanted) {
    case mdRemoteLookup: {
      auto* lookup = new TSnomedLookupCombo(this);
      lookup->SetTopLevelConcept(FTopLevelConcept);
      FInner = lookup;
      break;
    }
    case mdLocalDatabase: {
      auto* lite = new TebSnomedLiteSelectionCombo(this);
      lite->SetTopLevelConcept(FTopLevelConcept);
      FInner = lite;
      break;
    }
    case mdMedication:
      FInner = new TebMIMSSelectionCombo(this);
      break;
    case mdEmbeddedSubset: {
      auto* subset = new TebSnomedSelectionCombo(this);
      subset->ProcedureCode = FTopLevelConcept == tlProcedure;
      FInner = subset;
      break;
    }
    case mdNone:
      break;
  }
  if (auto* combo = dynamic_cast<TebSelectionComboBase*>(FInner)) combo->KeepTypedText = FKeepTypedText;
  if (FInner) {
    layout()->addWidget(FInner);
    FInner->show();
    // Made at once after the panel, the combo stands in its place already.
    const bool inPlace = stopBefore(FInner) == nullptr;
    // setTabOrder works only between widgets of one window, hence the test.
    if (!inPlace && before && before->window() == FInner->window()) QWidget::setTabOrder(before, FInner);
    if (focused) FInner->setFocus(Qt::OtherFocusReason);
  }
  FMode = FWanted;
  // GiveValue rather than SetValue, which would run ChooseMode again from within the swap.
  if (!kept->GetIdentifier().empty()) GiveValue(kept);
}

Ref<IHL7CE> TSnomedControl::GetValue() {
  ChooseMode();
  return InnerValue();
}

void TSnomedControl::SetValue(const Ref<IHL7CE>& Value) {
  ChooseMode();
  GiveValue(Value);
}

void TSnomedControl::GiveValue(const Ref<IHL7CE>& Value) {
  if (auto* lookup = dynamic_cast<TSnomedLookupCombo*>(FInner)) lookup->SetValue(Value);
  if (auto* lite = dynamic_cast<TebSnomedLiteSelectionCombo*>(FInner)) lite->SetValue(Value);
  if (auto* drug = dynamic_cast<TebMIMSSelectionCombo*>(FInner)) drug->SetValue(Value);
  if (auto* subset = dynamic_cast<TebSnomedSelectionCombo*>(FInner)) subset->SetValue(Value);
}

void TSnomedControl::Clear() {
  ChooseMode();
  // Without a combo the cast gives null and nothing happens.
  if (auto* edit = qobject_cast<QLineEdit*>(FInner)) edit->clear();
}

}  // namespace qv
