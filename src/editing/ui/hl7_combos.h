// Plain combos over HL7 values: the codes of an HL7 table (from the look-up
// tables), a list of coded values, and the practice's doctors (from the
// staff cache). A stored code or doctor the list lacks is added when it is
// selected, so that a page that loads and saves it keeps it.
#pragma once

#include <QComboBox>
#include <string>

#include "hl7/hl7_datatypes.h"

namespace qv {

// The codes of one HL7 table, taken from the look-up tables.
class THL7LookupComboBox : public QComboBox {
 public:
  explicit THL7LookupComboBox(QWidget* parent = nullptr);
  bool AllowBlank = false;
  bool ShowCodes = true;
  // Fills the list from the table ("0074"); a blank item first when allowed.
  void LoadTable(const std::string& table);
  // Empty for the blank item or no selection.
  std::string GetSelectedCode() const;
  void SetSelectedCode(const std::string& code);
};

// Coded values; the item's data is its index in Items().
class THL7CEComboBox : public QComboBox {
 public:
  explicit THL7CEComboBox(QWidget* parent = nullptr);
  bool Sorted = false;
  bool ShowAlternate = false;
  // Shows a copy of the list.
  void SetItems(const Ref<IHL7CEList>& items);
  const Ref<IHL7CEList>& Items() const { return items_; }
  // Nothing when no item is selected.
  Ref<IHL7CE> GetSelectedItem() const;

 private:
  Ref<IHL7CEList> items_;
};

// The practice's doctors from the staff cache.
class THL7XCNComboBox : public QComboBox {
 public:
  explicit THL7XCNComboBox(QWidget* parent = nullptr);
  bool ShowProviderIDs = false;
  void LoadPracticeDoctors();
  // The doctor the same as the value (number and names), added when the
  // list lacks it; nothing selects no doctor.
  void SelectXCN(const Ref<IHL7XCN>& xcn);
  // XCN field text of the selected doctor; empty when none is selected.
  std::string GetSelectedXCNText() const;

 private:
  void AddDoctor(const std::string& xcnText);
};

}  // namespace qv
