// Result pages in the viewer: whatever an HTML observation holds, the page
// lays out promptly and shows its own rows, footer and legend.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <functional>

#include "report/html_page.h"
#include "report/html_test_pages.h"
#include "report/orx_report.h"
#include "report/print_fixtures.h"
#include "report/result_signer.h"
#include "report/ui/html_view.h"
#include "report/ui/page_markup.h"
#include "user_actions.h"

namespace qv {
namespace {

class TQuietSigner : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX&) override { return TResultSignatureState::None; }
};

using test::Repeated;
class ResultPageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      saved_ = GetPKISigner();
    } catch (const std::exception&) {
    }
    RegisterPKISigner(MakeRef<TQuietSigner>());
    view_.resize(800, 600);
    view_.show();
  }
  void TearDown() override { RegisterPKISigner(saved_); }

  // The page of a result whose HTML observation holds `html`, followed by
  // two abnormal rows of its own.
  std::string Page(const std::string& html) {
    Ref<IORXHandler> handler;
    Ref<IMESSAGE_ORX> orx = test::Result(
        handler, "PID|1||123||Citizen^Jane||19800101|F",
        "OBR|1||LAB1^FAC|ELEC^Electrolytes^L|||20240101" + std::string(25, '|') + "0191322W&Who&Amy",
        "OBX|1|TX|REPORT^Html^HTML||" + html +
            "\rOBX|2|NM|K^Potassium^L||6.9|mmol/L|3.5-5.2|HH|||F\rOBX|3|NM|NA^Sodium^L||120|mmol/L|135-145|L|||F");
    TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
    std::string page;
    report.RenderHTML(nullptr, 0, page, false, 1);
    ReleaseHTMLORXReport(report);
    return page;
  }

  THtmlView view_;
  Ref<IResultSigner> saved_;
};

TEST_F(ResultPageViewTest, HostileHTMLObservationsLayOutPromptlyAndHideNothingOfThePage) {
  // Each of these once kept the layout busy for good, for many seconds, or
  // hid or covered the rows after it. The bound only guards against a hang.
  struct TCase {
    const char* what;
    std::string html;
  } cases[] = {
      {"spacing NaN", "<table cellspacing=\"NaN\"><tr><td>x</td></tr></table>"},
      {"padding inf", "<table cellpadding=inf><tr><td>x</td></tr></table>"},
      {"spacing 1e9", "<table cellspacing=\"1e9\" cellpadding=\"-1e9\"><tr><td>x</td></tr></table>"},
      {"16 nested tables", Repeated("<table><tr><td>", 16) + "x" + Repeated("</td></tr></table>", 16)},
      {"30 nested tables", Repeated("<table><tr><td>", 30) + "x" + Repeated("</td></tr></table>", 30)},
      {"3000 nested tables", Repeated("<table><tr><td>", 3000) + "x"},
      {"many lines, deep", Repeated("<table><tr><td>", 20) + Repeated("a<br>", 3000)},
      {"hidden, unclosed", "<div style=\"display:none\">x"},
      {"floating windows", Repeated("<div class=\"window\">x</div>", 20000)},
      {"dropped scripts", Repeated("<script></script>", 20000)},
  };
  for (const TCase& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    view_.SetPage(MakeRef<TFixedHTMLPage>(Page(c.html)));
    const QSizeF size = view_.document()->documentLayout()->documentSize();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.what;
    EXPECT_GT(size.height(), 0) << c.what;
    EXPECT_LT(size.width(), 4000) << c.what;
    const QString text = view_.toPlainText();
    for (const char* shown : {"Potassium", "6.9", "Sodium", "120", "Enquiries:", "Legend:"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << c.what << ": " << shown;
    EXPECT_TRUE(view_.Windows().isEmpty()) << c.what;
  }
}

// The lines of text of a document, blank ones left out (a part's table
// stands in a block of its own).
QStringList TextLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split('\n'))
    if (!line.trimmed().isEmpty()) lines.append(line);
  return lines;
}

// A long result shows its first screen before the rest of its rows are taken
// in, and once they are (while the viewer is idle, or at once for the end of
// the page or Select All) the page reads as the same page laid out whole:
// the same lines in the same order, the columns where they stand in the one
// table, the same height. Printed from the viewer, every row is printed.
TEST_F(ResultPageViewTest, ALongResultShowsItsFirstScreenAtOnceAndThenReadsAsTheWholePage) {
  std::string rows;
  for (int i = 1; i <= 450; ++i) {
    char obx[160];
    std::snprintf(obx, sizeof obx, "\rOBX|%d|NM|A%03d^Analyte %03d^L||%d.%d|mmol/L|1-%d|%s|||F", i + 3, i, i, i % 97,
                  i % 10, 40 + i % 50, i % 7 == 0 ? "H" : "N");
    rows += obx;
  }
  Ref<IORXHandler> handler;
  Ref<IMESSAGE_ORX> orx = test::Result(handler, "PID|1||123||Citizen^Jane||19800101|F",
                                       "OBR|1||LAB1^FAC|ELEC^Electrolytes^L|||20240101",
                                       "OBX|1|NM|K^Potassium^L||6.9|mmol/L|3.5-5.2|HH|||F" + rows);
  TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
  std::string html;
  report.RenderHTML(nullptr, 0, html, false, 1);
  ReleaseHTMLORXReport(report);

  // The page laid out whole, as one document of the same width.
  QTextDocument whole;
  whole.setDefaultStyleSheet(view_.document()->defaultStyleSheet());
  whole.setDefaultFont(view_.document()->defaultFont());
  whole.setHtml(QString::fromStdString(ReadPageMarkup(html).Html));

  const struct {
    const char* how;
    std::function<void()> complete;
  } ways[] = {
      {"while idle", [this] {
         for (int i = 0; i < 1000 && view_.PartsPending() > 0; ++i) QTest::qWait(1);
       }},
      {"Ctrl+End", [this] {
         view_.setFocus();
         ASSERT_TRUE(test::PressKey(Qt::Key_End, Qt::ControlModifier));
       }},
      {"Ctrl+A", [this] {
         view_.setFocus();
         ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    ASSERT_TRUE(test::ShowWindow(&view_));
    view_.SetPage(MakeRef<TFixedHTMLPage>(html));
    EXPECT_GT(view_.PartsPending(), 2u) << "the rows after the first ones are still to come";
    const QString first = view_.toPlainText();
    EXPECT_TRUE(first.contains("Analyte 001")) << "the first screen";
    EXPECT_FALSE(first.contains("Analyte 450"));
    way.complete();
    EXPECT_EQ(view_.PartsPending(), 0u);
    EXPECT_EQ(TextLines(view_.toPlainText()), TextLines(whole.toPlainText()));
    // Where each line stands: its column, and its place down the page.
    whole.setTextWidth(view_.document()->textWidth());
    QAbstractTextDocumentLayout* shownLayout = view_.document()->documentLayout();
    QAbstractTextDocumentLayout* wholeLayout = whole.documentLayout();
    QTextBlock a = view_.document()->begin(), b = whole.begin();
    int compared = 0;
    while (a.isValid() && b.isValid()) {
      if (a.text().trimmed().isEmpty()) {
        a = a.next();
        continue;
      }
      if (b.text().trimmed().isEmpty()) {
        b = b.next();
        continue;
      }
      ASSERT_EQ(a.text(), b.text());
      const QRectF ra = shownLayout->blockBoundingRect(a), rb = wholeLayout->blockBoundingRect(b);
      if (std::abs(ra.x() - rb.x()) > 0.5 || std::abs(ra.y() - rb.y()) > 2) {
        ADD_FAILURE() << "'" << a.text().toStdString() << "' stands at " << ra.x() << "," << ra.y()
                      << " where the whole page has it at " << rb.x() << "," << rb.y();
        break;
      }
      ++compared;
      a = a.next();
      b = b.next();
    }
    EXPECT_GT(compared, 450 * 5);
    EXPECT_NEAR(shownLayout->documentSize().height(), wholeLayout->documentSize().height(), 2);
  }
}

// A result's PDF observation shows the document in its panel on the page.
TEST_F(ResultPageViewTest, APdfObservationShowsInItsPanel) {
  QTemporaryDir dir;
  {
    QPdfWriter writer(dir.filePath("report.pdf"));
    QPainter p(&writer);
    p.drawText(100, 100, "Discharge summary");
  }
  QFile file(dir.filePath("report.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string base64 = file.readAll().toBase64().toStdString();
  Ref<IORXHandler> handler;
  Ref<IMESSAGE_ORX> orx = test::Result(handler, "PID|1||123||Citizen^Jane||19800101|F",
                                       "OBR|1||LAB1^FAC|DS^Discharge summary^L|||20240101",
                                       "OBX|1|ED|PDF^Summary^L||^AP^PDF^Base64^" + base64 + "||||||F");
  TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
  std::string page;
  report.RenderHTML(nullptr, 0, page, false, 1);
  ReleaseHTMLORXReport(report);
  ASSERT_NE(page.find("<panel name=\"pdfview\""), std::string::npos) << page;
  view_.SetPage(MakeRef<TFixedHTMLPage>(page));
  QWidget* panel = view_.Control("pdfview");
  ASSERT_TRUE(panel);
  auto* shown = qobject_cast<QPdfView*>(panel->findChild<QWidget*>("qvPdfShown", Qt::FindDirectChildrenOnly));
  ASSERT_TRUE(shown) << "the panel shows the document";
  EXPECT_EQ(shown->document()->pageCount(), 1);
}

}  // namespace
}  // namespace qv
