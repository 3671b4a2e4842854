/*
 * A modal dialog searches the directory by name and hands the picked entry to its caller. Search
 * fills the list and entries_ in the same order, so a row number doubles as an index into
 * entries_, and Chosen relies on that. The OK button follows the list's current row through a
 * signal. TLdapLookup keeps the chosen entry after the form is destroyed.
 */
#include "pki/ui/ldap_lookup.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace qv {

TfrmLdapLookup::TfrmLdapLookup(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Directory Lookup");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  search_ = new QLineEdit(this);
  search_->setObjectName("edSearch");
  searchButton_ = new QPushButton("&Search", this);
  searchButton_->setObjectName("btnSearch");
  row->addWidget(new QLabel("Name:", this));
  row->addWidget(search_, 1);
  row->addWidget(searchButton_);
  layout->addLayout(row);
  list_ = new QListWidget(this);
  list_->setObjectName("lstEntries");
  layout->addWidget(list_, 1);
  status_ = new QLabel(this);
  status_->setObjectName("lblStatus");
  status_->setWordWrap(true);
  layout->addWidget(status_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  // With no row yet there is nothing to accept; the currentRowChanged handler below enables the
  // button once a row is current.
  ok_->setEnabled(false);
  layout->addWidget(buttons);
  connect(searchButton_, &QPushButton::clicked, this, [this] { Search(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this](int r) { ok_->setEnabled(r >= 0); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Chosen()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmLdapLookup::Search() {
  // Clearing the list moves the current row to -1, which also disables OK, so a failed search
  // leaves nothing to accept.
  list_->clear();
  entries_.clear();
  status_->clear();
  try {
    entries_ = LdapSearchByName(FromQString(search_->text().trimmed()), GetLdapSettings());
  } catch (const std::exception& e) {
    status_->setText(ToQString(e.what()));
    return;
  }
  for (const auto& e : entries_) {
    std::string cn = e->FindAttribute("CN")->GetValue(0);
    // An entry with an empty CN is shown by its DN instead of being skipped, which keeps rows and
    // entries_ in step.
    list_->addItem(ToQString(cn.empty() ? e->GetDN() : cn));
  }
  // Selecting the first row fires currentRowChanged and so enables OK without a click.
  if (entries_.empty()) status_->setText("No entries found");
  else list_->setCurrentRow(0);
}

Ref<ldapEntry> TfrmLdapLookup::Chosen() const {
  const int r = list_->currentRow();
  return r >= 0 && r < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(r)] : Ref<ldapEntry>();
}

bool TLdapLookup::Execute(QWidget* parent) {
  TfrmLdapLookup form(parent);
  // Reset before the form runs, so a cancelled look-up does not leave the entry of an earlier one.
  entry_ = nullptr;
  if (form.exec() != QDialog::Accepted) return false;
  entry_ = form.Chosen();
  return entry_ != nullptr;
}

}  // namespace qv
