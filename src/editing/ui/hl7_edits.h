// The HL7-bound edit controls forms are made of. Each shows its field on
// "LOAD" and writes it back on "SAVE"; the edits, the spin edit, the date
// edit, the check box and the rich edit also write at each change the user
// makes, so a following "SAVE" writes only what is still changed.
//
//   | control          | field types      | shows                | writes                    |
//   | THL7Edit         | ST, NM           | the text             | the text                  |
//   | THL7ButtonEdit   | ST, NM           | the text             | the text                  |
//   | THL7SpinEdit     | NM, SI           | the integer (0)      | the integer               |
//   | THL7RzDateEdit   | DT, TS           | the date             | "yyyymmdd" or nothing     |
//   | THL7CheckBox     | ST, IS, ID       | checked for "Y"      | "Y" or "N"                |
//   | THL7RichEdit     | ST, FT           | formatted text       | formatted text            |
//   | THL7RichText     | ST, FT           | formatted text       | formatted text, at "SAVE" |
//
// Beside them: the flat tool buttons, the three-valued combo and the layout
// panels of the data-type editor frames.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <string>

#include "editing/ui/hl7_bound_control.h"
#include "report/ui/hl7_rich_edit.h"

class QMenu;
class QTextDocument;

namespace qv {

class THL7Edit : public QLineEdit, public THL7BoundControl {
 public:
  explicit THL7Edit(QWidget* parent = nullptr);
  // The current text differs from the one the last load showed.
  bool ChangedSinceLoad() const;
  void Load() override;
  void Save() override;
  void Validate() override;

 protected:
  bool ShowsDesignTextFor(TBinding) const override { return true; }
  void ShowDesignText(const std::string& text) override;

 private:
  void Changing();
  std::string loadedText_;
  bool loading_ = false;
};

// An edit with a button; the form reacts to the button's action.
class THL7ButtonEdit : public QLineEdit, public THL7BoundControl {
 public:
  explicit THL7ButtonEdit(QWidget* parent = nullptr);
  QAction* Button() const { return button_; }
  void Load() override;
  void Save() override;
  void Validate() override;

 protected:
  bool ShowsDesignTextFor(TBinding b) const override { return b == bFieldname; }
  void ShowDesignText(const std::string& text) override;

 private:
  QAction* button_;
  bool loading_ = false;
};

class THL7SpinEdit : public QSpinBox, public THL7BoundControl {
 public:
  explicit THL7SpinEdit(QWidget* parent = nullptr);
  // With a model only: -1 while the field gives no value, 0 for a text that
  // is no integer; an empty field shows empty and stays so until the user
  // types or steps a number.
  void Load() override;
  void Save() override;
  void Validate() override;
  bool IsBlank() const { return blank_; }

 protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;

 private:
  std::string ValueText() const { return blank_ ? std::string() : std::to_string(value()); }
  bool loading_ = false;
  bool blank_ = false;
};

// A date picker over a DT or TS field; empty shows nothing.
class THL7RzDateEdit : public QDateEdit, public THL7BoundControl {
 public:
  explicit THL7RzDateEdit(QWidget* parent = nullptr);
  // Empty, or the date as "yyyymmdd".
  std::string GetHL7DateText() const;
  // Shows an HL7 date text as a load does; an unreadable one empties it.
  void SetHL7DateText(const std::string& text);
  bool IsEmpty() const { return date() == minimumDate(); }
  void Clear();
  void Load() override;
  void Save() override;
  void Validate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool loading_ = false;
};

class THL7CheckBox : public QCheckBox, public THL7BoundControl {
 public:
  explicit THL7CheckBox(QWidget* parent = nullptr);
  std::string HL7CheckedValue = "Y";
  std::string HL7UncheckedValue = "N";
  // Toggles and saves, as a click of the user does; raises EHL7FailedMethod
  // "Failed to Save Checkbox value" when the field takes no value (then the
  // changed flag stays set).
  void Click();
  // An empty field is given the box's present state.
  void Load() override;
  void Save() override;
  void Validate() override;

 private:
  std::string StateValue() const { return isChecked() ? HL7CheckedValue : HL7UncheckedValue; }
  bool loading_ = false;
};

// Renders HL7 formatted text into a rich-text editor: highlighted runs
// bold, line breaks as paragraphs; the caret and selection stay where they
// were.
class THL7FTtoUIParser_ToRichEdit {
 public:
  explicit THL7FTtoUIParser_ToRichEdit(QTextEdit* editor) : editor_(editor) {}
  void Render(const std::string& formattedText);

 private:
  QTextEdit* editor_;
};
// A document as HL7 formatted text: bold runs highlighted, paragraphs as
// line breaks, the delimiters escaped.
std::string DocumentToHL7Text(const QTextDocument& document);
// Formatted text into a document, replacing its content.
void HL7TextToDocument(const std::string& formattedText, QTextDocument& document);

class THL7RichEdit : public QTextEdit, public THL7BoundControl {
 public:
  explicit THL7RichEdit(QWidget* parent = nullptr);
  void Load() override;
  void Save() override;
  void Validate() override;

 private:
  THL7FTtoUIParser_ToRichEdit converter_;
  bool loading_ = false;
};

// Reads the editor's whole document into the model as the report: written
// as RTF (DocumentToRTF) and read as the full editing model's LoadFromRTF
// does; a model that is only the base takes the RTF and its text.
using TMasterRTFSaver = std::function<void(THL7EditingModelBase& model, const QTextDocument& document)>;
// Installs a saver (empty: the RTF writer's); answers the one before.
TMasterRTFSaver SetMasterRTFSaver(TMasterRTFSaver saver);

// A rich-text editor of our own (copies carry "text/rtf").
class THL7RichText : public TWPHL7RichEdit, public THL7BoundControl {
 public:
  explicit THL7RichText(QWidget* parent = nullptr);
  // The editor holds the model's whole report as RTF instead of one field.
  bool MasterRTF = false;
  void SaveIfModified();
  // Also resets the writing font.
  void Clear();
  void Load() override;
  // At every "SAVE", changed or not.
  void Save() override;
  void Validate() override;

 private:
  void ResetFont();
  bool loading_ = false;
};

// A flat 28 by 28 tool button that shows no caption of its action.
class THL7SpeedButton : public QToolButton {
 public:
  explicit THL7SpeedButton(QWidget* parent = nullptr);
};

// A narrow button that drops its menu down below itself; OnDropDown runs
// just before the menu shows. A click while the menu is open closes it.
class THL7MenuButton : public THL7SpeedButton {
 public:
  explicit THL7MenuButton(QWidget* parent = nullptr);
  QMenu* DropDownMenu() const { return menu_; }
  // The button forgets a menu that is destroyed.
  void SetDropDownMenu(QMenu* menu);
  std::function<void(QMenu*)> OnDropDown;

 private:
  QMenu* menu_ = nullptr;
  QMetaObject::Connection menuGone_, menuShows_;
};

// "True", "False" and "Unknown" for three-valued answers; not bound.
class THL7TriBooleanComboBox : public QComboBox {
 public:
  explicit THL7TriBooleanComboBox(QWidget* parent = nullptr);
};

// The layout panels of the data-type editor frames.
class TSpacer : public QWidget {
 public:
  explicit TSpacer(QWidget* parent = nullptr);
};
class TLabelPanel : public QWidget {
 public:
  explicit TLabelPanel(QWidget* parent = nullptr);
};
class TFieldPanel : public QWidget {
 public:
  explicit TFieldPanel(QWidget* parent = nullptr);
};
class TLeftAlignedPanel : public QWidget {
 public:
  explicit TLeftAlignedPanel(QWidget* parent = nullptr);
};
class TFillerPanel : public QWidget {
 public:
  explicit TFillerPanel(QWidget* parent = nullptr);
};

}  // namespace qv
