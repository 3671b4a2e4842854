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
#include <chrono>

#include "report/html_page.h"
#include "report/html_test_pages.h"
#include "report/orx_report.h"
#include "report/print_fixtures.h"
#include "report/result_signer.h"
#include "report/ui/html_view.h"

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
