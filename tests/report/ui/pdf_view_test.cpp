// The QtPdf viewer in a panel: a document made here with QPdfWriter, a
// damaged one and a missing one; reached through the process's manager as
// "WPTOOLS".
#include "report/ui/pdf_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>

#include "platform/ui/qt_text.h"
#include "qt_test_application.h"

// QtPdf 6.4 keeps what a failed load and a view's page renderer allocate, and
// Qt keeps the flick gesture a scroll view grabs: those blocks are Qt's own,
// not this program's, and stay out of the leak report.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Pdf.so\nleak:QScroller::grabGesture\n";
}

namespace qv {
namespace {

std::string MakePdf(const QString& path, int pages) {
  QPdfWriter writer(path);
  QPainter p(&writer);
  for (int i = 0; i < pages; ++i) {
    if (i) writer.newPage();
    p.drawText(100, 100, QString("Page %1").arg(i + 1));
  }
  p.end();
  return FromQString(path);
}

QWidget* Shown(QWidget& panel) { return panel.findChild<QWidget*>("qvPdfShown", Qt::FindDirectChildrenOnly); }

TEST(PdfView, APanelShowsTheDocumentOrSaysWhyNot) {
  QTemporaryDir dir;
  const std::string good = MakePdf(dir.filePath("good.pdf"), 2);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  const std::string damaged = FromQString(dir.filePath("damaged.pdf"));
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, 40) << std::string(200, '\x01');
  const std::string garbage = FromQString(dir.filePath("garbage.pdf"));
  std::ofstream(garbage, std::ios::binary) << "not a pdf at all";

  QWidget panel;
  panel.resize(400, 500);
  auto viewer = MakeRef<TQtPdfViewer>();
  EXPECT_TRUE(viewer->IsAvailable());
  viewer->ShowFile(&panel, good);
  auto* view = qobject_cast<QPdfView*>(Shown(panel));
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->document());
  EXPECT_EQ(view->document()->pageCount(), 2);

  struct Case {
    std::string file;
    const char* reason;
  } cases[] = {
      {damaged, "Cannot show the PDF document: "},
      {garbage, "Cannot show the PDF document: "},
      {FromQString(dir.filePath("missing.pdf")), "Cannot show the PDF document: the file is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    viewer->ShowFile(&panel, c.file);
    auto* label = qobject_cast<QLabel*>(Shown(panel));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().startsWith(c.reason)) << FromQString(label->text());
    EXPECT_EQ(panel.findChildren<QWidget*>("qvPdfShown", Qt::FindDirectChildrenOnly).size(), 1);
  }
  // A later document replaces the notice.
  viewer->ShowFile(&panel, good);
  EXPECT_TRUE(qobject_cast<QPdfView*>(Shown(panel)));
  viewer->ShowFile(nullptr, good);  // no panel: nothing
}

TEST(PdfView, TheProcessManagerShowsWithTheRegisteredViewer) {
  QTemporaryDir dir;
  const std::string good = MakePdf(dir.filePath("one.pdf"), 1);
  QWidget panel;
  GetPDFViewManager()->ShowPDF(&panel, good);
  auto* view = qobject_cast<QPdfView*>(Shown(panel));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->document()->pageCount(), 1);
}

}  // namespace
}  // namespace qv
