// The dialog "Validation Error" of TRzErrorHandler: the collected messages,
// each with the icon of its kind, above "Proceed" and "Cancel" (warnings
// only) or "OK" (any error). Linking this library installs it as the
// handler's dialog.
#pragma once

#include <QDialog>
#include <QStyledItemDelegate>

#include "framework/error_handler.h"

class QListWidget;
class QPushButton;

namespace qv {

// The height of a list item whose message wraps to textHeight pixels.
int32_t ErrorItemHeight(int32_t textHeight);

class TErrorItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TFrmErrorDlg : public QDialog {
 public:
  explicit TFrmErrorDlg(QWidget* parent = nullptr);
  void SetButtonMode(TRzButtonMode mode);
  void SetButtonCaptions(const std::string& ok, const std::string& cancel, const std::string& proceed);
  void SetButtonGlyphs();
  void SetListFont(const TRzFont& font);
  void AddItem(const TRzError& item);

  QListWidget* List() const { return list_; }
  QPushButton* ProceedButton() const { return proceed_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QListWidget* list_;
  QPushButton* proceed_;
  QPushButton* cancel_;
  QPushButton* ok_;
};

// What ShowErrors runs: the dialog filled from the handler, shown modally.
int32_t ShowErrorDialog(const TRzErrorHandler& handler);

}  // namespace qv
