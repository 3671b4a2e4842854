// What a user does on a shown data-entry form, through the user-action
// library: find the panels, use a row's add and delete buttons where they
// show, and check the form after each change.
#pragma once

#include <gtest/gtest.h>

#include <QToolButton>
#include <string>
#include <vector>

#include "forms/ui/archetype_panel.h"
#include "forms/ui/repeating_panels.h"
#include "user_actions.h"

namespace qv::test {

template <class T>
std::vector<T*> PanelsOf(TArchetypePanel* panel) {
  std::vector<T*> found;
  if (auto* p = dynamic_cast<T*>(panel)) found.push_back(p);
  for (int32_t i = 0; i < panel->Children().Count(); ++i)
    for (T* p : PanelsOf<T>(panel->Children().Items(i))) found.push_back(p);
  return found;
}

// The tool button with this hint that shows inside `in`; null when none
// shows.
inline QToolButton* ShownTool(QWidget* in, const QString& hint) {
  for (QToolButton* b : in->findChildren<QToolButton*>()) {
    if (b->toolTip() != hint || !b->isVisible()) continue;
    ScrollTo(b);  // the user scrolls to the row
    if (!ShownRegion(b).isEmpty()) return b;
  }
  return nullptr;
}

// Puts the focus into a row as the user does: a click on its first field
// that shows (a list that opens on the click is closed again).
inline ::testing::AssertionResult EnterRow(TArchetypePanel* row) {
  for (QWidget* w : row->findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::ClickFocus) || !w->isVisible() || !w->isEnabled() || w->focusProxy() ||
        qobject_cast<QToolButton*>(w))
      continue;
    ScrollTo(w);
    if (ShownRegion(w).isEmpty()) continue;
    if (auto r = Click(w); !r) return r;
    if (QApplication::activePopupWidget()) {
      if (auto r = PressKey(Qt::Key_Escape); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "nothing to click in the row " << Describe(row);
}

// A repeating panel's rows, whatever its kind; -1 for a panel that does not
// repeat.
inline int RowsOf(TArchetypePanel* p) {
  if (auto* r = dynamic_cast<TRowsPanel<TDataGroupPanel>*>(p)) return r->RowCount();
  if (auto* r = dynamic_cast<TRowsPanel<TDataElementPanel>*>(p)) return r->RowCount();
  if (auto* e = dynamic_cast<TEventsArchetypePanel*>(p)) return e->RowCount();
  return -1;
}

inline QToolButton* OwnAddButton(TArchetypePanel* p) {
  if (auto* r = dynamic_cast<TRowsPanel<TDataGroupPanel>*>(p)) return r->AddButton();
  if (auto* r = dynamic_cast<TRowsPanel<TDataElementPanel>*>(p)) return r->AddButton();
  if (auto* e = dynamic_cast<TEventsArchetypePanel*>(p)) return e->AddButton();
  return nullptr;
}

// In every shown repeating panel of the form that may take another row: the
// user enters its first row, adds a row with the add button beside it,
// then deletes that row with the delete button; the form is checked after
// each. The failures, one line each.
inline ::testing::AssertionResult AddAndDeleteEveryRow(QWidget* form, TArchetypePanel* root) {
  std::vector<std::string> faults;
  int exercised = 0;
  for (TArchetypePanel* panel : PanelsOf<TArchetypePanel>(root)) {
    const int rows = RowsOf(panel);
    if (rows < 1 || !panel->IsShown() || !panel->isVisible()) continue;
    if (QToolButton* own = OwnAddButton(panel); own && !own->isEnabled()) continue;  // at its limit
    const std::string name = Describe(panel) + " " + (panel->GetItem() ? panel->GetItem()->GetLocalCode() : "");
    TArchetypePanel* first = panel->Children().Items(0);
    if (auto r = EnterRow(first); !r) {
      faults.push_back(name + ": " + r.message());
      continue;
    }
    QToolButton* add = ShownTool(panel, "Add Another Row");
    if (!add) {
      faults.push_back(name + ": no add button shows beside its row");
      continue;
    }
    if (auto r = Click(add); !r) {
      faults.push_back(name + ": " + r.message());
      continue;
    }
    if (RowsOf(panel) != rows + 1) {
      faults.push_back(name + ": the add button added no row");
      continue;
    }
    if (auto r = CheckWindow(form); !r) faults.push_back(name + " after adding a row: " + r.message());
    TArchetypePanel* added = panel->Children().Last();
    if (auto r = EnterRow(added); !r) {
      faults.push_back(name + ", the added row: " + r.message());
      continue;
    }
    QToolButton* remove = ShownTool(panel, "Delete Current Row");
    if (!remove) {
      faults.push_back(name + ": no delete button shows beside the added row");
      continue;
    }
    if (auto r = Click(remove); !r) {
      faults.push_back(name + ": " + r.message());
      continue;
    }
    Settle();
    if (RowsOf(panel) != rows) faults.push_back(name + ": the delete button deleted no row");
    if (auto r = CheckWindow(form); !r) faults.push_back(name + " after deleting a row: " + r.message());
    ++exercised;
  }
  if (faults.empty()) return ::testing::AssertionSuccess() << exercised << " repeating panels";
  auto failure = ::testing::AssertionFailure();
  for (const std::string& f : faults) failure << "\n" << f;
  return failure;
}

}  // namespace qv::test
