#include "report/ui/pdf_view.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <QLabel>
#include <QResizeEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/qt_text.h"
#include "report/pdf_page_tree.h"

namespace qv {

namespace {

const char* const kShownName = "qvPdfShown";
const char* const kDocumentName = "qvPdfDocument";

QString Problem(QPdfDocument::Error error) {
  switch (error) {
    case QPdfDocument::Error::FileNotFound: return "the file is missing";
    case QPdfDocument::Error::InvalidFileFormat: return "the file is not a readable PDF document";
    case QPdfDocument::Error::IncorrectPassword: return "the document needs a password";
    case QPdfDocument::Error::UnsupportedSecurityScheme: return "the document's protection is not supported";
    default: return "the document could not be read";
  }
}

// A page side past what PDF itself allows (200 inches) is no page to show.
constexpr qreal kMaxPagePoints = 14400;
// What one rendered page may take: QtPdf renders a page whole, so a page
// far taller than wide would otherwise ask for gigabytes at the panel's width.
constexpr qreal kMaxPagePixels = 16.0 * 1024 * 1024;
constexpr qreal kMaxPageSide = 32767;

// The first page that is too large, as the message shows it; empty when none.
QString TooLargePage(const QPdfDocument& document) {
  for (int i = 0, n = document.pageCount(); i < n; ++i) {
    const QSizeF size = document.pagePointSize(i);
    if (!(size.width() > 0 && size.height() > 0 && size.width() <= kMaxPagePoints && size.height() <= kMaxPagePoints))
      return QString("page %1 is too large (%2 x %3 points)")
          .arg(i + 1)
          .arg(size.width(), 0, 'f', 0)
          .arg(size.height(), 0, 'f', 0);
  }
  return {};
}

// Fits the pages to the width, but never past the pixels a page may take.
class TBoundedPdfView : public QPdfView {
 public:
  TBoundedPdfView(QWidget* parent, QPdfDocument* document) : QPdfView(parent) {
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::Custom);
    setDocument(document);
    for (int i = 0, n = document->pageCount(); i < n; ++i) {
      const QSizeF size = document->pagePointSize(i);
      widest_ = std::max(widest_, size.width());
      largestArea_ = std::max(largestArea_, size.width() * size.height());
      longestSide_ = std::max({longestSide_, size.width(), size.height()});
    }
    Fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QPdfView::resizeEvent(event);
    Fit();
  }

 private:
  void Fit() {
    const qreal pixelsPerPoint = logicalDpiX() / 72.0;
    const QMargins m = documentMargins();
    const qreal available = std::max(1, viewport()->width() - m.left() - m.right());
    qreal zoom = available / (widest_ * pixelsPerPoint);
    zoom = std::min(zoom, std::sqrt(kMaxPagePixels / largestArea_) / pixelsPerPoint);
    zoom = std::min(zoom, kMaxPageSide / (longestSide_ * pixelsPerPoint));
    if (!qFuzzyCompare(zoom, zoomFactor())) setZoomFactor(zoom);
  }

  qreal widest_ = 1, largestArea_ = 1, longestSide_ = 1;
};

const TPDFViewerRegistration g_registration("WPTOOLS", [] { return Ref<IPDFViewer>(MakeRef<TQtPdfViewer>()); });

}  // namespace

void TQtPdfViewer::ShowFile(void* Panel, const std::string& FilePath) {
  auto* panel = static_cast<QWidget*>(Panel);
  if (!panel) return;
  auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
  if (!layout) {
    delete panel->layout();
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  // The view goes before its document: a document that closes while its
  // view is half destroyed would signal the dead view.
  delete panel->findChild<QWidget*>(kShownName, Qt::FindDirectChildrenOnly);
  delete panel->findChild<QPdfDocument*>(kDocumentName, Qt::FindDirectChildrenOnly);

  // The page tree is read before QtPdf sees the file: QtPdf does not come
  // back from one that loops or nests too deep.
  QString why;
  {
    std::ifstream in(FilePath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    why = ToQString(PdfPageTreeProblem(bytes));
  }
  QPdfDocument* document = nullptr;
  if (why.isEmpty()) {
    document = new QPdfDocument(panel);
    document->setObjectName(kDocumentName);
    const QPdfDocument::Error error = document->load(ToQString(FilePath));
    why = error != QPdfDocument::Error::None ? Problem(error)
          : document->pageCount() < 1          ? QString("it has no pages")
                                               : TooLargePage(*document);
  }
  if (!why.isEmpty()) {
    delete document;
    auto* label = new QLabel("Cannot show the PDF document: " + why, panel);
    label->setObjectName(kShownName);
    label->setWordWrap(true);
    layout->addWidget(label);
    return;
  }
  auto* view = new TBoundedPdfView(panel, document);
  view->setObjectName(kShownName);
  layout->addWidget(view);
}

}  // namespace qv
