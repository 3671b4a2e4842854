// Work typed into a dialog that Esc or the close box would throw away: the
// dialog notes what its controls hold once it is filled in, and before it
// is dismissed compares and asks.
//
//   void TMyDialog::reject() {
//     if (AskBeforeDiscarding(*this, work_.Changed(*this), [this] { OK(); })) QDialog::reject();
//   }
#pragma once

#include <QDialog>
#include <functional>
#include <string>

namespace qv {

// What the input controls inside the widget hold, as one text: edits,
// combo boxes, check boxes and list contents. A control (or a parent of
// controls) with the property "qvNotWork" set is left out: a search box
// or a pick list changes without being work.
std::string EnteredState(const QWidget& root);

class TTypedWork {
 public:
  // What the controls hold now counts as nothing typed.
  void Mark(const QWidget& root) { marked_ = EnteredState(root), set_ = true; }
  bool Changed(const QWidget& root) const { return set_ && EnteredState(root) != marked_; }

 private:
  std::string marked_;
  bool set_ = false;
};

// The question before changes are thrown away: Yes runs keep (which
// stores and closes the dialog, or leaves it open with its message), No
// lets the dialog go, Cancel stays. True when the caller may close it.
bool AskBeforeDiscarding(QDialog& dialog, bool changed, const std::function<void()>& keep);

}  // namespace qv
