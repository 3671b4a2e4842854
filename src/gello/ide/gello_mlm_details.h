// The MLM details dialog: the maintenance and library slots of a medical
// logic module, one field each.
#pragma once

#include <QDialog>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QPushButton;

namespace qv {

class IGelloIDEPrompt;
class TMLM;

class TdlgMLMDetails : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgMLMDetails(QWidget* parent = nullptr);

  struct TField {
    const char* page;
    const char* label;
    const char* name;
    const char* slot;
    QLineEdit* line = nullptr;       // maintenance fields
    QPlainTextEdit* memo = nullptr;  // library fields
  };
  std::vector<TField>& Fields() { return fields_; }
  QWidget* Field(const char* name) const;
  QString FieldText(const TField& f) const;
  void SetFieldText(TField& f, const QString& text);

 private:
  std::vector<TField> fields_;
  QTabWidget* pages_;
};

// Shows the dialog over the module's slots: true when confirmed, the slots
// then hold the fields' texts; cancelled, the slots stay as they were.
bool ShowMLMDetails(TMLM& module, IGelloIDEPrompt& prompt, QWidget* parent);

}  // namespace qv
