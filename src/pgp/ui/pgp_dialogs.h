// The PGP forms: the pass-phrase question (installed as the program's
// RequestPGPPassPhrase when this library loads) and the key properties.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace qv {

// "Enter Passphrase": the key name on its label, the phrase hidden.
class TfrmPassPhrase : public QDialog {
 public:
  explicit TfrmPassPhrase(const std::string& keyName, QWidget* parent = nullptr);
  QLineEdit* PassPhrase() const { return phrase_; }
  QLabel* KeyLabel() const { return label_; }

 private:
  QLabel* label_;
  QLineEdit* phrase_;
};

// Asks on the GUI thread, from any thread; empty when cancelled.
std::string AskPGPPassPhrase(const std::string& keyName);

// "Your Public Key Properties": name=value lines and a text, which replaces
// the help text unless it is empty or "OK".
class TfrmKeyProperties : public QDialog {
 public:
  TfrmKeyProperties(const std::vector<std::string>& properties, const std::string& text, QWidget* parent = nullptr);
  QTableWidget* Values() const { return values_; }
  QLabel* Text() const { return text_; }

 private:
  QTableWidget* values_;
  QLabel* text_;
};

}  // namespace qv
