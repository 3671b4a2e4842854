/*
 * Puts the IDE's questions, file choices and modal windows on screen with Qt widgets. Each call
 * blocks in a nested event loop until the user is done, then hands back a plain answer. Opening
 * and saving share one helper, which first turns the caller's bar-separated filter into Qt's form;
 * an empty optional means that no file was chosen.
 */
#include "gello/ide/gello_ide_prompt.h"

#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <vector>

#include "platform/ui/qt_text.h"

namespace qv {

// "Text|*.txt|All (*.*)|*.*" becomes "Text (*.txt);;All (*.*)": a description that already has a
// parenthesis is taken as complete and its pattern is not added again. An empty filter gives an
// empty string.
std::string QtFileFilter(const std::string& filter) {
  // Descriptions and patterns alternate; Qt wants "Description (patterns)" entries.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t bar; (bar = filter.find('|', start)) != std::string::npos; start = bar + 1)
    parts.push_back(filter.substr(start, bar - start));
  parts.push_back(filter.substr(start));
  std::string out;
  // Stepping by pairs drops a last description that has no pattern.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!out.empty()) out += ";;";
    out += parts[i].find('(') == std::string::npos ? parts[i] + " (" + parts[i + 1] + ")" : parts[i];
  }
  return out;
}

TIDEAnswer TQtGelloIDEPrompt::Ask(const std::string& caption, const std::string& text, TIDEButtons buttons,
                                  TIDEIcon icon) {
  QMessageBox box(parent_);
  box.setWindowTitle(ToQString(caption));
  box.setText(ToQString(text));
  // An icon named by the caller wins; otherwise the buttons decide, with no icon for a plain Ok
  // and a question mark for the rest.
  box.setIcon(icon == TIDEIcon::Information ? QMessageBox::Information
              : icon == TIDEIcon::Warning   ? QMessageBox::Warning
              : icon == TIDEIcon::Error     ? QMessageBox::Critical
              : buttons == TIDEButtons::Ok  ? QMessageBox::NoIcon
                                            : QMessageBox::Question);
  switch (buttons) {
    case TIDEButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case TIDEButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TIDEButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  const int r = box.exec();
  // Ok counts as Yes, so callers test one value for consent.
  if (r == QMessageBox::Yes || r == QMessageBox::Ok) return TIDEAnswer::Yes;
  if (r == QMessageBox::No) return TIDEAnswer::No;
  return TIDEAnswer::Cancel;
}

namespace {

std::optional<std::string> RunFileDialog(QWidget* parent, const TIDEFileDialog& d, bool save) {
  QFileDialog dialog(parent, ToQString(d.title), QString(), ToQString(QtFileFilter(d.filter)));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  std::string suffix = d.defaultExtension;
  // ".txt" and "txt" both end up as "txt".
  if (!suffix.empty() && suffix[0] == '.') suffix.erase(0, 1);
  dialog.setDefaultSuffix(ToQString(suffix));
  if (!d.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!d.fileName.empty()) dialog.selectFile(ToQString(d.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQString(dialog.selectedFiles().front());
}

}  // namespace

std::optional<std::string> TQtGelloIDEPrompt::OpenFile(const TIDEFileDialog& dialog) {
  return RunFileDialog(parent_, dialog, false);
}

std::optional<std::string> TQtGelloIDEPrompt::SaveFile(const TIDEFileDialog& dialog) {
  return RunFileDialog(parent_, dialog, true);
}

int TQtGelloIDEPrompt::ExecDialog(QDialog& dialog) { return dialog.exec(); }

void TQtGelloIDEPrompt::ShowModal(QWidget& window) {
  QPointer<QWidget> w(&window);
  window.setWindowModality(Qt::ApplicationModal);
  // The caller owns the window and may still read from it after it closes, so closing must not
  // delete it.
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  QEventLoop loop;
  // The window reports its closing through its "closed" signal.
  QObject::connect(&window, SIGNAL(closed()), &loop, SLOT(quit()));
  loop.exec();
}

}  // namespace qv
