// The print preview: the viewer's report laid out for the printer, shown one
// or two pages at a time at a chosen zoom with an optional inch or
// centimetre grid; paging, zoom and pan tools, the print size, and printing a
// page range. The layout and the printing run inside a small status window
// with a Cancel button.
#pragma once

#include <QDialog>
#include <QPicture>
#include <QPrinter>
#include <memory>
#include <vector>

#include "report/ui/html_pager.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace qv {

class THtmlView;
class TPreviewPage;

// The laid-out pages: one picture per printed page, in printer pixels of
// the whole paper.
struct TMetafilePrinter {
  TMetafilePrinter();
  QPrinter Printer;
  std::vector<QPicture> Pages;
  double PaperWidth() const;
  double PaperHeight() const;
  double ResolutionX() const { return Printer.resolution(); }
  double ResolutionY() const { return Printer.resolution(); }
};

// "Printing": runs the layout or a print while showing the page being made.
class TPrnStatusForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPrnStatusForm(QWidget* parent);
  // Each answers whether the user cancelled.
  bool DoPreview(THtmlPager& pager, TMetafilePrinter& meta);
  bool DoPrint(THtmlPager& pager, QPrinter& printer, int first, int last);
  QLabel* StatusLabel() const { return status_; }
  void Cancel() { cancelled_ = true; }

 private:
  bool Run(const std::function<void()>& work);
  bool Progress(int page);

  QLabel* status_;
  bool cancelled_ = false;
};

class TGoPageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGoPageForm(QWidget* parent);
  QSpinBox* PageNum;
};

class TPreviewForm : public QDialog {
  Q_OBJECT
 public:
  TPreviewForm(QWidget* owner, THtmlView* viewer);
  ~TPreviewForm() override;
  // True when the user cancelled the first layout; then it is not shown.
  bool Cancelled() const { return cancelled_; }

  int CurrentPage() const { return page_; }
  int PageCount() const { return static_cast<int>(meta_.Pages.size()); }
  double ZoomFactor() const { return zoom_; }
  int PrintSize() const { return printSize_; }
  const TMetafilePrinter& Meta() const { return meta_; }

  void GoToPage(int page);
  // A click of the zoom tool at a point of the first page box.
  void ZoomClick(Qt::MouseButton button, QPoint at);
  void Smaller();
  void Bigger();
  // Prints pages first..last (from 1) on the printer the user chose; false
  // when cancelled.
  bool PrintRange(QPrinter& printer, int first, int last);
  void LayoutPages();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TPreviewPage;
  void BuildControls();
  void UpdatePaging();
  void RunLayout();
  void ChangePrintSize(int delta);
  void Repaint();

  THtmlView* viewer_;
  TMetafilePrinter meta_;
  std::unique_ptr<THtmlPager> pager_;
  int page_ = 0;
  double zoom_ = 1.0;
  int printSize_ = 75;
  bool cancelled_ = false;
  bool panning_ = false;
  QPoint panStart_;

  QToolButton *gridBut_, *fitPageBut_, *fitWidthBut_, *onePageBut_, *twoPageBut_, *printBut_, *closeBut_;
  QToolButton *zoomCursorBut_, *handCursorBut_;
  QToolButton *firstPage_, *prevPage_, *nextPage_, *lastPage_, *pageNum_;
  QComboBox *zoomBox_, *unitsBox_;
  QAction *actSmaller_, *actBigger_;
  QLabel *curPageLabel_, *zoomLabel_, *hintLabel_;
  QScrollArea* scrollBox_;
  QWidget *containPanel_, *pagePanel_, *pagePanel2_;
  TPreviewPage *pb1_, *pb2_;
};

}  // namespace qv
