/*
 * Lets the user edit the descriptive slots of a module in a two-page dialog. One table ties each
 * slot to its page, label and widget, and the constructor, the lookup and the transfer all run
 * over it. ShowMLMDetails copies the slots into the fields, runs the dialog through the prompt and
 * copies the fields back only on acceptance.
 */
#include "gello/ide/gello_mlm_details.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

#include "gello/ide/gello_ide_prompt.h"
#include "gello/lang/arden_wrapper_parser.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// Drops leading and trailing characters below 33 (blanks and control characters).
std::string TrimControls(const std::string& s) {
  // The cast to unsigned keeps bytes from 128 up, as in UTF-8 letters, from looking negative and
  // being cut. A text of blanks alone ends with b equal to e and gives an empty string.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
  return s.substr(b, e - b);
}

}  // namespace

TdlgMLMDetails::TdlgMLMDetails(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgMLMDetails");
  setWindowTitle("MLM Details");
  resize(460, 434);
  // The order here is the order of the rows. A new slot needs only an entry, plus a height below
  // if it is a library field.
  fields_ = {
      {"Maintenance", "Title", "editTitle", "MAINTENANCE:TITLE"},
      {"Maintenance", "MLM name", "editMLMName", "MAINTENANCE:FILENAME"},
      {"Maintenance", "Version", "editArdenVersion", "MAINTENANCE:VERSION"},
      {"Maintenance", "Institution", "editInstitution", "MAINTENANCE:INSTITUTION"},
      {"Maintenance", "Author", "editAuthor", "MAINTENANCE:AUTHOR"},
      {"Maintenance", "Specialist", "editSpecialist", "MAINTENANCE:SPECIALIST"},
      {"Maintenance", "Date", "editDate", "MAINTENANCE:DATE"},
      {"Maintenance", "Validation", "editValidation", "MAINTENANCE:VALIDATION"},
      {"Library", "Purpose", "memoPurpose", "LIBRARY:PURPOSE"},
      {"Library", "Explanation", "memoExplanation", "LIBRARY:EXPLANATION"},
      {"Library", "Keywords", "memoKeywords", "LIBRARY:KEYWORDS"},
      {"Library", "Citations", "memoCitations", "LIBRARY:CITATIONS"},
      {"Library", "Links", "memoLinks", "LIBRARY:LINKS"},
  };
  static const std::pair<const char*, int> heights[] = {{"memoPurpose", 41},   {"memoExplanation", 97},
                                                        {"memoKeywords", 57},  {"memoCitations", 49},
                                                        {"memoLinks", 49}};
  pages_ = new QTabWidget(this);
  QWidget* maintenance = new QWidget;
  QWidget* library = new QWidget;
  auto* mForm = new QFormLayout(maintenance);
  auto* lForm = new QFormLayout(library);
  pages_->addTab(maintenance, "Maintenance");
  pages_->addTab(library, "Library");
  // By reference, because the widget pointers are stored in the table. The forms' pages become the
  // widgets' parents and delete them, so the table owns nothing.
  for (TField& f : fields_) {
    if (std::strcmp(f.page, "Maintenance") == 0) {
      f.line = new QLineEdit;
      f.line->setObjectName(f.name);
      mForm->addRow(f.label, f.line);
    } else {
      f.memo = new QPlainTextEdit;
      f.memo->setObjectName(f.name);
      // Unwrapped, so each line break seen is one in the slot's text.
      f.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      f.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      for (auto [name, h] : heights)
        if (std::strcmp(name, f.name) == 0) f.memo->setFixedHeight(h);
      lForm->addRow(f.label, f.memo);
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Nothing handles help; the button stays hidden.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Relies on the first entry being a maintenance field; a library field has no line edit.
  fields_.front().line->setFocus();
}

// Finds a field's widget by its object name; null for an unknown name.
QWidget* TdlgMLMDetails::Field(const char* name) const {
  for (const TField& f : fields_)
    if (std::strcmp(f.name, name) == 0) return f.line ? static_cast<QWidget*>(f.line) : f.memo;
  return nullptr;
}

QString TdlgMLMDetails::FieldText(const TField& f) const {
  if (f.line) return f.line->text();
  // A multi-line field's lines joined with CR LF.
  return f.memo->toPlainText().replace("\n", "\r\n");
}

void TdlgMLMDetails::SetFieldText(TField& f, const QString& text) {
  // Reverses FieldText's line ends, so "a\r\nb" comes back unchanged. Works on a copy because
  // replace alters the string in place.
  if (f.line) f.line->setText(text);
  else f.memo->setPlainText(QString(text).replace("\r\n", "\n"));
}

bool ShowMLMDetails(TMLM& module, IGelloIDEPrompt& prompt, QWidget* parent) {
  TdlgMLMDetails dialog(parent);
  // Trimming happens on loading only. Confirming an untouched dialog therefore stores " Title " as
  // "Title", while blanks typed by the user are kept.
  for (auto& f : dialog.Fields()) dialog.SetFieldText(f, ToQString(TrimControls(module.GetSlot(f.slot))));
  if (prompt.ExecDialog(dialog) != QDialog::Accepted) return false;
  for (auto& f : dialog.Fields()) module.SetSlot(f.slot, FromQString(dialog.FieldText(f)));
  return true;
}

}  // namespace qv
