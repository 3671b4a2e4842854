#include "editing/ui/hl7_combos.h"

#include <algorithm>

#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "hl7/staff_cache.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {

THL7LookupComboBox::THL7LookupComboBox(QWidget* parent) : QComboBox(parent) {}

void THL7LookupComboBox::LoadTable(const std::string& table) {
  QSignalBlocker block(this);
  clear();
  if (AllowBlank) addItem(QString(), QString());
  Ref<IHL7CEList> rows = GetHL7LookupTables()->GetTable(table, true);
  for (int i = 0; i < rows->Count(); ++i) {
    Ref<IHL7CE> ce = rows->Item(i);
    const std::string code = ce->GetIdentifier();
    const std::string text = ShowCodes ? code + " - " + ce->GetText() : ce->GetText();
    addItem(ToQString(text.empty() ? code : text), ToQString(code));
  }
  setCurrentIndex(-1);
}

std::string THL7LookupComboBox::GetSelectedCode() const {
  return currentIndex() < 0 ? std::string() : FromQString(currentData().toString());
}

void THL7LookupComboBox::SetSelectedCode(const std::string& code) {
  QSignalBlocker block(this);
  int index = findData(ToQString(code));
  if (index < 0 && !code.empty()) {
    addItem(ToQString(code), ToQString(code));
    index = count() - 1;
  }
  setCurrentIndex(index);
}

THL7CEComboBox::THL7CEComboBox(QWidget* parent) : QComboBox(parent), items_(MakeRef<TCEDecoder>()) {}

void THL7CEComboBox::SetItems(const Ref<IHL7CEList>& items) {
  QSignalBlocker block(this);
  clear();
  items_ = MakeRef<TCEDecoder>();
  std::vector<std::pair<std::string, int>> shown;
  const int n = items ? items->Count() : 0;
  for (int i = 0; i < n; ++i) {
    Ref<IHL7CE> ce = items->Item(i);
    shown.emplace_back(Trim(CEToDisplayText(ce, ShowAlternate, false)), items_->Add(ce));
  }
  if (Sorted)
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
  for (const auto& [text, index] : shown) addItem(ToQString(text), index);
  setCurrentIndex(-1);
}

Ref<IHL7CE> THL7CEComboBox::GetSelectedItem() const {
  if (currentIndex() < 0) return {};
  return items_->Item(currentData().toInt());
}

THL7XCNComboBox::THL7XCNComboBox(QWidget* parent) : QComboBox(parent) {}

void THL7XCNComboBox::AddDoctor(const std::string& xcnText) {
  Ref<IHL7XCN> xcn = XCNFromText(xcnText);
  if (!xcn) return;
  const QString shown = ToQString(XCNToDisplayText(xcn, false, ShowProviderIDs, false, false, false));
  // Sorted by what is shown.
  int at = 0;
  while (at < count() && QString::compare(itemText(at), shown, Qt::CaseInsensitive) <= 0) ++at;
  insertItem(at, shown, ToQString(XCNToText(xcn)));
}

void THL7XCNComboBox::LoadPracticeDoctors() {
  QSignalBlocker block(this);
  clear();
  for (const std::string& doctor : GetSTFCache()->PracticeDoctors()) AddDoctor(doctor);
  setCurrentIndex(-1);
}

void THL7XCNComboBox::SelectXCN(const Ref<IHL7XCN>& xcn) {
  QSignalBlocker block(this);
  if (!xcn) {
    setCurrentIndex(-1);
    return;
  }
  auto find = [&] {
    for (int i = 0; i < count(); ++i)
      if (SameXCN(XCNFromText(FromQString(itemData(i).toString())), xcn)) return i;
    return -1;
  };
  int index = find();
  if (index < 0) {
    AddDoctor(XCNToText(xcn));
    index = find();
  }
  setCurrentIndex(index);
}

std::string THL7XCNComboBox::GetSelectedXCNText() const {
  return currentIndex() < 0 ? std::string() : FromQString(currentData().toString());
}

}  // namespace qv
