// The QtPdf viewer in a panel: a document made here with QPdfWriter, a
// damaged one and a missing one; reached through the process's manager as
// "WPTOOLS".
#include "report/ui/pdf_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/ui/qt_text.h"
#include "qt_test_application.h"

// QtPdf 6.4 keeps what a failed load and a view's page renderer allocate, and
// Qt keeps the flick gesture a scroll view grabs: those blocks are Qt's own,
// not this program's, and stay out of the leak report.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this hook up by its C name, hence the extern "C" linkage outside any
  // namespace. Each line is one pattern, matched against the frames of an allocation's stack.
  return "leak:libQt6Pdf.so\nleak:QScroller::grabGesture\n";
}

namespace qv {
namespace {

// The painter opens page one by itself, so newPage() runs only from the second round on: pages = 2
// calls it once. The painter is ended before the path is returned, because that completes the file
// and callers open it straight away.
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

// Looks by object name among the panel's direct children and gives null when there is none. The
// caller's cast then tells the outcome: a QPdfView means the document shows, a QLabel means a
// notice does.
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
  // The first 40 bytes keep a genuine PDF header, but the page data and the trailer are replaced
  // by 200 filler bytes, so the failure comes while loading and not from the file's opening. The
  // temporary stream closes at the end of the statement, before the viewer reads the file.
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
  // One panel serves all the cases, following a document that did show. The count of one at the
  // end of each round therefore also proves that the previous view or label no longer sits in the
  // panel.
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
  // Passes by returning at all: a null panel must be accepted without a crash.
  viewer->ShowFile(nullptr, good);  // no panel: nothing
}

// A PDF written by hand: one empty page per media box given in points.
std::string HandPdf(const QString& path, const std::vector<QSizeF>& pages) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  // The offset is noted before the object is appended, and the object's number is the count after
  // noting it. So the first call writes "1 0 obj", and offsets[i] belongs to object i + 1, which
  // is the order the cross-reference table needs.
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  std::string kids;
  // Pages are numbered from 3 because the catalog is object 1 and the page tree object 2; two
  // pages give "3 0 R 4 0 R ". The object() calls below must keep that order or these references
  // point at the wrong objects.
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  // The cast to long writes 7920000 and not 7920000.000000, and drops any fraction of a point.
  for (const QSizeF& size : pages)
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(static_cast<long>(size.width())) + " " +
           std::to_string(static_cast<long>(size.height())) + "] >>");
  // Taken after the last object and before the table is appended, since startxref must give the
  // byte where the word xref begins.
  const size_t xref = pdf.size();
  // The table has one entry more than there are objects: entry 0 is the head of the free list.
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[24];
    // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space, the
    // letter n, a space and the newline. The buffer of 24 also holds the terminating null.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(FromQString(path), std::ios::binary) << pdf;
  return FromQString(path);
}

TEST(PdfView, PagesRenderWithinABoundOfPixelsAndAPageTooLargeShowsWhy) {
  // A media box of 612 x 7,920,000 points once had the view ask for 23 GB.
  constexpr double kMaxPixels = 16.0 * 1024 * 1024;
  // The cases that show still strain the bound. At 2400 pixels wide, 612 x 14000 points would fill
  // the width at about 3.9 pixels a point, but 16,777,216 pixels allow only about 1.4. The
  // ten-point page shares its zoom with one of 14400 points. The last case covers 2,000,000 square
  // points, fewer than some that show, so a long side alone is enough to be refused.
  struct TCase {
    std::vector<QSizeF> pages;
    const char* refused;  // the notice, or null when the pages show
  } cases[] = {
      {{{612, 792}}, nullptr},
      {{{612, 14000}}, nullptr},
      {{{14400, 14400}, {10, 14400}}, nullptr},
      {{{612, 7920000}}, "Cannot show the PDF document: page 1 is too large (612 x 7920000 points)"},
      {{{612, 792}, {612, 79200}}, "Cannot show the PDF document: page 2 is too large (612 x 79200 points)"},
      {{{20000, 100}}, "Cannot show the PDF document: page 1 is too large (20000 x 100 points)"},
  };
  QTemporaryDir dir;
  auto viewer = MakeRef<TQtPdfViewer>();
  int n = 0;
  for (const TCase& c : cases) {
    const std::string file = HandPdf(dir.filePath(QString("p%1.pdf").arg(++n)), c.pages);
    SCOPED_TRACE(file);
    QWidget panel;
    panel.resize(600, 400);
    viewer->ShowFile(&panel, file);
    if (c.refused) {
      auto* label = qobject_cast<QLabel*>(Shown(panel));
      ASSERT_TRUE(label);
      EXPECT_EQ(FromQString(label->text()), c.refused);
      continue;
    }
    auto* view = qobject_cast<QPdfView*>(Shown(panel));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->document()->pageCount(), static_cast<int>(c.pages.size()));
    // The same view is measured narrow and wide, because widening the panel is what would raise a
    // fit-to-width zoom past the pixel bound.
    for (int width : {600, 2400}) {
      panel.resize(width, 400);
      panel.show();
      // Lets the resize reach the viewport and the zoom before either is read.
      QApplication::processEvents();
      // At zoom 1 a point takes logicalDpiX / 72 pixels, for instance 1.33 at 96 dpi.
      const double pixelsPerPoint = view->zoomFactor() * view->logicalDpiX() / 72.0;
      for (const QSizeF& page : c.pages) {
        EXPECT_LE(page.width() * page.height() * pixelsPerPoint * pixelsPerPoint, kMaxPixels) << width;
        EXPECT_LE(page.width() * pixelsPerPoint, view->viewport()->width()) << width;
      }
      EXPECT_FALSE(view->grab().isNull());  // renders what shows, at that size
    }
  }
  // An ordinary page still fills the width.
  QWidget panel;
  panel.resize(600, 400);
  viewer->ShowFile(&panel, HandPdf(dir.filePath("a4.pdf"), {{595, 842}}));
  auto* view = qobject_cast<QPdfView*>(Shown(panel));
  ASSERT_TRUE(view);
  panel.show();
  QApplication::processEvents();
  // The page width in pixels must match the viewport less both side margins, to within one pixel
  // of rounding.
  EXPECT_NEAR(595 * view->zoomFactor() * view->logicalDpiX() / 72.0,
              view->viewport()->width() - view->documentMargins().left() - view->documentMargins().right(), 1.0);
}

// A page tree whose Kids lead back to a node above, or nest a thousand
// levels deep: QtPdf never came back from either (the loop is 224 bytes).
// Refused, saying why, before QtPdf sees the file; a tree of a few levels
// (QPdfWriter's, and one of three) shows.
std::string TreePdf(const QString& path, const std::vector<std::string>& objects) {
  // Writes the objects as given, numbered from 1, so the first must be the catalog that the
  // trailer names as root. There is no cross-reference table here, unlike in HandPdf.
  std::string pdf = "%PDF-1.4\n";
  for (size_t i = 0; i < objects.size(); ++i)
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\n%%EOF\n";
  std::ofstream(FromQString(path), std::ios::binary) << pdf;
  return FromQString(path);
}

TEST(PdfView, APageTreeThatLoopsOrNestsTooDeepIsRefused) {
  std::vector<std::string> deep = {"<< /Type /Catalog /Pages 2 0 R >>"};
  // Object n has object n + 1 as its only kid. The loop ends with object 1100 naming 1101, which
  // is the page pushed next, so the chain is sound and only its depth can be objected to.
  for (int level = 2; level <= 1100; ++level)
    deep.push_back("<< /Type /Pages /Kids [" + std::to_string(level + 1) + " 0 R] /Count 1 >>");
  deep.push_back("<< /Type /Page /MediaBox [0 0 612 792] >>");
  std::vector<std::string> three = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>"};
  // In the first case object 2 leads to 3 and 3 back to 2; in the second, 2 names itself. Both
  // notices name object 2, the node that is met again.
  struct TCase {
    const char* what;
    std::vector<std::string> objects;
    const char* refused;
  } cases[] = {
      {"kids that lead back",
       {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
       "Cannot show the PDF document: its page tree loops at object 2"},
      {"a node its own kid", {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
       "Cannot show the PDF document: its page tree loops at object 2"},
      {"1,100 levels", deep, "Cannot show the PDF document: its page tree is deeper than 64 levels"},
      {"three levels", three, nullptr},
  };
  QTemporaryDir dir;
  auto viewer = MakeRef<TQtPdfViewer>();
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget panel;
    panel.resize(600, 400);
    viewer->ShowFile(&panel, TreePdf(dir.filePath(QString("t%1.pdf").arg(++n)), c.objects));
    if (c.refused) {
      auto* label = qobject_cast<QLabel*>(Shown(panel));
      ASSERT_TRUE(label);
      EXPECT_EQ(FromQString(label->text()), c.refused);
    } else {
      EXPECT_TRUE(qobject_cast<QPdfView*>(Shown(panel)));
    }
  }
  QWidget panel;
  viewer->ShowFile(&panel, MakePdf(dir.filePath("written.pdf"), 3));
  EXPECT_TRUE(qobject_cast<QPdfView*>(Shown(panel)));
}

TEST(PdfView, TheProcessManagerShowsWithTheRegisteredViewer) {
  QTemporaryDir dir;
  const std::string good = MakePdf(dir.filePath("one.pdf"), 1);
  QWidget panel;
  // No viewer is handed over here: the document can show only if the process's manager finds a
  // registered one.
  GetPDFViewManager()->ShowPDF(&panel, good);
  auto* view = qobject_cast<QPdfView*>(Shown(panel));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->document()->pageCount(), 1);
}

}  // namespace
}  // namespace qv
