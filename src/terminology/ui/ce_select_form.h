// "Select code": picks one coded element out of a list the caller holds
// (an archetype's term or constraint definitions, say). The list is sorted
// when it can be, shown as text and code, and typing selects the first row
// that sorts at or after the text.
//
//   Ref<IHL7CE> chosen;
//   if (SelectCodedValue(codes, chosen)) ... chosen->GetIdentifier() ...
#pragma once

#include <QDialog>
#include <functional>

#include "hl7/hl7_datatypes.h"

class QLineEdit;
class QListWidget;

namespace qv {

class TebButtons;

class TfrmCESelect : public QDialog {
 public:
  explicit TfrmCESelect(QWidget* parent = nullptr);
  ~TfrmCESelect() override;

  // Sorts a sortable list in place; none shows nothing.
  void SetList(const Ref<IHL7CEList>& List);
  // The row a search for Text selects: the first at or after it (letter case
  // ignored), -1 when every row sorts before it or there are none. With
  // LastWhenPast, the last row then instead (the list's own key search).
  int FindRow(const QString& Text, bool LastWhenPast) const;
  Ref<IHL7CE> SelectedItem() const;

  QLineEdit* edSearch() const { return edSearch_; }
  QListWidget* lbCE() const { return lbCE_; }
  TebButtons* Buttons() const { return buttons_; }

  static std::function<int(QDialog&)>& ExecHook();

 protected:
  void done(int result) override;

 private:
  void UpdateOK();

  QLineEdit* edSearch_;
  QListWidget* lbCE_;
  TebButtons* buttons_;
  Ref<IHL7CEList> list_;
};

// True when the user confirmed a row; Value is always a new coded element:
// a copy of the chosen one, or empty.
bool SelectCodedValue(const Ref<IHL7CEList>& List, Ref<IHL7CE>& Value);

}  // namespace qv
