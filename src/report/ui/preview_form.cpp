/*
 * Records the pages of an HTML view as pictures, shows one or two of them at a chosen zoom, and
 * prints a range of them. Building the form already does the recording: it sets up the controls,
 * then the pager, and runs the status dialog, whose cancel flag stops the work between pages. The
 * page boxes own no page data; they read the form's current page, recorded pictures and tool
 * buttons each time they paint or take a mouse event. Changes of zoom meet in LayoutPages and
 * changes of page in GoToPage, while a new print size discards the pictures and records them
 * again. Page numbers count from 0 inside the form and from 1 in what the user sees and in print
 * ranges.
 */
#include "report/ui/preview_form.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "framework/ui/auto_cursor.h"
#include "report/ui/html_view.h"
#include "report/ui/printer_manager.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

// The ampersand is doubled as for a caption, where a single one would mark a shortcut key; the
// page box turns it back into one for its tool tip.
const char* const kPageHint =
    "Page View.  With Zoom Tool, left or right click to zoom in/out.  Click && drag with Hand Tool to pan.";
// Entry i belongs to item i + 3 of the zoom box, whose first three items are modes and not sizes:
// "100%" is item 6 and so entry 3, which is 1.0. The two lists must be changed together.
constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr int kSilver = 12632256;  // 0xC0C0C0

QToolButton* Button(QWidget* parent, const char* name, const QString& text, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setCheckable(checkable);
  return b;
}

}  // namespace

// One page box: the recorded page, scaled onto the box, with the grid.
class TPreviewPage : public QWidget {
 public:
  // The offset is added to the form's current page: the first box is made with 0, the second with
  // 1 to show the page after it.
  TPreviewPage(TPreviewForm* form, int offset, QWidget* parent) : QWidget(parent), form_(form), offset_(offset) {
    setToolTip(QString::fromLatin1(kPageHint).replace("&&", "&"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int index = form_->page_ + offset_;
    const TMetafilePrinter& meta = form_->meta_;
    // A box without a page stays white, as the second one does when the last page stands in the
    // first.
    if (index < 0 || index >= static_cast<int>(meta.Pages.size())) return;
    // From here on, coordinates are the printer's device pixels and the painter scales them to the
    // box. Picture and grid therefore follow the zoom with no arithmetic of their own.
    p.setWindow(0, 0, static_cast<int>(meta.PaperWidth()), static_cast<int>(meta.PaperHeight()));
    p.setViewport(rect());
    p.drawPicture(0, 0, meta.Pages[static_cast<size_t>(index)]);
    if (!form_->gridBut_->isChecked()) return;
    // Grid units in an inch. A sheet 8.5 inches wide in centimeters gives 8.5 * 2.54 = 21.59,
    // rounded to 22 columns; at 1200 dots an inch the first line falls at 1200 / 2.54, rounded to
    // 472. Each position is worked out from i afresh, so rounding errors do not add up across the
    // sheet.
    const double unit = form_->unitsBox_->currentText() == "Centimeters" ? 2.54 : 1.0;
    p.setPen(QColor(QRgb(kSilver)));
    const int columns = static_cast<int>(std::lround(meta.PaperWidth() / meta.ResolutionX() * unit));
    for (int i = 1; i <= columns; ++i) {
      const int x = static_cast<int>(std::lround(i * meta.ResolutionX() / unit));
      p.drawLine(x, 0, x, static_cast<int>(meta.PaperHeight()));
    }
    const int rows = static_cast<int>(std::lround(meta.PaperHeight() / meta.ResolutionY() * unit));
    for (int i = 1; i <= rows; ++i) {
      const int y = static_cast<int>(std::lround(i * meta.ResolutionY() / unit));
      p.drawLine(0, y, static_cast<int>(meta.PaperWidth()), y);
    }
  }
  // With the hand tool, pressing any button starts a drag and nothing zooms; otherwise the press
  // goes on to ZoomClick, which tells the buttons apart.
  void mousePressEvent(QMouseEvent* e) override {
    if (form_->handCursorBut_->isChecked()) {
      form_->panning_ = true;
      form_->panStart_ = e->globalPosition().toPoint();
      return;
    }
    form_->ZoomClick(e->button(), mapTo(form_->pagePanel_, e->position().toPoint()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!form_->panning_) return;
    // Global positions are needed because scrolling moves this widget under the mouse, which would
    // distort local ones. Dragging 10 pixels to the right lowers the scroll value by 10, so the
    // paper follows the hand; the start is then reset, making every move a step from the last one.
    const QPoint now = e->globalPosition().toPoint();
    QScrollBar* h = form_->scrollBox_->horizontalScrollBar();
    QScrollBar* v = form_->scrollBox_->verticalScrollBar();
    h->setValue(h->value() + form_->panStart_.x() - now.x());
    v->setValue(v->value() + form_->panStart_.y() - now.y());
    form_->panStart_ = now;
  }
  void mouseReleaseEvent(QMouseEvent*) override { form_->panning_ = false; }

 private:
  TPreviewForm* form_;
  int offset_;
};

TMetafilePrinter::TMetafilePrinter() : Printer(QPrinter::HighResolution) {
  Printer.setOutputFormat(QPrinter::PdfFormat);  // only its paper and resolution are used
}

// The whole sheet with its margins, in device pixels; divided by the resolution it gives inches,
// as the grid and LayoutPages use it.
double TMetafilePrinter::PaperWidth() const { return Printer.paperRect(QPrinter::DevicePixel).width(); }
double TMetafilePrinter::PaperHeight() const { return Printer.paperRect(QPrinter::DevicePixel).height(); }

TPrnStatusForm::TPrnStatusForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Printing");
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName("StatusLabel");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setShortcut(Qt::Key_Escape);
  connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
  layout->addWidget(status_);
  layout->addWidget(cancel);
}

// False asks the pager to stop. Events are handled before the flag is read, so a click on Cancel
// that is already waiting counts for this page. Page 0 stands for the stage before the first
// numbered page. The label is repainted at once because the work keeps the event loop from doing
// it.
bool TPrnStatusForm::Progress(int page) {
  QApplication::processEvents();  // lets Cancel through
  if (cancelled_) return false;
  status_->setText(page == 0 ? QString("Formating") : QString("Page Number %1").arg(page));
  status_->repaint();
  return true;
}

// Returns true when the work was cancelled, the opposite sense of Progress; DoPreview and DoPrint
// pass it on. The work runs inside exec(), which cannot return before it does, so work that refers
// to the caller's local variables finds them alive.
bool TPrnStatusForm::Run(const std::function<void()>& work) {
  cancelled_ = false;
  // the work starts once the window shows, so it is seen while it runs
  QTimer::singleShot(0, this, [this, work] {
    work();
    done(cancelled_ ? QDialog::Rejected : QDialog::Accepted);
  });
  exec();
  return cancelled_;
}

bool TPrnStatusForm::DoPreview(THtmlPager& pager, TMetafilePrinter& meta) {
  return Run([&] { meta.Pages = pager.Pictures(meta.Printer, [this](int p) { return Progress(p); }); });
}

bool TPrnStatusForm::DoPrint(THtmlPager& pager, QPrinter& printer, int first, int last) {
  // Stays true unless the pager reports a failure. A cancelled run is not reported as a failed
  // one, whatever Print returned, and an error is raised only after the dialog's own event loop
  // has ended.
  bool ok = true;
  const bool cancelled = Run([&] { ok = pager.Print(printer, first, last, [this](int p) { return Progress(p); }); });
  // A printer's failure reaches the caller through the exception factory.
  if (!cancelled && !ok) ExceptionFactory().RaiseError<EQvPrinterException>(nullptr, "Printing failed");
  return cancelled;
}

// The caller sets the highest page and the starting value before exec(), and reads PageNum after
// it was accepted.
TGoPageForm::TGoPageForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Go to Page Number");
  auto* layout = new QVBoxLayout(this);
  PageNum = new QSpinBox(this);
  PageNum->setObjectName("PageNum");
  PageNum->setMinimum(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(PageNum);
  layout->addWidget(buttons);
}

// The controls come first, since the end of the constructor enables two of them, and the pager
// gets its scale and painters before anything is recorded. The constructor returns only when the
// recording has ended or was cancelled. No page is laid out yet; showEvent does that.
TPreviewForm::TPreviewForm(QWidget* owner, THtmlView* viewer) : QDialog(owner), viewer_(viewer) {
  setWindowTitle("Preview Form");
  setWindowState(Qt::WindowMaximized);
  BuildControls();
  // The size runs against the scale: scale 1.0 gives 100 and 1.25 gives 75. ChangePrintSize uses
  // the inverse, (200 - 75) / 100 = 1.25.
  printSize_ = static_cast<int>(std::lround(200 - 100 * viewer_->PrintScale()));
  if (viewer_->Page()) ApplyPrintMargins(meta_.Printer, *viewer_->Page()->GetPrintMarginSettings());
  viewer_->FinishLayout();  // every row of a long page is printed
  pager_ = std::make_unique<THtmlPager>(*viewer_->document());
  pager_->SetPrintScale(viewer_->PrintScale());
  pager_->SetHeaderPainter(viewer_->PrintHeader());
  pager_->SetFooterPainter(viewer_->PrintFooter());
  TPrnStatusForm status(this);
  cancelled_ = status.DoPreview(*pager_, meta_);
  actSmaller_->setEnabled(printSize_ >= 60);
  actBigger_->setEnabled(printSize_ <= 150);
}

TPreviewForm::~TPreviewForm() = default;

// Signals are connected at the very end. Filling the combo boxes and checking the default buttons
// emits some of them, and their handlers use widgets that do not exist until later in this method.
void TPreviewForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  // The tool bar in two rows, the page view's and the zoom's: one row
  // pushes Hand, Smaller and Bigger behind its extension button on a
  // screen under 900 pixels wide, where the keyboard cannot reach them.
  auto* bar = new QToolBar(this);
  auto* zoomBar = new QToolBar(this);
  gridBut_ = Button(bar, "GridBut", "Show/Hide Grid", true);
  fitPageBut_ = Button(bar, "FitPageBut", "Fit to Page", true);
  fitWidthBut_ = Button(bar, "FitWidthBut", "Fit to Width", true);
  onePageBut_ = Button(bar, "OnePageBut", "&1", true);
  twoPageBut_ = Button(bar, "TwoPageBut", "&2", true);
  printBut_ = Button(bar, "PrintBut", "&Print...", false);
  closeBut_ = Button(bar, "CloseBut", "Close", false);
  zoomBox_ = new QComboBox(zoomBar);
  zoomBox_->setObjectName("ZoomBox");
  // The order matters: the fit buttons select items 0 and 1 by index, and items from 3 on are
  // looked up in kZoomSteps.
  zoomBox_->addItems({"Fit To Page", "Fit To Width", "Custom", "25%", "50%", "75%", "100%", "125%", "150%", "200%",
                      "300%", "400%"});
  unitsBox_ = new QComboBox(zoomBar);
  unitsBox_->setObjectName("UnitsBox");
  unitsBox_->addItems({"Inches", "Centimeters"});
  zoomCursorBut_ = Button(zoomBar, "ZoomCursorBut", "Zoom", true);
  handCursorBut_ = Button(zoomBar, "HandCursorBut", "Hand", true);
  actSmaller_ = new QAction("Smaller", this);
  actSmaller_->setObjectName("actSmaller");
  actBigger_ = new QAction("Bigger", this);
  actBigger_->setObjectName("actBigger");
  for (QWidget* w : std::initializer_list<QWidget*>{gridBut_, fitPageBut_, fitWidthBut_, onePageBut_, twoPageBut_,
                                                    printBut_, closeBut_})
    bar->addWidget(w);
  for (QWidget* w : std::initializer_list<QWidget*>{zoomBox_, unitsBox_, zoomCursorBut_, handCursorBut_})
    zoomBar->addWidget(w);
  zoomBar->addAction(actSmaller_);
  zoomBar->addAction(actBigger_);
  // Tab reaches them as it reaches the bar's other buttons.
  for (QAction* a : {actSmaller_, actBigger_}) zoomBar->widgetForAction(a)->setFocusPolicy(Qt::TabFocus);
  // Each pair is a group of its own, whatever bar it stands on.
  for (auto [first, second] : {std::pair{onePageBut_, twoPageBut_}, std::pair{zoomCursorBut_, handCursorBut_}}) {
    // A button group is exclusive by default, so checking one button releases the other;
    // LayoutPages relies on this to leave the two-page view.
    auto* group = new QButtonGroup(this);
    group->addButton(first);
    group->addButton(second);
    first->setChecked(true);
  }

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName("ScrollBox1");
  // Made without a parent because the scroll area takes ownership in setWidget. It is not resized
  // by the area: LayoutPages sets its size.
  containPanel_ = new QWidget;
  containPanel_->setObjectName("ContainPanel");
  containPanel_->setStyleSheet("#ContainPanel { background: gray; }");
  pagePanel_ = new QWidget(containPanel_);
  pagePanel_->setObjectName("PagePanel");
  pagePanel2_ = new QWidget(containPanel_);
  pagePanel2_->setObjectName("PagePanel2");
  pb1_ = new TPreviewPage(this, 0, pagePanel_);
  pb1_->setObjectName("PB1");
  pb2_ = new TPreviewPage(this, 1, pagePanel2_);
  pb2_->setObjectName("PB2");
  for (QWidget* box : {static_cast<QWidget*>(pb1_), static_cast<QWidget*>(pb2_)}) {
    box->setCursor(Qt::CrossCursor);
    box->installEventFilter(this);
  }
  scrollBox_->setWidget(containPanel_);
  scrollBox_->setWidgetResizable(false);

  auto* status = new QStatusBar(this);
  firstPage_ = Button(status, "FirstPageSpeed", "|<", false);
  prevPage_ = Button(status, "PrevPageSpeed", "<", false);
  nextPage_ = Button(status, "NextPageSpeed", ">", false);
  lastPage_ = Button(status, "LastPageSpeed", ">|", false);
  pageNum_ = Button(status, "PageNumSpeed", "#", false);
  curPageLabel_ = new QLabel(status);
  curPageLabel_->setObjectName("CurPageLabel");
  zoomLabel_ = new QLabel(status);
  zoomLabel_->setObjectName("ZoomLabel");
  hintLabel_ = new QLabel(status);
  hintLabel_->setObjectName("HintLabel");
  for (QWidget* w : std::initializer_list<QWidget*>{firstPage_, prevPage_, nextPage_, lastPage_, pageNum_,
                                                    curPageLabel_, zoomLabel_})
    status->addWidget(w);
  status->addWidget(hintLabel_, 1);

  layout->addWidget(bar);
  layout->addWidget(zoomBar);
  layout->addWidget(scrollBox_, 1);
  layout->addWidget(status);

  connect(firstPage_, &QToolButton::clicked, this, [this] { GoToPage(0); });
  connect(prevPage_, &QToolButton::clicked, this, [this] { GoToPage(page_ - 1); });
  connect(nextPage_, &QToolButton::clicked, this, [this] { GoToPage(page_ + 1); });
  connect(lastPage_, &QToolButton::clicked, this, [this] { GoToPage(PageCount() - 1); });
  // The maximum is set before the value, as a spin box starts with 99 for its highest value and
  // would cut page 120 down to it.
  connect(pageNum_, &QToolButton::clicked, this, [this] {
    TGoPageForm form(this);
    form.PageNum->setMaximum(PageCount());
    form.PageNum->setValue(page_ + 1);
    if (form.exec() == QDialog::Accepted) GoToPage(form.PageNum->value() - 1);
  });
  connect(gridBut_, &QToolButton::toggled, this, [this] { Repaint(); });
  connect(unitsBox_, &QComboBox::currentIndexChanged, this, [this] {
    if (gridBut_->isChecked()) Repaint();
  });
  // The first pass may switch the scroll bars on or off, which changes the viewport it has just
  // measured. The second pass fits the page to the size that is left.
  connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this] {
    LayoutPages();
    LayoutPages();
  });
  // Selecting the item already chosen emits no signal, yet the click has unchecked the button; the
  // direct call to LayoutPages checks it again.
  connect(fitPageBut_, &QToolButton::clicked, this, [this] { zoomBox_->setCurrentIndex(0); LayoutPages(); });
  connect(fitWidthBut_, &QToolButton::clicked, this, [this] { zoomBox_->setCurrentIndex(1); LayoutPages(); });
  // The zoom is set to Fit To Page first, because LayoutPages goes back to one page at any other
  // zoom and would undo a click on the two-page button.
  auto pageMode = [this] {
    zoomBox_->setCurrentIndex(0);
    LayoutPages();
    Repaint();
  };
  connect(onePageBut_, &QToolButton::released, this, pageMode);
  connect(twoPageBut_, &QToolButton::clicked, this, pageMode);
  connect(actSmaller_, &QAction::triggered, this, &TPreviewForm::Smaller);
  connect(actBigger_, &QAction::triggered, this, &TPreviewForm::Bigger);
  connect(closeBut_, &QToolButton::clicked, this, &QDialog::close);
  connect(printBut_, &QToolButton::clicked, this, [this] {
    // A printer of its own, with the margins the preview was recorded with; the preview's printer
    // is set to PDF output and serves for measuring.
    QPrinter printer(QPrinter::HighResolution);
    if (viewer_->Page()) ApplyPrintMargins(printer, *viewer_->Page()->GetPrintMarginSettings());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, PageCount());
    dialog.setFromTo(1, PageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    const bool all = dialog.printRange() == QAbstractPrintDialog::AllPages;
    PrintRange(printer, all ? 1 : printer.fromPage(), all ? PageCount() : printer.toPage());
  });
  auto cursor = [this] {
    const Qt::CursorShape shape = handCursorBut_->isChecked() ? Qt::OpenHandCursor : Qt::CrossCursor;
    pb1_->setCursor(shape);
    pb2_->setCursor(shape);
  };
  connect(zoomCursorBut_, &QToolButton::toggled, this, cursor);
  connect(handCursorBut_, &QToolButton::toggled, this, cursor);
}

// Only looks on: the event is passed to the base class, so the page box still gets it.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter && (watched == pb1_ || watched == pb2_))
    hintLabel_->setText(static_cast<QWidget*>(watched)->toolTip());
  return QDialog::eventFilter(watched, event);
}

// The viewport has its real size only once the window shows, so the first layout waits until here.
// Each showing starts again at the first page.
void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  GoToPage(0);
  LayoutPages();
}

void TPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutPages();
}

// Turns the zoom choice into zoom_, a factor on the paper's real size at the screen's resolution,
// then sizes and places the pages. "Custom" keeps the factor ZoomClick has set. One screen
// resolution serves both directions, which keeps the paper's proportions.
void TPreviewForm::LayoutPages() {
  const QString zoom = zoomBox_->currentIndex() < 0 ? QString("Fit To Page") : zoomBox_->currentText();
  fitPageBut_->setChecked(zoom == "Fit To Page");
  fitWidthBut_->setChecked(zoom == "Fit To Width");
  const double screen = logicalDpiY();
  const QSize client = scrollBox_->viewport()->size();
  const double paperInchesY = meta_.PaperHeight() / meta_.ResolutionY();
  const double paperInchesX = meta_.PaperWidth() / meta_.ResolutionX();
  // The 20 pixels are the edges of 10 on either side. A view 788 pixels high at 96 dots an inch
  // with paper of 11 inches gives 768 / 96 / 11, about 0.73, and a page 768 pixels high.
  if (zoom == "Fit To Page")
    zoom_ = (client.height() - 20) / screen / paperInchesY;
  else if (zoom == "Fit To Width")
    zoom_ = (client.width() - 20) / screen / paperInchesX;
  else if (zoom != "Custom")
    zoom_ = kZoomSteps[std::clamp(zoomBox_->currentIndex() - 3, 0, 8)];
  // Two pages side by side exist only at Fit To Page; the button group releases the two-page
  // button here, before it is read.
  if (zoom != "Fit To Page") onePageBut_->setChecked(true);
  const bool two = twoPageBut_->isChecked();
  const int h = static_cast<int>(std::lround(screen * zoom_ * paperInchesY));
  const int w = static_cast<int>(std::lround(screen * zoom_ * paperInchesX));
  pagePanel_->resize(w, h);
  pb1_->resize(w, h);
  pagePanel2_->setVisible(two);
  pagePanel2_->resize(w, h);
  pb2_->resize(w, h);
  // Each page counts with 20 pixels: 10 at both outer edges and 20 between two pages. Two pages of
  // 600 take 1240; in a view of 1600 the panel is 1599 wide, the first page starts at 799 - 610 =
  // 189 and the second at 809.
  const int content = two ? 2 * (w + 20) : w + 20;
  // A panel smaller than the view is stretched to one pixel less than it, so the gray background
  // fills the view without anything to scroll.
  const int ch = h + 20 < client.height() ? client.height() - 1 : h + 20;
  const int cw = content < client.width() ? client.width() - 1 : content;
  containPanel_->resize(cw, ch);
  const int top = h + 20 < ch ? ch / 2 - h / 2 : 10;
  const int left = content < cw ? cw / 2 - (content - 20) / 2 : 10;
  pagePanel_->move(left, top);
  pagePanel2_->move(left + w + 20, top);
  const bool bars = client.width() < w + 20 || client.height() < h + 20;
  scrollBox_->setHorizontalScrollBarPolicy(bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scrollBox_->setVerticalScrollBarPolicy(bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  zoomLabel_->setText(QLocale().toString(zoom_ * 100, 'f', 0) + "%");
}

void TPreviewForm::Repaint() {
  pb1_->update();
  pb2_->update();
}

// Must follow every change of the page or the page count. With a single page, all five buttons are
// off.
void TPreviewForm::UpdatePaging() {
  const bool more = page_ + 1 < PageCount();
  nextPage_->setEnabled(more);
  lastPage_->setEnabled(more);
  prevPage_->setEnabled(page_ > 0);
  firstPage_->setEnabled(page_ > 0);
  pageNum_->setEnabled(PageCount() > 1);
}

// Takes any number and brings it into range, so the buttons need no checks. Without pages it
// returns early, because std::clamp must not be given an upper bound below the lower one; page_
// and the label then stay as they were.
void TPreviewForm::GoToPage(int page) {
  if (PageCount() == 0) {
    UpdatePaging();
    return;
  }
  page_ = std::clamp(page, 0, PageCount() - 1);
  curPageLabel_->setText(QString::asprintf("Page %d of %d", page_ + 1, PageCount()));
  UpdatePaging();
  Repaint();
}

void TPreviewForm::ZoomClick(Qt::MouseButton button, QPoint at) {
  // Taken before LayoutPages resizes the page, since the ratio of old to new size carries the
  // clicked point over.
  const QSize before = pagePanel_->size();
  // The limits are tested before the step, so a zoom just under 20 can still grow to nearly 30. At
  // a limit, or with another button, the zoom stays but the view still turns to "Custom" and
  // centers on the point.
  if (button == Qt::LeftButton && zoom_ < 20)
    zoom_ *= 1.5;
  else if (button == Qt::RightButton && zoom_ > 0.1)
    zoom_ /= 1.5;
  {
    // Without the block, changing the box would run its own double layout besides the one below.
    const QSignalBlocker block(zoomBox_);
    zoomBox_->setCurrentText("Custom");
  }
  LayoutPages();
  const QSize after = pagePanel_->size();
  if (before.width() > 0 && before.height() > 0) {
    // A click at (200, 100) on a page of 400 x 600 that grows to 600 x 900 lands at (300, 150).
    // The scroll bars then bring that point to the middle of the view, as far as their ranges
    // allow.
    const QPoint scaled(at.x() * after.width() / before.width(), at.y() * after.height() / before.height());
    const QPoint inContainer = pagePanel_->pos() + scaled;
    scrollBox_->horizontalScrollBar()->setValue(inContainer.x() - scrollBox_->viewport()->width() / 2);
    scrollBox_->verticalScrollBar()->setValue(inContainer.y() - scrollBox_->viewport()->height() / 2);
  }
}

// The viewer gets the new scale first and the pager takes it from there, so both hold the same
// value. The old pictures are dropped before the new ones are recorded, so two sets are never held
// at once.
void TPreviewForm::ChangePrintSize(int delta) {
  printSize_ += delta;
  actSmaller_->setEnabled(printSize_ >= 60);
  actBigger_->setEnabled(printSize_ <= 150);
  viewer_->SetPrintScale((200 - printSize_) / 100.0);
  pager_->SetPrintScale(viewer_->PrintScale());
  meta_.Pages.clear();
  {
    Ref<IInterface> busy = HourglassCursor();
    meta_.Pages = pager_->Pictures(meta_.Printer);
  }
  // The page count may have changed: page_ 9 of ten pages becomes 7 when only eight are left.
  GoToPage(page_);
}

// Steps of 5 are allowed from 60 upwards, so coming down in fives the size ends at 55; Bigger ends
// at 155 in the same way. The test also holds for calls that do not come from the action.
void TPreviewForm::Smaller() {
  if (actSmaller_->isEnabled()) ChangePrintSize(-5);
}

void TPreviewForm::Bigger() {
  if (actBigger_->isEnabled()) ChangePrintSize(5);
}

// True when the run was not cancelled, the reverse of what DoPrint returns; a printer's failure is
// raised as an error there.
bool TPreviewForm::PrintRange(QPrinter& printer, int first, int last) {
  TPrnStatusForm status(this);
  return !status.DoPrint(*pager_, printer, first, last);
}

}  // namespace qv
