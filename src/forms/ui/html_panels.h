// The editing controls an archetype's HTML form shows in place of its
// `panel` elements: a date, a text and a check box, each one inner control
// on a frameless panel.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>

namespace qv {

class THL7DateEdit;

class TQvHTMLPanel : public QFrame {
 public:
  explicit TQvHTMLPanel(QWidget* parent = nullptr);
  ~TQvHTMLPanel() override;
};

class TQvDateTimeEdit : public TQvHTMLPanel {
 public:
  explicit TQvDateTimeEdit(QWidget* parent = nullptr);
  THL7DateEdit* Edit() const { return edit_; }

 private:
  THL7DateEdit* edit_;
};

class TQvStringEdit : public TQvHTMLPanel {
 public:
  explicit TQvStringEdit(QWidget* parent = nullptr);
  QLineEdit* Edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

// 16 by 16.
class TQvCheckBoxEdit : public TQvHTMLPanel {
 public:
  explicit TQvCheckBoxEdit(QWidget* parent = nullptr);
  QCheckBox* CheckBox() const { return check_; }

 private:
  QCheckBox* check_;
};

}  // namespace qv
