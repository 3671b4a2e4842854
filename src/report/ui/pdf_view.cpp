#include "report/ui/pdf_view.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/qt_text.h"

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

  auto* document = new QPdfDocument(panel);
  document->setObjectName(kDocumentName);
  const QPdfDocument::Error error = document->load(ToQString(FilePath));
  if (error != QPdfDocument::Error::None || document->pageCount() < 1) {
    delete document;
    auto* label = new QLabel("Cannot show the PDF document: " +
                                 (error != QPdfDocument::Error::None ? Problem(error) : QString("it has no pages")),
                             panel);
    label->setObjectName(kShownName);
    label->setWordWrap(true);
    layout->addWidget(label);
    return;
  }
  auto* view = new QPdfView(panel);
  view->setObjectName(kShownName);
  view->setPageMode(QPdfView::PageMode::MultiPage);
  view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  view->setDocument(document);
  layout->addWidget(view);
}

}  // namespace qv
