// The public-directory look-up: a search box and the list of entries whose
// common name holds the text; Execute answers True when the user chose one.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "pki/ldap_directory.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class TfrmLdapLookup : public QDialog {
 public:
  explicit TfrmLdapLookup(QWidget* parent = nullptr);
  QLineEdit* SearchBox() const { return search_; }
  QListWidget* List() const { return list_; }
  QLabel* Status() const { return status_; }
  QPushButton* SearchButton() const { return searchButton_; }
  QPushButton* OKButton() const { return ok_; }
  // Searches for the box's text; a failure shows on the status line.
  void Search();
  // The chosen entry; nil when none is.
  Ref<ldapEntry> Chosen() const;

 private:
  QLineEdit* search_;
  QPushButton* searchButton_;
  QListWidget* list_;
  QLabel* status_;
  QPushButton* ok_;
  std::vector<Ref<ldapEntry>> entries_;
};

class TLdapLookup {
 public:
  // Shows the form modally.
  bool Execute(QWidget* parent = nullptr);
  Ref<ldapEntry> GetEntry() const { return entry_; }

 private:
  Ref<ldapEntry> entry_;
};

}  // namespace qv
