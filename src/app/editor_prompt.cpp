/*
 * Puts the editor's messages and questions to the user in modal dialogs and hands back plain
 * values, so callers need no Qt types. Text is converted on the way in and on the way out. A
 * cancelled file, folder, text or list question comes back as nullopt, which callers must tell
 * apart from an empty answer. Opening and saving share RunFileDialog, which differs between them
 * only by its accept mode.
 */
#include "app/editor_prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QMessageBox>

#include "framework/ui/auto_cursor.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

QMessageBox::Icon IconOf(TPromptKind kind) {
  switch (kind) {
    case TPromptKind::pkWarning:
      return QMessageBox::Warning;
    case TPromptKind::pkError:
      return QMessageBox::Critical;
    // Any kind without a case of its own is shown as information.
    default:
      return QMessageBox::Information;
  }
}

std::optional<std::string> RunFileDialog(QWidget* parent, const TFileDialogSpec& spec, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, ToQString(spec.title));
  dialog.setAcceptMode(mode);
  // Opening needs a file that exists, while saving must also accept a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The editor asks about overwriting itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(ToQString(spec.filter));
  // Qt adds the suffix only to a name that has none: with "xml", "notes" comes back as "notes.xml"
  // and "notes.hl7" is unchanged. An overwrite check must therefore use the returned name.
  dialog.setDefaultSuffix(ToQString(spec.defaultSuffix));
  if (!spec.initialName.empty()) dialog.selectFile(ToQString(spec.initialName));
  // An empty selection is treated as Cancel, so that first() below has an element to give.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQString(dialog.selectedFiles().first());
}

}  // namespace

void TQtEditorPrompt::Message(TPromptKind kind, const std::string& text) {
  QMessageBox box(IconOf(kind), "Quorvane Template Editor", ToQString(text), QMessageBox::Ok, parent_);
  box.exec();
}

void TQtEditorPrompt::ShowText(const std::string& text) {
  QDialog dialog(parent_);
  dialog.setObjectName("dlgShowText");
  dialog.setWindowTitle("Quorvane Template Editor");
  dialog.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&dialog);
  auto* view = new QPlainTextEdit(&dialog);
  view->setObjectName("memText");
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // HL7 segments end with CR: each on a line of its own.
  QString shown = ToQString(text);
  // The pairs must go first. Replacing single CRs first would turn each "\r\n" into two line
  // breaks; in this order "A\r\nB\rC" shows as three lines.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  view->setPlainText(shown);
  layout->addWidget(view, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // Measured after setFont, so the size, about 80 characters by 25 lines, fits the fixed-width
  // font.
  const QFontMetrics metrics(view->font());
  dialog.resize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 25);
  buttons->button(QDialogButtonBox::Ok)->setFocus();
  dialog.exec();
}

bool TQtEditorPrompt::AskYesNo(TPromptKind kind, const std::string& text) {
  QMessageBox box(IconOf(kind), "Quorvane Template Editor", ToQString(text), QMessageBox::Yes | QMessageBox::No,
                  parent_);
  // No default or escape button is set here, so Qt chooses them; whatever is not Yes counts as no.
  return box.exec() == QMessageBox::Yes;
}

bool TQtEditorPrompt::AskYesNoDefaultNo(TPromptKind kind, const std::string& text) {
  QMessageBox box(IconOf(kind), "Quorvane Template Editor", ToQString(text), QMessageBox::Yes | QMessageBox::No,
                  parent_);
  // Enter and Esc both answer No, so a stray key press does not agree to anything.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

TPromptAnswer TQtEditorPrompt::AskYesNoCancel(TPromptKind kind, const std::string& text) {
  QMessageBox box(IconOf(kind), "Quorvane Template Editor", ToQString(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  // Esc and the close box keep the work: they answer Cancel.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TPromptAnswer::paYes;
    case QMessageBox::No:
      return TPromptAnswer::paNo;
    default:
      return TPromptAnswer::paCancel;
  }
}

std::optional<std::string> TQtEditorPrompt::OpenFileName(const TFileDialogSpec& spec) {
  return RunFileDialog(parent_, spec, QFileDialog::AcceptOpen);
}

std::optional<std::string> TQtEditorPrompt::SaveFileName(const TFileDialogSpec& spec) {
  return RunFileDialog(parent_, spec, QFileDialog::AcceptSave);
}

std::optional<std::string> TQtEditorPrompt::InputQuery(const std::string& caption, const std::string& prompt,
                                                       const std::string& initial) {
  std::string value = initial;
  // An accepted empty text is returned as an empty string; only a refused dialog gives nullopt.
  if (!InputQueryDialog(caption, prompt, value)) return std::nullopt;
  return value;
}

std::optional<std::string> TQtEditorPrompt::SelectFolder(const std::string& caption) {
  const QString folder = QFileDialog::getExistingDirectory(parent_, ToQString(caption));
  // Qt reports Cancel as an empty name.
  if (folder.isEmpty()) return std::nullopt;
  return FromQString(folder);
}

std::optional<int> TQtEditorPrompt::Pick(const std::string& caption, const std::vector<std::string>& items) {
  // With nothing to choose from, no dialog appears and the answer is the same as for Cancel.
  if (items.empty()) return std::nullopt;
  QStringList list;
  for (const std::string& i : items) list << ToQString(i);
  bool ok = false;
  // The false makes the list fixed, so the user can only choose an item and not type one; the 0
  // preselects the first.
  const QString chosen = QInputDialog::getItem(parent_, ToQString(caption), QString(), list, 0, false, &ok);
  if (!ok) return std::nullopt;
  // The dialog gives back text, not a position, so the items should differ: for "a", "b", "b"
  // either "b" answers 1.
  const int at = static_cast<int>(list.indexOf(chosen));
  return at < 0 ? std::nullopt : std::optional<int>(at);
}

}  // namespace qv
